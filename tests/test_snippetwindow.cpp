// Where the preview snippet of a long recording is cut, and how times in the recording map
// to positions in the processed file the players play.
#include <QtTest>

#include "core/processing/playbackposition.h"
#include "core/processing/snippetwindow.h"

// Qt Test runs a function that has a _data() partner once per row, so cut_data() and
// positions_data() hold the cases while cut() and positions() hold the checks. cut() builds a
// request, passes it to snippetCut() and hands the result to processedSnippet(), so one row checks
// seconds in the recording and seconds in the processed file. positions() checks the step from
// recording time to player position, and playheadRoundTrip() checks that recordingMsForPosition()
// undoes it.
class TestSnippetWindow : public QObject
{
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void positions_data();
    void positions();
    void playheadRoundTrip();
};

void TestSnippetWindow::cut_data()
{
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<double>("cursorSec");
    QTest::addColumn<double>("selStartSec"); // -1: none
    QTest::addColumn<double>("selEndSec");
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("processedStart");
    QTest::addColumn<double>("processedLength");

    // The cut starts 2 s of processed audio before the cursor. At 50 % the ratio is 2, so that is
    // 1 s of recording: 10 - 1 = 9, which lies at 9 * 2 = 18 s in the processed file. A processed
    // minute needs 60 / 2 = 30 s of recording.
    QTest::newRow("5 min, cursor 10 s, 50 %") << 300000 << 10.0 << -1.0 << -1.0 << 50 << 9.0 << 30.0 << 18.0 << 60.0;
    // The 1 s lead-in would give 0.5 - 1 = -0.5, so the start is held at 0.
    QTest::newRow("5 min, cursor 0.5 s, 50 %: no start") << 300000 << 0.5 << -1.0 << -1.0 << 50 << 0.0 << 30.0 << 0.0
                                                        << 60.0;
    // A long selection gets a minute, like a cursor; the render plays the rest.
    QTest::newRow("selection 100..200 s: a minute") << 300000 << 100.0 << 100.0 << 200.0 << 100 << 98.0 << 60.0
                                                    << 98.0 << 60.0;
    QTest::newRow("10 hours all selected, 50 %: a minute") << 36000000 << 0.0 << 0.0 << 36000.0 << 50 << 0.0 << 30.0
                                                           << 0.0 << 60.0;
    QTest::newRow("short selection still a minute") << 300000 << 100.0 << 100.0 << 110.0 << 100 << 98.0 << 60.0 << 98.0
                                                    << 60.0;
    // A length of 0 means up to the end of the recording. 278 + 60 = 338 s lies beyond it, so the
    // processed length is what remains: 300.999 - 278 = 22.999 s.
    QTest::newRow("300.999 s, cursor 280 s: to the end") << 300999 << 280.0 << -1.0 << -1.0 << 100 << 278.0 << 0.0
                                                         << 278.0 << 22.999;
    QTest::newRow("91 s, cursor 85 s: to the end") << 91000 << 85.0 << -1.0 << -1.0 << 100 << 83.0 << 0.0 << 83.0
                                                   << 8.0;
    // At 200 % the ratio is 0.5, so the lead-in grows to 2 / 0.5 = 4 s of recording and the minute
    // to 60 / 0.5 = 120 s.
    QTest::newRow("200 %: half a minute of audio, twice") << 600000 << 100.0 << -1.0 << -1.0 << 200 << 96.0 << 120.0
                                                         << 48.0 << 60.0;
    // S + L exactly at the last whole second stays a cut with a length.
    QTest::newRow("ends on the last whole second") << 120500 << 62.0 << -1.0 << -1.0 << 100 << 60.0 << 60.0 << 60.0
                                                   << 60.0;
    // The start comes from the cursor, 10 - 2 = 8, and not from either end of the selection.
    QTest::newRow("reversed selection counts as none") << 300000 << 10.0 << 200.0 << 100.0 << 100 << 8.0 << 60.0
                                                       << 8.0 << 60.0;
}

