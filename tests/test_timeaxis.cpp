// Pixel <-> time on the plots, the time label, the zoom limits,
// and the file type by extension.
#include <QtTest>

#include "core/files/audiofiletype.h"
#include "core/view/plotview.h"
#include "core/view/timeaxis.h"

class TestTimeAxis : public QObject
{
    Q_OBJECT

private slots:
    void pixelToTime_data();
    void pixelToTime();
    void clampsAndEmptyAxis();
    void drawnAxis();
    void labelSeconds_data();
    void labelSeconds();
    void label_data();
    void label();
    void nextColumn_data();
    void nextColumn();
    void zoomLimits();
    void shownKeys_data();
    void shownKeys();
    void fileType_data();
    void fileType();
    void fileName();
};

void TestTimeAxis::pixelToTime_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("ms");
    // Margin 40, 1000 pixels for 10 s.
    QTest::newRow("time 0") << 40.0 << 0.0;
    QTest::newRow("middle") << 540.0 << 5000.0;
    QTest::newRow("end") << 1040.0 << 10000.0;
    // At 10 ms per pixel, (140.5 - 40) * 10 = 1005: the position is not rounded to a whole pixel
    // first.
    QTest::newRow("fraction of a pixel") << 140.5 << 1005.0;
    QTest::newRow("left of time 0 is time 0") << 3.0 << 0.0;
    QTest::newRow("right of the end is the end") << 1100.0 << 10000.0;
}

void TestTimeAxis::pixelToTime()
{
    QFETCH(double, x);
    QFETCH(double, ms);
    const TimeAxis axis{40.0, 1000.0, 10000.0};
    QCOMPARE(axis.msForX(x), ms);
    // The way back can only return a pixel on the axis, so the rows outside it are expected at its
    // ends: x 3 comes back as 40 and x 1100 as 1040.
    QCOMPARE(axis.xForMs(ms), qBound(40.0, x, 1040.0));
}

void TestTimeAxis::clampsAndEmptyAxis()
{
    const TimeAxis axis{40.0, 1000.0, 10000.0};
    QCOMPARE(axis.xForMs(-500.0), 40.0);
    QCOMPARE(axis.xForMs(20000.0), 1040.0);
    QCOMPARE(axis.msPerPixel(), 10.0);
    // No pixels or no time: every pixel is time 0, never garbage.
    for (const TimeAxis &empty : {TimeAxis{40.0, 0.0, 10000.0}, TimeAxis{40.0, 1000.0, 0.0}, TimeAxis()}) {
        // The three cases are no width, no duration, and a default axis with neither. The results
        // below must hold without a division by zero.
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.msForX(500.0), 0.0);
        QCOMPARE(empty.xForMs(5000.0), empty.left);
        QCOMPARE(empty.msPerPixel(), 0.0);
    }
}

void TestTimeAxis::drawnAxis()
{
    // An axis rect from x 46, 900 pixels wide, showing keys 0..9.9975 s of a 10 s recording
    // (the last point stands for the 20 frames after it): the recording's end lies a little
    // after the rect's, on the same scale.
    const TimeAxis axis = TimeAxis::drawn(46, 900, 0.0, 9.9975, 10000.0);
    // Keys are in seconds and the axis is in ms, so the rect's 900 pixels cover 9997.5 ms and its
    // right edge is x 946.
    QCOMPARE(axis.left, 46.0);
    QCOMPARE(axis.xForMs(9997.5), 946.0);
    QCOMPARE(axis.msForX(46.0 + 90.0), 90.0 * 9997.5 / 900.0);
    // The last 2.5 ms take 2.5 * 900 / 9997.5 = 0.225 of a pixel. The axis must run on to the full
    // duration and not stop at the last key.
    QVERIFY(axis.xForMs(10000.0) - 946.0 < 0.25);
    // Nothing laid out yet, or an empty range.
    QVERIFY(TimeAxis::drawn(46, 0, 0.0, 10.0, 10000.0).isEmpty());
    QVERIFY(TimeAxis::drawn(46, 900, 0.0, 0.0, 10000.0).isEmpty());
}

