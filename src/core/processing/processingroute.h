#ifndef TARDIVOX_PROCESSINGROUTE_H
#define TARDIVOX_PROCESSINGROUTE_H

#include "core/processing/soundsettings.h"

// How the sound of new settings is made, decided from the recording and what the players hold.
enum class ProcessingRoute {
    Recording,   // heard as it is: neutral settings, or a recording without frames
    RenderReady, // a finished render of these settings takes over instead of a new snippet
    Snippet,     // a snippet around the cursor now, the whole in the background
    Whole,       // the whole recording processed in the foreground
};

struct ProcessingRequest {
    SoundSettings settings;
    double lengthMs = 0.0;
    // The recording has frames to process.
    bool hasFrames = true;
    // Processing the controls' new settings (not a snippet cut again of the job under way).
    bool background = false;
    // A render left running has finished and waits to take over.
    bool renderReady = false;
};

// Above this much processed time a recording is previewed through a snippet.
constexpr double wholeInForegroundMs = 90000.0;

ProcessingRoute processingRoute(const ProcessingRequest &request);

#endif // TARDIVOX_PROCESSINGROUTE_H
