#ifndef TARDIVOX_DELAYSTAGE_H
#define TARDIVOX_DELAYSTAGE_H

#include <cstddef>
#include <vector>

#include "core/filters/filterstage.h"

// The sound a fixed number of frames late, so that chains of other latencies line up.
class DelayStage : public FilterStage
{
public:
    explicit DelayStage(int frames) : m_ring(2 * std::size_t(frames), 0.0f), m_frames(frames) {}
    void process(float *stereo, int frames) override;
    int latencyFrames() const override { return m_frames; }

private:
    std::vector<float> m_ring;
    int m_frames;
    int m_at = 0;
};

#endif // TARDIVOX_DELAYSTAGE_H
