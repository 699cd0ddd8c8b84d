// The waveform summary: true peaks of every sample format at both levels, whatever pieces
// the samples come in, streamed from a file as from memory; and the columns drawn from it
// or from the samples.
#include <QtTest>

#include <QTemporaryDir>

#include <cmath>
#include <cstring>

#include "core/audio/wavfile.h"
#include "core/view/waveformcolumns.h"
#include "core/view/waveformsummary.h"
#include "wavbytes.h"

using namespace wavbytes;

// Checks the peaks that a WaveformSummary keeps of a recording and the columns that
// WaveformColumns draws. Synthetic samples with known extremes are summarised from memory, through
// a Builder in pieces, or from a file, and then asked for the lowest and highest value of
// stretches of frames. The column tests pass a summary together with the path of its file, because
// fine columns need the samples themselves while coarse ones take the summary's blocks.
class TestWaveformSummary : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void spikeAtEveryLevel();
    void piecesAndFilesGiveTheSameSummary();
    void refusedFileLeavesTheSummary();
    void columnsFromSamples();
    void columnsAtQualityZero();

private:
    // Shared by the tests and removed with the test object, so each test uses file names of its
    // own, and missing.wav must not be created by any of them.
    QTemporaryDir dir;
};

static WavFile record(quint16 tag, quint16 channels, quint16 bits, const QByteArray &data, int rate = 8000)
{
    // The size of a frame in bytes, for example 6 for 24-bit stereo; the byte rate passed on is
    // the sample rate times this.
    const quint16 align = quint16(channels * (bits / 8));
    return WavFile(0, qint16(tag), channels, rate, rate * align, align, bits, {WavChunk("data", data)});
}

// One sample of a format, from a value in full scale.
static QByteArray sampleBytes(quint16 tag, quint16 bits, double v)
{
    if (tag == 3 && bits == 32) {
        const float f = float(v);
        quint32 u;
        // The float's bits are copied into an integer and written low byte first, so the bytes are
        // the same on any host. The double below goes out as two halves, the low one first.
        std::memcpy(&u, &f, 4);
        return le32(u);
    }
    if (tag == 3) {
        quint64 u;
        std::memcpy(&u, &v, 8);
        return le32(quint32(u)) + le32(quint32(u >> 32));
    }
    // Integer formats take values from -1 up to, but not including, 1: in 16 bits, 1.0 would
    // become 32768 and wrap to -32768.
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128, so 0.5 becomes 192 and -0.25 becomes 96.
        return QByteArray(1, char(quint8(qRound(v * 128) + 128)));
    case 16:
        return le16(quint16(qint16(qRound(v * 32768))));
    case 24:
        return le24(qRound(v * 8388608));
    default:
        // Full scale is 2 to the power 31, beyond an int, hence the rounding to 64 bits.
        return le32(quint32(qint32(qRound64(v * 2147483648.0))));
    }
}

void TestWaveformSummary::formats_data()
{
    QTest::addColumn<quint16>("tag");
    QTest::addColumn<quint16>("bits");
    QTest::addColumn<quint16>("channels");
    QTest::addColumn<int>("frames");
    for (quint16 channels : {quint16(1), quint16(2)}) {
        const QString c = channels == 1 ? "mono" : "stereo";
        QTest::newRow(qPrintable(c + " 8-bit")) << quint16(1) << quint16(8) << channels << 3000;
        QTest::newRow(qPrintable(c + " 16-bit")) << quint16(1) << quint16(16) << channels << 3000;
        QTest::newRow(qPrintable(c + " 24-bit")) << quint16(1) << quint16(24) << channels << 3000;
        QTest::newRow(qPrintable(c + " 32-bit")) << quint16(1) << quint16(32) << channels << 3000;
        QTest::newRow(qPrintable(c + " float")) << quint16(3) << quint16(32) << channels << 3000;
        QTest::newRow(qPrintable(c + " double")) << quint16(3) << quint16(64) << channels << 3000;
        // 100 frames end before the first peak at frame 1000, so this row and the empty one expect
        // zeros throughout.
        QTest::newRow(qPrintable(c + " shorter than a block")) << quint16(1) << quint16(16) << channels << 100;
        QTest::newRow(qPrintable(c + " no samples")) << quint16(1) << quint16(16) << channels << 0;
    }
}

