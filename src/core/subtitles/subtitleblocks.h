#ifndef TARDIVOX_SUBTITLEBLOCKS_H
#define TARDIVOX_SUBTITLEBLOCKS_H

#include <QStringList>
#include <QVector>

#include "core/subtitles/subtitleparser.h"

// A run of non-blank lines, as SubRip and WebVTT cues are written.
struct TextBlock {
    int firstLine = 1; // its first line's number in the file, from 1
    QStringList lines;
};

QVector<TextBlock> textBlocks(const QString &text);

// "00:00:01,000 --> 00:00:02,500 [settings]" into the line's times; false when it is not
// one or the end is before the start.
bool parseTimingLine(const QString &text, SubtitleLine *line);

// Keeps the first broken line only: the one a user goes to first.
void noteBroken(SubtitleParse *parse, int lineNumber, const QString &problem);
// The cue of block whose timing line is its line `timing`: its times, and the text of the
// lines after it with the tags stripped, added to parse; else noted as broken at that line.
void addCue(const TextBlock &block, int timing, SubtitleParse *parse);

#endif // TARDIVOX_SUBTITLEBLOCKS_H
