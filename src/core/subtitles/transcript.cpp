/*
 * Keeps the lines of a recording, finds the one at a given time and carries out the user's edits.
 * The constructor sorts the lines by start, and lineAt() counts on that order to end its search
 * early. Each edit checks its arguments before it touches a line, and sets m_own only once
 * something has really changed.
 */
#include "core/subtitles/transcript.h"

#include "core/subtitles/subtitlefile.h"

#include <QtMath>

Transcript::Transcript(const SubtitleLines &lines, const QString &sourcePath, int track)
    : m_lines(lines)
    , m_sourcePath(sourcePath)
    , m_track(track)
{
    sortSubtitleLines(&m_lines);
}

int Transcript::lineAt(double ms) const
{
    int lastStarted = -1;
    int inside = -1;
    // The end is exclusive, the start is not. With lines of 0 to 5000 and 1000 to 2000, 1500 is in
    // both and gives the second; 3000 gives the first, which is still running though the second
    // started later.
    for (int i = 0; i < m_lines.size() && m_lines[i].startMs <= ms; ++i) {
        lastStarted = i;
        if (ms < m_lines[i].endMs)
            inside = i;
    }
    return inside >= 0 ? inside : lastStarted;
}

Transcript Transcript::ownLines(const SubtitleLines &lines, const QString &sourcePath, int track)
{
    Transcript transcript(lines, sourcePath, track);
    transcript.m_own = true;
    return transcript;
}

bool Transcript::setText(int index, const QString &text)
{
    if (index < 0 || index >= m_lines.size() || m_lines[index].text == text)
        return false;
    m_lines[index].text = text;
    m_own = true;
    return true;
}

bool Transcript::merge(int index)
{
    if (index < 0 || index + 1 >= m_lines.size())
        return false;
    SubtitleLine &first = m_lines[index];
    const SubtitleLine next = m_lines[index + 1];
    // The first line may outlast the next: 0 to 5000 and 1000 to 2000 become 0 to 5000.
    first.endMs = qMax(first.endMs, next.endMs);
    // No space is added beside an empty text, so merging the two halves of a split gives back the
    // text as it was.
    if (first.text.isEmpty() || next.text.isEmpty())
        first.text += next.text;
    else
        first.text += QLatin1Char(' ') + next.text;
    m_lines.remove(index + 1);
    m_own = true;
    return true;
}

bool Transcript::split(int index, double atMs)
{
    if (index < 0 || index >= m_lines.size())
        return false;
    const SubtitleLine line = m_lines[index];
    // Put as a negated test so that a NaN time, for which each comparison is false, is refused
    // too. A line shorter than 40 ms cannot be split anywhere.
    if (!(atMs - line.startMs >= shortestEditedMs && line.endMs - atMs >= shortestEditedMs))
        return false;
    SubtitleLine second;
    second.startMs = atMs;
    second.endMs = line.endMs;
    m_lines[index].endMs = atMs;
    m_lines.insert(index + 1, second);
    m_own = true;
    return true;
}

bool Transcript::moveEdge(int index, LineEdge edge, double ms)
{
    if (index < 0 || index >= m_lines.size() || !qIsFinite(ms))
        return false;
    SubtitleLine &line = m_lines[index];
    double *moved = edge == LineEdge::Start ? &line.startMs : &line.endMs;
    double lowest = 0.0;
    double highest = 0.0;
    if (edge == LineEdge::Start) {
        lowest = index > 0 ? m_lines[index - 1].endMs : 0.0;
        highest = line.endMs - shortestEditedMs;
    } else {
        lowest = line.startMs + shortestEditedMs;
        // The last line has no neighbour to stop it, so the wanted time is its own limit.
        highest = index + 1 < m_lines.size() ? m_lines[index + 1].startMs : ms;
    }
    // Lines a file made overlap, or too short already: the edge may go where it is
    // allowed to, but is not pushed there.
    lowest = qMin(lowest, *moved);
    // If the end is at 2000 and the next line starts at 1500, the limit widens to 2000: the end
    // may go back but no further on. The present place now lies within both limits, so lowest is
    // not above highest, as qBound() needs.
    highest = qMax(highest, *moved);
    const double to = qBound(lowest, ms, highest);
    // A drag held at its limit changes nothing and does not make the lines the user's own.
    if (to == *moved)
        return false;
    *moved = to;
    m_own = true;
    return true;
}
