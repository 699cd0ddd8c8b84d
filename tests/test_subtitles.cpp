// Subtitle files as a learner brings them: SubRip, WebVTT and SubStation Alpha with the
// quirks real files have (a BOM, CRLF, Latin-1, tags, overlapping cues, a broken cue),
// which file beside a recording is taken, and which line is the current one.
#include <QtTest>

#include "core/subtitles/subtitlefile.h"
#include "core/subtitles/subtitlesibling.h"
#include "core/subtitles/subtitletext.h"
#include "core/subtitles/transcript.h"
#include "core/subtitles/translationmatch.h"

// Runs small subtitle texts through parseSubtitleBytes and readSubtitleFile and checks the lines,
// the error and the notice that come back. An error means nothing could be loaded, while a notice
// goes with a load that still counts as ok. Further tables cover the choice of a subtitle file and
// of its translation from a list of names, the line Transcript gives for a time, and the pairing
// of translated cues with lines by overlap. SubtitleLines is declared as a meta-type so that the
// tables can hold lists of cues.
Q_DECLARE_METATYPE(SubtitleLines)

class TestSubtitles : public QObject
{
    Q_OBJECT

private slots:
    void parsed_data();
    void parsed();
    void brokenCueNamedByLine_data();
    void brokenCueNamedByLine();
    void encodings_data();
    void encodings();
    void unknownKindIsAnError();
    void readFromDisk();
    void siblingChosen_data();
    void siblingChosen();
    void translationSiblingChosen_data();
    void translationSiblingChosen();
    void currentLine_data();
    void currentLine();
    void translationMatched_data();
    void translationMatched();
};

namespace {

SubtitleLine cue(double start, double end, const QString &text)
{
    SubtitleLine line;
    line.startMs = start;
    line.endMs = end;
    line.text = text;
    return line;
}

const char assHeader[] = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                         "Format: Name, Fontname, Fontsize\nStyle: Default,Arial,20\n\n[Events]\n"
                         "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// Writes the byte order mark FF FE and then each 16-bit unit with its low byte first: "G" (0x0047)
// becomes 47 00.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

void TestSubtitles::parsed_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SubtitleLines>("lines");

