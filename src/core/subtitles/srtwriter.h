#ifndef TARDIVOX_SRTWRITER_H
#define TARDIVOX_SRTWRITER_H

#include <QByteArray>
#include <QString>

#include "core/subtitles/subtitleline.h"

// "hh:mm:ss,mmm" of a time in ms, rounded to the ms; negative times as 0.
QString srtTime(double ms);

// The lines as a SubRip file: UTF-8, numbered from 1, "\n" line ends throughout, a blank line
// after each cue. A text's lines stay lines; blank ones are left out, as a blank line would
// end the cue.
QByteArray srtBytes(const SubtitleLines &lines);

// Writes them to path, replacing a file there only once every byte is written. False, with
// the reason naming the file, when it could not be.
bool writeSrtFile(const QString &path, const SubtitleLines &lines, QString *reason);

#endif // TARDIVOX_SRTWRITER_H
