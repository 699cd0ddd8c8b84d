// Plot points: sample scaling of every width the program meets,
// the shared value range, axis ranges and the plot width.
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/view/plotdata.h"
#include "wavbytes.h"
#include "core/audio/wavfile.h"

using namespace wavbytes;

// Turns short recordings into plot points and checks points, value range, axis ranges and plot
// width against known figures. The in-memory tests wrap raw sample bytes with pcm(), which
// supplies the format, and pass the same bytes to computePlotPoints again as the samples to read.
// Its points go on to keyRange for the time axis, and the lowest and highest value it reports to
// valueRange for the other. toolFiles takes the longer way, through a file written by an external
// program and loaded with readWavFile. The tests share no state, so each can run alone.
class TestPlotData : public QObject
{
    Q_OBJECT

private slots:
    void pointsAtStep();
    // Qt Test pairs a slot ending in _data with its namesake and runs the namesake once for each
    // row, so the two names must stay in step.
    void scaling_data();
    void scaling();
    void valueRangeHoldsZero_data();
    void valueRangeHoldsZero();
    void channels_data();
    void channels();
    void emptyAndSilent();
    void plotWidth_data();
    void plotWidth();
    void toolFiles_data();
    void toolFiles();
};

using Values = QVector<double>;

// The byte rate and frame size are derived here, so a caller cannot pass ones that disagree with
// the channels and bits. fmtExtra holds what follows the basic format fields, and the extensible
// rows need it.
static WavFile pcm(quint16 tag, quint16 channels, quint16 bits, const QByteArray &data, int rate = 8000,
                   const QByteArray &fmtExtra = QByteArray())
{
    // Whole bytes only: 24-bit stereo gives 2 * 3 = 6, while 12 bits divide down to 1 byte per
    // sample.
    const quint16 align = quint16(channels * (bits / 8));
    return WavFile(0, qint16(tag), channels, rate, rate * align, align, bits, {WavChunk("data", data)}, fmtExtra);
}

// Copies the bit pattern instead of converting the number, so NaN and infinity reach the data as
// they are.
static QByteArray floats(const QVector<float> &values)
{
    QByteArray b;
    for (float v : values) {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        b += le32(bits);
    }
    return b;
}

// 41 frames at step 20: the points are frames 0, 20 and 40.
void TestPlotData::pointsAtStep()
{
    // Left rises by 100 a frame and right falls by 100, so every frame has its own value and
    // swapped channels or a wrong step would show.
    QByteArray data;
    for (int i = 0; i < 41; ++i)
        data += le16(quint16(i * 100)) + le16(quint16(-i * 100));
    data += "x"; // a partial frame is left out
    double lo = 0, hi = 0;
    const PlotPoints p = computePlotPoints(pcm(1, 2, 16, data, 1000), data, 20, &lo, &hi);
    // The data is 41 * 4 + 1 = 165 bytes, and 165 / 4 leaves 41 whole frames.
    QCOMPARE(p.frameCount, qint64(41));
    // Keys are seconds: frame 20 at 1000 Hz is 0.02.
    QCOMPARE(p.keys, (Values{0.0, 0.02, 0.04}));
    QCOMPARE(p.left, (Values{0.0, 2000 / 32768.0, 4000 / 32768.0}));
    QCOMPARE(p.right, (Values{0.0, -2000 / 32768.0, -4000 / 32768.0}));
    // One range covers both channels: the lowest value comes from the right at frame 40, the
    // highest from the left at the same frame.
    QCOMPARE(lo, -4000 / 32768.0);
    QCOMPARE(hi, 4000 / 32768.0);
    const AxisRange x = keyRange(p, 1000);
    QCOMPARE(x.lower, 0.0);
    QCOMPARE(x.upper, 0.04);
}

