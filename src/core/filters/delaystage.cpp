/*
 * Swaps each incoming frame with the one stored m_frames earlier in a ring that starts silent.
 */
#include "core/filters/delaystage.h"

#include <utility>

void DelayStage::process(float *stereo, int frames)
{
    if (m_frames <= 0)
        return;
    for (int i = 0; i < frames; ++i) {
        std::swap(stereo[2 * i], m_ring[2 * m_at]);
        std::swap(stereo[2 * i + 1], m_ring[2 * m_at + 1]);
        if (++m_at == m_frames)
            m_at = 0;
    }
}
