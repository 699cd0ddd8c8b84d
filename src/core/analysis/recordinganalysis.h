#ifndef TARDIVOX_RECORDINGANALYSIS_H
#define TARDIVOX_RECORDINGANALYSIS_H

#include <atomic>
#include <cstddef>

struct MonoSignal;

// One analysis of a whole recording, run off the window's thread. It is fed the recording
// a block at a time, so that no copy of the whole of it need be held; what it finds is read
// through the class's own functions once finish() has returned.
class RecordingAnalysis
{
public:
    virtual ~RecordingAnalysis() = default;
    // Before the first block: what was found before is forgotten.
    virtual void start(int sampleRate) = 0;
    // The next samples of the recording's one channel, in blocks of any size.
    virtual void feed(const float *samples, size_t count) = 0;
    // After the last block.
    virtual void finish() = 0;

    // All of signal, a block at a time. False when cancelled before the end (what it holds
    // is then incomplete).
    bool analyse(const MonoSignal &signal, const std::atomic_bool &cancelled);
};

#endif // TARDIVOX_RECORDINGANALYSIS_H
