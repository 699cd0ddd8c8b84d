#ifndef TARDIVOX_CHANNELSTAGE_H
#define TARDIVOX_CHANNELSTAGE_H

#include "core/filters/filterstage.h"
#include "core/filters/filtersettings.h"

// Left only, right only (each on both speakers), the mono mix, or the sides swapped.
class ChannelStage : public FilterStage
{
public:
    explicit ChannelStage(ChannelMode mode) : m_mode(mode) {}
    void process(float *stereo, int frames) override;

private:
    ChannelMode m_mode;
};

#endif // TARDIVOX_CHANNELSTAGE_H
