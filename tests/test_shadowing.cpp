// Shadowing without a window: the passes, speeds and silences planned for the lines, and the
// runner that walks through them, holding a silence while paused.
#include <QtTest>

#include "core/shadowing/shadowingplan.h"
#include "core/shadowing/shadowingrunner.h"

// Checks the planning and the timed run separately. The table in plan_data feeds shadowingPlan, a
// function of its arguments alone, and compares each step as text. The runner tests hand a ready
// plan to ShadowingRunner and play the part of the player: they call passHeard when a pass would
// have ended, then let the event loop run until the silence is over. Signals are counted by spies,
// which must exist before the call whose signal they are to record.
Q_DECLARE_METATYPE(ShadowingOptions)

namespace {

// Three lines: 1000 ms, 500 ms and 2000 ms long.
SubtitleLines threeLines()
{
    return {{500.0, 1500.0, "one"}, {2000.0, 2500.0, "two"}, {3000.0, 5000.0, "three"}};
}

// A step as "line/pass@speed+silence from-to", so that a plan reads as one list.
QString described(const ShadowingStep &s)
{
    // The doubles print without a decimal part when they are whole, so 2000.0 ms reads "2000" and
    // matches the text in the table.
    return QStringLiteral("%1/%2@%3+%4 %5-%6")
        .arg(s.line)
        .arg(s.pass)
        .arg(s.speedPercent)
        .arg(s.silenceMs)
        .arg(s.playFromMs)
        .arg(s.toMs);
}

ShadowingOptions options(int passes, bool slowerFirst, double factor)
{
    ShadowingOptions o;
    o.passes = passes;
    o.slowerFirst = slowerFirst;
    o.silenceFactor = factor;
    return o;
}

} // namespace

class TestShadowing : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void runnerWalksThePlan();
    void pausedSilenceHolds();
    void stopEndsTheRun();

private:
    QVector<ShadowingStep> twoSteps() const;
};

void TestShadowing::plan_data()
{
    QTest::addColumn<int>("firstLine");
    // QFETCH and addColumn carry values through QVariant, which is why the options type is
    // declared as a metatype above.
    QTest::addColumn<ShadowingOptions>("options");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QVector<int>>("slower");
    QTest::addColumn<QStringList>("steps");

    const QVector<int> practice{60, 75, 90};
    QTest::newRow("two passes, silence as long as the line")
        << 1 << options(2, false, 1.0) << 100 << practice
        << QStringList{"1/0@100+500 2000-2500", "1/1@100+500 2000-2500", "2/0@100+2000 3000-5000",
                       "2/1@100+2000 3000-5000"};
    // The last pass is at the chosen speed even when practice steps are left: three passes take 60
    // and 75, then 100, and 90 goes unused. The silence is 2000 * 0.5 = 1000 ms; the slower speed
    // does not stretch it.
    QTest::newRow("slower first passes take the practice steps")
        << 2 << options(3, true, 0.5) << 100 << practice
        << QStringList{"2/0@60+1000 3000-5000", "2/1@75+1000 3000-5000", "2/2@100+1000 3000-5000"};
    QTest::newRow("more passes than steps: the rest at the speed")
        << 2 << options(5, true, 1.0) << 100 << QVector<int>{60, 75}
        << QStringList{"2/0@60+2000 3000-5000", "2/1@75+2000 3000-5000", "2/2@100+2000 3000-5000",
                       "2/3@100+2000 3000-5000", "2/4@100+2000 3000-5000"};
    // Each practice step is capped by the chosen speed: the second pass would be at 75 and becomes
    // 70.
    QTest::newRow("never faster than the speed chosen")
        << 2 << options(3, true, 1.0) << 70 << practice
        << QStringList{"2/0@60+2000 3000-5000", "2/1@70+2000 3000-5000", "2/2@70+2000 3000-5000"};
    QTest::newRow("slower first off keeps one speed")
        << 2 << options(2, false, 1.0) << 80 << practice
        << QStringList{"2/0@80+2000 3000-5000", "2/1@80+2000 3000-5000"};
    // The rule for the last pass wins over slower first: a single pass is both first and last, so
    // it is at 100, not 60.
    QTest::newRow("one pass is the last: at the speed")
        << 1 << options(1, true, 1.0) << 100 << practice << QStringList{"1/0@100+500 2000-2500", "2/0@100+2000 3000-5000"};
    QTest::newRow("no silence") << 2 << options(1, false, 0.0) << 100 << practice
                                << QStringList{"2/0@100+0 3000-5000"};
    // Out-of-range options are clamped, not refused: 2000 ms * 2 = 4000 ms, and 0 passes still
    // plan one.
    QTest::newRow("factor above 2 is 2, passes below 1 are 1")
        << 2 << options(0, false, 7.0) << 100 << practice << QStringList{"2/0@100+4000 3000-5000"};
    // NaN compares false with every bound, so a plain clamp need not catch it; the expected
    // silence is that of factor 1.
    QTest::newRow("factor no number is 1") << 2 << options(1, false, qQNaN()) << 100 << practice
                                           << QStringList{"2/0@100+2000 3000-5000"};
    QTest::newRow("passes above 10 are 10")
        << 2 << options(14, false, 0.0) << 100 << practice
        << QStringList{"2/0@100+0 3000-5000", "2/1@100+0 3000-5000", "2/2@100+0 3000-5000", "2/3@100+0 3000-5000",
                       "2/4@100+0 3000-5000", "2/5@100+0 3000-5000", "2/6@100+0 3000-5000", "2/7@100+0 3000-5000",
                       "2/8@100+0 3000-5000", "2/9@100+0 3000-5000"};
    QTest::newRow("before the first line starts at the first")
        << -1 << options(1, false, 1.0) << 100 << practice
        << QStringList{"0/0@100+1000 500-1500", "1/0@100+500 2000-2500", "2/0@100+2000 3000-5000"};
    QTest::newRow("past the last line: nothing") << 3 << options(3, false, 1.0) << 100 << practice << QStringList();
}