void TestTimeAxis::labelSeconds_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<int>("seconds");
    // 100 pixels per second from x 40: the tick of 2 s is drawn on column 240, which shows
    // times from 1995 ms to 2005 ms.
    QTest::newRow("time 0") << 0.0 << 0;
    // 1994 ms lies at x 239.4, which rounds to column 239, so the label still reads 1 even though
    // the time is only 6 ms short. 1996 ms lies at 239.6, rounds to 240 and reads 2.
    QTest::newRow("just before the tick's column") << 1994.0 << 1;
    QTest::newRow("on the tick's column, before 2 s") << 1996.0 << 2;
    QTest::newRow("on the tick") << 2000.0 << 2;
    QTest::newRow("end") << 10000.0 << 10;
    QTest::newRow("on the column of the end") << 9999.0 << 10;
}

void TestTimeAxis::labelSeconds()
{
    QFETCH(double, ms);
    QFETCH(int, seconds);
    const TimeAxis axis{40.0, 1000.0, 10000.0};
    // The label follows the nearest pixel column and not the exact time, so it changes where the
    // cursor meets the drawn tick.
    QCOMPARE(axis.labelSeconds(ms), seconds);
    // Without an axis: whole seconds of the time.
    QCOMPARE(TimeAxis().labelSeconds(3723999.0), 3723);
}

void TestTimeAxis::label_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00";
    QTest::newRow("minutes") << 187 << "03:07";
    QTest::newRow("just below an hour") << 3599 << "59:59";
    // The hours field appears from 3600 s on. Below that the text has only minutes and seconds.
    QTest::newRow("one hour") << 3600 << "01:00:00";
    QTest::newRow("hours") << 3729 << "01:02:09";
    QTest::newRow("1:02:03") << 3723 << "01:02:03";
    // Two digits are a minimum for the hours and not a limit.
    QTest::newRow("many hours") << 100 * 3600 + 61 << "100:01:01";
}

void TestTimeAxis::label()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(timeLabelText(seconds), text);
}

void TestTimeAxis::nextColumn_data()
{
    QTest::addColumn<double>("pixels");
    QTest::addColumn<double>("ms");
    QTest::addColumn<double>("distance");
    // 10 s on 1000 pixels from x 40: column k shows [10 k - 5, 10 k + 5) ms.
    QTest::newRow("on a column's line") << 1000.0 << 2000.0 << 5.0;
    QTest::newRow("just past its left edge") << 1000.0 << 1995.0 << 10.0;
    QTest::newRow("just before its right edge") << 1000.0 << 2004.0 << 1.0;
    QTest::newRow("time 0") << 1000.0 << 0.0 << 5.0;
    // 10 s on 7 pixels: a column lasts 1428.6 ms, past a whole second.
    QTest::newRow("wide columns") << 7.0 << 0.0 << 10000.0 / 14.0;
    QTest::newRow("no pixels: the next second") << 0.0 << 2300.0 << 700.0;
}

// A playhead that moves on by less than the distance is drawn on the same column with the
// same label; a little more, and the column has changed.
void TestTimeAxis::nextColumn()
{
    QFETCH(double, pixels);
    QFETCH(double, ms);
    QFETCH(double, distance);
    const TimeAxis axis{40.0, pixels, 10000.0};
    const double to = axis.msToNextColumn(ms);
    QVERIFY2(qAbs(to - distance) < 1e-6, qPrintable(QString::number(to)));
    const double before = ms + to - 1e-3, after = ms + to + 1e-3;
    QCOMPARE(axis.labelSeconds(before), axis.labelSeconds(ms));
    if (axis.isEmpty()) {
        QCOMPARE(axis.labelSeconds(after), axis.labelSeconds(ms) + 1);
        return;
    }
    QCOMPARE(qRound(axis.xForMs(before)), qRound(axis.xForMs(ms)));
    QCOMPARE(qRound(axis.xForMs(after)), qRound(axis.xForMs(ms)) + 1);
}

void TestTimeAxis::zoomLimits()
{
    QCOMPARE(maxPlotWidth(1), 32767);
    QCOMPARE(maxPlotWidth(2), 16383);
    QCOMPARE(maxPlotWidth(3), 10922);
    QCOMPARE(maxPlotWidth(0), 32767);
    QCOMPARE(minPlotWidth(954), 954);
    QCOMPARE(minPlotWidth(0), 100);
}

