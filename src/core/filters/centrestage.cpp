#include "core/filters/centrestage.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// FFTW's planner is not thread-safe; the live engine and a render may plan at once.
std::mutex &plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// About 46 ms: a window long enough to tell the bass apart, short enough to follow a voice.
int transformSize(int sampleRate)
{
    int size = 256;
    while (size * 2 <= 0.047 * sampleRate)
        size *= 2;
    return size;
}

} // namespace

CentreStage::CentreStage(const FilterSettings &settings, int sampleRate)
    : m_mode(settings.centre)
    , m_amount(float(settings.centreAmount) / 100.0f)
    , m_size(transformSize(sampleRate))
    , m_hop(m_size / 4)
    , m_rover(m_size - m_hop)
{
    const double binHz = double(sampleRate) / m_size;
    m_bassBins = m_mode == CentreMode::RemoveCentre ? int(std::ceil(settings.keepBassBelowHz / binHz)) : 0;
    // The square root of a periodic Hann window, on the way in and out: their product, a Hann
    // window, sums to 2 at a quarter window's hop.
    m_window.resize(m_size);
    for (int i = 0; i < m_size; ++i)
        m_window[i] = float(std::sqrt(0.5 - 0.5 * std::cos(2.0 * M_PI * i / m_size)));
    const int bins = m_size / 2 + 1;
    std::lock_guard<std::mutex> lock(plannerMutex());
    m_time = fftwf_alloc_real(m_size);
    for (int ch = 0; ch < 2; ++ch) {
        m_inFifo[ch].assign(m_size, 0.0f);
        m_outFifo[ch].assign(m_size, 0.0f);
        m_accumulator[ch].assign(2 * m_size, 0.0f);
        m_timeOut[ch].assign(m_size, 0.0f);
        m_spectrum[ch] = reinterpret_cast<float *>(fftwf_alloc_complex(bins));
        m_forward[ch] = fftwf_plan_dft_r2c_1d(m_size, m_time, reinterpret_cast<fftwf_complex *>(m_spectrum[ch]),
                                              FFTW_ESTIMATE);
        m_inverse[ch] = fftwf_plan_dft_c2r_1d(m_size, reinterpret_cast<fftwf_complex *>(m_spectrum[ch]), m_time,
                                              FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    }
}

CentreStage::~CentreStage()
{
    std::lock_guard<std::mutex> lock(plannerMutex());
    for (int ch = 0; ch < 2; ++ch) {
        fftwf_destroy_plan(m_forward[ch]);
        fftwf_destroy_plan(m_inverse[ch]);
        fftwf_free(m_spectrum[ch]);
    }
    fftwf_free(m_time);
}

void CentreStage::process(float *stereo, int frames)
{
    const int latency = m_size - m_hop;
    for (int i = 0; i < frames; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            m_inFifo[ch][m_rover] = stereo[2 * i + ch];
            stereo[2 * i + ch] = m_outFifo[ch][m_rover - latency];
        }
        if (++m_rover >= m_size) {
            m_rover = latency;
            transformFrame();
        }
    }
}

float CentreStage::gainOf(int bin, float similarity) const
{
    // Sharpened, so that a source a little off the middle counts as a side.
    const float centre = similarity * similarity * similarity * similarity;
    float gain = m_mode == CentreMode::CentreOnly ? centre : 1.0f - centre;
    if (bin < m_bassBins)
        gain = 1.0f;
    return 1.0f - m_amount * (1.0f - gain);
}

void CentreStage::transformFrame()
{
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < m_size; ++i)
            m_time[i] = m_inFifo[ch][i] * m_window[i];
        fftwf_execute(m_forward[ch]);
    }
    const int bins = m_size / 2 + 1;
    float *l = m_spectrum[0];
    float *r = m_spectrum[1];
    for (int k = 0; k < bins; ++k) {
        const float lr = l[2 * k], li = l[2 * k + 1], rr = r[2 * k], ri = r[2 * k + 1];
        const float power = lr * lr + li * li + rr * rr + ri * ri;
        // 1 where left and right are the same, 0 where one is silent or they are opposed.
        const float similarity = power > 1e-20f ? std::max(0.0f, 2.0f * (lr * rr + li * ri) / power) : 0.0f;
        const float gain = gainOf(k, similarity);
        l[2 * k] *= gain;
        l[2 * k + 1] *= gain;
        r[2 * k] *= gain;
        r[2 * k + 1] *= gain;
    }
    // FFTW's inverse is not normalised; the windows overlap to twice their height.
    const float scale = 1.0f / (2.0f * m_size);
    for (int ch = 0; ch < 2; ++ch) {
        fftwf_execute(m_inverse[ch]);
        std::vector<float> &acc = m_accumulator[ch];
        for (int i = 0; i < m_size; ++i)
            acc[i] += m_time[i] * m_window[i] * scale;
        std::copy(acc.begin(), acc.begin() + m_hop, m_outFifo[ch].begin());
        std::copy(acc.begin() + m_hop, acc.begin() + m_hop + m_size, acc.begin());
        std::copy(m_inFifo[ch].begin() + m_hop, m_inFifo[ch].end(), m_inFifo[ch].begin());
    }
}
