#ifndef TARDIVOX_TRANSCRIPT_H
#define TARDIVOX_TRANSCRIPT_H

#include <QString>

#include "core/subtitles/subtitleline.h"

// The lines of a recording and where they came from: a subtitle file, or a stream of the
// recording itself (then track is its number among the text streams, from 0).
class Transcript
{
public:
    Transcript() = default;
    Transcript(const SubtitleLines &lines, const QString &sourcePath, int track = -1);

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

    bool operator==(const Transcript &o) const
    {
        return m_lines == o.m_lines && m_sourcePath == o.m_sourcePath && m_track == o.m_track;
    }
    bool operator!=(const Transcript &o) const { return !(*this == o); }

private:
    SubtitleLines m_lines; // in order of start
    QString m_sourcePath;
    int m_track = -1;
};

#endif // TARDIVOX_TRANSCRIPT_H
