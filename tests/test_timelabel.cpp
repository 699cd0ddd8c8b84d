// The window's time label as text: cursor and length with tenths, and the selection.
#include <QtTest>

#include "core/view/timelabel.h"

// Checks timeLabelText() against fixed strings, one table row per case. QtTest fills the table
// through text_data(), found by its name, then runs text() once per row, so the columns declared
// in the one must match in name and type what the other fetches.
class TestTimeLabel : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
};

void TestTimeLabel::text_data()
{
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<double>("durationMs");
    QTest::addColumn<bool>("hasSelection");
    QTest::addColumn<double>("startMs");
    QTest::addColumn<double>("endMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0.0 << 240000.0 << false << -1.0 << -1.0 << "00:00.0 / 04:00.0";
    // 83499 ms is 83.499 s: rounding would give 01:23.5, cutting gives 01:23.4.
    QTest::newRow("tenths cut, not rounded") << 83499.0 << 240000.0 << false << -1.0 << -1.0 << "01:23.4 / 04:00.0";
    // A plain cut would give 2.4 here, so a value this close below a tenth must count as that
    // tenth.
    QTest::newRow("a hair under a tenth stored") << 2499.9999999 << 3000.0 << false << -1.0 << -1.0
                                                 << "00:02.5 / 00:03.0";
    QTest::newRow("negative counts as 0") << -20.0 << 1000.0 << false << -1.0 << -1.0 << "00:00.0 / 00:01.0";
    QTest::newRow("an hour and more") << 3723400.0 << 7200000.0 << false << -1.0 << -1.0
                                      << "01:02:03.4 / 02:00:00.0";
    QTest::newRow("selection") << 10000.0 << 240000.0 << true << 10000.0 << 12500.0
                               << "00:10.0 / 04:00.0\nSelection 00:10.0\u201300:12.5 (2.5 s)";
    // Start and end arrive swapped; the text still puts the earlier first, with a positive length.
    QTest::newRow("selection made right to left") << 500.0 << 240000.0 << true << 12500.0 << 10000.0
                                                  << "00:00.5 / 04:00.0\nSelection 00:10.0\u201300:12.5 (2.5 s)";
    // The length stays in seconds past a minute: 75050 ms is 75.05 s, cut to 75.0.
    QTest::newRow("length over a minute") << 0.0 << 240000.0 << true << 0.0 << 75050.0
                                          << "00:00.0 / 04:00.0\nSelection 00:00.0\u201301:15.0 (75.0 s)";
    // hasSelection decides, not the times given.
    QTest::newRow("a selection not made shows none") << 0.0 << 1000.0 << false << 100.0 << 900.0
                                                     << "00:00.0 / 00:01.0";
}

void TestTimeLabel::text()
{
    QFETCH(double, cursorMs);
    QFETCH(double, durationMs);
    QFETCH(bool, hasSelection);
    QFETCH(double, startMs);
    QFETCH(double, endMs);
    QFETCH(QString, text);
    QCOMPARE(timeLabelText(cursorMs, durationMs, hasSelection, startMs, endMs), text);
}

QTEST_APPLESS_MAIN(TestTimeLabel)
#include "test_timelabel.moc"
