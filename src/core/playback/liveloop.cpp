#include "core/playback/liveloop.h"

#include <algorithm>
#include <cmath>

#include "core/playback/livesource.h"

namespace {

// Long enough to hide the wrap of any waveform, short enough not to blur a beat.
constexpr double loopFadeSeconds = 0.010;
// Correlations of the two stretches: a shift that finds this much is a tone's phase
// found; one this high needs none.
constexpr double inPhase = 0.95;
constexpr double samePhase = 0.999;

} // namespace

void crossfadeGains(int i, int n, float *out, float *in)
{
    const double angle = 0.5 * M_PI * (double(i) + 0.5) / double(std::max(1, n));
    *out = float(std::cos(angle));
    *in = float(std::sin(angle));
}

void matchedCrossfadeGains(int i, int n, double correlation, float *out, float *in)
{
    const double t = (double(i) + 0.5) / double(std::max(1, n));
    const double r = std::clamp(correlation, 0.0, 1.0);
    const double a = 1.0 - t, b = t;
    const double k = 1.0 / std::sqrt(a * a + b * b + 2.0 * a * b * r);
    *out = float(a * k);
    *in = float(b * k);
}

LiveLoopReader::LiveLoopReader(LiveSource *source)
    : m_source(source)
{
}

void LiveLoopReader::setLoop(qint64 start, qint64 end)
{
    end = std::min(end, m_source->frames());
    m_start = start;
    m_end = end;
    const qint64 fade = qint64(std::llround(loopFadeSeconds * m_source->sampleRate()));
    m_fade = end > start ? int(std::min(fade, (end - start) / 4)) : 0;
    m_shift = 0;
    m_correlation = 0.0;
    if (m_fade > 0 && start >= m_fade)
        m_shift = inPhaseShift();
}

namespace {

// The correlation of a and b (n frames) in the channel where it is lowest.
double leastCorrelation(const float *a, const float *b, int n)
{
    double least = 1.0;
    for (int c = 0; c < 2; ++c) {
        double dot = 0.0, ea = 0.0, eb = 0.0;
        for (int i = 0; i < n; ++i) {
            dot += double(a[2 * i + c]) * b[2 * i + c];
            ea += double(a[2 * i + c]) * a[2 * i + c];
            eb += double(b[2 * i + c]) * b[2 * i + c];
        }
        if (ea > 1e-9 && eb > 1e-9)
            least = std::min(least, dot / std::sqrt(ea * eb));
    }
    return least;
}

} // namespace

// Zero unless the end and what leads up to the start are out of phase; then the shift,
// within a cycle of 50 Hz, that brings them most in phase. Noise is left as it is: its
// pass stays exactly the loop's length. Nearly in phase counts as out: the phase would
// turn within the crossfade, which Rubber Band takes for a transient as well.
qint64 LiveLoopReader::inPhaseShift()
{
    const int n = m_fade;
    const qint64 reach = std::min<qint64>(m_source->sampleRate() / 50, std::min(m_start - n, m_end - m_start - 2 * qint64(n)));
    std::vector<float> tail(2 * size_t(n)), lead(2 * size_t(n + 2 * reach));
    m_source->seek(m_end - n);
    if (m_source->read(tail.data(), n) != n)
        return 0;
    m_source->seek(m_start - n - reach);
    if (reach < 0 || m_source->read(lead.data(), int(n + 2 * reach)) != int(n + 2 * reach))
        return 0;
    // The level through the crossfade depends on it: a rise of 3 dB in a steady tone (equal
    // power of the same sound twice) is a transient to Rubber Band, which then resets its
    // phases and the tone drops out for a window.
    const double unshifted = leastCorrelation(tail.data(), lead.data() + 2 * reach, n);
    m_correlation = unshifted;
    if (unshifted >= samePhase)
        return 0;
    double best = -2.0;
    qint64 shift = 0;
    for (qint64 d = -reach; d <= reach; ++d) {
        const double r = leastCorrelation(tail.data(), lead.data() + 2 * (reach + d), n);
        if (r > best + 1e-9 || (r > best - 1e-9 && std::llabs(d) < std::llabs(shift))) {
            best = std::max(best, r);
            shift = d;
        }
    }
    // Only a clear match moves the start: noise matches no stretch much better than another.
    if (best < inPhase || best < unshifted + 0.005)
        return 0;
    m_correlation = best;
    return shift;
}

int LiveLoopReader::read(qint64 from, float *out, int n)
{
    const qint64 limit = active() ? m_end : m_source->frames();
    n = int(std::max<qint64>(0, std::min<qint64>(n, limit - from)));
    m_source->seek(from);
    n = n > 0 ? m_source->read(out, n) : 0;
    if (!active() || m_fade <= 0 || n <= 0)
        return n;
    if (m_start >= m_fade) {
        // The end fades into what leads up to the start.
        blend(from, out, n, m_start + m_shift - m_fade, m_end - m_fade, true);
    } else {
        // The start takes in what follows the end (silence past the source's end).
        blend(from, out, n, m_end, m_start, false);
    }
    return n;
}

// Mixes into out (frames [from, from + n)) the partner stretch that lines up with the fade
// [fadeFrom, fadeFrom + m_fade): out fades out and the partner in, or the other way round.
void LiveLoopReader::blend(qint64 from, float *out, int n, qint64 partnerFrom, qint64 fadeFrom, bool fadingOut)
{
    const qint64 first = std::max(from, fadeFrom), last = std::min(from + n, fadeFrom + m_fade);
    if (first >= last)
        return;
    const int count = int(last - first);
    m_partner.assign(2 * size_t(count), 0.0f);
    m_source->seek(partnerFrom + (first - fadeFrom));
    m_source->read(m_partner.data(), count);
    for (int k = 0; k < count; ++k) {
        const int i = int(first - fadeFrom) + k;
        float down, up;
        matchedCrossfadeGains(i, m_fade, m_correlation, &down, &up);
        const float own = fadingOut ? down : up, other = fadingOut ? up : down;
        float *frame = out + 2 * (first - from + k);
        frame[0] = frame[0] * own + m_partner[2 * size_t(k)] * other;
        frame[1] = frame[1] * own + m_partner[2 * size_t(k) + 1] * other;
    }
}