void TestPlotData::scaling_data()
{
    QTest::addColumn<quint16>("tag");
    QTest::addColumn<quint16>("bits");
    QTest::addColumn<QByteArray>("fmtExtra");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Values>("values");

    const QByteArray none;
    // The length is given because the literal starts with a zero byte, which would otherwise end
    // it at once. 8-bit samples are centred on 128: 0x40 is 64, and (64 - 128) / 128 = -0.5.
    QTest::newRow("8-bit unsigned") << quint16(1) << quint16(8) << none << QByteArray("\x00\x80\xff\x40", 4)
                                    << Values{-1.0, 0.0, 127 / 128.0, -0.5};
    QTest::newRow("16-bit") << quint16(1) << quint16(16) << none << le16(0x8000) + le16(0) + le16(0x7fff) + le16(16384)
                            << Values{-1.0, 0.0, 32767 / 32768.0, 0.5};
    // The divisor is 2 to the 23rd, so 4194304 gives 0.5. The sample -1 has all its bits set and
    // comes out just below zero only if the sign is carried up from the third byte.
    QTest::newRow("24-bit ramp")
        << quint16(1) << quint16(24) << none << le24(-8388608) + le24(-1) + le24(0) + le24(4194304) + le24(8388607)
        << Values{-1.0, -1 / 8388608.0, 0.0, 0.5, 8388607 / 8388608.0};
    // The extensible tag does not say whether samples are integers or floats; the extra format
    // bytes do. mid(16) drops the basic fields, which pcm() already supplies.
    QTest::newRow("24-bit extensible") << quint16(0xFFFE) << quint16(24) << extensibleFmtData(1, 8000, 24, 1).mid(16)
                                       << le24(-4194304) + le24(2097152) << Values{-0.5, 0.25};
    QTest::newRow("32-bit integer") << quint16(1) << quint16(32) << none
                                    << le32(0x80000000u) + le32(0x40000000) + le32(0) << Values{-1.0, 0.5, 0.0};
    // Float samples are taken as they stand, so 1.5 stays above full scale and is not clipped.
    QTest::newRow("32-bit float") << quint16(3) << quint16(32) << none << floats({-0.75f, 0.25f, 1.5f})
                                  << Values{-0.75, 0.25, 1.5};
    QTest::newRow("float extensible") << quint16(0xFFFE) << quint16(32) << extensibleFmtData(1, 8000, 32, 3).mid(16)
                                      << floats({0.125f, -0.5f}) << Values{0.125, -0.5};
    // NaN and infinity are drawn as 0, and the finite sample after them keeps its value.
    QTest::newRow("float not finite")
        << quint16(3) << quint16(32) << none
        << floats({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.5f})
        << Values{0.0, 0.0, 0.5};
    quint64 half;
    const double h = -0.5;
    std::memcpy(&half, &h, 8);
    // The low half goes first, as a little-endian double is stored.
    QTest::newRow("64-bit float") << quint16(3) << quint16(64) << none << le32(quint32(half)) + le32(quint32(half >> 32))
                                  << Values{-0.5};
    // With a frame size of 1 the two bytes count as two frames, each drawn as 0.
    QTest::newRow("12-bit not read") << quint16(1) << quint16(12) << none << QByteArray("\x10\x20", 2)
                                     << Values{0.0, 0.0};
}

void TestPlotData::scaling()
{
    QFETCH(quint16, tag);
    QFETCH(quint16, bits);
    QFETCH(QByteArray, fmtExtra);
    QFETCH(QByteArray, data);
    QFETCH(Values, values);
    double lo = 0, hi = 0;
    const PlotPoints p = computePlotPoints(pcm(tag, 1, bits, data, 8000, fmtExtra), data, 1, &lo, &hi);
    // With one channel both plots get the same values, and step 1 makes every frame a point.
    QCOMPARE(p.left, values);
    QCOMPARE(p.right, values);
    QCOMPARE(p.keys.size(), values.size());
    // The last point sits at the last frame's time, not at the end of the recording: five samples
    // end at 4 / 8000 s.
    QCOMPARE(p.keys.last(), (values.size() - 1) / 8000.0);
}

