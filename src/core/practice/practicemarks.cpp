/*
 * Keeps a recording's markers and loops valid while they are added, renamed and carried through
 * timeline edits. Markers stay sorted by position and loops are never empty, because additions go
 * through addMarker(), addLoop() or the bulk setters, and the edits either shift without changing
 * the order or hand loops to addLoop() again. The after...() methods leave the object as it is and
 * return the changed marks.
 */
#include "core/practice/practicemarks.h"

#include <algorithm>

namespace {

// Where a position lands once [start, end) is removed: what was inside lands on start.
qint64 positionAfterDelete(qint64 ms, qint64 start, qint64 end)
{
    // With [1000, 3000) removed, 500 stays, 2000 lands on 1000 and 5000 on 3000.
    if (ms < start)
        return ms;
    return ms < end ? start : ms - (end - start);
}

template <typename Item>
bool renameAt(QVector<Item> &items, int index, const QString &name)
{
    if (index < 0 || index >= items.size())
        return false;
    items[index].name = name;
    return true;
}

template <typename Item>
bool removeAt(QVector<Item> &items, int index)
{
    if (index < 0 || index >= items.size())
        return false;
    items.remove(index);
    return true;
}

} // namespace

int PracticeMarks::addMarker(qint64 positionMs, const QString &name)
{
    const PracticeMarker marker{qMax<qint64>(positionMs, 0), name};
    // upper_bound finds the place after markers at the same position, so a new one follows the
    // older ones.
    const auto at = std::upper_bound(m_markers.begin(), m_markers.end(), marker,
        [](const PracticeMarker &a, const PracticeMarker &b) { return a.positionMs < b.positionMs; });
    // Taken before the insert, which makes the iterator invalid.
    const int index = int(at - m_markers.begin());
    m_markers.insert(index, marker);
    return index;
}

bool PracticeMarks::renameMarker(int index, const QString &name)
{
    return renameAt(m_markers, index, name);
}

bool PracticeMarks::removeMarker(int index)
{
    return removeAt(m_markers, index);
}

int PracticeMarks::addLoop(const QString &name, qint64 startMs, qint64 endMs)
{
    startMs = qMax<qint64>(startMs, 0);
    if (endMs <= startMs)
        return -1;
    m_loops.append({name, startMs, endMs});
    return m_loops.size() - 1;
}

bool PracticeMarks::renameLoop(int index, const QString &name)
{
    return renameAt(m_loops, index, name);
}

bool PracticeMarks::removeLoop(int index)
{
    return removeAt(m_loops, index);
}

void PracticeMarks::setMarkers(QVector<PracticeMarker> markers)
{
    // Clamped before the sort, so that markers at -5 and -20 both count as 0 and keep the order
    // given.
    for (PracticeMarker &marker : markers)
        marker.positionMs = qMax<qint64>(marker.positionMs, 0);
    std::stable_sort(markers.begin(), markers.end(),
        [](const PracticeMarker &a, const PracticeMarker &b) { return a.positionMs < b.positionMs; });
    m_markers = std::move(markers);
}

void PracticeMarks::setLoops(const QVector<PracticeLoop> &loops)
{
    m_loops.clear();
    m_loops.reserve(loops.size());
    for (const PracticeLoop &loop : loops)
        addLoop(loop.name, loop.startMs, loop.endMs);
}

int PracticeMarks::previousMarker(qint64 ms) const
{
    for (int i = m_markers.size() - 1; i >= 0; --i) {
        // At ms 1000 a marker at 990 still counts as the one stood on; one at 989 is before it.
        if (m_markers.at(i).positionMs < ms - markerToleranceMs)
            return i;
    }
    return -1;
}

int PracticeMarks::nextMarker(qint64 ms) const
{
    for (int i = 0; i < m_markers.size(); ++i) {
        if (m_markers.at(i).positionMs > ms + markerToleranceMs)
            return i;
    }
    return -1;
}

PracticeMarks PracticeMarks::afterDelete(qint64 startMs, qint64 endMs) const
{
    startMs = qMax<qint64>(startMs, 0);
    if (endMs <= startMs)
        return *this;
    PracticeMarks result;
    // The shift keeps the order, so the survivors stay sorted.
    for (const PracticeMarker &marker : m_markers) {
        // A marker on startMs goes, while one on endMs is kept and lands on startMs.
        if (marker.positionMs < startMs || marker.positionMs >= endMs)
            result.m_markers.append({positionAfterDelete(marker.positionMs, startMs, endMs), marker.name});
    }
    for (const PracticeLoop &loop : m_loops) {
        // A loop wholly inside gets startMs for both ends, which addLoop() refuses. Removing
        // [1000, 3000) turns [2000, 6000) into [1000, 4000).
        result.addLoop(loop.name, positionAfterDelete(loop.startMs, startMs, endMs),
            positionAfterDelete(loop.endMs, startMs, endMs));
    }
    return result;
}

PracticeMarks PracticeMarks::afterCrop(qint64 startMs, qint64 endMs) const
{
    startMs = qMax<qint64>(startMs, 0);
    PracticeMarks result;
    for (const PracticeMarker &marker : m_markers) {
        if (marker.positionMs >= startMs && marker.positionMs < endMs)
            result.m_markers.append({marker.positionMs - startMs, marker.name});
    }
    // A loop outside the range comes out with its end at or before its start and is refused by
    // addLoop(): cropping to [1000, 4000) makes [5000, 6000) start at 4000 and end at 3000.
    for (const PracticeLoop &loop : m_loops)
        result.addLoop(loop.name, qMax(loop.startMs, startMs) - startMs, qMin(loop.endMs, endMs) - startMs);
    return result;
}

PracticeMarks PracticeMarks::afterInsert(qint64 atMs, qint64 lengthMs) const
{
    atMs = qMax<qint64>(atMs, 0);
    if (lengthMs <= 0)
        return *this;
    PracticeMarks result = *this;
    // Markers from atMs on all move by the same length, so the order holds without a sort.
    for (PracticeMarker &marker : result.m_markers) {
        if (marker.positionMs >= atMs)
            marker.positionMs += lengthMs;
    }
    for (PracticeLoop &loop : result.m_loops) {
        // The end moves whenever something is inserted before it: a loop ending at atMs stays.
        if (loop.startMs >= atMs)
            loop.startMs += lengthMs;
        if (loop.endMs > atMs)
            loop.endMs += lengthMs;
    }
    return result;
}
