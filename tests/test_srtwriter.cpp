// Save Subtitles As: the lines written as SubRip and read back by the program's own parser
// as they were, whatever their text.
#include <QtTest>

#include "core/subtitles/srtwriter.h"
#include "core/subtitles/subtitlefile.h"

// Compares what srtTime and srtBytes produce with exact text, then feeds written bytes to
// parseSubtitleBytes and a written file to readSubtitleFile, so that writer and parser are held to
// each other. The _data functions fill the rows that the test of the same name fetches one at a
// time. Declaring SubtitleLines to the meta-type system is what lets whole lists of cues stand as
// columns in those tables.
Q_DECLARE_METATYPE(SubtitleLines)

class TestSrtWriter : public QObject
{
    Q_OBJECT

private slots:
    void times_data();
    void times();
    void layout();
    void roundTrip_data();
    void roundTrip();
    void writtenFileReadBack();
    void unwritableNamed();
};

namespace {

SubtitleLine cue(double start, double end, const QString &text = QString())
{
    return {start, end, text};
}

} // namespace

void TestSrtWriter::times_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "00:00:00,000";
    QTest::newRow("ms kept") << 1234.0 << "00:00:01,234";
    // Rounding has to come before the split into fields: 59999.6 becomes 60000 and carries into
    // the minutes. Rounding the milliseconds alone would leave 59 seconds and 1000 ms.
    QTest::newRow("rounded to the ms") << 59999.6 << "00:01:00,000";
    QTest::newRow("hours") << 3723456.0 << "01:02:03,456";
    QTest::newRow("a hundred hours") << 360000000.0 << "100:00:00,000";
    QTest::newRow("negative is zero") << -5.0 << "00:00:00,000";
}

void TestSrtWriter::times()
{
    QFETCH(double, ms);
    QFETCH(QString, text);
    QCOMPARE(srtTime(ms), text);
}

void TestSrtWriter::layout()
{
    // The middle cue has no text: its timing row is followed by a single empty row, with no extra
    // one for the missing text. Numbers count from 1 and the last cue also ends in an empty row.
    const QByteArray bytes = srtBytes({cue(1000, 2500, "Hello"), cue(3000, 4000), cue(5000, 6000, "two\nrows")});
    QCOMPARE(bytes, QByteArray("1\n00:00:01,000 --> 00:00:02,500\nHello\n\n"
                               "2\n00:00:03,000 --> 00:00:04,000\n\n"
                               "3\n00:00:05,000 --> 00:00:06,000\ntwo\nrows\n\n"));
}

void TestSrtWriter::roundTrip_data()
{
    QTest::addColumn<SubtitleLines>("written");
    QTest::addColumn<SubtitleLines>("read"); // empty: as written

    QTest::newRow("found lines, no text") << SubtitleLines{cue(120, 1830), cue(2500, 4020), cue(4800, 6000)}
                                          << SubtitleLines();
    QTest::newRow("typed text") << SubtitleLines{cue(0, 900, "The cat sat on the mat."), cue(1000, 2000, "Open it.")}
                                << SubtitleLines();
    QTest::newRow("rows of one line") << SubtitleLines{cue(0, 900, "first row\nsecond row")} << SubtitleLines();
    QTest::newRow("not ASCII") << SubtitleLines{cue(0, 900, "Grüße, Łódź"), cue(1000, 1500, "日本語のテキスト")}
                               << SubtitleLines();
    // The parser strips tags and decodes entities, so such text must be written in a form that
    // survives both. "R&amp;D" has to come back with its entity spelled out, not as "R&D".
    QTest::newRow("looks like markup") << SubtitleLines{cue(0, 900, "<i> is a tag, </b> too"),
                                                        cue(1000, 1500, "a < b & c > d"), cue(1600, 1700, "R&amp;D &lt;")}
                                       << SubtitleLines();
    // Text that looks like a cue number or a timing row must not start a new cue when read back.
    QTest::newRow("a number and a time as text")
        << SubtitleLines{cue(0, 900, "2"), cue(1000, 1500, "00:00:01,000 --> 00:00:02,000")} << SubtitleLines();
    QTest::newRow("ten hours in") << SubtitleLines{cue(36000000, 36001234, "late")} << SubtitleLines();
    // A blank row would end the cue: it is left out, the rows around it stay.
    QTest::newRow("blank rows left out") << SubtitleLines{cue(0, 900, "one\n\n  \ntwo"), cue(1000, 1500, "three")}
                                         << SubtitleLines{cue(0, 900, "one\ntwo"), cue(1000, 1500, "three")};
}

void TestSrtWriter::roundTrip()
{
    QFETCH(SubtitleLines, written);
    QFETCH(SubtitleLines, read);
    // An empty list stands for "same as written", so a row here cannot expect that no lines come
    // back.
    if (read.isEmpty())
        read = written;
    const SubtitleLoad load = parseSubtitleBytes(srtBytes(written), "saved.srt");
    QVERIFY2(load.ok() && !load.brokenCue, qPrintable(load.error + load.notice));
    QVERIFY(load.notice.isEmpty()); // UTF-8
    // A failed QCOMPARE leaves the function, so the loop below never indexes past the end of
    // load.lines.
    QCOMPARE(load.lines.size(), read.size());
    for (int i = 0; i < read.size(); ++i) {
        QCOMPARE(load.lines[i].startMs, read[i].startMs);
        QCOMPARE(load.lines[i].endMs, read[i].endMs);
        QCOMPARE(load.lines[i].text, read[i].text);
    }
}

void TestSrtWriter::writtenFileReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lesson.srt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file, replaced");
    old.close();
    const SubtitleLines lines{cue(100, 900, "one"), cue(1000, 1900, "two")};
    QString reason;
    QVERIFY2(writeSrtFile(path, lines, &reason), qPrintable(reason));
    const SubtitleLoad load = readSubtitleFile(path);
    QVERIFY(load.ok());
    QCOMPARE(load.lines, lines);
    // The lesson must be the only file in the folder afterwards: no temporary or backup file may
    // stay beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"lesson.srt"});
}

void TestSrtWriter::unwritableNamed()
{
    QTemporaryDir dir;
    QString reason;
    // The parent folder does not exist, and the writer must report that instead of creating it.
    QVERIFY(!writeSrtFile(dir.filePath("no-such-folder/lesson.srt"), {cue(0, 100)}, &reason));
    QVERIFY2(reason.contains("lesson.srt"), qPrintable(reason));
}

QTEST_GUILESS_MAIN(TestSrtWriter)
#include "test_srtwriter.moc"
