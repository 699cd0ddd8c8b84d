#ifndef TARDIVOX_RECORDINGANALYSIS_H
#define TARDIVOX_RECORDINGANALYSIS_H

#include <atomic>

struct MonoSignal;

// One analysis of a whole recording, run off the window's thread. What it finds is read
// through the class's own functions once analyse() has returned true.
class RecordingAnalysis
{
public:
    virtual ~RecordingAnalysis() = default;
    // False when cancelled before the end (what it holds is then incomplete).
    virtual bool analyse(const MonoSignal &signal, const std::atomic_bool &cancelled) = 0;
};

#endif // TARDIVOX_RECORDINGANALYSIS_H
