/*
 * Tracks the pitch of a mono stream with aubio, storing one frequency per hop in m_hz. start()
 * sets the timing and makes the detector, feed() takes blocks of any size, and finish() flushes
 * the last partial hop and drops the detector. The track stays, so pitchAt() can then give the
 * median pitch of any stretch.
 */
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
    // At 44100 Hz the target is 2028.6 frames, so the window becomes 2048.
    while (size < unsigned(sampleRate * 0.046))
        size *= 2;
    return size;
}

} // namespace

// Owns the aubio objects and the hop being filled. pitch may be null when aubio refuses the
// settings, which start() checks.
struct PitchTrack::Detector {
    aubio_pitch_t *pitch;
    fvec_t *in;
    fvec_t *out;
    unsigned hop;
    unsigned filled = 0;
    Detector(unsigned window, unsigned hopFrames, int rate)
        : pitch(new_aubio_pitch("yinfast", window, hopFrames, unsigned(rate)))
        , in(new_fvec(hopFrames))
        , out(new_fvec(1))
        , hop(hopFrames)
    {
        if (pitch) {
            aubio_pitch_set_unit(pitch, "Hz");
            aubio_pitch_set_silence(pitch, -60.0f);
        }
    }
    ~Detector()
    {
        if (pitch)
            del_aubio_pitch(pitch);
        del_fvec(in);
        del_fvec(out);
    }
};

PitchTrack::PitchTrack() = default;
PitchTrack::~PitchTrack() = default;

void PitchTrack::start(int sampleRate)
{
    m_hz.clear();
    m_detector.reset();
    if (sampleRate <= 0)
        return;
    const unsigned window = windowFrames(sampleRate);
    const unsigned hop = window / 4;
    m_hopSeconds = double(hop) / sampleRate;
    // Each frame's window ends where the samples fed so far end.
    m_firstStart = double(hop) / sampleRate - double(window) / sampleRate;
    m_detector = std::make_unique<Detector>(window, hop, sampleRate);
    if (!m_detector->pitch)
        m_detector.reset();
}

void PitchTrack::feed(const float *samples, size_t count)
{
    if (!m_detector)
        return;
    Detector &d = *m_detector;
    while (count > 0) {
        // Takes no more than the hop still has room for; filled carries a partial hop over to the
        // next call.
        const size_t n = std::min<size_t>(count, d.hop - d.filled);
        std::copy_n(samples, n, d.in->data + d.filled);
        d.filled += unsigned(n);
        samples += n;
        count -= n;
        if (d.filled == d.hop)
            detect();
    }
}

void PitchTrack::finish()
{
    // The last part of a hop, padded with silence.
    if (m_detector && m_detector->filled > 0) {
        std::fill(m_detector->in->data + m_detector->filled, m_detector->in->data + m_detector->hop, 0.0f);
        detect();
    }
    m_detector.reset();
}

void PitchTrack::detect()
{
    Detector &d = *m_detector;
    d.filled = 0;
    aubio_pitch_do(d.pitch, d.in, d.out);
    const float hz = d.out->data[0];
    const bool pitched = aubio_pitch_get_confidence(d.pitch) >= minConfidence && hz >= lowestHz && hz <= highestHz;
    // An unpitched frame is stored as 0, not skipped, because its index gives its time.
    m_hz.push_back(pitched ? hz : 0.0f);
}

double PitchTrack::pitchAt(double ms, double windowMs) const
{
    if (m_hz.empty() || m_hopSeconds <= 0.0)
        return 0.0;
    // Picks the frames whose windows start within the stretch. At 44100 Hz the hop is 11.61 ms and
    // the first start -34.83 ms, so 100 ms from 1000 ms gives frames 90 to 97.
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
    // At least half the frames must be pitched: of 8, 4 suffice and 3 give 0.
    if (pitched.empty() || 2 * pitched.size() < size_t(to - from + 1))
        return 0.0;
    // The median keeps a few stray detections from pulling the result as a mean would; for an even
    // count it is the upper middle value.
    auto middle = pitched.begin() + long(pitched.size() / 2);
    std::nth_element(pitched.begin(), middle, pitched.end());
    return *middle;
}
