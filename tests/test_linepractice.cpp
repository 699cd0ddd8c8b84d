// The watch for a line's end: playhead positions fed in as playback would report them, and
// the line playback is to pause at, if any.
#include <QtTest>

#include "core/session/linepractice.h"
#include "core/session/recordingsession.h"

class TestLinePractice : public QObject
{
    Q_OBJECT

private slots:
    void lineEnds_data();
    void lineEnds();
    void playLine_data();
    void playLine();
};

namespace {

// Line 0 is 500-1500 ms, line 1 2300-3600 ms, line 2 4000-5000 ms.
Transcript threeLines()
{
    return Transcript({{500.0, 1500.0, "one"}, {2300.0, 3600.0, "two"}, {4000.0, 5000.0, "three"}},
                      QStringLiteral("/lines.srt"));
}

} // namespace

// Each event: "12" a look at the playhead at 12 ms, "s12" a seek to 12 ms, "x" playback
// stopped, "p600" playback started at 600 ms, "lead60" the pause asked for 60 ms early from
// then on, "only1" line 1 alone.
void TestLinePractice::lineEnds_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<int>>("paused");

    QTest::newRow("ticks through an end") << QStringList{"600", "1400", "1450", "1510", "1600"} << QList<int>{0};
    // The position read a little back between two looks, and the output's share changing.
    QTest::newRow("jitter back before the end")
        << QStringList{"600", "lead30", "1456", "1466", "lead40", "1488", "1478", "lead30", "1530"} << QList<int>{0};
    // The window held up for seconds: the end between two looks is still heard.
    QTest::newRow("long gap over an end") << QStringList{"600", "650", "2100"} << QList<int>{0};
    QTest::newRow("gap over two ends: the first") << QStringList{"600", "3700"} << QList<int>{0};
    // The first look of a run held up past an end: the run began where play started.
    QTest::newRow("late first look after play") << QStringList{"p600", "1600"} << QList<int>{0};
    // The cursor shows where the pause was asked, a little before where it was heard.
    QTest::newRow("play again where it paused") << QStringList{"lead60", "p600", "1400", "1445", "x", "p1440", "1500", "1600"}
                                                << QList<int>{0};
    // What the output holds grows after the start: the end is asked for early, not missed.
    QTest::newRow("lead grows in the run") << QStringList{"p600", "600", "lead900", "700"} << QList<int>{0};
    QTest::newRow("played again from further back") << QStringList{"p600", "1400", "1510", "x", "p700", "1400", "1520"}
                                                    << QList<int>{0, 0};
    QTest::newRow("a seek over an end") << QStringList{"600", "650", "s3000", "3000", "3100"} << QList<int>{};
    // Live, the old place is heard on until the output has played out what it holds.
    QTest::newRow("seek, old place reported on") << QStringList{"600", "650", "s3000", "700", "760", "3020", "3700"}
                                                 << QList<int>{1};
    QTest::newRow("seek late in a long gap") << QStringList{"600", "650", "s2400", "4100"} << QList<int>{1};
    QTest::newRow("seek back, old place on") << QStringList{"3000", "3050", "s600", "3080", "3100", "700", "1600"}
                                             << QList<int>{0};
    QTest::newRow("loop wrap back") << QStringList{"1200", "1400", "1000", "1450", "1510"} << QList<int>{0};
    // Paused that early, playback goes on from before the end it paused at.
    QTest::newRow("run from the end paused at") << QStringList{"lead60", "1445", "1460", "1520"} << QList<int>{};
    QTest::newRow("stopped between looks") << QStringList{"600", "1400", "x", "1600", "1700"} << QList<int>{};
    QTest::newRow("lead: asked early") << QStringList{"lead60", "600", "1400", "1445", "1500"} << QList<int>{0};
    QTest::newRow("line alone: others pass") << QStringList{"only1", "600", "1600", "3000", "3700", "5100"}
                                             << QList<int>{1};
}

void TestLinePractice::lineEnds()
{
    QFETCH(QStringList, events);
    QFETCH(QList<int>, paused);
    RecordingSession session;
    session.setLengthMs(6000.0);
    session.setTranscript(threeLines());
    session.setPauseAfterEachLine(true);
    LinePractice lines(&session);
    QList<int> heard;
    connect(&lines, &LinePractice::lineEndHeard, this, [&heard](int line) { heard << line; });
    double lead = 0.0;
    for (const QString &event : events) {
        if (event == QLatin1String("x"))
            lines.setPlaying(false, 0.0);
        else if (event.startsWith(QLatin1Char('p')))
            lines.setPlaying(true, event.mid(1).toDouble());
        else if (event.startsWith(QLatin1String("lead")))
            lead = event.mid(4).toDouble();
        else if (event.startsWith(QLatin1String("only"))) {
            session.setPauseAfterEachLine(false);
            lines.playOnly(event.mid(4).toInt());
        } else if (event.startsWith(QLatin1Char('s')))
            lines.seeked(event.mid(1).toDouble());
        else
            lines.observe(event.toDouble(), lead);
    }
    QCOMPARE(heard, paused);
}

// A line played on its own (a double-click, a shadowing pass): playback asked to its start
// and to play, in that order, and paused at its end though the seek came first; none asked
// for a line that is not there.
void TestLinePractice::playLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QList<int>>("paused");

    QTest::newRow("the middle line") << 1 << QStringList{"seek 2300", "play"} << QList<int>{1};
    QTest::newRow("the first line") << 0 << QStringList{"seek 500", "play"} << QList<int>{0};
    QTest::newRow("before the first") << -1 << QStringList{} << QList<int>{};
    QTest::newRow("after the last") << 3 << QStringList{} << QList<int>{};
}

void TestLinePractice::playLine()
{
    QFETCH(int, line);
    QFETCH(QStringList, asked);
    QFETCH(QList<int>, paused);
    RecordingSession session;
    session.setLengthMs(6000.0);
    session.setTranscript(threeLines());
    LinePractice lines(&session);
    QStringList told;
    QList<int> heard;
    // As the window does: the seek is reported back to the watch.
    connect(&lines, &LinePractice::seekWanted, this, [&](double ms) {
        told << QStringLiteral("seek %1").arg(ms);
        lines.seeked(ms);
    });
    connect(&lines, &LinePractice::playWanted, this, [&] {
        told << QStringLiteral("play");
        lines.setPlaying(true, session.transcript().line(line).startMs);
    });
    connect(&lines, &LinePractice::lineEndHeard, this, [&heard](int at) { heard << at; });
    lines.playLine(line);
    QCOMPARE(told, asked);
    if (!asked.isEmpty()) {
        const SubtitleLine played = session.transcript().line(line);
        QCOMPARE(session.currentLine(), line);
        lines.observe(played.startMs + 100.0, 0.0);
        lines.observe(played.endMs + 100.0, 0.0);
    }
    QCOMPARE(heard, paused);
}

QTEST_GUILESS_MAIN(TestLinePractice)
#include "test_linepractice.moc"