// Left: 0.5 at frame 1000, -0.25 at frame 2000; right, when there is one: -0.75 at 1500.
void TestWaveformSummary::formats()
{
    QFETCH(quint16, tag);
    QFETCH(quint16, bits);
    QFETCH(quint16, channels);
    QFETCH(int, frames);
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        data += sampleBytes(tag, bits, i == 1000 ? 0.5 : i == 2000 ? -0.25 : 0.0);
        if (channels == 2)
            data += sampleBytes(tag, bits, i == 1500 ? -0.75 : 0.0);
    }
    const WaveformSummary s = WaveformSummary::fromData(record(tag, channels, bits, data), data);
    QCOMPARE(s.frameCount(), qint64(frames));
    QCOMPARE(s.channelCount(), int(channels));
    // At 8000 Hz a millisecond is 8 frames: 3000 frames give 375 ms, and 100 give 12 with the half
    // dropped.
    QCOMPARE(s.lengthMs(), frames / 8);
    const bool long_ = frames > 2000;
    QCOMPARE(s.maxValue(), long_ ? 0.5 : 0.0);
    // The lowest value is taken over both channels, so the right channel's -0.75 wins in stereo.
    QCOMPARE(s.minValue(), !long_ ? 0.0 : channels == 2 ? -0.75 : -0.25);

    const PeakSpan left = s.peaks(0, 0, frames, 1);
    // Peaks are 16-bit whatever the sample format: 0.5 becomes 16384 and -0.25 becomes -8192.
    QCOMPARE(left.max, qint16(long_ ? 16384 : 0));
    QCOMPARE(left.min, qint16(long_ ? -8192 : 0));
    const PeakSpan right = s.peaks(1, 0, frames, 1);
    // Asked for channel 1 of a mono recording, the summary answers with the only channel there is,
    // hence -8192.
    QCOMPARE(right.min, qint16(!long_ ? 0 : channels == 2 ? -24576 : -8192));
    // Only the block of frame 1000 holds the left peak.
    QCOMPARE(s.peaks(0, 0, 768, 1).max, qint16(0));
    QCOMPARE(s.peaks(0, 999, 1001, 1).max, qint16(long_ ? 16384 : 0));
}

// One full-scale sample in silence is found by every stretch that covers it, at either
// level, and by none that does not.
void TestWaveformSummary::spikeAtEveryLevel()
{
    const int frames = 200000;
    const int spike = 123457;
    QByteArray data(frames * 2, '\0');
    data.replace(spike * 2, 2, le16(0x8000));
    const WaveformSummary s = WaveformSummary::fromData(record(1, 1, 16, data), data);
    for (int finest : {1, WaveformSummary::fineBlockFrames, WaveformSummary::coarseBlockFrames}) {
        for (qint64 width : {qint64(1), qint64(300), qint64(5000), qint64(20000), qint64(frames)}) {
            // The stretch is centred on the spike: width 1 is the spike's frame alone, while the
            // widest runs from 23457 to 223457, past the end of the recording.
            const qint64 first = qMax<qint64>(0, spike - width / 2);
            QCOMPARE(s.peaks(0, first, first + width, finest).min, qint16(-32768));
        }
    }
    // The spike lies behind the first coarse block and before the ninth, so neither this stretch
    // nor the next may show it.
    QCOMPARE(s.peaks(0, 0, WaveformSummary::coarseBlockFrames, 1).min, qint16(0));
    QCOMPARE(s.peaks(0, 8 * WaveformSummary::coarseBlockFrames, frames, 1).min, qint16(0));
    // Outside the recording there is nothing.
    QCOMPARE(s.peaks(0, frames, frames + 100, 1).min, qint16(0));
    // The limit is 4000 bytes for 400000 bytes of samples, so the summary has to stay below a
    // hundredth of the audio.
    QVERIFY(s.memoryBytes() < frames / 50);
}

