#ifndef TARDIVOX_SUBTITLEFILE_H
#define TARDIVOX_SUBTITLEFILE_H

#include <QString>

#include "core/subtitles/subtitleline.h"

// A subtitle file as read: its lines in order of their start, and what the user is told.
struct SubtitleLoad {
    SubtitleLines lines;
    // Why nothing could be read (no such file, no known format); empty when it was read.
    QString error;
    // Read, but with something to say: a broken cue by its line, text taken as Latin-1.
    QString notice;
    // A cue was left out: the notice names it, and the user should hear of it at once.
    bool brokenCue = false;

    bool ok() const { return error.isEmpty(); }
};

// The lines of the file at path. A broken cue is left out and named by the file and line
// in the notice; the others are kept.
SubtitleLoad readSubtitleFile(const QString &path);

// The same for text already in memory (bytes of a file called fileName).
SubtitleLoad parseSubtitleBytes(const QByteArray &bytes, const QString &fileName);

// Lines sorted by start, an equal start keeping the file's order.
void sortSubtitleLines(SubtitleLines *lines);

#endif // TARDIVOX_SUBTITLEFILE_H