    QTest::newRow("srt two cues") << "a.srt"
                                  << QByteArray("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                                                "2\n00:00:03,250 --> 00:01:04,000\nWorld\n")
                                  << SubtitleLines{cue(1000, 2500, "Hello"), cue(3250, 64000, "World")};
    // The cue number is 7 although it is the first cue, so numbering need not start at 1. The
    // start is 3600000 + 120000 + 3000 + 4 = 3723004 ms.
    QTest::newRow("srt multi-line, hours") << "a.srt"
                                           << QByteArray("7\n01:02:03,004 --> 01:02:05,000\nfirst\nsecond\n")
                                           << SubtitleLines{cue(3723004, 3725000, "first\nsecond")};
    // SubRip text may carry HTML-like tags as well as override blocks in braces from SubStation
    // Alpha. Both go, and entities are decoded.
    QTest::newRow("srt tags stripped")
        << "a.srt"
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n<i>slanted</i> and <font color=\"red\">red</font>\n\n"
                      "2\n00:00:02,000 --> 00:00:03,000\n{\\i1}ass{\\i0} style &amp; more\n")
        << SubtitleLines{cue(1000, 2000, "slanted and red"), cue(2000, 3000, "ass style & more")};
    // The extra empty rows at the end must add neither rows to the text nor a further cue.
    QTest::newRow("srt CRLF and trailing blanks")
        << "a.srt" << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\nTwo\r\n\r\n\r\n")
        << SubtitleLines{cue(1000, 2000, "One\nTwo")};
    QTest::newRow("srt without numbers, dot fraction")
        << "a.srt" << QByteArray("00:00:01.000 --> 00:00:02.000\nbare\n")
        << SubtitleLines{cue(1000, 2000, "bare")};
    // The order comes from the start times, not from the cue numbers or the place in the file:
    // 5000, 1000, 2000 is returned as 1000, 2000, 5000.
    QTest::newRow("srt overlapping cues sorted by start")
        << "a.srt"
        << QByteArray("1\n00:00:05,000 --> 00:00:08,000\nlater\n\n"
                      "2\n00:00:01,000 --> 00:00:06,000\nlong\n\n"
                      "3\n00:00:02,000 --> 00:00:03,000\ninside\n")
        << SubtitleLines{cue(1000, 6000, "long"), cue(2000, 3000, "inside"), cue(5000, 8000, "later")};
    // The title after WEBVTT, the two-row note, the style block, the cue identifier and the
    // settings after the end time must all leave no trace in the lines. Hours are optional:
    // 00:01.500 is 1500 ms. Removing the inline time tag keeps the space before it, hence "gelb
    // karaoke".
    QTest::newRow("vtt identifiers, settings, notes")
        << "a.vtt"
        << QByteArray("WEBVTT - a title\n\nNOTE a comment\nover lines\n\nSTYLE\n::cue { color: red }\n\n"
                      "intro\n00:01.500 --> 00:02.000 align:start position:10%\n<v Anna>Hallo <b>du</b>\n\n"
                      "01:00:00.000 --> 01:00:01.000\n<c.yellow>gelb</c> <00:00:00.500>karaoke\n")
        << SubtitleLines{cue(1500, 2000, "Hallo du"), cue(3600000, 3601000, "gelb karaoke")};
    // Text is the last field, so its commas belong to it and must not split it further. \N becomes
    // a line break and \h a space, which turns "\hspace" into " space". Fractions are hundredths:
    // 0:00:05.25 is 5250 ms. Comment events give no line.
    QTest::newRow("ass dialogue with commas and breaks")
        << "a.ass"
        << (QByteArray(assHeader) +
            "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,{\\an8}Well, then,\\Nlet's go\n"
            "Comment: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,not a line\n"
            "Dialogue: 0,0:00:04.00,0:00:05.25,Default,,0,0,0,,{\\b1}bold{\\b0}\\hspace\n")
        << SubtitleLines{cue(1500, 3000, "Well, then,\nlet's go"), cue(4000, 5250, "bold space")};
    // The first field is Marked instead of Layer, and there is no styles section at all; neither
    // may keep the event from being read.
    QTest::newRow("ssa with its own field order")
        << "a.ssa"
        << QByteArray("[Script Info]\nScriptType: v4.00\n\n[Events]\n"
                      "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                      "Dialogue: Marked=0,0:00:02.00,0:00:02.50,Default,,0,0,0,,old style\n")
        << SubtitleLines{cue(2000, 2500, "old style")};
    // The extension says nothing here, so the timing row in the content decides.
    // unknownKindIsAnError has the opposite case, where the content gives no hint either.
    QTest::newRow("srt content, unknown extension")
        << "a.txt" << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nguessed\n")
        << SubtitleLines{cue(1000, 2000, "guessed")};
}

void TestSubtitles::parsed()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(SubtitleLines, lines);
    const SubtitleLoad load = parseSubtitleBytes(bytes, fileName);
    QVERIFY2(load.ok(), qPrintable(load.error));
    // Well-formed input must not raise a notice, so quirks such as CRLF or a dot fraction count as
    // normal.
    QVERIFY2(load.notice.isEmpty(), qPrintable(load.notice));
    QCOMPARE(load.lines.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(load.lines[i].startMs, lines[i].startMs);
        QCOMPARE(load.lines[i].endMs, lines[i].endMs);
        QCOMPARE(load.lines[i].text, lines[i].text);
    }
}

void TestSubtitles::brokenCueNamedByLine_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("kept");

    // The second cue has "->" for an arrow. The notice names its timing row, the sixth of the
    // file, not the number row above it, and reading goes on: the cues before and after are kept.
    QTest::newRow("srt bad time")
        << "talk.srt"
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nfine\n\n2\n00:00:03,000 -> 00:00:04,000\nbroken\n\n"
                      "3\n00:00:05,000 --> 00:00:06,000\nfine again\n")
        << "talk.srt, line 6" << 2;
    // Leading empty rows count too: two of them, then the number, put the timing on row 4.
    QTest::newRow("srt end before start")
        << "talk.srt" << QByteArray("\n\n1\n00:00:09,000 --> 00:00:02,000\nbackwards\n")
        << "talk.srt, line 4" << 0;
    QTest::newRow("srt minutes out of range")
        << "x.srt" << QByteArray("1\n00:75:00,000 --> 00:76:00,000\nno\n") << "x.srt, line 2" << 0;
    QTest::newRow("vtt without header") << "v.vtt" << QByteArray("00:01.000 --> 00:02.000\nno header\n")
                                        << "v.vtt, line 1" << 0;
    // Row 3 could be an identifier, so the fault is named at row 4, where the timing was due. The
    // cue after it is still read.
    QTest::newRow("vtt cue without timing")
        << "v.vtt" << QByteArray("WEBVTT\n\nid\nnot a timing\n\n00:01.000 --> 00:02.000\nok\n")
        << "v.vtt, line 4" << 1;
    QTest::newRow("ass dialogue without times")
        << "s.ass" << (QByteArray(assHeader) + "Dialogue: 0,soon,later,Default,,0,0,0,,text\n")
        << "s.ass, line 10" << 0;
}

