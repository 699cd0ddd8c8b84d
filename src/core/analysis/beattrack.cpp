#include "core/analysis/beattrack.h"

#include <dsp/onsets/DetectionFunction.h>
#include <dsp/tempotracking/DownBeat.h>
#include <dsp/tempotracking/TempoTrackV2.h>

#include <algorithm>
#include <cmath>

#include "core/analysis/monosignal.h"

namespace {

// The downbeat finder hears the audio at the rate divided by this.
constexpr size_t decimation = 16;
// The detection function's values before this many are the analysis starting up.
constexpr size_t startupValues = 2;
// The tracker's beat index counts from the values dropped at the start, and the onset
// strength peaks once the onset is inside the frame: measured on click tracks, the onset
// starts this many steps after where the index points.
constexpr double beatOffsetSteps = startupValues + 0.5;

// About 11.6 ms, a multiple of the decimation as the downbeat finder needs.
size_t stepFrames(int sampleRate)
{
    const size_t blocks = std::max<size_t>(1, size_t(std::lround(sampleRate * 0.01161 / decimation)));
    return blocks * decimation;
}

DFConfig onsetConfig(size_t step)
{
    DFConfig config{};
    config.stepSize = unsigned(step);
    config.frameLength = unsigned(2 * step);
    config.DFType = DF_COMPLEXSD;
    config.dbRise = 3.0;
    config.adaptiveWhitening = false;
    config.whiteningRelaxCoeff = -1.0;
    config.whiteningFloor = -1.0;
    return config;
}

} // namespace

// One onset strength per step, over frames of two steps; the downbeat finder buffers the
// audio (decimated) as it goes.
struct BeatTrack::Onsets {
    int sampleRate;
    size_t step;
    DetectionFunction detector;
    DownBeat downBeat;
    std::vector<double> df;
    // The samples from the next frame's start on.
    std::vector<float> pending;
    std::vector<double> frame;
    Onsets(int rate, size_t stepFrames)
        : sampleRate(rate)
        , step(stepFrames)
        , detector(onsetConfig(stepFrames))
        , downBeat(float(rate), decimation, stepFrames)
        , frame(2 * stepFrames)
    {
    }
};

BeatTrack::BeatTrack() = default;
BeatTrack::~BeatTrack() = default;

void BeatTrack::start(int sampleRate)
{
    m_beats.clear();
    m_onsets.reset();
    if (sampleRate > 0)
        m_onsets = std::make_unique<Onsets>(sampleRate, stepFrames(sampleRate));
}

void BeatTrack::feed(const float *samples, size_t count)
{
    if (!m_onsets)
        return;
    Onsets &o = *m_onsets;
    o.pending.insert(o.pending.end(), samples, samples + count);
    size_t used = 0;
    while (o.pending.size() - used >= 2 * o.step) {
        std::copy_n(o.pending.begin() + long(used), 2 * o.step, o.frame.begin());
        o.df.push_back(o.detector.processTimeDomain(o.frame.data()));
        o.downBeat.pushAudioBlock(o.pending.data() + used);
        used += o.step;
    }
    o.pending.erase(o.pending.begin(), o.pending.begin() + long(used));
}

void BeatTrack::detectFrame()
{
    // A frame that runs past the end, padded with silence.
    Onsets &o = *m_onsets;
    std::fill(o.frame.begin(), o.frame.end(), 0.0);
    std::copy_n(o.pending.begin(), std::min(o.pending.size(), o.frame.size()), o.frame.begin());
    o.df.push_back(o.detector.processTimeDomain(o.frame.data()));
    std::vector<float> block(o.step, 0.0f);
    std::copy_n(o.pending.begin(), std::min(o.pending.size(), o.step), block.begin());
    o.downBeat.pushAudioBlock(block.data());
    o.pending.erase(o.pending.begin(), o.pending.begin() + long(std::min(o.pending.size(), o.step)));
}

void BeatTrack::finish()
{
    if (!m_onsets)
        return;
    while (!m_onsets->pending.empty())
        detectFrame();
    const std::unique_ptr<Onsets> o = std::move(m_onsets);
    if (o->df.size() <= startupValues + 2)
        return;
    std::vector<double> df(o->df.begin() + startupValues, o->df.end());
    std::vector<double> beatPeriod(df.size(), 0.0);
    std::vector<double> tempi;
    std::vector<double> beats;
    TempoTrackV2 tracker(float(o->sampleRate), o->step);
    tracker.calculateBeatPeriod(df, beatPeriod, tempi, 120.0, false);
    tracker.calculateBeats(df, beatPeriod, beats, 0.9, 4.0);
    std::vector<int> downbeats;
    size_t decimatedLength = 0;
    const float *decimated = o->downBeat.getBufferedAudio(decimatedLength);
    if (beats.size() > 1)
        o->downBeat.findDownBeats(decimated, decimatedLength, beats, downbeats);
    for (double beat : beats)
        m_beats.push_back({(beat + beatOffsetSteps) * double(o->step) / o->sampleRate, false});
    for (int index : downbeats) {
        if (index >= 0 && size_t(index) < m_beats.size())
            m_beats[size_t(index)].barStart = true;
    }
}

double BeatTrack::bpm() const
{
    // Beats lie on the tracker's steps: one interval is a whole number of them (57 steps of
    // 11.6 ms read 90.7 BPM for 90), a span of several beats divides that error among them.
    const size_t span = std::min<size_t>(8, m_beats.empty() ? 0 : m_beats.size() - 1);
    std::vector<double> intervals;
    for (size_t i = span; span > 0 && i < m_beats.size(); ++i)
        intervals.push_back((m_beats[i].seconds - m_beats[i - span].seconds) / double(span));
    if (intervals.empty())
        return 0.0;
    auto middle = intervals.begin() + long(intervals.size() / 2);
    std::nth_element(intervals.begin(), middle, intervals.end());
    return *middle > 0.0 ? 60.0 / *middle : 0.0;
}
