#ifndef TARDIVOX_FILTERSTAGE_H
#define TARDIVOX_FILTERSTAGE_H

// One step of the filter chain, on interleaved stereo floats, in place.
class FilterStage
{
public:
    virtual ~FilterStage() = default;
    virtual void process(float *stereo, int frames) = 0;
    // How many frames late the stage's output is against its input.
    virtual int latencyFrames() const { return 0; }
};

#endif // TARDIVOX_FILTERSTAGE_H
