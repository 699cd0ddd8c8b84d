#ifndef TARDIVOX_PROCESSORS_H
#define TARDIVOX_PROCESSORS_H

#include <QString>
#include <QVector>

#include "core/processing/soundsettings.h"
#include "core/processing/toolcommands.h"

// The library that stretches a processor's sound while it plays.
enum class LiveBackend {
    RubberBand, // the library behind rubberband
    SoundTouch, // the library behind soundstretch
};

// One time-stretch processor the user can choose. A new processor is a new entry of
// processors() and a button of that name in the form.
struct Processor {
    // The number SoundSettings and the controls hold for it.
    int method;
    // Object name of its button in the form.
    const char *buttonName;
    // Name of its program, looked up like every tool.
    QString (*program)();
    // Its command line for the settings' speed, pitch and engine; options are left out when
    // the speed is exactly 100 / the pitch exactly 0.
    ToolCommand (*command)(const SoundSettings &settings, const QString &inputPath, const QString &outputPath);
    // It reads float samples as if they were integers: it is given an integer PCM copy of
    // any other recording.
    bool needsIntegerPcmInput;
    // What stretches it in live playback.
    LiveBackend liveBackend;
    // It reads RF64, the WAV files over the size limit (soundstretch has a reader of its own
    // that does not).
    bool readsRf64;
};

// Every processor, in the order of their buttons.
const QVector<Processor> &processors();

// The processor of method, or nullptr when there is none.
const Processor *findProcessor(int method);

// The processor that runs for method: a method of no processor runs SOLA, as it always has.
const Processor &processorFor(int method);

#endif // TARDIVOX_PROCESSORS_H
