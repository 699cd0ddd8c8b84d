// The mirrors between the speed and pitch sliders and their text fields.
#include <QtTest>

#include "core/view/controlmapping.h"

// Checks the conversions between slider positions, field texts and numeric values for speed and
// pitch, calling the functions directly with no window. Each test slot runs once per row of the
// slot with the same name plus _data. One pair per control goes from slider to text and back; the
// other takes typed text through parsing, clamping and slider lookup, in that order.
class TestControlMapping : public QObject
{
    Q_OBJECT

private slots:
    void speed_data();
    void speed();
    void speedText_data();
    void speedText();
    void pitch_data();
    void pitch();
    void pitchText_data();
    void pitchText();
};

void TestControlMapping::speed_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("text");
    // Each step is 5 percent from a base of 25, so position 5 gives 25 + 5 * 5 = 50.
    QTest::newRow("lowest") << 0 << "25";
    QTest::newRow("neutral") << 15 << "100";
    QTest::newRow("half") << 5 << "50";
    QTest::newRow("highest") << 35 << "200";
}

void TestControlMapping::speed()
{
    QFETCH(int, slider);
    QFETCH(QString, text);
    QCOMPARE(speedTextForSlider(slider), text);
    QCOMPARE(speedSliderForPercent(text.toInt()), slider);
}

void TestControlMapping::speedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("percent"); // after clamping
    QTest::addColumn<int>("slider");
    // (57 - 25) / 5 is 6.4, which drops to position 6; the percent itself stays 57.
    QTest::newRow("57 belongs to 55") << "57" << 57 << 6;
    QTest::newRow("102 belongs to 100") << "102" << 102 << 15;
    QTest::newRow("below 25") << "10" << 25 << 0;
    QTest::newRow("above 200") << "999" << 200 << 35;
    QTest::newRow("empty") << "" << 25 << 0;
    QTest::newRow("leading zero") << "075" << 75 << 10;
    QTest::newRow("comma rounds up") << "75,5" << 76 << 10;
    QTest::newRow("point rounds down") << "75.4" << 75 << 10;
    // Unreadable text ends at the minimum of 25, not at the neutral 100.
    QTest::newRow("no number") << "75%" << 25 << 0;
    // Unlike 999, which clamps to 200, this ends at the bottom.
    QTest::newRow("huge") << "1e300" << 25 << 0;
}

void TestControlMapping::speedText()
{
    QFETCH(QString, typed);
    QFETCH(int, percent);
    QFETCH(int, slider);
    const int clamped = clampSpeedPercent(speedPercentFromText(typed));
    QCOMPARE(clamped, percent);
    QCOMPARE(speedSliderForPercent(clamped), slider);
}

void TestControlMapping::pitch_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("text");
    // Two slider steps make one semitone, and whole values carry no decimals.
    QTest::newRow("-12") << -24 << "-12";
    QTest::newRow("-0.5") << -1 << "-0.5";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("1.5") << 3 << "1.5";
    QTest::newRow("12") << 24 << "12";
}

void TestControlMapping::pitch()
{
    QFETCH(int, slider);
    QFETCH(QString, text);
    QCOMPARE(pitchTextForSlider(slider), text);
    QCOMPARE(pitchSliderForSemitones(pitchSemitonesFromText(text)), slider);
}

void TestControlMapping::pitchText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("semitones"); // after clamping
    QTest::addColumn<int>("slider");
    QTest::newRow("1.7 truncates to 1.5") << "1.7" << true << 1.7 << 3;
    QTest::newRow("-0.2 stays at 0") << "-0.2" << true << -0.2 << 0;
    // -1.7 * 2 is -3.4, cut to -3; rounding down would give -4.
    QTest::newRow("-1.7 truncates toward zero") << "-1.7" << true << -1.7 << -3;
    QTest::newRow("30 is 12") << "30" << true << 12.0 << 24;
    QTest::newRow("-30 is -12") << "-30" << true << -12.0 << -24;
    QTest::newRow("comma") << "1,5" << true << 1.5 << 3;
    QTest::newRow("negative comma") << "-0,5" << true << -0.5 << -1;
    QTest::newRow("empty") << "" << false << 0.0 << 0;
    // Failed parsing gives 0, the neutral pitch, where speed falls to its minimum.
    QTest::newRow("both separators") << "1.5,0" << false << 0.0 << 0;
}

void TestControlMapping::pitchText()
{
    QFETCH(QString, typed);
    QFETCH(bool, number);
    QFETCH(double, semitones);
    QFETCH(int, slider);
    // If parsing left this untouched on failure, it would clamp to -12 and miss the expected 0.
    double value = -99.0;
    QCOMPARE(pitchSemitonesFromText(typed, &value), number);
    const double clamped = clampPitchSemitones(value);
    QCOMPARE(clamped, semitones);
    QCOMPARE(pitchSliderForSemitones(clamped), slider);
}

// Needs no display, as only a core application is created.
QTEST_GUILESS_MAIN(TestControlMapping)
#include "test_controlmapping.moc"