void TestPlotData::valueRangeHoldsZero_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    // The samples are 0.25 and 0.5, yet the range starts at 0, so the zero line stays in view.
    QTest::newRow("all positive") << le16(8192) + le16(16384) << 0.0 << 0.5;
    QTest::newRow("all negative") << le16(quint16(-8192)) + le16(quint16(-16384)) << -0.5 << 0.0;
    QTest::newRow("both signs") << le16(quint16(-8192)) + le16(16384) << -0.25 << 0.5;
}

void TestPlotData::valueRangeHoldsZero()
{
    QFETCH(QByteArray, data);
    QFETCH(double, lo);
    QFETCH(double, hi);
    double valueMin = 0, valueMax = 0;
    computePlotPoints(pcm(1, 1, 16, data), data, 1, &valueMin, &valueMax);
    QCOMPARE(valueMin, lo);
    QCOMPARE(valueMax, hi);
    // A range that already has a span passes through valueRange unchanged.
    const AxisRange y = valueRange(valueMin, valueMax);
    QCOMPARE(y.lower, lo);
    QCOMPARE(y.upper, hi);
}

// Mono goes to both plots; otherwise the first two channels, the range over both.
void TestPlotData::channels_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<Values>("left");
    QTest::addColumn<Values>("right");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    const double top = 32767 / 32768.0;
    QTest::newRow("mono") << 1 << Values{0.5, -0.25, 0.125, 0.0625, -1.0, top}
                          << Values{0.5, -0.25, 0.125, 0.0625, -1.0, top} << -1.0 << top;
    QTest::newRow("stereo") << 2 << Values{0.5, 0.125, -1.0} << Values{-0.25, 0.0625, top} << -1.0 << top;
    // The full-scale samples sit in the fifth and sixth channels, which are not drawn, so they
    // must not widen the range past -0.25 and 0.5.
    QTest::newRow("six channels") << 6 << Values{0.5} << Values{-0.25} << -0.25 << 0.5;
}

void TestPlotData::channels()
{
    QFETCH(int, channels);
    QFETCH(Values, left);
    QFETCH(Values, right);
    QFETCH(double, lo);
    QFETCH(double, hi);
    // The same six samples are cut into six mono frames, three stereo frames or a single frame of
    // six channels.
    QByteArray data;
    for (int v : {16384, -8192, 4096, 2048, -32768, 32767})
        data += le16(quint16(v));
    double valueMin = 0, valueMax = 0;
    const PlotPoints p = computePlotPoints(pcm(1, quint16(channels), 16, data), data, 1, &valueMin, &valueMax);
    QCOMPARE(p.left, left);
    QCOMPARE(p.right, right);
    QCOMPARE(valueMin, lo);
    QCOMPARE(valueMax, hi);
}

// No span on either axis would leave the plots with their old ranges.
void TestPlotData::emptyAndSilent()
{
    double lo = 0, hi = 0;
    const PlotPoints empty = computePlotPoints(pcm(1, 2, 16, QByteArray()), QByteArray(), 20, &lo, &hi);
    QVERIFY(empty.keys.isEmpty());
    // With no points the time axis falls back to one second, and the value axis to full scale.
    QCOMPARE(keyRange(empty, 8000).upper, 1.0);
    QCOMPARE(valueRange(lo, hi).lower, -1.0);
    QCOMPARE(valueRange(lo, hi).upper, 1.0);

    const QByteArray silence(2 * 30, '\0');
    // Step 50 over 30 frames leaves only frame 0. Ending at the last point would give no span, so
    // the axis ends at the recording's length, 30 / 8000 s.
    const PlotPoints single = computePlotPoints(pcm(1, 1, 16, silence), silence, 50, &lo, &hi);
    QCOMPARE(single.keys.size(), 1);
    QCOMPARE(keyRange(single, 8000).upper, 30 / 8000.0);
    QCOMPARE(lo, 0.0);
    QCOMPARE(hi, 0.0);
}

