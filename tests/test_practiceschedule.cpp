// The practice loop's passes: each speed played a number of times, from the start speed in
// steps up (or down) to the target.
#include <QtTest>

#include <climits>

#include "core/practice/practiceschedule.h"
#include "practicefixtures.h"

// Checks the list of passes that practiceSchedule() builds from a start speed, a step, a passes
// count and a target. Each data row gives those four inputs with the speeds expected and the
// passes expected at each. The test expands a row into a flat list of steps and compares it with
// steps(), then checks first() and what next() gives after the last pass.
class TestPracticeSchedule : public QObject
{
    Q_OBJECT

private slots:
    void passes_data();
    void passes();
};

void TestPracticeSchedule::passes_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("passesPerSpeed");
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<int>>("speeds");
    // The count expected after limiting, which differs from passesPerSpeed in the rows that pass
    // 0, -3 or 1000.
    QTest::addColumn<int>("passes"); // at each speed

    QTest::newRow("60 to 100 by 5, twice each") << 60 << 5 << 2 << 100
        << QList<int>{60, 65, 70, 75, 80, 85, 90, 95, 100} << 2;
    QTest::newRow("once each") << 60 << 10 << 1 << 100 << QList<int>{60, 70, 80, 90, 100} << 1;
    // 90 + 15 would be 105, so the last speed is cut to 100.
    QTest::newRow("the last step stops at the target") << 60 << 15 << 3 << 100 << QList<int>{60, 75, 90, 100} << 3;
    QTest::newRow("a step beyond the target") << 60 << 1000 << 1 << 100 << QList<int>{60, 100} << 1;
    // 60 + INT_MAX does not fit in an int, so the next speed cannot come from a plain int
    // addition.
    QTest::newRow("the largest step") << 60 << INT_MAX << 1 << 100 << QList<int>{60, 100} << 1;
    // The start is raised to 25 before stepping: 25, 45, 65, then 85 cut to 80. Stepping from 10
    // would give 30 and 50 instead.
    QTest::newRow("start below the range") << 10 << 20 << 1 << 80 << QList<int>{25, 45, 65, 80} << 1;
    // The target is lowered to 200, which then cuts 210.
    QTest::newRow("target above the range") << 150 << 30 << 1 << 300 << QList<int>{150, 180, 200} << 1;
    QTest::newRow("no passes is one") << 60 << 20 << 0 << 100 << QList<int>{60, 80, 100} << 1;
    QTest::newRow("fewer than no passes is one") << 60 << 20 << -3 << 100 << QList<int>{60, 80, 100} << 1;
    QTest::newRow("at most 99 passes") << 60 << 5 << 1000 << 60 << QList<int>{60} << 99;
    QTest::newRow("target at the start") << 70 << 5 << 3 << 70 << QList<int>{70} << 3;
    // A step that cannot reach the target plays the start speed only.
    QTest::newRow("step of 0") << 60 << 0 << 2 << 100 << QList<int>{60} << 2;
    QTest::newRow("target below the start") << 80 << 5 << 2 << 60 << QList<int>{80} << 2;
    QTest::newRow("step away from the target") << 60 << -5 << 1 << 100 << QList<int>{60} << 1;
    QTest::newRow("a step down to a lower target") << 100 << -15 << 2 << 60 << QList<int>{100, 85, 70, 60} << 2;
    // The target 5 becomes 25, so the step from 30 to 20 stops at 25.
    QTest::newRow("a step down below the range") << 40 << -10 << 1 << 5 << QList<int>{40, 30, 25} << 1;
}

void TestPracticeSchedule::passes()
{
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(int, passesPerSpeed);
    QFETCH(int, target);
    QFETCH(QList<int>, speeds);
    QFETCH(int, passes);

    const PracticeSchedule schedule = practiceSchedule(start, step, passesPerSpeed, target);

    QVector<PracticeStep> expected;
    for (int speed : speeds) {
        // Passes count from 0 and start again at each speed: 60/0, 60/1, 65/0, 65/1 for two
        // passes.
        for (int pass = 0; pass < passes; ++pass)
            expected.append({speed, pass, false});
    }
    const QVector<PracticeStep> steps = schedule.steps();
    // A wrong size ends the test here, so at(i) below stays inside both lists.
    QCOMPARE(steps.size(), expected.size());
    for (int i = 0; i < steps.size(); ++i) {
        QCOMPARE(steps.at(i).speedPercent, expected.at(i).speedPercent);
        QCOMPARE(steps.at(i).pass, expected.at(i).pass);
    }
    QVERIFY(schedule.first() == expected.first());

    // After the last pass: finished, and it stays so.
    const PracticeStep last = schedule.next(expected.last());
    QVERIFY(last.finished);
    QVERIFY(schedule.next(last) == last);
}

QTEST_APPLESS_MAIN(TestPracticeSchedule)
#include "test_practiceschedule.moc"