void TestShadowing::plan()
{
    QFETCH(int, firstLine);
    QFETCH(ShadowingOptions, options);
    QFETCH(int, speed);
    QFETCH(QVector<int>, slower);
    QFETCH(QStringList, steps);
    QStringList planned;
    for (const ShadowingStep &step : shadowingPlan(threeLines(), firstLine, options, speed, slower))
        planned << described(step);
    QCOMPARE(planned, steps);
}

QVector<ShadowingStep> TestShadowing::twoSteps() const
{
    return shadowingPlan(threeLines(), 1, options(2, true, 0.02), 100, {50});
}

void TestShadowing::runnerWalksThePlan()
{
    ShadowingRunner runner;
    QSignalSpy started(&runner, &ShadowingRunner::stepStarted);
    QSignalSpy silences(&runner, &ShadowingRunner::silenceStarted);
    QSignalSpy finished(&runner, &ShadowingRunner::finished);
    const QVector<ShadowingStep> plan = twoSteps();
    runner.start(plan);
    // The first step is announced inside start itself, before any event loop runs.
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).value<ShadowingStep>(), plan.at(0));
    // Heard twice in a row is one pass: the second comes while its silence is kept.
    runner.passHeard();
    runner.passHeard();
    QCOMPARE(silences.count(), 1);
    QCOMPARE(silences.at(0).at(0).toDouble(), 10.0);
    QVERIFY(runner.inSilence());
    // wait returns true for a signal emitted after it is called, so the one from start does not
    // count here.
    QVERIFY(started.wait());
    QCOMPARE(started.count(), 2);
    QCOMPARE(runner.step(), plan.at(1));
    QCOMPARE(plan.at(1).speedPercent, 100);
    QVERIFY(!runner.inSilence());
    // Through the plan to its end.
    for (int i = 2; i < plan.size(); ++i) {
        runner.passHeard();
        QVERIFY(started.wait());
        QCOMPARE(runner.step(), plan.at(i));
    }
    // The last step has its silence too, and finished comes after it. That makes as many silences
    // as steps.
    runner.passHeard();
    QVERIFY(finished.wait());
    QVERIFY(!runner.isRunning());
    QCOMPARE(started.count(), plan.size());
    QCOMPARE(silences.count(), plan.size());
}

void TestShadowing::pausedSilenceHolds()
{
    ShadowingRunner runner;
    QSignalSpy started(&runner, &ShadowingRunner::stepStarted);
    QVector<ShadowingStep> plan = twoSteps();
    // A minute is far longer than the test takes, so the silence cannot run out before the pause.
    plan[0].silenceMs = 60000.0;
    runner.start(plan);
    runner.passHeard();
    runner.setPaused(true);
    QVERIFY(runner.isPaused());
    QVERIFY(runner.inSilence());
    const double left = runner.silenceLeftMs();
    QVERIFY2(left > 0.0 && left <= 60000.0, qPrintable(QString::number(left)));
    // Held, the silence keeps what it had left; a pause asked twice takes nothing off.
    runner.setPaused(true);
    QCOMPARE(runner.silenceLeftMs(), left);
    QCOMPARE(started.count(), 1);
    // Resumed, a short silence ends and the next pass begins.
    runner.stop();
    // The run starts over with the 10 ms silence, since the rest of a minute would outlast the
    // wait. Its first step is announced at once, so the wait below is for the second.
    runner.start(twoSteps());
    runner.passHeard();
    runner.setPaused(true);
    runner.setPaused(false);
    QVERIFY(!runner.isPaused());
    QVERIFY(started.wait());
    QCOMPARE(runner.step(), twoSteps().at(1));
}

void TestShadowing::stopEndsTheRun()
{
    ShadowingRunner runner;
    QSignalSpy stopped(&runner, &ShadowingRunner::stopped);
    QSignalSpy finished(&runner, &ShadowingRunner::finished);
    // Stopping an idle runner is allowed and announces nothing.
    runner.stop();
    QCOMPARE(stopped.count(), 0);
    // An empty plan never gets running. It emits neither stopped nor finished, which the counts of
    // 1 and 0 below also cover.
    runner.start({});
    QVERIFY(!runner.isRunning());
    runner.start(twoSteps());
    runner.passHeard();
    runner.stop();
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!runner.isRunning());
    QVERIFY(!runner.inSilence());
    // A pass heard after the end starts nothing.
    QSignalSpy started(&runner, &ShadowingRunner::stepStarted);
    // Created after the run was stopped, this spy starts from zero and does not see the step that
    // start announced.
    runner.passHeard();
    QCOMPARE(started.count(), 0);
    QCOMPARE(finished.count(), 0);
}

QTEST_GUILESS_MAIN(TestShadowing)
#include "test_shadowing.moc"
