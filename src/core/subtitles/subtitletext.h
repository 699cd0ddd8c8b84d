#ifndef TARDIVOX_SUBTITLETEXT_H
#define TARDIVOX_SUBTITLETEXT_H

#include <QByteArray>
#include <QString>

// How the bytes of a subtitle file were read.
enum class SubtitleEncoding { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom, Latin1 };

// The text of a subtitle file: UTF-16 with a BOM, UTF-8 with or without a BOM, else
// Latin-1 (bytes that are not valid UTF-8). The BOM is not part of the text; line ends
// come out as "\n" whatever they were.
QString decodeSubtitleBytes(const QByteArray &bytes, SubtitleEncoding *encoding = nullptr);

// The text without formatting: "{\i1}" and other ASS override blocks, "<i>", "<font ...>",
// "<c.red>" and other HTML-like tags, VTT timestamps "<00:01.000>". ASS "\N" and "\n" are
// line breaks, "\h" a space. Each line is trimmed; empty lines are dropped.
QString stripSubtitleTags(const QString &text);

// "00:01:02,345", "01:02.345", "0:01:02.34" (ASS centiseconds) in ms; -1 when it is not a time.
double parseSubtitleTime(const QString &text);

#endif // TARDIVOX_SUBTITLETEXT_H
