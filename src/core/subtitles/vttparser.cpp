// WebVTT: a "WEBVTT" header, then cues of an optional identifier, a timing line and text;
// NOTE, STYLE and REGION blocks hold no cue.
#include "core/subtitles/subtitleparser.h"

#include <QCoreApplication>

#include <QStringList>

#include "core/subtitles/subtitleblocks.h"
#include "core/subtitles/subtitletext.h"

namespace {

// The word must be the whole line or be followed by a space or tab, so "WEBVTT - Title" is a
// header and "WEBVTTX" is not. Case counts.
bool isHeader(const QString &line)
{
    return line == QLatin1String("WEBVTT") || line.startsWith(QLatin1String("WEBVTT ")) ||
           line.startsWith(QLatin1String("WEBVTT\t"));
}

// The word must end at a space, a tab or the end of the line, so a cue whose identifier is "NOTES"
// or "STYLE1" is still read as a cue.
bool holdsNoCue(const QString &first)
{
    for (const char *word : {"NOTE", "STYLE", "REGION"}) {
        const QLatin1String w(word);
        if (first == w || first.startsWith(w + QLatin1Char(' ')) || first.startsWith(w + QLatin1Char('\t')))
            return true;
    }
    return false;
}

class VttParser : public SubtitleParser
{
public:
    QString name() const override { return QStringLiteral("WebVTT"); }
    QStringList extensions() const override { return {QStringLiteral("vtt")}; }
    // Looks no further than the first '\n'. A bare header with a '\r' still behind it would not
    // match.
    bool recognises(const QString &text) const override { return isHeader(text.section(QLatin1Char('\n'), 0, 0)); }

    SubtitleParse parse(const QString &text) const override
    {
        SubtitleParse result;
        const QVector<TextBlock> blocks = textBlocks(text);
        // The empty test must come first, as blocks[0] exists only after it.
        if (blocks.isEmpty() || !isHeader(blocks[0].lines[0])) {
            noteBroken(&result, blocks.isEmpty() ? 1 : blocks[0].firstLine,
                       QCoreApplication::translate("Subtitles", "no WEBVTT header"));
            return result;
        }
        // Block 0 is the header checked above, so cues are looked for from block 1.
        for (int b = 1; b < blocks.size(); ++b) {
            const TextBlock &block = blocks[b];
            if (holdsNoCue(block.lines[0]))
                continue;
            // Index of the timing line within the block: 0 when the first line holds the arrow, 1
            // when the first line is an identifier such as "intro".
            const int timing = block.lines[0].contains(QLatin1String("-->")) ? 0 : 1;
            addCue(block, timing, &result);
        }
        return result;
    }
};

} // namespace

const SubtitleParser &vttParser()
{
    static const VttParser parser;
    return parser;
}
