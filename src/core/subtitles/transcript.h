#ifndef TARDIVOX_TRANSCRIPT_H
#define TARDIVOX_TRANSCRIPT_H

#include <QString>

#include "core/subtitles/subtitleline.h"

// Which end of a line an edge drag moves.
enum class LineEdge { Start, End };

// The lines of a recording and where they came from: a subtitle file, or a stream of the
// recording itself (then track is its number among the text streams, from 0).
class Transcript
{
public:
    // A line made shorter than this by an edit would be gone from sight on the waveform.
    static constexpr double shortestEditedMs = 20.0;

    Transcript() = default;
    Transcript(const SubtitleLines &lines, const QString &sourcePath, int track = -1);
    // Lines of the user's own: found in the recording, or edited after they were read.
    static Transcript ownLines(const SubtitleLines &lines, const QString &sourcePath = QString(), int track = -1);

    const SubtitleLines &lines() const { return m_lines; }
    int size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const SubtitleLine &line(int index) const { return m_lines.at(index); }
    // The subtitle file, or the recording for an embedded stream; empty for none.
    QString sourcePath() const { return m_sourcePath; }
    int track() const { return m_track; }

    // The line at ms: among the lines ms is in, the one that started last; else the last
    // one that started before ms; -1 before the first line.
    int lineAt(double ms) const;

    // The lines are no longer (or never were) those of their source: the practice record
    // keeps them.
    bool isOwn() const { return m_own; }

    // The user's edits. Each is false, changing nothing, for no such line or no change; a
    // change makes the lines the user's own.
    bool setText(int index, const QString &text);
    // Line index and the next become one, from the first's start to the later end; the
    // texts joined with a space.
    bool merge(int index);
    // Two lines at atMs, which must leave each at least shortestEditedMs; the text stays
    // with the first.
    bool split(int index, double atMs);
    // The edge moved to ms, held between the neighbours' edges and the line's other edge
    // (less shortestEditedMs): lines never come to overlap or turn inside out.
    bool moveEdge(int index, LineEdge edge, double ms);

    bool operator==(const Transcript &o) const
    {
        return m_lines == o.m_lines && m_sourcePath == o.m_sourcePath && m_track == o.m_track && m_own == o.m_own;
    }
    bool operator!=(const Transcript &o) const { return !(*this == o); }

private:
    SubtitleLines m_lines; // in order of start
    QString m_sourcePath;
    int m_track = -1;
    bool m_own = false;
};

#endif // TARDIVOX_TRANSCRIPT_H
