/*
 * Chooses the format parser for a file and lists the extensions of them all. Both jobs walk
 * parsers(), so its order settles which format wins when several would take a text, and also the
 * order of subtitleExtensions(), by which chooseSiblingSubtitle() prefers one file to another.
 */
#include "core/subtitles/subtitleparser.h"

#include <QFileInfo>
#include <QVector>

namespace {

// The formats in the order they are tried on a file of unknown kind.
const QVector<const SubtitleParser *> &parsers()
{
    static const QVector<const SubtitleParser *> all{&srtParser(), &vttParser(), &assParser()};
    return all;
}

} // namespace

const SubtitleParser *subtitleParserFor(const QString &fileName, const QString &text)
{
    // Only the part after the last dot counts: "talk.de.SRT" gives "srt".
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const SubtitleParser *parser : parsers()) {
        if (parser->extensions().contains(extension))
            return parser;
    }
    // Reached only when no parser has the extension; a ".srt" file goes to the SubRip parser
    // whatever its text looks like.
    for (const SubtitleParser *parser : parsers()) {
        if (parser->recognises(text))
            return parser;
    }
    return nullptr;
}

QStringList subtitleExtensions()
{
    QStringList all;
    for (const SubtitleParser *parser : parsers())
        all << parser->extensions();
    return all;
}