// Samples in pieces that split frames, in several data chunks on disk, or whole in memory:
// one summary.
void TestWaveformSummary::piecesAndFilesGiveTheSameSummary()
{
    QByteArray data;
    for (int i = 0; i < 40000; ++i)
        data += le24(qRound(std::sin(i * 0.001) * std::sin(i * 0.37) * 8000000)) + le24(i * 97 % 65536 - 32768);
    const WavFile format = record(1, 2, 24, data);
    const WaveformSummary whole = WaveformSummary::fromData(format, data);

    WaveformSummary::Builder builder(format);
    // The pieces are 1, 8, 57, 400, 799 bytes and so on, at most 1001. Few of these are multiples
    // of the 6-byte frame, so the builder has to carry the rest of a frame over to the next add;
    // qMin cuts the last piece to what is left.
    for (int at = 0, step = 1; at < data.size(); at += step, step = step * 7 % 1001 + 1)
        builder.add(data.constData() + at, qMin(step, data.size() - at));
    const WaveformSummary pieces = builder.finish();

    const QString path = dir.filePath("chunks.wav");
    // 18003 bytes are 3000 frames and one 3-byte sample, so the first data chunk ends between the
    // left and right samples of a frame.
    const int half = 3 * 6001;
    const QByteArray body = chunk("fmt ", fmtData(1, 2, 8000, 24)) + chunk("data", data.left(half))
                            + chunk("LIST", infoList({{"INAM", "x"}})) + chunk("data", data.mid(half));
    QVERIFY(writeBytes(path, riff(body)));
    WaveformSummary streamed;
    WavFile headers;
    QVERIFY(WaveformSummary::fromFile(path, &streamed, &headers));
    // The headers come back with an empty data chunk, as the samples are only streamed; the two
    // data chunks count as one beside LIST.
    QCOMPARE(headers.dataChunk().size(), quint32(0));
    QCOMPARE(headers.chunks().size(), 2);

    for (const WaveformSummary *s : {&pieces, static_cast<const WaveformSummary *>(&streamed)}) {
        QCOMPARE(s->frameCount(), whole.frameCount());
        QCOMPARE(s->minValue(), whole.minValue());
        QCOMPARE(s->maxValue(), whole.maxValue());
        for (int ch = 0; ch < 2; ++ch) {
            // 40000 is not a multiple of 256, so the last stretch reaches past the end and has to
            // agree there too.
            for (qint64 first = 0; first < whole.frameCount(); first += 256) {
                QCOMPARE(s->peaks(ch, first, first + 256, 1).min, whole.peaks(ch, first, first + 256, 1).min);
                QCOMPARE(s->peaks(ch, first, first + 256, 1).max, whole.peaks(ch, first, first + 256, 1).max);
            }
        }
    }
}

void TestWaveformSummary::refusedFileLeavesTheSummary()
{
    QByteArray data(800, '\x10');
    WaveformSummary s = WaveformSummary::fromData(record(1, 1, 8, data), data);
    const QString path = dir.filePath("text.wav");
    QVERIFY(writeBytes(path, "RIFF but not a wave file at all"));
    // The summary passed in must be changed only on success: after both failures it still has its
    // 800 frames.
    QVERIFY(!WaveformSummary::fromFile(path, &s));
    QVERIFY(!WaveformSummary::fromFile(dir.filePath("missing.wav"), &s));
    QCOMPARE(s.frameCount(), qint64(800));
}

