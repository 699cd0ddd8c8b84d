#ifndef TARDIVOX_LIVESTRETCHER_H
#define TARDIVOX_LIVESTRETCHER_H

#include <memory>

#include "core/processing/processors.h"

// A stretcher of float stereo frames (interleaved) in a stream: input goes in as it is read,
// output comes out once enough is in. Used from one thread only.
class LiveStretcher
{
public:
    virtual ~LiveStretcher() = default;
    // timeRatio: output duration / input duration; pitchScale: 2^(semitones / 12).
    virtual void setRatios(double timeRatio, double pitchScale) = 0;
    // final: no more input follows; what is held comes out.
    virtual void put(const float *frames, int n, bool final) = 0;
    // Takes up to max frames of output; the number taken.
    virtual int take(float *frames, int max) = 0;
    // A voice's formants kept through a pitch shift (where the stretcher can).
    virtual void setFormants(bool) {}
};

// A stretcher whose first output frame is the first input frame (its start delay is
// consumed inside), at the given ratios. finer: Rubber Band's R3 engine with its short
// window, as the rubberband tool runs with --fine --window-short.
std::unique_ptr<LiveStretcher> makeLiveStretcher(LiveBackend backend, int sampleRate, double timeRatio,
                                                 double pitchScale, bool finer = false);

#endif // TARDIVOX_LIVESTRETCHER_H
