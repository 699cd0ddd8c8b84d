// The sound filters on generated stereo: what each takes out and keeps, bit-exact when
// neutral, the same live (in blocks) as on a whole file, and joins at a change with no step.
#include <QtTest>

#include <cmath>
#include <vector>

#include "core/filters/filterchain.h"
#include "core/filters/filteredwav.h"
#include "core/playback/livesource.h"
#include "wavbytes.h"

using wavbytes::simpleWav;
using wavbytes::writeBytes;

namespace {

constexpr int rate = 44100;

// A centre tone in both channels, and a tone of its own in each side.
struct Mix {
    double centreHz = 440.0, leftHz = 660.0, rightHz = 990.0;
    double centreLevel = 0.3, sideLevel = 0.3;
};

std::vector<float> makeMix(const Mix &m, int frames)
{
    std::vector<float> s(2 * size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double c = m.centreLevel * std::sin(2 * M_PI * m.centreHz * t);
        s[2 * i] = float(c + m.sideLevel * std::sin(2 * M_PI * m.leftHz * t));
        s[2 * i + 1] = float(c + m.sideLevel * std::sin(2 * M_PI * m.rightHz * t));
    }
    return s;
}

std::vector<float> twoTones(double a, double b, int frames)
{
    std::vector<float> s(2 * size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        s[2 * i] = s[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * a * t) + 0.3 * std::sin(2 * M_PI * b * t));
    }
    return s;
}

// The amplitude of one frequency in a channel, over the middle half (Goertzel, Hann-windowed).
double level(const std::vector<float> &s, int channel, double hz)
{
    const int frames = int(s.size() / 2);
    const int from = frames / 4, count = frames / 2;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (int i = 0; i < count; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / count);
        const double phase = 2 * M_PI * hz * (from + i) / rate;
        re += w * s[2 * (from + i) + channel] * std::cos(phase);
        im += w * s[2 * (from + i) + channel] * std::sin(phase);
        windowSum += w;
    }
    return 2.0 * std::hypot(re, im) / windowSum;
}

double dB(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-9));
}

