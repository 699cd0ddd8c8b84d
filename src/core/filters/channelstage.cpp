/*
 * Rewrites each left/right pair in place according to one fixed mode; nothing is carried over
 * between calls, so it adds no latency and the block size makes no difference to the result.
 */
#include "core/filters/channelstage.h"

#include <utility>

void ChannelStage::process(float *stereo, int frames)
{
    for (int i = 0; i < frames; ++i) {
        float &l = stereo[2 * i];
        float &r = stereo[2 * i + 1];
        switch (m_mode) {
        case ChannelMode::Stereo:
            return;
        case ChannelMode::LeftOnly:
            r = l;
            break;
        case ChannelMode::RightOnly:
            l = r;
            break;
        case ChannelMode::Mono:
            l = r = 0.5f * (l + r);
            break;
        case ChannelMode::Swap:
            std::swap(l, r);
            break;
        }
    }
}