void TestTimeAxis::shownKeys_data()
{
    QTest::addColumn<int>("virtualWidth");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<int>("scrollMaximum");
    // Margins 40 and 10; 100 s over the virtual axis rect.
    QTest::newRow("start") << 10050 << 1050 << 0 << 0.0 << 10.0 << 9000;
    // The whole rect is 10050 - 50 = 10000 pixels for 100 s, or 100 pixels per second. Offset 2500
    // therefore starts at 25 s, and the view's 1050 - 50 = 1000 pixels show 10 s.
    QTest::newRow("scrolled") << 10050 << 1050 << 2500 << 25.0 << 35.0 << 9000;
    QTest::newRow("end: the recording's end") << 10050 << 1050 << 9000 << 90.0 << 100.0 << 9000;
    QTest::newRow("view as wide as the plot") << 1050 << 1050 << 0 << 0.0 << 100.0 << 0;
    // The difference 1050 - 1200 is negative, so there is nothing to scroll and the whole range is
    // shown.
    QTest::newRow("view wider than the plot") << 1050 << 1200 << 0 << 0.0 << 100.0 << 0;
    // The margins take 50 pixels, more than the 40 there are, so no scale can be formed.
    QTest::newRow("no axis rect: everything") << 40 << 1050 << 0 << 0.0 << 100.0 << 0;
}

void TestTimeAxis::shownKeys()
{
    QFETCH(int, virtualWidth);
    QFETCH(int, viewWidth);
    QFETCH(int, offset);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(int, scrollMaximum);
    PlotView view;
    view.virtualWidth = virtualWidth;
    view.viewWidth = viewWidth;
    view.marginLeft = 40;
    view.marginRight = 10;
    const AxisRange shown = view.shownKeys({0.0, 100.0}, offset);
    QCOMPARE(shown.lower, lower);
    QCOMPARE(shown.upper, upper);
    QCOMPARE(view.scrollMaximum(), scrollMaximum);

    // The view's axis maps its pixels to the times of the same pixels of the whole plot.
    const TimeAxis whole = TimeAxis::drawn(40, virtualWidth - 50, 0.0, 100.0, 100000.0);
    const TimeAxis shownAxis = TimeAxis::drawn(40, viewWidth - 50, shown.lower, shown.upper, 100000.0);
    // The comparison needs equal scales. A view wider than the plot stretches the same 100 s over
    // more pixels, and an empty axis maps every pixel to 0. At offset 2500 both sides give 28 s.
    if (!whole.isEmpty() && viewWidth <= virtualWidth)
        QCOMPARE(shownAxis.msForX(40 + 300), whole.msForX(40 + 300 + offset));
}

void TestTimeAxis::fileType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    // The enum is stored as int so that the column needs no registered type of its own.
    QTest::newRow("wav") << "/a/song.wav" << int(AudioFileType::Wav);
    QTest::newRow("Song.WAVE") << "/a/Song.WAVE" << int(AudioFileType::Wav);
    QTest::newRow("song.Aif") << "song.Aif" << int(AudioFileType::Aiff);
    QTest::newRow("song.aiff") << "song.aiff" << int(AudioFileType::Aiff);
    QTest::newRow("SONG.mp4") << "SONG.mp4" << int(AudioFileType::Mp4);
    QTest::newRow("mp3") << "x.Mp3" << int(AudioFileType::Mp3);
    QTest::newRow("song.ogg") << "song.ogg" << int(AudioFileType::Unsupported);
    QTest::newRow("no dot") << "/music/song" << int(AudioFileType::Unsupported);
    QTest::newRow("last dot counts") << "a.mp3.ogg" << int(AudioFileType::Unsupported);
    QTest::newRow("short extension") << "a.wa" << int(AudioFileType::Unsupported);
}

void TestTimeAxis::fileType()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QCOMPARE(int(audioFileType(path)), type);
}

void TestTimeAxis::fileName()
{
    QCOMPARE(fileNameOf("/home/u/My Song.mp3"), QString("My Song.mp3"));
    QCOMPARE(fileNameOf("song.wav"), QString("song.wav"));
    // Only the slash separates folders, so a backslash stays part of the name.
    QCOMPARE(fileNameOf("C:\\music\\song.wav"), QString("C:\\music\\song.wav"));
    // Nothing follows the last slash, so the name is empty and not "dir".
    QCOMPARE(fileNameOf("/dir/"), QString());
}

QTEST_GUILESS_MAIN(TestTimeAxis)
#include "test_timeaxis.moc"
