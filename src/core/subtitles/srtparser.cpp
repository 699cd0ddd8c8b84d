// SubRip: numbered blocks of a "start --> end" line and the text, blank lines between.
#include "core/subtitles/subtitleparser.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/subtitles/subtitleblocks.h"
#include "core/subtitles/subtitletext.h"

namespace {

// Holds no state between calls, so the one instance srtParser() returns can serve each file in
// turn.
class SrtParser : public SubtitleParser
{
public:
    QString name() const override { return QStringLiteral("SubRip"); }
    QStringList extensions() const override { return {QStringLiteral("srt")}; }

    bool recognises(const QString &text) const override
    {
        // Without the multiline option "^" matches only at the start of the text, so the first cue
        // decides: its number, then a line of digits and separators up to the arrow.
        static const QRegularExpression timing(QStringLiteral("^\\s*\\d+\\s*\\n[0-9:,.]+\\s*-->"));
        return timing.match(text).hasMatch();
    }

    SubtitleParse parse(const QString &text) const override
    {
        static const QRegularExpression number(QStringLiteral("^\\d+$"));
        SubtitleParse result;
        for (const TextBlock &block : textBlocks(text)) {
            int timing = 0;
            // The number line is optional: a block that opens with its times is read with timing
            // 0. A number standing alone also keeps timing 0, so addCue() reports that very line
            // as broken and not the one after it.
            if (block.lines.size() > 1 && number.match(block.lines[0].trimmed()).hasMatch())
                timing = 1;
            addCue(block, timing, &result);
        }
        return result;
    }
};

} // namespace

const SubtitleParser &srtParser()
{
    static const SrtParser parser;
    return parser;
}
