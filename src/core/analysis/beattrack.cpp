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

// One onset strength per step; the downbeat finder buffers the audio as it goes.
bool detectOnsets(const MonoSignal &signal, size_t step, DownBeat *downBeat, std::vector<double> *df,
                  const std::atomic_bool &cancelled)
{
    DFConfig config{};
    config.stepSize = unsigned(step);
    config.frameLength = unsigned(2 * step);
    config.DFType = DF_COMPLEXSD;
    config.dbRise = 3.0;
    config.adaptiveWhitening = false;
    config.whiteningRelaxCoeff = -1.0;
    config.whiteningFloor = -1.0;
    DetectionFunction detector(config);
    const size_t count = signal.samples.size();
    std::vector<double> frame(2 * step);
    std::vector<float> block(step);
    for (size_t at = 0; at < count; at += step) {
        if ((df->size() & 255) == 0 && cancelled.load())
            return false;
        for (size_t i = 0; i < frame.size(); ++i)
            frame[i] = at + i < count ? signal.samples[at + i] : 0.0;
        for (size_t i = 0; i < step; ++i)
            block[i] = at + i < count ? signal.samples[at + i] : 0.0f;
        df->push_back(detector.processTimeDomain(frame.data()));
        downBeat->pushAudioBlock(block.data());
    }
    return true;
}

} // namespace

bool BeatTrack::analyse(const MonoSignal &signal, const std::atomic_bool &cancelled)
{
    m_beats.clear();
    if (signal.sampleRate <= 0)
        return true;
    const size_t step = stepFrames(signal.sampleRate);
    DownBeat downBeat(float(signal.sampleRate), decimation, step);
    std::vector<double> all;
    if (!detectOnsets(signal, step, &downBeat, &all, cancelled))
        return false;
    if (all.size() <= startupValues + 2 || cancelled.load())
        return !cancelled.load();
    std::vector<double> df(all.begin() + startupValues, all.end());
    std::vector<double> beatPeriod(df.size(), 0.0);
    std::vector<double> tempi;
    std::vector<double> beats;
    TempoTrackV2 tracker(float(signal.sampleRate), step);
    tracker.calculateBeatPeriod(df, beatPeriod, tempi, 120.0, false);
    if (cancelled.load())
        return false;
    tracker.calculateBeats(df, beatPeriod, beats, 0.9, 4.0);
    std::vector<int> downbeats;
    size_t decimatedLength = 0;
    const float *decimated = downBeat.getBufferedAudio(decimatedLength);
    if (beats.size() > 1)
        downBeat.findDownBeats(decimated, decimatedLength, beats, downbeats);
    for (double beat : beats)
        m_beats.push_back({(beat + beatOffsetSteps) * double(step) / signal.sampleRate, false});
    for (int index : downbeats) {
        if (index >= 0 && size_t(index) < m_beats.size())
            m_beats[size_t(index)].barStart = true;
    }
    return !cancelled.load();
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
