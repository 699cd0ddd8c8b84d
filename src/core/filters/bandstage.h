#ifndef TARDIVOX_BANDSTAGE_H
#define TARDIVOX_BANDSTAGE_H

#include <memory>
#include <vector>

#include "core/filters/filterstage.h"

class Filter;

// Low cut and high cut, each a fourth-order Butterworth (24 dB per octave) built of two
// biquad sections, run by qm-dsp's IIR filter on each channel.
class BandStage : public FilterStage
{
public:
    // 0 for a side not cut.
    BandStage(double lowCutHz, double highCutHz, int sampleRate);
    ~BandStage() override;
    void process(float *stereo, int frames) override;

private:
    void addSections(double hz, bool highPass, int sampleRate);

    std::vector<std::unique_ptr<double[]>> m_coefficients;
    std::vector<std::unique_ptr<Filter>> m_sections[2];
    std::vector<double> m_in, m_out;
};

#endif // TARDIVOX_BANDSTAGE_H