void TestSubtitles::brokenCueNamedByLine()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    QFETCH(int, kept);
    // The folder is passed in only to see it dropped: the notice must start with the bare file
    // name.
    const SubtitleLoad load = parseSubtitleBytes(bytes, QStringLiteral("/some/folder/") + fileName);
    // A broken cue is no error, even in the rows where not a single line is left.
    QVERIFY(load.ok());
    QVERIFY2(load.notice.startsWith(named + QLatin1Char(':')), qPrintable(load.notice));
    QCOMPARE(load.lines.size(), kept);
}

void TestSubtitles::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latin1Noted");

    const QString words = QStringLiteral("Grüße, Ça va? 東京");
    // The text is appended without a line end, so these rows also cover a last cue that stops at
    // the end of the file.
    const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n";
    QTest::newRow("UTF-8") << srt + words.toUtf8() << words << false;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + srt + words.toUtf8() << words << false;
    QTest::newRow("UTF-16 LE with BOM") << utf16le(QString::fromLatin1(srt) + words) << words << false;
    QByteArray be = utf16le(QString::fromLatin1(srt) + words);
    // Swapping the bytes of each pair turns little-endian into big-endian. The mark is swapped
    // along with the text, so FF FE becomes FE FF as it should.
    for (int i = 0; i + 1 < be.size(); i += 2) {
        const char low = be[i];
        be[i] = be[i + 1];
        be[i + 1] = low;
    }
    QTest::newRow("UTF-16 BE with BOM") << be << words << false;
    // The literals are split because a hex escape takes in every hex digit after it: "\xDFe" would
    // be one number too large for a char. FC cannot occur in valid UTF-8, which forces the
    // fallback. The Japanese words are left out since Latin-1 has no such characters.
    QTest::newRow("Latin-1") << srt + QByteArray("Gr\xFC\xDF" "e, \xC7" "a va?") << QStringLiteral("Grüße, Ça va?")
                             << true;
}

void TestSubtitles::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, latin1Noted);
    const SubtitleLoad load = parseSubtitleBytes(bytes, QStringLiteral("words.srt"));
    QCOMPARE(load.lines.size(), 1);
    QCOMPARE(load.lines[0].startMs, 1000.0);
    QCOMPARE(load.lines[0].text, text);
    // Compared in both directions: the fallback must be mentioned, and the Unicode rows must not
    // mention it.
    QCOMPARE(load.notice.contains(QLatin1String("Latin-1")), latin1Noted);
}

void TestSubtitles::unknownKindIsAnError()
{
    const SubtitleLoad load = parseSubtitleBytes("just some words\n", QStringLiteral("notes.txt"));
    QVERIFY(!load.ok());
    QVERIFY(load.error.contains(QLatin1String("notes.txt")));
}

void TestSubtitles::readFromDisk()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("talk.srt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:00,500 --> 00:00:01,000\non disk\n");
    file.close();
    const SubtitleLoad load = readSubtitleFile(file.fileName());
    QVERIFY(load.ok());
    QCOMPARE(load.lines.size(), 1);
    QCOMPARE(load.lines[0].text, QStringLiteral("on disk"));

    const SubtitleLoad missing = readSubtitleFile(dir.filePath(QStringLiteral("gone.srt")));
    QVERIFY(!missing.ok());
    QVERIFY(missing.error.contains(QLatin1String("gone.srt")));
}

