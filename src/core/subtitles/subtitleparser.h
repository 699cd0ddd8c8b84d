#ifndef TARDIVOX_SUBTITLEPARSER_H
#define TARDIVOX_SUBTITLEPARSER_H

#include <QString>

#include "core/subtitles/subtitleline.h"

// What a parser made of a file's text: the cues in file order, or the first line (from 1)
// that is not what the format allows and why.
struct SubtitleParse {
    SubtitleLines lines;
    int brokenLine = 0; // 0 when nothing is broken
    QString problem;

    bool ok() const { return brokenLine == 0; }
};

// One subtitle format.
class SubtitleParser
{
public:
    virtual ~SubtitleParser() = default;
    virtual QString name() const = 0; // "SubRip"
    // The file's extensions, lower case without the dot.
    virtual QStringList extensions() const = 0;
    // True when the text looks like this format (for a file with an unknown extension).
    virtual bool recognises(const QString &text) const = 0;
    virtual SubtitleParse parse(const QString &text) const = 0;
};

// The parser for a file: by its extension, else the first whose recognises() takes the
// text; null when no format fits.
const SubtitleParser *subtitleParserFor(const QString &fileName, const QString &text);

// Every extension a subtitle file is opened by, lower case without the dot.
QStringList subtitleExtensions();

// The format parsers, one per file.
const SubtitleParser &srtParser();
const SubtitleParser &vttParser();
const SubtitleParser &assParser();

#endif // TARDIVOX_SUBTITLEPARSER_H
