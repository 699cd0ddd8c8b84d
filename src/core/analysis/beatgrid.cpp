#include "core/analysis/beatgrid.h"

#include <algorithm>
#include <cmath>

#include "core/analysis/beattrack.h"

BeatGrid::BeatGrid(std::vector<double> beatsMs, int firstBarBeat, int beatsPerBar)
    : m_beatsMs(std::move(beatsMs))
    , m_firstBarBeat(std::max(0, firstBarBeat))
    , m_beatsPerBar(std::max(1, beatsPerBar))
{
}

BeatGrid BeatGrid::ofTrack(const BeatTrack &track)
{
    std::vector<double> beatsMs;
    int first = -1;
    for (const BeatTrack::Beat &beat : track.beats()) {
        if (beat.barStart && first < 0)
            first = int(beatsMs.size());
        beatsMs.push_back(beat.seconds * 1000.0);
    }
    // Without downbeats (too few beats to tell), bars from the first beat.
    return BeatGrid(std::move(beatsMs), std::max(first, 0));
}

double BeatGrid::nearestBeat(double ms) const
{
    if (m_beatsMs.empty())
        return ms;
    const auto after = std::lower_bound(m_beatsMs.begin(), m_beatsMs.end(), ms);
    if (after == m_beatsMs.begin())
        return *after;
    if (after == m_beatsMs.end())
        return m_beatsMs.back();
    const double before = *(after - 1);
    return ms - before <= *after - ms ? before : *after;
}

int BeatGrid::barCount() const
{
    const int beats = int(m_beatsMs.size()) - m_firstBarBeat;
    // The last bar's end needs a beat before its last one to tell a beat's length by.
    if (beats < m_beatsPerBar || m_firstBarBeat + m_beatsPerBar < 2)
        return 0;
    return beats / m_beatsPerBar;
}

BeatGrid::Bar BeatGrid::bar(int index) const
{
    if (index < 0 || index >= barCount())
        return Bar();
    const size_t first = size_t(m_firstBarBeat + index * m_beatsPerBar);
    const size_t next = first + size_t(m_beatsPerBar);
    if (next < m_beatsMs.size())
        return {m_beatsMs[first], m_beatsMs[next]};
    const double last = m_beatsMs[next - 1];
    return {m_beatsMs[first], last + (last - m_beatsMs[next - 2])};
}

int BeatGrid::barAt(double ms) const
{
    const int count = barCount();
    if (count == 0)
        return -1;
    // Within a hundredth of a ms of a bar's start is on it: a loop set to a bar is there.
    constexpr double onStartMs = 0.01;
    if (ms + onStartMs < bar(0).startMs)
        return -1;
    if (ms + onStartMs >= bar(count - 1).endMs)
        return count;
    const auto starts = m_beatsMs.begin() + m_firstBarBeat;
    // The beats from the first bar's on, the last at or before ms; its bar holds ms.
    const auto at = std::upper_bound(starts, m_beatsMs.end(), ms + onStartMs) - 1;
    return std::min(count - 1, int(at - starts) / m_beatsPerBar);
}

int BeatGrid::barFrom(double ms, int step) const
{
    const int target = barAt(ms) + step;
    return target >= 0 && target < barCount() ? target : -1;
}