void TestSubtitles::siblingChosen_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen");

    // The plain name wins even though talk.de.srt would fit the German locale.
    QTest::newRow("base name") << QStringList{"talk.mp4", "talk.de.srt", "talk.srt"} << "de_DE.UTF-8" << "talk.srt";
    QTest::newRow("base name vtt") << QStringList{"talk.mp4", "talk.vtt", "other.srt"} << "en_GB" << "talk.vtt";
    QTest::newRow("base name ass") << QStringList{"talk.mp4", "talk.ass"} << "en_GB" << "talk.ass";
    QTest::newRow("language of the locale")
        << QStringList{"talk.mp4", "talk.en.srt", "talk.de.srt", "talk.fr.srt"} << "de_AT.UTF-8" << "talk.de.srt";
    // Only the language part is compared, so pt_PT accepts pt-BR.
    QTest::newRow("language with a region tag")
        << QStringList{"talk.mp4", "talk.en.srt", "talk.pt-BR.vtt"} << "pt_PT" << "talk.pt-BR.vtt";
    // No file fits the locale. The French one comes first in the list, but the names are sorted,
    // so the English one is taken.
    QTest::newRow("else first by name")
        << QStringList{"talk.mp4", "talk.fr.srt", "talk.en.srt"} << "ja_JP" << "talk.en.srt";
    QTest::newRow("C locale takes the first") << QStringList{"talk.zh.srt", "talk.cs.srt"} << "C" << "talk.cs.srt";
    // Sharing some first letters is not enough, and a subtitle extension counts only at the very
    // end of the name.
    QTest::newRow("another recording's file")
        << QStringList{"talk.mp4", "talks.srt", "tal.srt", "talk.srt.bak"} << "en_GB" << "";
    QTest::newRow("not a subtitle kind") << QStringList{"talk.mp4", "talk.txt", "talk.en.txt"} << "en" << "";
    // Only the last extension is cut off: the base is "my.talk", and "my.srt" does not belong to
    // it.
    QTest::newRow("dotted base name")
        << QStringList{"my.talk.mp4", "my.talk.srt", "my.srt"} << "en" << "my.talk.srt";
}

void TestSubtitles::siblingChosen()
{
    QFETCH(QStringList, names);
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    // A list that does not begin with a recording is tested as if it lay beside talk.wav. value(0)
    // gives an empty string for an empty list instead of failing.
    const QString recording = names.value(0).endsWith(QLatin1String(".mp4")) ? names.value(0) : QStringLiteral("talk.wav");
    QCOMPARE(chooseSiblingSubtitle(recording, names, locale), chosen);
}

void TestSubtitles::currentLine_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<int>("line");

    QTest::newRow("before the first") << 999.0 << -1;
    QTest::newRow("at the first start") << 1000.0 << 0;
    QTest::newRow("inside the first") << 1500.0 << 0;
    QTest::newRow("at the first end") << 2000.0 << 0;
    // In the gap between 2000 and 3000 ms the line that started last stays current; -1 is only for
    // times before the first start.
    QTest::newRow("between, the last started") << 2500.0 << 0;
    QTest::newRow("inside the second") << 3100.0 << 1;
    QTest::newRow("overlap: the one started last") << 4500.0 << 2;
    // At 5500 ms the third line is over but the second runs to 6000, so the last one started is
    // not always the answer. Once none is running, as at 99000 ms, it is again.
    QTest::newRow("after the short one, still in the long") << 5500.0 << 1;
    QTest::newRow("after the last") << 99000.0 << 2;
}

void TestSubtitles::currentLine()
{
    QFETCH(double, ms);
    QFETCH(int, line);
    // The second line runs on past the short third one.
    const Transcript transcript({cue(1000, 2000, "a"), cue(3000, 6000, "b"), cue(4000, 5000, "c")}, "x.srt");
    QCOMPARE(transcript.lineAt(ms), line);
    QCOMPARE(Transcript().lineAt(ms), -1);
}

void TestSubtitles::translationSiblingChosen_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("subtitles"); // as chooseSiblingSubtitle gave them
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen");

    // The plain name carries no language, so any file tagged with one qualifies, even if it is not
    // the locale's.
    QTest::newRow("a language beside the plain name")
        << QStringList{"talk.mp4", "talk.srt", "talk.de.srt"} << "talk.srt" << "en_GB" << "talk.de.srt";
    QTest::newRow("another language than the subtitles'")
        << QStringList{"talk.mp4", "talk.en.srt", "talk.de.srt"} << "talk.en.srt" << "ja_JP" << "talk.de.srt";
    QTest::newRow("the locale's language first")
        << QStringList{"talk.de.srt", "talk.en.vtt", "talk.fr.srt"} << "talk.fr.srt" << "en_GB.UTF-8" << "talk.en.vtt";
    // German is ruled out because the subtitles are already German; of the French and Italian
    // files the first by name is taken.
    QTest::newRow("the locale's is the subtitles': the first other")
        << QStringList{"talk.fr.srt", "talk.de.srt", "talk.it.srt"} << "talk.de.srt" << "de_DE" << "talk.fr.srt";
    QTest::newRow("the same language in another format")
        << QStringList{"talk.en.srt", "talk.en.vtt"} << "talk.en.srt" << "en" << "";
    // Two- and three-letter codes must be recognised as one language, or English would be offered
    // as the translation of English.
    QTest::newRow("the same language by its three letters")
        << QStringList{"talk.en.srt", "talk.eng.ass"} << "talk.en.srt" << "fr" << "";
    QTest::newRow("the same language in another region")
        << QStringList{"talk.pt-BR.srt", "talk.pt-PT.srt"} << "talk.pt-BR.srt" << "fr" << "";
    // A tag must name a language to count; an empty result means that no translation was found.
    QTest::newRow("tags naming no language")
        << QStringList{"talk.srt", "talk.forced.srt", "talk.sdh.srt", "talk.2.srt"} << "talk.srt" << "en" << "";
    QTest::newRow("alone") << QStringList{"talk.mp4", "talk.srt"} << "talk.srt" << "en" << "";
    QTest::newRow("another recording's") << QStringList{"talk.srt", "talks.de.srt", "other.de.srt"} << "talk.srt"
                                         << "en" << "";
}

