#ifndef TARDIVOX_SUBTITLELINE_H
#define TARDIVOX_SUBTITLELINE_H

#include <QString>
#include <QVector>

// One line of a transcript: a cue of a subtitle file, in ms of the recording.
struct SubtitleLine {
    double startMs = 0.0;
    double endMs = 0.0;
    QString text; // tags stripped, lines joined with "\n"

    bool operator==(const SubtitleLine &o) const
    {
        return startMs == o.startMs && endMs == o.endMs && text == o.text;
    }
};

using SubtitleLines = QVector<SubtitleLine>;

#endif // TARDIVOX_SUBTITLELINE_H
