#ifndef TARDIVOX_TRANSLATIONMATCH_H
#define TARDIVOX_TRANSLATIONMATCH_H

#include <QStringList>

#include "core/subtitles/subtitleline.h"

// For each of lines, the text of the translation's line that overlaps it longest (the
// earlier one of equal overlaps); empty where none does. A sliver does not count: the
// overlap must cover a quarter of the line or of the translation's line, so that a
// translation shifted a little is not also shown under the neighbouring line. One
// translation line may be shown under several lines. Both lists in order of start.
QStringList matchTranslation(const SubtitleLines &lines, const SubtitleLines &translation);

#endif // TARDIVOX_TRANSLATIONMATCH_H
