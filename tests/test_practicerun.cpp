// The practice loop under way: what it asks for at its start and at each pass's end, and
// that it ends after the last pass or when stopped.
#include <QtTest>

#include "core/practice/practicerun.h"
#include "practicefixtures.h"

class TestPracticeRun : public QObject
{
    Q_OBJECT

private slots:
    void passes_data();
    void passes();
};

void TestPracticeRun::passes_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("passesPerSpeed");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("stopAfter"); // passes ended before stop(); -1: never stopped
    // What the run said, in order: "speed N", "pass P at N", "finished"; "|" marks each
    // passEnded() after start().
    QTest::addColumn<QString>("said");

    QTest::newRow("twice each, up by 20") << 60 << 20 << 2 << 100 << -1
        << "speed 60, pass 0 at 60 | pass 1 at 60 | speed 80, pass 0 at 80 | pass 1 at 80 "
           "| speed 100, pass 0 at 100 | pass 1 at 100 | finished";
    QTest::newRow("once each, last step stops at the target") << 50 << 30 << 1 << 100 << -1
        << "speed 50, pass 0 at 50 | speed 80, pass 0 at 80 | speed 100, pass 0 at 100 | finished";
    QTest::newRow("down to a lower target") << 100 << -25 << 1 << 50 << -1
        << "speed 100, pass 0 at 100 | speed 75, pass 0 at 75 | speed 50, pass 0 at 50 | finished";
    QTest::newRow("one speed only") << 70 << 0 << 3 << 100 << -1
        << "speed 70, pass 0 at 70 | pass 1 at 70 | pass 2 at 70 | finished";
    QTest::newRow("stopped: nothing more") << 50 << 25 << 1 << 100 << 1
        << "speed 50, pass 0 at 50 | speed 75, pass 0 at 75 |";
    QTest::newRow("stopped at once") << 50 << 25 << 2 << 100 << 0 << "speed 50, pass 0 at 50 |";
}

void TestPracticeRun::passes()
{
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(int, passesPerSpeed);
    QFETCH(int, target);
    QFETCH(int, stopAfter);
    QFETCH(QString, said);

    const PracticeSchedule schedule = practiceSchedule(start, step, passesPerSpeed, target);

    PracticeRun run;
    QStringList log;
    connect(&run, &PracticeRun::speedChanged, [&](int percent) {
        // The run is already at the new speed when it says so.
        QCOMPARE(run.step().speedPercent, percent);
        log << QString("speed %1").arg(percent);
    });
    connect(&run, &PracticeRun::stepChanged, [&](const PracticeStep &s) {
        QVERIFY(run.step() == s);
        log << QString("pass %1 at %2").arg(s.pass).arg(s.speedPercent);
    });
    connect(&run, &PracticeRun::finished, [&] {
        QVERIFY(!run.isRunning());
        log << "finished";
    });

    QVERIFY(!run.isRunning());
    run.start(schedule);
    QVERIFY(run.isRunning());
    QString heard = log.join(", ");
    // Well past the end: passes after the last are ignored.
    for (int ended = 0; ended < 2 * schedule.steps().size() + 2; ++ended) {
        if (ended == stopAfter)
            run.stop();
        log.clear();
        run.passEnded();
        if (!log.isEmpty() || ended == stopAfter)
            heard += " | " + log.join(", ");
    }
    QCOMPARE(heard.trimmed(), said);
    QVERIFY(!run.isRunning());
}

QTEST_APPLESS_MAIN(TestPracticeRun)
#include "test_practicerun.moc"
