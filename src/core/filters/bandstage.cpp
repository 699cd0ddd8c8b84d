#include "core/filters/bandstage.h"

#include <dsp/signalconditioning/Filter.h>

#include <algorithm>
#include <cmath>

namespace {

// A biquad section of the audio EQ cookbook, normalised so that a0 is 1.
struct Biquad {
    double b[3];
    double a[3];
};

Biquad butterworthSection(double hz, double q, bool highPass, int sampleRate)
{
    const double w0 = 2.0 * M_PI * hz / sampleRate;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    Biquad s;
    if (highPass) {
        s.b[0] = (1.0 + c) / 2.0;
        s.b[1] = -(1.0 + c);
        s.b[2] = (1.0 + c) / 2.0;
    } else {
        s.b[0] = (1.0 - c) / 2.0;
        s.b[1] = 1.0 - c;
        s.b[2] = (1.0 - c) / 2.0;
    }
    s.a[0] = 1.0;
    s.a[1] = -2.0 * c / a0;
    s.a[2] = (1.0 - alpha) / a0;
    for (double &b : s.b)
        b /= a0;
    return s;
}

} // namespace

BandStage::BandStage(double lowCutHz, double highCutHz, int sampleRate)
{
    // Below Nyquist, or the section is not a filter at all.
    const double top = 0.45 * sampleRate;
    if (lowCutHz > 0.0)
        addSections(std::min(lowCutHz, top), true, sampleRate);
    if (highCutHz > 0.0 && highCutHz < top)
        addSections(highCutHz, false, sampleRate);
}

BandStage::~BandStage() = default;

void BandStage::addSections(double hz, bool highPass, int sampleRate)
{
    // The two poles pairs of a fourth-order Butterworth.
    for (const double q : {1.0 / (2.0 * std::cos(M_PI / 8.0)), 1.0 / (2.0 * std::cos(3.0 * M_PI / 8.0))}) {
        const Biquad s = butterworthSection(hz, q, highPass, sampleRate);
        for (auto &channel : m_sections) {
            // Kept while the filter lives: qm-dsp's filter may read them from where they are.
            m_coefficients.push_back(std::make_unique<double[]>(6));
            double *a = m_coefficients.back().get();
            double *b = a + 3;
            std::copy(s.a, s.a + 3, a);
            std::copy(s.b, s.b + 3, b);
            channel.push_back(std::make_unique<Filter>(FilterConfig{2, a, b}));
        }
    }
}

void BandStage::process(float *stereo, int frames)
{
    if (m_sections[0].empty() || frames <= 0)
        return;
    m_in.resize(frames);
    m_out.resize(frames);
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < frames; ++i)
            m_in[i] = stereo[2 * i + ch];
        for (const auto &section : m_sections[ch]) {
            section->process(m_in.data(), m_out.data(), unsigned(frames));
            m_in.swap(m_out);
        }
        for (int i = 0; i < frames; ++i)
            stereo[2 * i + ch] = float(m_in[i]);
    }
}
