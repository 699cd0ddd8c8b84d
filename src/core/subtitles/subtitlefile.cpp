/*
 * Reads a subtitle file into sorted lines and the messages for the user. readSubtitleFile() checks
 * that the file opens and is not too large, then hands its bytes to parseSubtitleBytes(), which
 * decodes them, picks a parser, parses and sorts. What stops the reading ends up in error, with no
 * lines; what only impairs it ends up in notice, beside the lines that were kept.
 */
#include "core/subtitles/subtitlefile.h"

#include <QCoreApplication>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/subtitles/subtitleparser.h"
#include "core/subtitles/subtitletext.h"

namespace {

// A subtitle file is text of a few hundred kB at most; a larger one is not read whole.
constexpr qint64 largestSubtitleFile = 64 * 1024 * 1024;

} // namespace

void sortSubtitleLines(SubtitleLines *lines)
{
    std::stable_sort(lines->begin(), lines->end(),
                     [](const SubtitleLine &a, const SubtitleLine &b) { return a.startMs < b.startMs; });
}

SubtitleLoad parseSubtitleBytes(const QByteArray &bytes, const QString &fileName)
{
    SubtitleLoad load;
    const QString name = QFileInfo(fileName).fileName();
    SubtitleEncoding encoding = SubtitleEncoding::Utf8;
    const QString text = decodeSubtitleBytes(bytes, &encoding);
    // The text has to be decoded by now: when the extension is not a known one, the parser is
    // chosen by what the text looks like.
    const SubtitleParser *parser = subtitleParserFor(fileName, text);
    if (!parser) {
        load.error = QCoreApplication::translate(
                         "Subtitles", "%1 is not a subtitle file of a known kind (SubRip, WebVTT, SubStation Alpha).")
                         .arg(name);
        return load;
    }
    const SubtitleParse parse = parser->parse(text);
    load.lines = parse.lines;
    // Parsers give the cues in file order, which need not be the order of their times. The broken
    // line was counted in the file, so sorting does not upset it.
    sortSubtitleLines(&load.lines);
    // Both notes can apply to one file; they are then joined, one to a line.
    QStringList notes;
    if (encoding == SubtitleEncoding::Latin1)
        notes << QCoreApplication::translate("Subtitles", "%1 is not UTF-8 text; it was read as Latin-1.").arg(name);
    load.brokenCue = !parse.ok();
    if (!parse.ok())
        notes << QCoreApplication::translate("Subtitles", "%1, line %2: %3.")
                     .arg(name)
                     .arg(parse.brokenLine)
                     .arg(parse.problem);
    load.notice = notes.join(QLatin1Char('\n'));
    return load;
}

SubtitleLoad readSubtitleFile(const QString &path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        SubtitleLoad load;
        load.error = QCoreApplication::translate("Subtitles", "%1 could not be read: %2").arg(name, file.errorString());
        return load;
    }
    // Checked before readAll(), so that an oversized file never takes up the memory. A file of
    // exactly the limit is still read.
    if (file.size() > largestSubtitleFile) {
        SubtitleLoad load;
        load.error = QCoreApplication::translate("Subtitles", "%1 is too large for a subtitle file.").arg(name);
        return load;
    }
    return parseSubtitleBytes(file.readAll(), path);
}