// Through a live chain, in the blocks a sound card asks for, with silence after the end to
// let the last frames out.
std::vector<float> streamed(const FilterSettings &settings, std::vector<float> s)
{
    FilterChain chain(rate);
    chain.setSettings(settings);
    const int frames = int(s.size() / 2);
    s.resize(s.size() + 2 * size_t(chain.latencyFrames()), 0.0f);
    std::vector<float> out;
    for (int at = 0; at < int(s.size() / 2); at += 441) {
        const int n = std::min(441, int(s.size() / 2) - at);
        const int got = chain.process(s.data() + 2 * at, n);
        out.insert(out.end(), s.begin() + 2 * at, s.begin() + 2 * (at + got));
    }
    out.resize(2 * size_t(frames));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(FilterSettings)

class TestFilters : public QObject
{
    Q_OBJECT

private slots:
    void centreAndChannels_data();
    void centreAndChannels();
    void bandCuts_data();
    void bandCuts();
    void neutralIsBitExact();
    void switchingOnJoinsWithoutStep_data();
    void switchingOnJoinsWithoutStep();
    void settingsAreBounded();
    void fileIsFilteredAsHeard();
    void fileFailuresLeaveNothing();
};

// Expected change in dB (or "within" dB of unchanged) of each tone on each speaker.
void TestFilters::centreAndChannels_data()
{
    QTest::addColumn<FilterSettings>("settings");
    QTest::addColumn<double>("centreMaxDb"); // the centre tone on both speakers at most this
    QTest::addColumn<double>("centreMinDb"); // and at least this
    QTest::addColumn<double>("sideMaxDb");   // each side tone on its own speaker
    QTest::addColumn<double>("sideMinDb");

    FilterSettings remove;
    remove.centre = CentreMode::RemoveCentre;
    QTest::newRow("remove centre") << remove << -20.0 << -200.0 << 3.0 << -3.0;
    FilterSettings only;
    only.centre = CentreMode::CentreOnly;
    QTest::newRow("centre only") << only << 3.0 << -3.0 << -15.0 << -200.0;
    FilterSettings half = remove;
    half.centreAmount = 50;
    QTest::newRow("remove centre, half") << half << -3.0 << -9.0 << 3.0 << -3.0;
}

void TestFilters::centreAndChannels()
{
    QFETCH(FilterSettings, settings);
    QFETCH(double, centreMaxDb);
    QFETCH(double, centreMinDb);
    QFETCH(double, sideMaxDb);
    QFETCH(double, sideMinDb);
    const Mix mix;
    const std::vector<float> in = makeMix(mix, rate * 2);
    std::vector<float> whole = in;
    FilterChain::processWhole(settings, rate, whole);
    QCOMPARE(whole.size(), in.size());
    for (const std::vector<float> &out : {whole, streamed(settings, in)}) {
        for (int ch = 0; ch < 2; ++ch) {
            const double centre = dB(level(out, ch, mix.centreHz) / mix.centreLevel);
            QVERIFY2(centre <= centreMaxDb && centre >= centreMinDb, qPrintable(QString::number(centre)));
        }
        const double left = dB(level(out, 0, mix.leftHz) / mix.sideLevel);
        const double right = dB(level(out, 1, mix.rightHz) / mix.sideLevel);
        QVERIFY2(left <= sideMaxDb && left >= sideMinDb, qPrintable(QString::number(left)));
        QVERIFY2(right <= sideMaxDb && right >= sideMinDb, qPrintable(QString::number(right)));
    }

    // The channel choices: which side's tone each speaker plays.
    struct Case {
        ChannelMode mode;
        double leftSpeaker, rightSpeaker; // the side tone heard there
    };
    for (const Case &c : {Case{ChannelMode::LeftOnly, mix.leftHz, mix.leftHz},
                          Case{ChannelMode::RightOnly, mix.rightHz, mix.rightHz},
                          Case{ChannelMode::Swap, mix.rightHz, mix.leftHz}}) {
        FilterSettings s;
        s.channels = c.mode;
        std::vector<float> out = in;
        FilterChain::processWhole(s, rate, out);
        for (int ch = 0; ch < 2; ++ch) {
            const double heard = ch == 0 ? c.leftSpeaker : c.rightSpeaker;
            const double other = heard == mix.leftHz ? mix.rightHz : mix.leftHz;
            QVERIFY(qAbs(dB(level(out, ch, heard) / mix.sideLevel)) < 0.5);
            QVERIFY(dB(level(out, ch, other) / mix.sideLevel) < -40.0);
        }
    }
    FilterSettings mono;
    mono.channels = ChannelMode::Mono;
    std::vector<float> out = in;
    FilterChain::processWhole(mono, rate, out);
    for (int ch = 0; ch < 2; ++ch)
        QVERIFY(qAbs(dB(level(out, ch, mix.leftHz) / (mix.sideLevel / 2))) < 0.5);
}

void TestFilters::bandCuts_data()
{
    QTest::addColumn<double>("lowCut");
    QTest::addColumn<double>("highCut");
    QTest::addColumn<double>("cutHz");  // lowered by at least 20 dB
    QTest::addColumn<double>("keptHz"); // within 1 dB
    QTest::newRow("low cut 1 kHz") << 1000.0 << 0.0 << 440.0 << 4000.0;
    QTest::newRow("high cut 1 kHz") << 0.0 << 1000.0 << 4000.0 << 250.0;
    QTest::newRow("bass preset") << 30.0 << 300.0 << 1200.0 << 100.0;
    QTest::newRow("voice preset") << 150.0 << 4000.0 << 50.0 << 1000.0;
}

void TestFilters::bandCuts()
{
    QFETCH(double, lowCut);
    QFETCH(double, highCut);
    QFETCH(double, cutHz);
    QFETCH(double, keptHz);
    FilterSettings s;
    s.lowCutHz = lowCut;
    s.highCutHz = highCut;
    const std::vector<float> in = twoTones(cutHz, keptHz, rate * 2);
    std::vector<float> out = in;
    FilterChain::processWhole(s, rate, out);
    for (int ch = 0; ch < 2; ++ch) {
        QVERIFY2(dB(level(out, ch, cutHz) / 0.3) <= -20.0, qPrintable(QString::number(dB(level(out, ch, cutHz) / 0.3))));
        QVERIFY2(qAbs(dB(level(out, ch, keptHz) / 0.3)) <= 1.0, qPrintable(QString::number(dB(level(out, ch, keptHz) / 0.3))));
    }
}

void TestFilters::neutralIsBitExact()
{
    const std::vector<float> in = makeMix(Mix(), rate);
    std::vector<float> out = in;
    FilterChain::processWhole(FilterSettings(), rate, out);
    QVERIFY(out == in);
    FilterChain chain(rate);
    QVERIFY(chain.bypassed());
    out = in;
    QCOMPARE(chain.process(out.data(), rate), rate);
    QVERIFY(out == in);
    // Back to neutral after a change and a new start: untouched again.
    FilterSettings swap;
    swap.channels = ChannelMode::Swap;
    chain.setSettings(swap);
    chain.setSettings(FilterSettings());
    chain.reset();
    QVERIFY(chain.bypassed());
}

// A change while the sound flows: no step in the output (its second difference stays what
// the tones themselves can make), and the side tone goes on in phase, nothing replayed.
void TestFilters::switchingOnJoinsWithoutStep_data()
{
    QTest::addColumn<FilterSettings>("settings");
    FilterSettings remove;
    remove.centre = CentreMode::RemoveCentre;
    QTest::newRow("remove centre") << remove;
    FilterSettings only;
    only.centre = CentreMode::CentreOnly;
    QTest::newRow("centre only") << only;
    FilterSettings swap;
    swap.channels = ChannelMode::Swap;
    QTest::newRow("swap") << swap;
    FilterSettings band;
    band.lowCutHz = 1000.0;
    QTest::newRow("low cut") << band;
}

void TestFilters::switchingOnJoinsWithoutStep()
{
    QFETCH(FilterSettings, settings);
    const Mix mix;
    const int frames = rate * 2;
    std::vector<float> in = makeMix(mix, frames);
    const std::vector<float> original = in;
    FilterChain chain(rate);
    std::vector<float> out;
    int switchedAt = -1, latency = 0;
    for (int at = 0; at < frames; at += 512) {
        if (at >= rate / 2 && switchedAt < 0) {
            switchedAt = int(out.size() / 2);
            chain.setSettings(settings);
            latency = chain.latencyFrames();
        }
        if (at >= rate + rate / 2)
            chain.setSettings(FilterSettings()); // and off again
        const int n = std::min(512, frames - at);
        const int got = chain.process(in.data() + 2 * at, n);
        out.insert(out.end(), in.begin() + 2 * at, in.begin() + 2 * (at + got));
    }
    // Nothing replayed, nothing skipped: frames - latency came out, in order.
    QCOMPARE(int(out.size() / 2), frames - latency);
    const double slope = (mix.centreLevel * std::pow(2 * M_PI * mix.centreHz / rate, 2)
                          + mix.sideLevel * std::pow(2 * M_PI * mix.rightHz / rate, 2));
    for (int ch = 0; ch < 2; ++ch) {
        for (size_t i = 2; i < out.size() / 2; ++i) {
            const double d2 = out[2 * i + ch] - 2.0 * out[2 * (i - 1) + ch] + out[2 * (i - 2) + ch];
            QVERIFY2(qAbs(d2) < 4.0 * slope + 0.002,
                     qPrintable(QString("channel %1 frame %2 (switched at %3): %4").arg(ch).arg(i).arg(switchedAt).arg(d2)));
        }
    }
    // Before the change the sound came untouched and at once.
    for (int i = 0; i < switchedAt; ++i)
        QCOMPARE(out[2 * i], original[2 * i]);
}

void TestFilters::settingsAreBounded()
{
    FilterSettings s;
    s.lowCutHz = 5.0;
    s.highCutHz = 90000.0;
    s.centreAmount = 140;
    FilterSettings v = s.validated();
    QCOMPARE(v.lowCutHz, 20.0);
    QCOMPARE(v.highCutHz, 20000.0);
    QCOMPARE(v.centreAmount, 100);
    s.lowCutHz = 3000.0;
    s.highCutHz = 1000.0; // no band left: the high cut goes
    QCOMPARE(s.validated().highCutHz, 0.0);
}

namespace {

// 16-bit stereo from float frames.
QByteArray pcm16(const std::vector<float> &stereo)
{
    QByteArray bytes(int(stereo.size()) * 2, '\0');
    for (size_t i = 0; i < stereo.size(); ++i)
        qToLittleEndian<qint16>(qint16(std::lround(stereo[i] * 32767.0f)), bytes.data() + 2 * i);
    return bytes;
}

std::vector<float> readAll(const QString &path)
{
    LiveSource source;
    QString reason;
    if (!source.open(path, &reason))
        return {};
    std::vector<float> out(2 * size_t(source.frames()));
    source.read(out.data(), int(source.frames()));
    return out;
}

} // namespace

// Save As writes what the live chain plays: the same lowering, the same length, and the
// file's samples untouched where the filters leave them.
void TestFilters::fileIsFilteredAsHeard()
{
    QTemporaryDir dir;
    const Mix mix;
    const QString source = dir.filePath("mix.wav");
    QVERIFY(writeBytes(source, simpleWav(2, rate, 16, pcm16(makeMix(mix, rate * 2)))));
    const std::vector<float> original = readAll(source);
    QCOMPARE(original.size(), size_t(4 * rate));

    FilterSettings remove;
    remove.centre = CentreMode::RemoveCentre;
    const QString filtered = dir.filePath("filtered.wav");
    double lastProgress = 0.0;
    QString reason;
    FilteredWavJob job{source, filtered, remove, [&](double p) { lastProgress = p; }, nullptr};
    QVERIFY2(writeFilteredWav(job, &reason), qPrintable(reason));
    QCOMPARE(lastProgress, 1.0);
    const std::vector<float> out = readAll(filtered);
    QCOMPARE(out.size(), original.size());
    std::vector<float> expected = original;
    FilterChain::processWhole(remove, rate, expected);
    for (int ch = 0; ch < 2; ++ch) {
        QVERIFY(dB(level(out, ch, mix.centreHz) / mix.centreLevel) <= -20.0);
        QVERIFY(qAbs(level(out, ch, ch == 0 ? mix.leftHz : mix.rightHz) - level(expected, ch, ch == 0 ? mix.leftHz : mix.rightHz)) < 0.01);
    }
    // Swap alone changes no sample's value: the file's samples, sides exchanged, bit for bit.
    FilterSettings swap;
    swap.channels = ChannelMode::Swap;
    job.filters = swap;
    QVERIFY2(writeFilteredWav(job, &reason), qPrintable(reason));
    const std::vector<float> swapped = readAll(filtered);
    QCOMPARE(swapped.size(), original.size());
    for (size_t i = 0; i < original.size() / 2; ++i) {
        QCOMPARE(swapped[2 * i], original[2 * i + 1]);
        QCOMPARE(swapped[2 * i + 1], original[2 * i]);
    }
}

void TestFilters::fileFailuresLeaveNothing()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("mix.wav");
    QVERIFY(writeBytes(source, simpleWav(2, rate, 16, pcm16(makeMix(Mix(), rate)))));
    FilterSettings remove;
    remove.centre = CentreMode::RemoveCentre;
    QString reason;

    // Not a recording: the reason names it.
    const QString broken = dir.filePath("broken.wav");
    QVERIFY(writeBytes(broken, "not a wav file at all"));
    QVERIFY(!writeFilteredWav({broken, dir.filePath("a.wav"), remove, nullptr, nullptr}, &reason));
    QVERIFY2(reason.contains("broken.wav"), qPrintable(reason));
    QVERIFY(!QFile::exists(dir.filePath("a.wav")));

    // Cancelled at the first block: nothing written, and the reason says so.
    std::atomic_bool cancel{true};
    QVERIFY(!writeFilteredWav({source, dir.filePath("b.wav"), remove, nullptr, &cancel}, &reason));
    QCOMPARE(reason, QString("Cancelled."));
    QVERIFY(!QFile::exists(dir.filePath("b.wav")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // mix.wav and broken.wav alone
}

QTEST_GUILESS_MAIN(TestFilters)
#include "test_filters.moc"
