/*
 * Cuts subtitle text into blocks at its blank lines and turns a block into a cue. A parser walks
 * the result of textBlocks() and calls addCue() for each block, saying which of its lines holds
 * the times. The cue, or the note of a broken line, gathers in the one SubtitleParse passed along,
 * so a broken block does not stop those after it.
 */
#include "core/subtitles/subtitleblocks.h"

#include <QCoreApplication>

#include <QRegularExpression>

#include "core/subtitles/subtitletext.h"

QVector<TextBlock> textBlocks(const QString &text)
{
    QVector<TextBlock> blocks;
    // Splits at "\n" alone, so the line ends must be unified before, as decodeSubtitleBytes()
    // does.
    const QStringList lines = text.split(QLatin1Char('\n'));
    TextBlock current;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            // Several blank lines in a row, or some at the top of the file, make no empty block.
            if (!current.lines.isEmpty())
                blocks << current;
            current = TextBlock();
            continue;
        }
        if (current.lines.isEmpty())
            current.firstLine = i + 1;
        current.lines << lines[i];
    }
    // Text that ends without a blank line still has its last block open here.
    if (!current.lines.isEmpty())
        blocks << current;
    return blocks;
}

bool parseTimingLine(const QString &text, SubtitleLine *line)
{
    static const QRegularExpression timing(QStringLiteral("^\\s*(\\S+)\\s+-->\\s+(\\S+)(?:\\s.*)?$"));
    const QRegularExpressionMatch m = timing.match(text);
    if (!m.hasMatch())
        return false;
    const double start = parseSubtitleTime(m.captured(1));
    const double end = parseSubtitleTime(m.captured(2));
    // A time that cannot be read is -1: for the start the first test catches it, for the end the
    // second, as -1 is below any valid start. Equal times pass, and line is untouched unless both
    // are good.
    if (start < 0.0 || end < start)
        return false;
    line->startMs = start;
    line->endMs = end;
    return true;
}

void noteBroken(SubtitleParse *parse, int lineNumber, const QString &problem)
{
    if (parse->brokenLine != 0)
        return;
    parse->brokenLine = lineNumber;
    parse->problem = problem;
}

void addCue(const TextBlock &block, int timing, SubtitleParse *parse)
{
    SubtitleLine line;
    if (timing >= block.lines.size() || !parseTimingLine(block.lines[timing], &line)) {
        noteBroken(parse, block.firstLine + timing, QCoreApplication::translate("Subtitles", "no start --> end time"));
        return;
    }
    line.text = stripSubtitleTags(block.lines.mid(timing + 1).join(QLatin1Char('\n')));
    parse->lines << line;
}