// Columns narrower than a block come from the samples: each column's lowest and highest,
// and where there are more columns than frames, every frame in its own column.
void TestWaveformSummary::columnsFromSamples()
{
    QByteArray data;
    QVector<qint16> left;
    for (int i = 0; i < 1000; ++i) {
        left.append(qint16(std::sin(i * 0.05) * 20000));
        // The right channel is the left one inverted and halved, so a mix-up of channels would
        // show.
        data += le16(quint16(left.last())) + le16(quint16(qint16(-left.last() / 2)));
    }
    const QString path = dir.filePath("sine.wav");
    QVERIFY(writeBytes(path, simpleWav(2, 8000, 16, data)));
    auto summary = std::make_shared<WaveformSummary>();
    QVERIFY(WaveformSummary::fromFile(path, summary.get()));
    WaveformColumns columns;
    columns.setRecording(summary, path, finestBlockFrames(1));

    // A range is its first frame, the frames per column and the number of columns: 100 columns of
    // 10 frames cover the 1000 frames exactly.
    const ColumnRange tenFrames{0.0, 10.0, 100};
    QVERIFY(columns.drawsSamples(tenFrames));
    const ColumnPeaks &l = columns.peaks(0, tenFrames);
    for (int c = 0; c < 100; ++c) {
        // Column c covers frames 10c up to, but not including, 10c + 10.
        const auto span = std::minmax_element(left.begin() + 10 * c, left.begin() + 10 * c + 10);
        QCOMPARE(l.min.at(c), float(*span.first / 32768.0));
        QCOMPARE(l.max.at(c), float(*span.second / 32768.0));
    }
    // The left channel rises from 0 over the first ten frames, so the inverted right channel is
    // highest at frame 0.
    QCOMPARE(columns.peaks(1, tenFrames).max.at(0), float(-left.at(0) / 2 / 32768.0));

    // Four columns to a frame, starting half a frame early: frame 0 falls at column 2, frame 1 at
    // column 6 and frame 999 at column 3998. Columns without a frame hold NaN and are skipped, and
    // the count makes sure no frame is lost or drawn twice.
    const ColumnRange quarterFrames{-0.5, 0.25, 4000};
    const ColumnPeaks &fine = columns.peaks(0, quarterFrames);
    int drawn = 0;
    for (int c = 0; c < 4000; ++c) {
        if (std::isnan(fine.min.at(c)))
            continue;
        QCOMPARE(fine.min.at(c), float(left.at(drawn) / 32768.0));
        ++drawn;
    }
    QCOMPARE(drawn, 1000);

    // Past the recording's end the columns are empty.
    QVERIFY(std::isnan(columns.peaks(0, ColumnRange{990.0, 10.0, 3}).min.at(2)));
}

// Quality 0 never reads the samples: a column shows the coarse block it lies in.
void TestWaveformSummary::columnsAtQualityZero()
{
    QByteArray data(40000 * 2, '\0');
    data.replace(20000 * 2, 2, le16(30000));
    const QString path = dir.filePath("coarse.wav");
    QVERIFY(writeBytes(path, simpleWav(1, 8000, 16, data)));
    auto summary = std::make_shared<WaveformSummary>();
    QVERIFY(WaveformSummary::fromFile(path, summary.get()));
    WaveformColumns columns;
    columns.setRecording(summary, path, finestBlockFrames(0));
    // The columns cover frames 16384 to 17384 and the only loud sample is at 20000. It still shows
    // in the first and the last column, since they take the peak of the whole coarse block; read
    // from the samples they would be 0.
    const ColumnRange range{16384.0, 10.0, 100};
    QVERIFY(!columns.drawsSamples(range));
    const ColumnPeaks &peaks = columns.peaks(0, range);
    QCOMPARE(peaks.max.at(0), float(30000 / 32768.0));
    QCOMPARE(peaks.max.at(99), float(30000 / 32768.0));
}

QTEST_MAIN(TestWaveformSummary)
#include "test_waveformsummary.moc"
