// The live producer without an audio output: at 100 % and no pitch change what it gives
// out is the recording's own samples, frame for frame, also once a stretched stretch is over.
#include <QtTest>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <random>

#include "core/playback/liveproducer.h"
#include "wavbytes.h"

namespace {

constexpr int rate = 44100;

// Noise in both channels, different in each: any window of it is found in one place only.
bool writeNoise(const QString &path, double seconds)
{
    const int frames = int(seconds * rate);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-12000, 12000);
    QByteArray data(4 * frames, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(data.data());
    for (int i = 0; i < 2 * frames; ++i)
        qToLittleEndian<qint16>(qint16(sample(random)), out + 2 * i);
    return wavbytes::writeBytes(path, wavbytes::simpleWav(2, rate, 16, data));
}

// Pulls n frames as the output would, waiting for the producer's thread when the queue is dry.
bool pullFrames(LiveProducer &producer, std::vector<float> *out, int n)
{
    const size_t from = out->size();
    out->resize(from + 2 * size_t(n));
    int got = 0;
    QDeadlineTimer deadline(20000);
    while (got < n && !deadline.hasExpired()) {
        got += producer.pull(out->data() + from + 2 * size_t(got), std::min(n - got, 512));
        QThread::yieldCurrentThread();
    }
    return got == n;
}

// Where in the source a run of the output's frames starts, exactly; -1 if nowhere.
qint64 findExact(const std::vector<float> &source, const float *frames, int n)
{
    const qint64 count = qint64(source.size() / 2) - n;
    for (qint64 at = 0; at <= count; ++at) {
        if (std::equal(frames, frames + 2 * n, source.begin() + 2 * at))
            return at;
    }
    return -1;
}

} // namespace

class TestLiveProducer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void straightIsTheSamples_data();
    void straightIsTheSamples();

private:
    QTemporaryDir dir;
    QString path;
    std::vector<float> source;
};

void TestLiveProducer::initTestCase()
{
    QVERIFY(dir.isValid());
    path = dir.filePath("noise.wav");
    QVERIFY(writeNoise(path, 4.0));
    LiveSource reader;
    QString reason;
    QVERIFY2(reader.open(path, &reason), qPrintable(reason));
    source.resize(2 * size_t(reader.frames()));
    QCOMPARE(qint64(reader.read(source.data(), int(reader.frames()))), reader.frames());
}

void TestLiveProducer::straightIsTheSamples_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<double>("detour"); // a speed played for a while first, 0 for none
    QTest::addColumn<int>("backend");
    QTest::newRow("from the start") << qint64(0) << 0.0 << int(LiveBackend::RubberBand);
    QTest::newRow("from the middle") << qint64(2 * rate) << 0.0 << int(LiveBackend::RubberBand);
    QTest::newRow("after PV at 75 %") << qint64(rate / 2) << 75.0 << int(LiveBackend::RubberBand);
    QTest::newRow("after SOLA at 75 %") << qint64(rate / 2) << 75.0 << int(LiveBackend::SoundTouch);
}

// After the fade-in of a start, or the crossfade back from a stretcher, 10 ms each, every
// frame is the next one of the source, unchanged: no stretcher, no resampler in the way.
void TestLiveProducer::straightIsTheSamples()
{
    QFETCH(qint64, from);
    QFETCH(double, detour);
    QFETCH(int, backend);
    LiveControls controls;
    controls.backend = backend;
    controls.speed = detour > 0.0 ? detour : 100.0;
    LiveProducer producer(path, &controls, rate / 40);
    QString reason;
    QVERIFY2(producer.start(from, &reason), qPrintable(reason));
    std::vector<float> out;
    if (detour > 0.0) {
        QVERIFY(pullFrames(producer, &out, rate / 2));
        controls.speed = 100.0;
        out.clear();
    }
    // Past the queue made before the change, and the join.
    const int skip = rate / 10, check = rate / 4;
    QVERIFY(pullFrames(producer, &out, skip + check));
    const float *checked = out.data() + 2 * skip;
    const qint64 at = findExact(source, checked, 64);
    QVERIFY2(at >= 0, "the output is not the source's samples");
    if (detour == 0.0)
        QCOMPARE(at, from + skip);
    QVERIFY(at + check <= qint64(source.size() / 2));
    QVERIFY(std::equal(checked, checked + 2 * check, source.begin() + 2 * at));
}

QTEST_GUILESS_MAIN(TestLiveProducer)
#include "test_liveproducer.moc"