void TestPlotData::plotWidth_data()
{
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<bool>("keepZoom");
    QTest::addColumn<int>("oldWidth");
    QTest::addColumn<int>("oldDurationMs");
    QTest::addColumn<int>("widestOpen");
    QTest::addColumn<int>("width");
    // A newly opened file gets 20 pixels a second: 30 s make 600.
    QTest::newRow("new file") << 30000 << false << 5000 << 60000 << 32767 << 600;
    QTest::newRow("60 minutes") << 3600000 << false << 0 << 0 << 100000 << 72000;
    QTest::newRow("60 minutes open at the widest") << 3600000 << false << 0 << 0 << 32767 << 32767;
    // A kept zoom scales the old width by the change in duration: 4000 * 30000 / 60000 = 2000.
    QTest::newRow("half deleted, zoomed in") << 30000 << true << 4000 << 60000 << 32767 << 2000;
    // An old width of 960 is below the 966 that plotWidth() passes, so it counts as not zoomed in
    // and the width is that of a new file.
    QTest::newRow("edit, not zoomed in") << 30000 << true << 960 << 60000 << 32767 << 600;
    QTest::newRow("edit of 60 minutes, not zoomed in") << 3600000 << true << 960 << 60000 << 32767 << 32767;
    // A zoom the user chose is kept past the widest a file opens at.
    QTest::newRow("edit zoomed in past the widest") << 1800000 << true << 80000 << 3600000 << 32767 << 40000;
    // An old duration of 0 gives no ratio to scale by, so the width is again 20 pixels a second.
    QTest::newRow("edit after an empty recording") << 2000 << true << 4000 << 0 << 32767 << 40;
    // 2001 * 999 / 1000 is 1998.999, and the fraction is dropped, not rounded.
    QTest::newRow("truncated") << 999 << true << 2001 << 1000 << 32767 << 1998;
}

void TestPlotData::plotWidth()
{
    QFETCH(int, durationMs);
    QFETCH(bool, keepZoom);
    QFETCH(int, oldWidth);
    QFETCH(int, oldDurationMs);
    QFETCH(int, widestOpen);
    QFETCH(int, width);
    QCOMPARE(plotWidthFor(durationMs, keepZoom, oldWidth, oldDurationMs, 966, widestOpen), width);
}

// Files as sox and ffmpeg write them: left at +0.5 peak, right at -0.25 in
// opposite phase, read through the container and drawn at their true values.
void TestPlotData::toolFiles_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<double>("rightPeak");
    QTest::addColumn<double>("tolerance");

    const QString twoChannels = "aevalsrc=0.5*sin(2*PI*100*t)|-0.25*sin(2*PI*100*t):s=8000:d=0.5";
    // The fifth channel is a constant 0.9, above the left peak, so it would show up in the value
    // range if it were counted.
    const QString sixChannels = "aevalsrc=0.5*sin(2*PI*100*t)|-0.25*sin(2*PI*100*t)|0|0|0.9|0:s=8000:d=0.5";
    // OUT stands for the output path, which toolFiles() fills in once its directory exists. The
    // title adds metadata to the file for the byte-for-byte copy to preserve.
    auto ffmpeg = [](const QString &source, const QString &codec) {
        return QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:a", codec, "-metadata",
                           "title=Tone", "OUT"};
    };
    // The tolerance follows the sample width: one 8-bit step is 1 / 128, about 0.008, and one
    // 16-bit step about 0.00003.
    QTest::newRow("ffmpeg 8-bit") << "ffmpeg" << ffmpeg(twoChannels, "pcm_u8") << 2 << 8 << 0.25 << 0.01;
    QTest::newRow("ffmpeg 16-bit") << "ffmpeg" << ffmpeg(twoChannels, "pcm_s16le") << 2 << 16 << 0.25 << 1e-4;
    QTest::newRow("ffmpeg 24-bit") << "ffmpeg" << ffmpeg(twoChannels, "pcm_s24le") << 2 << 24 << 0.25 << 1e-6;
    QTest::newRow("ffmpeg 32-bit") << "ffmpeg" << ffmpeg(twoChannels, "pcm_s32le") << 2 << 32 << 0.25 << 1e-6;
    QTest::newRow("ffmpeg float") << "ffmpeg" << ffmpeg(twoChannels, "pcm_f32le") << 2 << 32 << 0.25 << 1e-6;
    QTest::newRow("ffmpeg double") << "ffmpeg" << ffmpeg(twoChannels, "pcm_f64le") << 2 << 64 << 0.25 << 1e-6;
    QTest::newRow("ffmpeg 6 channels") << "ffmpeg" << ffmpeg(sixChannels, "pcm_s16le") << 6 << 16 << 0.25 << 1e-4;
    // A mono file is drawn in both plots, so the right peak expected here is the left's 0.5.
    QTest::newRow("sox 24-bit mono")
        << "sox" << QStringList{"-n", "-r", "8000", "-c", "1", "-b", "24", "OUT", "synth", "0.5", "sine", "100", "vol", "0.5"}
        << 1 << 24 << 0.5 << 1e-3;
    QTest::newRow("sox 8-bit mono")
        << "sox" << QStringList{"-n", "-r", "8000", "-c", "1", "-b", "8", "OUT", "synth", "0.5", "sine", "100", "vol", "0.5"}
        << 1 << 8 << 0.5 << 0.01;
}