void TestSubtitles::translationSiblingChosen()
{
    QFETCH(QStringList, names);
    QFETCH(QString, subtitles);
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QCOMPARE(chooseSiblingTranslation("talk.mp4", names, subtitles, locale), chosen);
}

void TestSubtitles::translationMatched_data()
{
    // Under the lines 1.0-2.0 s, 2.2-3.0 s and 3.5-4.0 s.
    QTest::addColumn<SubtitleLines>("translation");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("same times") << SubtitleLines{cue(1000, 2000, "eins"), cue(2200, 3000, "zwei"), cue(3500, 4000, "drei")}
                                << QStringList{"eins", "zwei", "drei"};
    // Each line takes the cue that overlaps it longest. The first cue, 1300 to 2300, covers 700 ms
    // of the first line and 100 ms of the second, where the second cue wins with 500 ms.
    QTest::newRow("0.3 s later") << SubtitleLines{cue(1300, 2300, "eins"), cue(2500, 3300, "zwei"), cue(3800, 4300, "drei")}
                                 << QStringList{"eins", "zwei", "drei"};
    QTest::newRow("0.3 s earlier") << SubtitleLines{cue(700, 1700, "eins"), cue(1900, 2700, "zwei"), cue(3200, 3700, "drei")}
                                   << QStringList{"eins", "zwei", "drei"};
    // A cue is not used up by a match: it covers all of the first two lines and is shown under
    // both.
    QTest::newRow("one spanning two lines") << SubtitleLines{cue(1000, 3000, "eins zwei"), cue(3500, 4000, "drei")}
                                            << QStringList{"eins zwei", "eins zwei", "drei"};
    // The result keeps one entry per line, with an empty string where nothing fits, so its indexes
    // stay those of the lines.
    QTest::newRow("none overlapping") << SubtitleLines{cue(0, 900, "vorher"), cue(5000, 6000, "danach")}
                                      << QStringList{"", "", ""};
    QTest::newRow("no translation") << SubtitleLines{} << QStringList{"", "", ""};
    QTest::newRow("only the middle one") << SubtitleLines{cue(2200, 3000, "zwei")} << QStringList{"", "zwei", ""};
    // The first line has 1000 ms of "a" against 200 of "b", the second 300 of "a" against 800 of
    // "b".
    QTest::newRow("overlapping cues: the longer overlap")
        << SubtitleLines{cue(1000, 2500, "a"), cue(1800, 3000, "b")} << QStringList{"a", "b", ""};
    // The cue covers 50 ms of the first line's 1000, which is too little to be shown there
    // although no other cue competes.
    QTest::newRow("a sliver of the line before does not count")
        << SubtitleLines{cue(1950, 2900, "x")} << QStringList{"", "x", ""};
    // Both cues cover 500 ms of the first line, so the earlier one is kept. The later one ends at
    // 2200, just where the second line starts, and merely touching is no overlap.
    QTest::newRow("equal overlaps: the earlier")
        << SubtitleLines{cue(800, 1500, "early"), cue(1500, 2200, "late")} << QStringList{"early", "", ""};
    // Found going back past a short cue that ends before the line.
    QTest::newRow("a long cue starting before a short one")
        << SubtitleLines{cue(0, 4000, "all"), cue(1000, 1200, "short")} << QStringList{"all", "all", "all"};
}

void TestSubtitles::translationMatched()
{
    QFETCH(SubtitleLines, translation);
    QFETCH(QStringList, shown);

    // The table's expectations are worked out for these three lines, so a changed time here means
    // new expected values there.
    const SubtitleLines lines{cue(1000, 2000, "one"), cue(2200, 3000, "two"), cue(3500, 4000, "three")};
    QCOMPARE(matchTranslation(lines, translation), shown);
    QCOMPARE(matchTranslation({}, translation), QStringList());
}

QTEST_GUILESS_MAIN(TestSubtitles)
#include "test_subtitles.moc"
