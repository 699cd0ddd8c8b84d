#ifndef TARDIVOX_LINECLIPNAME_H
#define TARDIVOX_LINECLIPNAME_H

#include <QString>

// The name Save Line As offers for line index (from 0) of lineCount lines: its number from 1,
// with at least three digits ("012"), then the first three words of its text. Characters no
// file name may hold on any disk the user may save to (/, \, :, ...) and control characters
// are left out, dots do not start the words, and the whole stays within maxLineClipNameLength,
// cut between words. No extension.
constexpr int maxLineClipNameLength = 60;
QString lineClipBaseName(int index, int lineCount, const QString &text);

#endif // TARDIVOX_LINECLIPNAME_H
