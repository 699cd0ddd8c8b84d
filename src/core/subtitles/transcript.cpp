#include "core/subtitles/transcript.h"

#include "core/subtitles/subtitlefile.h"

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
    for (int i = 0; i < m_lines.size() && m_lines[i].startMs <= ms; ++i) {
        lastStarted = i;
        if (ms < m_lines[i].endMs)
            inside = i;
    }
    return inside >= 0 ? inside : lastStarted;
}
