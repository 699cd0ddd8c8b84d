/*
 * Drives an analysis through start, feed and finish in blocks of 65536 samples, looking for a
 * cancel before each block.
 */
#include "core/analysis/recordinganalysis.h"

#include <algorithm>

#include "core/analysis/monosignal.h"

bool RecordingAnalysis::analyse(const MonoSignal &signal, const std::atomic_bool &cancelled)
{
    start(signal.sampleRate);
    constexpr size_t block = 1 << 16;
    for (size_t at = 0; at < signal.samples.size(); at += block) {
        if (cancelled.load())
            return false;
        feed(signal.samples.data() + at, std::min(block, signal.samples.size() - at));
    }
    // A cancel during the last block is caught here, before finish does its work.
    if (cancelled.load())
        return false;
    finish();
    return true;
}