void TestPlotData::toolFiles()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(double, rightPeak);
    QFETCH(double, tolerance);

    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    args.replaceInStrings("OUT", path);
    QProcess tool;
    tool.start(program, args);
    // This also fails when the program cannot be started, so these rows need sox and ffmpeg
    // installed.
    QVERIFY2(tool.waitForFinished(30000), qPrintable(program));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

    WavFile file;
    QVERIFY(readWavFile(path, &file));
    QCOMPARE(int(file.numChannels()), channels);
    QCOMPARE(int(file.bitsPerSample()), bits);
    QCOMPARE(file.lengthMs(), 500);

    // Written back unchanged: nothing of the tool's layout is lost.
    QVERIFY(writeWavFile(file, dir.filePath("copy.wav")));
    QCOMPARE(readBytes(dir.filePath("copy.wav")), readBytes(path));

    double lo = 0, hi = 0;
    const PlotPoints p = computePlotPoints(file, file.dataChunk().data(), 1, &lo, &hi);
    // Half a second at 8000 Hz, with a point for every frame.
    QCOMPARE(p.keys.size(), 4000);
    const auto [leftMin, leftMax] = std::minmax_element(p.left.begin(), p.left.end());
    const auto [rightMin, rightMax] = std::minmax_element(p.right.begin(), p.right.end());
    // A period of 100 Hz is 80 frames, so frame 20 falls on the crest and frame 60 on the trough,
    // and the sampled extremes reach the true peak.
    QVERIFY2(std::abs(*leftMax - 0.5) < tolerance, qPrintable(QString::number(*leftMax)));
    QVERIFY2(std::abs(*leftMin + 0.5) < tolerance, qPrintable(QString::number(*leftMin)));
    QVERIFY2(std::abs(*rightMax - rightPeak) < tolerance, qPrintable(QString::number(*rightMax)));
    QVERIFY2(std::abs(*rightMin + rightPeak) < tolerance, qPrintable(QString::number(*rightMin)));
    // A quarter period in, the left channel is at its crest and the right at its trough.
    QVERIFY(p.left.at(20) > 0.45);
    // The extremes alone would be the same for a right channel in phase; the sign at one frame
    // tells them apart.
    QVERIFY(channels == 1 ? p.right.at(20) > 0.45 : p.right.at(20) < -0.2);
    // The left channel swings at least as far as the right, so its extremes are the shared range.
    QCOMPARE(lo, *leftMin);
    QCOMPARE(hi, *leftMax);
}

// Runs without a GUI application object, so these tests need no display.
QTEST_GUILESS_MAIN(TestPlotData)
#include "test_plotdata.moc"
