#include "core/analysis/pitchtrack.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/analysis/monosignal.h"

namespace {

// Below this the detector's guess is taken for no pitch at all.
constexpr float minConfidence = 0.8f;
// The lowest bass string and well above a piccolo's top.
constexpr float lowestHz = 30.0f;
constexpr float highestHz = 5000.0f;

// About 46 ms: five periods of a low A (55 Hz), short enough to follow a fast run.
unsigned windowFrames(int sampleRate)
{
    unsigned size = 256;
    while (size < unsigned(sampleRate * 0.046))
        size *= 2;
    return size;
}

struct AubioPitch {
    aubio_pitch_t *pitch;
    fvec_t *in;
    fvec_t *out;
    AubioPitch(unsigned window, unsigned hop, int rate)
        : pitch(new_aubio_pitch("yinfast", window, hop, unsigned(rate)))
        , in(new_fvec(hop))
        , out(new_fvec(1))
    {
    }
    ~AubioPitch()
    {
        if (pitch)
            del_aubio_pitch(pitch);
        del_fvec(in);
        del_fvec(out);
    }
};

} // namespace

bool PitchTrack::analyse(const MonoSignal &signal, const std::atomic_bool &cancelled)
{
    m_hz.clear();
    if (signal.sampleRate <= 0)
        return true;
    const unsigned window = windowFrames(signal.sampleRate);
    const unsigned hop = window / 4;
    m_hopSeconds = double(hop) / signal.sampleRate;
    // Each frame's window ends where the samples fed so far end.
    m_firstStart = double(hop) / signal.sampleRate - double(window) / signal.sampleRate;
    AubioPitch detector(window, hop, signal.sampleRate);
    if (!detector.pitch)
        return false;
    aubio_pitch_set_unit(detector.pitch, "Hz");
    aubio_pitch_set_silence(detector.pitch, -60.0f);
    const size_t count = signal.samples.size();
    m_hz.reserve(count / hop + 1);
    for (size_t at = 0; at < count; at += hop) {
        if ((m_hz.size() & 255) == 0 && cancelled.load())
            return false;
        const size_t n = std::min<size_t>(hop, count - at);
        std::copy_n(signal.samples.data() + at, n, detector.in->data);
        std::fill(detector.in->data + n, detector.in->data + hop, 0.0f);
        aubio_pitch_do(detector.pitch, detector.in, detector.out);
        const float hz = detector.out->data[0];
        const bool pitched = aubio_pitch_get_confidence(detector.pitch) >= minConfidence && hz >= lowestHz
            && hz <= highestHz;
        m_hz.push_back(pitched ? hz : 0.0f);
    }
    return true;
}

double PitchTrack::pitchAt(double ms, double windowMs) const
{
    if (m_hz.empty() || m_hopSeconds <= 0.0)
        return 0.0;
    const double first = std::ceil((ms / 1000.0 - m_firstStart) / m_hopSeconds);
    const double last = std::floor(((ms + windowMs) / 1000.0 - m_firstStart) / m_hopSeconds);
    const long from = std::max(0L, long(first));
    const long to = std::min(long(m_hz.size()) - 1, long(last));
    if (to < from)
        return 0.0;
    std::vector<float> pitched;
    for (long i = from; i <= to; ++i) {
        if (m_hz[size_t(i)] > 0.0f)
            pitched.push_back(m_hz[size_t(i)]);
    }
    if (pitched.empty() || 2 * pitched.size() < size_t(to - from + 1))
        return 0.0;
    auto middle = pitched.begin() + long(pitched.size() / 2);
    std::nth_element(pitched.begin(), middle, pitched.end());
    return *middle;
}