void TestSnippetWindow::cut()
{
    QFETCH(int, durationMs);
    QFETCH(double, cursorSec);
    QFETCH(double, selStartSec);
    QFETCH(double, selEndSec);
    QFETCH(int, speed);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(double, processedStart);
    QFETCH(double, processedLength);

    SnippetRequest r;
    r.durationMs = durationMs;
    r.cursorMs = cursorSec * 1000.0;
    // The "none" mark is passed on as -1 and not scaled to -1000 like a time.
    r.selectionStartMs = selStartSec < 0 ? -1.0 : selStartSec * 1000.0;
    r.selectionEndMs = selEndSec < 0 ? -1.0 : selEndSec * 1000.0;
    // Processed time per recording time: 2 at 50 %. PlaybackGeometry::timeScale below is the
    // inverse, 0.5 at 50 %.
    r.ratio = 100.0 / speed;

    const SnippetCut c = snippetCut(r);
    QCOMPARE(c.start, start);
    QCOMPARE(c.length, length);
    // The duration is needed because a cut with length 0 does not say how long it is.
    const ProcessedSnippet p = processedSnippet(c, durationMs, r.ratio);
    QCOMPARE(p.start, processedStart);
    QVERIFY2(qAbs(p.length - processedLength) < 1e-9, qPrintable(QString::number(p.length, 'g', 12)));
}

void TestSnippetWindow::positions_data()
{
    QTest::addColumn<double>("timeScale");
    QTest::addColumn<double>("ms");
    QTest::addColumn<double>("snippetStartMs");
    QTest::addColumn<double>("expected");

    // A 60 s recording.
    QTest::newRow("time 0") << 1.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("middle at 100 %") << 1.0 << 30000.0 << 0.0 << 30000.0;
    QTest::newRow("middle at 50 % is a minute in") << 0.5 << 30000.0 << 0.0 << 60000.0;
    QTest::newRow("end at 200 %") << 2.0 << 60000.0 << 0.0 << 30000.0;
    QTest::newRow("before time 0") << 1.0 << -3000.0 << 0.0 << 0.0;
    // 66 s is past the 60 s recording, so the position stops at the end of the processed file.
    QTest::newRow("beyond the end") << 1.0 << 66000.0 << 0.0 << 60000.0;
    // 12000 / 0.5 = 24000 ms in the processed file, less the snippet's start at 18000 gives 6000.
    QTest::newRow("in a snippet from 18 s at 50 %") << 0.5 << 12000.0 << 18000.0 << 6000.0;
    QTest::newRow("before the snippet") << 0.5 << 1000.0 << 18000.0 << 0.0;
}

void TestSnippetWindow::positions()
{
    QFETCH(double, timeScale);
    QFETCH(double, ms);
    QFETCH(double, snippetStartMs);
    QFETCH(double, expected);
    PlaybackGeometry g;
    g.durationMs = 60000;
    g.timeScale = timeScale;
    QCOMPARE(processedPositionForMs(g, ms, snippetStartMs), expected);
}

void TestSnippetWindow::playheadRoundTrip()
{
    PlaybackGeometry g;
    g.durationMs = 60000;
    g.timeScale = 0.5;
    // At 50 % a minute of playback is half the recording.
    QCOMPARE(g.processedMs(), 120000.0);
    QCOMPARE(recordingMsForPosition(g, 60000.0), 30000.0);
    // A snippet player's 0 is the snippet's start in the processed file.
    QCOMPARE(recordingMsForPosition(g, 2000.0, 18000.0), 10000.0);
    // The inverse of the check above: 10000 / 0.5 - 18000 = 2000.
    QCOMPARE(processedPositionForMs(g, 10000.0, 18000.0), 2000.0);
    // With no recording loaded, both directions must give 0 whatever is asked.
    g.durationMs = 0;
    QCOMPARE(recordingMsForPosition(g, 2000.0), 0.0);
    QCOMPARE(processedPositionForMs(g, 10000.0), 0.0);
}

QTEST_GUILESS_MAIN(TestSnippetWindow)
#include "test_snippetwindow.moc"
