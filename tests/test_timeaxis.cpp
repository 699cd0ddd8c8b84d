// Pixel <-> time on the plots, the time label, the zoom limits and rescaling,
// and the file type by extension.
#include <QtTest>

#include "core/files/audiofiletype.h"
#include "core/view/timeaxis.h"

class TestTimeAxis : public QObject
{
    Q_OBJECT

private slots:
    void pixelToTime();
    void label_data();
    void label();
    void zoomLimits();
    void rescale();
    void fileType_data();
    void fileType();
    void fileName();
};

void TestTimeAxis::pixelToTime()
{
    // Margin 40, width 1041: span 1000 pixels for 10 s.
    QCOMPARE(plotAxisSpan(1041, 40), 1000);
    QCOMPARE(timeMsAtX(40, 40, 1041, 10000), 0.0);
    QCOMPARE(timeMsAtX(1040, 40, 1041, 10000), 10000.0);
    QCOMPARE(timeMsAtX(540, 40, 1041, 10000), 5000.0);
    QCOMPARE(wholeSecondsAtX(139.9, 40, 1041, 10000), 0);   // 999 ms
    QCOMPARE(wholeSecondsAtX(140, 40, 1041, 10000), 1);
    QCOMPARE(wholeSecondsAtX(1040, 40, 1041, 3723000), 3723);
    // No span (a plot no wider than its margin) and points left of time 0 give 0, never garbage.
    QCOMPARE(timeMsAtX(40, 40, 41, 10000), 0.0);
    QCOMPARE(wholeSecondsAtX(100, 40, 30, 10000), 0);
    QCOMPARE(wholeSecondsAtX(0, 40, 1041, 10000), 0);
}

void TestTimeAxis::label_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00";
    QTest::newRow("minutes") << 187 << "03:07";
    QTest::newRow("just below an hour") << 3599 << "59:59";
    QTest::newRow("one hour") << 3600 << "01:00:00";
    QTest::newRow("hours") << 3729 << "01:02:09";
    QTest::newRow("1:02:03") << 3723 << "01:02:03";
    QTest::newRow("many hours") << 100 * 3600 + 61 << "100:01:01";
}

void TestTimeAxis::label()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(timeLabelText(seconds), text);
}

void TestTimeAxis::zoomLimits()
{
    QCOMPARE(maxPlotWidth(1), 32767);
    QCOMPARE(maxPlotWidth(2), 16383);
    QCOMPARE(maxPlotWidth(3), 10922);
    QCOMPARE(maxPlotWidth(0), 32767);
    QCOMPARE(minPlotWidth(986), 946);
}

void TestTimeAxis::rescale()
{
    // Margin 46: 1000 -> 2200 pixels multiplies the distance from the margin by 2154 / 954.
    QCOMPARE(rescaleX(46, 46, 1000, 2200), 46.0);
    QCOMPARE(rescaleX(46 + 477, 46, 1000, 2200), 46 + 477 * (2154.0 / 954.0));
    QCOMPARE(rescaleX(1000, 46, 1000, 2200), 2200.0);
    QCOMPARE(rescaleX(300, 46, 2200, 2200), 300.0);
    // An old width without span leaves x alone instead of dividing by zero.
    QCOMPARE(rescaleX(300, 46, 46, 2200), 300.0);
}

void TestTimeAxis::fileType_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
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
    QCOMPARE(fileNameOf("C:\\music\\song.wav"), QString("C:\\music\\song.wav"));
    QCOMPARE(fileNameOf("/dir/"), QString());
}

QTEST_GUILESS_MAIN(TestTimeAxis)
#include "test_timeaxis.moc"
