// The live engine heard for real, through a PulseAudio null sink of the test's own: the
// pitch and speed asked for, changes while it plays, seamless loops, the position it
// reports, and a clean failure with no sound server.
#include "soundfixtures.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>
#include <tuple>
#include <memory>

#include "core/playback/liveengine.h"
#include "core/processing/soundsettings.h"
#include "core/processing/toolcommands.h"

namespace {

// Plays test recordings through LiveEngine into a null sink, records what comes out and measures
// it: frequency, spacing of bursts, gaps, and the reported position against the sound.
// initTestCase writes the source files and opens the sink that the tests share; a test then sets
// up an engine, calls startPlaying and takes its samples from recordFor. The case without a sound
// server runs this same program again as a child, which main recognises by an environment
// variable.
constexpr int pv = 1;
constexpr int sola = 2;
constexpr double interval = 0.25; // of the pulse track's bursts, in seconds of the source

// The longest run (in ms) in x[from, to) where the steady tone of a pulse track is gone.
double longestGapMs(const QVector<double> &x, int from, int to)
{
    // A sine's RMS is its amplitude over the square root of 2; below 30 % of that the tone counts
    // as gone. The recordRate / 1000 samples passed on are 1 ms.
    const double level = sound::baseAmplitude / std::sqrt(2.0) * 0.3;
    return sound::longestSilence(x, from, to, sound::recordRate / 1000, level).length * 1000.0 / sound::recordRate;
}

using sound::writeCentreMix;
using sound::writeStereoTone;

// A seam in a recording of steady tones: a second difference no sum of those sines can
// make, or the sound gone for a while.
struct Seams {
    int clicks = 0;
    double firstClick = -1.0; // seconds of the recording
    double worst = 0.0;       // the largest second difference, over the bound
    double longestGapMs = 0.0;
};

// Over x[from, to): `bound` is the largest second difference the tones may make (the sink
// mixes the channels to one, each at half), `level` the RMS below which 1 ms counts as gone.
Seams findSeams(const QVector<double> &x, int from, int to, double bound, double level)
{
    Seams s;
    for (int i = std::max(2, from); i < std::min(to, int(x.size())); ++i) {
        const double d2 = std::abs(x[i] - 2.0 * x[i - 1] + x[i - 2]);
        s.worst = std::max(s.worst, d2 / bound);
        if (d2 > bound) {
            if (s.clicks == 0)
                s.firstClick = double(i) / sound::recordRate;
            ++s.clicks;
            i += sound::recordRate / 100; // one seam, one click
        }
    }
    const sound::Silence gap = sound::longestSilence(x, from, to, sound::recordRate / 1000, level);
    s.longestGapMs = gap.length * 1000.0 / sound::recordRate;
    return s;
}

// The largest second difference of a sum of sines of these amplitudes and frequencies at
// the recorder's rate.
double sineBound(const QVector<QPair<double, double>> &tones)
{
    double bound = 0.0;
    for (const auto &t : tones) {
        const double w = 2.0 * M_PI * t.second / sound::recordRate;
        bound += t.first * w * w;
    }
    return bound;
}

QString describe(const Seams &s)
{
    return QString("%1 clicks (the first at %2 s, the worst %3 times the bound), the longest gap %4 ms")
        .arg(s.clicks).arg(s.firstClick).arg(s.worst, 0, 'f', 2).arg(s.longestGapMs);
}

// Plays the file in a child process that finds no sound server; what it printed.
QString playWithoutServer(const QString &path, int *exitCode, bool *finished)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A socket path that does not exist, so the child cannot reach the server the other tests play
    // into.
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/tardivox/native"));
    env.insert(QStringLiteral("TARDIVOX_LIVE_CHILD"), path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    *finished = child.waitForFinished(60000);
    if (!*finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    *exitCode = child.exitCode();
    return QString::fromLocal8Bit(child.readAll());
}

} // namespace

class TestLiveEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pitchIsHeard_data();
    void pitchIsHeard();
    void speedIsHeard_data();
    void speedIsHeard();
    void speedChangesWhilePlaying_data();
    void speedChangesWhilePlaying();
    void loopRepeatsWithoutGap_data();
    void loopRepeatsWithoutGap();
    void positionIsWhatIsHeard_data();
    void positionIsWhatIsHeard();
    void noSoundServerFailsCleanly();
    void changesJoinWithoutSeam_data();
    void changesJoinWithoutSeam();
    void loopWrapsWithoutSeam_data();
    void loopWrapsWithoutSeam();
    void playStartsWithoutDropout_data();
    void playStartsWithoutDropout();
    void removeCentreJoinsWithoutSeam();
    void seekPauseAndStopWithoutClick_data();
    void seekPauseAndStopWithoutClick();
    void finerEngineKeepsClicksAsSaved();
    void keepFormantsKeepsTheVowel_data();
    void keepFormantsKeepsTheVowel();

private:
    bool startPlaying(LiveEngine &engine, sound::Recorder &recorder, const QString &path, qint64 fromMs = 0);
    double positionAhead(int method, double speed);

    std::unique_ptr<sound::PulseSink> pulse;
    QTemporaryDir dir;
    QString tonePath, pulsePath, noisePath, twoTonePath, highTonePath, centreMixPath;
};

void TestLiveEngine::initTestCase()
{
    QVERIFY(dir.isValid());
    tonePath = dir.filePath("tone.wav");
    pulsePath = dir.filePath("pulses.wav");
    noisePath = dir.filePath("noise.wav");
    QVERIFY(sound::writeTone(tonePath, 4.0, [](double) { return 440.0; }));
    QVERIFY(sound::writePulseTrack(pulsePath, 6.0, interval));
    QVERIFY(sound::writeNoise(noisePath, 3.0));
    twoTonePath = dir.filePath("twotone.wav");
    highTonePath = dir.filePath("hightone.wav");
    QVERIFY(writeStereoTone(twoTonePath, 12.0, 440.0, 330.0, 0.4));
    QVERIFY(writeStereoTone(highTonePath, 12.0, 440.0, 440.0, 0.4));
    centreMixPath = dir.filePath("centremix.wav");
    QVERIFY(writeCentreMix(centreMixPath, 6.0));
    pulse.reset(new sound::PulseSink);
    if (!pulse->isValid())
        QSKIP(qPrintable("no PulseAudio daemon to play into: " + pulse->failure()));
}

void TestLiveEngine::cleanupTestCase() { pulse.reset(); }

// Opens and plays with room for a loaded machine (the measures are of sound, not of time).
bool TestLiveEngine::startPlaying(LiveEngine &engine, sound::Recorder &recorder, const QString &path, qint64 fromMs)
{
    QString reason;
    if (!engine.open(path, &reason)) {
        qWarning("%s", qPrintable(reason));
        return false;
    }
    engine.setBuffering(150, 250);
    // Recording starts before play(), so the beginning of the sound is not missed.
    if (!recorder.start())
        return false;
    return engine.play(fromMs);
}

void TestLiveEngine::pitchIsHeard_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("semitones");
    for (int method : {pv, sola}) {
        const char *name = method == pv ? "PV" : "SOLA";
        for (double st : {12.0, 7.0, -5.0})
            QTest::addRow("%s %+g", name, st) << method << st;
    }
}

// Measures one second of tone from half a second after the sound starts, clear of the start-up.
// With 12 semitones the target is 440 * 2 = 880 Hz, with -5 about 329.6 Hz. Both lie in the
// searched 200 to 1000 Hz, and the target of a new row has to as well.
void TestLiveEngine::pitchIsHeard()
{
    QFETCH(int, method);
    QFETCH(double, semitones);
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setPitch(semitones);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, tonePath));
    const QVector<double> x = sound::recordFor(recorder, 3.5);
    const int start = sound::soundStart(x, 0.1);
    QVERIFY2(start >= 0, "nothing was heard");
    const int from = start + sound::recordRate / 2;
    const int n = sound::recordRate;
    QVERIFY(from + n <= x.size());
    const double expected = 440.0 * std::pow(2.0, semitones / 12.0);
    const double heard = sound::dominantFrequency(x, from, n, 200.0, 1000.0);
    QVERIFY2(std::abs(heard / expected - 1.0) < 0.01,
             qPrintable(QString("heard %1 Hz, expected %2 Hz").arg(heard).arg(expected)));
}

void TestLiveEngine::speedIsHeard_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("speed");
    for (int method : {pv, sola}) {
        const char *name = method == pv ? "PV" : "SOLA";
        for (double speed : {50.0, 75.0, 150.0, 200.0})
            QTest::addRow("%s %g%%", name, speed) << method << speed;
    }
}

// At 50 % the bursts should come 0.25 * 100 / 50 = 0.5 s apart and ten of them take 5 s; at 200 %
// it is 0.125 s and 1.25 s. The extra 2.5 s of recording cover the delay before the sound and the
// half second skipped.
void TestLiveEngine::speedIsHeard()
{
    QFETCH(int, method);
    QFETCH(double, speed);
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(speed);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, pulsePath));
    // Ten bursts or so after the first, at any speed.
    const double span = 10 * interval * 100.0 / speed;
    const QVector<double> x = sound::recordFor(recorder, span + 2.5);
    int start = sound::soundStart(x, 0.05);
    QVERIFY2(start >= 0, "nothing was heard");
    start += sound::recordRate / 2; // past the stretcher's start
    const QVector<int> onsets = sound::burstOnsets(x, start, start + int(span * sound::recordRate), 0.25, 0.6 * interval * 100.0 / speed);
    QVERIFY2(onsets.size() >= 6, qPrintable(QString("%1 bursts heard").arg(onsets.size())));
    const double expected = interval * 100.0 / speed;
    const double heard = sound::meanInterval(onsets);
    QString steps;
    for (int i = 1; i < onsets.size(); ++i)
        steps += QString::number(double(onsets[i] - onsets[i - 1]) / sound::recordRate) + ' ';
    QVERIFY2(std::abs(heard / expected - 1.0) < 0.02,
             qPrintable(QString("bursts every %1 s, expected %2 s: %3").arg(heard).arg(expected).arg(steps)));
}

void TestLiveEngine::speedChangesWhilePlaying_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");
    QTest::newRow("straight to PV 50%") << pv << 100.0 << 50.0;
    QTest::newRow("SOLA 150% to straight") << sola << 150.0 << 100.0;
    QTest::newRow("PV 75% to 150%") << pv << 75.0 << 150.0;
    QTest::newRow("SOLA 75% to 150%") << sola << 75.0 << 150.0;
}

// One recording is cut at the moment of the change: bursts before it must keep the old spacing,
// bursts after it the new, and the tone beneath must not break off in between.
void TestLiveEngine::speedChangesWhilePlaying()
{
    QFETCH(int, method);
    QFETCH(double, before);
    QFETCH(double, after);
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(before);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, pulsePath));
    // The change comes once two seconds were heard; by then the sound has started.
    double changedAt = -1.0;
    double heardFrom = -1.0;
    const QVector<double> x = sound::recordFor(recorder, 6.0, [&](double now) {
        // A position above 0 is taken as the sign that playing has begun; the two seconds count
        // from there, not from the start of the recording.
        if (heardFrom < 0.0 && engine.positionMs() > 0.0)
            heardFrom = now;
        if (heardFrom >= 0.0 && changedAt < 0.0 && now - heardFrom >= 2.0) {
            engine.setSpeed(after);
            changedAt = now;
        }
    });
    QVERIFY2(changedAt > 0.0, "the speed was never changed");
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    const int change = int(changedAt * sound::recordRate);
    const int settled = change + sound::recordRate / 2; // the queues and stretchers hold less
    const QVector<int> early = sound::burstOnsets(x, start + sound::recordRate / 4, change, 0.25, 0.6 * interval * 100.0 / before);
    const QVector<int> late = sound::burstOnsets(x, settled, x.size() - sound::recordRate / 4, 0.25, 0.6 * interval * 100.0 / after);
    QVERIFY2(early.size() >= 4 && late.size() >= 4, qPrintable(QString("%1 and %2 bursts").arg(early.size()).arg(late.size())));
    const double expectedBefore = interval * 100.0 / before, expectedAfter = interval * 100.0 / after;
    QVERIFY2(std::abs(sound::meanInterval(early) / expectedBefore - 1.0) < 0.02,
             qPrintable(QString("before: every %1 s").arg(sound::meanInterval(early))));
    QVERIFY2(std::abs(sound::meanInterval(late) / expectedAfter - 1.0) < 0.02,
             qPrintable(QString("after: every %1 s").arg(sound::meanInterval(late))));
    // Looks from half a second before the change to one second after it, so the settling time left
    // out of the burst count is covered here.
    const double gap = longestGapMs(x, change - sound::recordRate / 2, settled + sound::recordRate / 2);
    QVERIFY2(gap <= 10.0, qPrintable(QString("a gap of %1 ms around the change").arg(gap)));
}

void TestLiveEngine::loopRepeatsWithoutGap_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("speed");
    QTest::newRow("straight") << pv << 100.0;
    QTest::newRow("PV 75%") << pv << 75.0;
    QTest::newRow("SOLA 150%") << sola << 150.0;
}

// A loop of 1 s from 0.6 s: four bursts, the seam between two of them. At 100 % the noise
// recording must come back sample for sample every second; stretched, the bursts keep their
// spacing over every seam and the steady tone never stops.
void TestLiveEngine::loopRepeatsWithoutGap()
{
    QFETCH(int, method);
    QFETCH(double, speed);
    const bool straight = speed == 100.0;
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(speed);
    // The loop is set before playing starts, and playing starts at its first millisecond, so the
    // recording should hold nothing but passes of the loop.
    engine.setLoop(600, 1600);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, straight ? noisePath : pulsePath, 600));
    const QVector<double> x = sound::recordFor(recorder, 5.5);
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    const int from = start + sound::recordRate / 4;
    const int to = std::min(int(x.size()), start + 5 * sound::recordRate) - sound::recordRate / 4;
    if (straight) {
        const int period = sound::recordRate; // 1 s of source
        const int n = sound::recordRate / 20;
        for (int at = from; at + period + n <= to; at += n) {
            // Each 50 ms piece is looked for one second on, within 8 samples either way, but must
            // be found at exactly one second. The wider search lets the message tell by how much a
            // repeat slipped.
            const sound::Match m = sound::findStretch(x, at, n, x, at + period - 8, at + period + 8);
            QVERIFY2(m.offset == at + period && m.score > 0.95,
                     qPrintable(QString("at %1 s: repeats at %2 (%3)").arg(double(at) / sound::recordRate).arg(m.offset - at).arg(m.score)));
        }
        // Uniform noise up to 0.3 has an RMS of 0.3 / sqrt(3), about 0.173; below 30 % of it,
        // about 0.052, the noise counts as gone.
        const double level = 0.3 / std::sqrt(3.0) * 0.3;
        const sound::Silence gap = sound::longestSilence(x, from, to, sound::recordRate / 1000, level);
        QVERIFY2(gap.length <= sound::recordRate / 100, qPrintable(QString("a gap of %1 samples").arg(gap.length)));
        return;
    }
    const double expected = interval * 100.0 / speed;
    const QVector<int> onsets = sound::burstOnsets(x, from, to, 0.25, 0.6 * expected);
    QVERIFY(onsets.size() >= 12);
    // Spacings are judged one by one, since a single bad seam would vanish in a mean. The loop of
    // 1 s is four whole intervals of 0.25 s, so the spacing over the seam is the same as
    // elsewhere; a length that is no multiple of the interval would break this.
    for (int i = 1; i < onsets.size(); ++i) {
        const double step = double(onsets[i] - onsets[i - 1]) / sound::recordRate;
        QVERIFY2(std::abs(step / expected - 1.0) < 0.1,
                 qPrintable(QString("bursts %1 s apart at %2 s, expected %3 s").arg(step).arg(double(onsets[i]) / sound::recordRate).arg(expected)));
    }
    const double gap = longestGapMs(x, from, to);
    QVERIFY2(gap <= 10.0, qPrintable(QString("a gap of %1 ms").arg(gap)));
}

void TestLiveEngine::positionIsWhatIsHeard_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("speed");
    QTest::newRow("straight") << pv << 100.0;
    QTest::newRow("PV 50%") << pv << 50.0;
    QTest::newRow("SOLA 50%") << sola << 50.0;
    QTest::newRow("PV 150%") << pv << 150.0;
    QTest::newRow("SOLA 150%") << sola << 150.0;
}

// The position reported, less the source time of what the recording holds by then (the
// bursts heard so far tell it): the median of readings taken every half second from two
// seconds in, as the output takes sound in pieces.
double TestLiveEngine::positionAhead(int method, double speed)
{
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(speed);
    sound::Recorder recorder;
    // NaN stands for a failed measurement: QVERIFY returns without a value, so it cannot be used
    // in a function that returns a double.
    if (!startPlaying(engine, recorder, pulsePath))
        return qQNaN();
    QVector<QPair<double, double>> readings; // (reported ms, seconds recorded)
    double heardFrom = -1.0;
    const QVector<double> x = sound::recordFor(recorder, 5.0, [&](double now) {
        if (heardFrom < 0.0 && engine.positionMs() > 0.0)
            heardFrom = now;
        // Reading k is due 2 + 0.5 k seconds after playing began, so the five come at 2, 2.5, 3,
        // 3.5 and 4 s. Position and recorded length are taken together, as they are compared with
        // each other.
        if (heardFrom >= 0.0 && readings.size() < 5 && now - heardFrom >= 2.0 + 0.5 * readings.size())
            readings.append({engine.positionMs(), recorder.seconds()});
    });
    const int start = sound::soundStart(x, 0.05);
    if (readings.size() < 5 || start < 0)
        return qQNaN();
    QVector<double> ahead;
    for (const auto &reading : readings) {
        // Counts from the very first burst, with no start-up skipped: a missed or extra onset
        // would shift the result by 250 ms.
        const QVector<int> onsets = sound::burstOnsets(x, start, int(reading.second * sound::recordRate), 0.25,
                                                       0.6 * interval * 100.0 / speed);
        if (onsets.size() < 4)
            return qQNaN();
        // Burst k lies at 100 + 250 k ms of the source.
        const double last = double(onsets.last()) / sound::recordRate;
        // Speed is in percent, so times 10 it is ms of source per second heard. At 50 % with 5
        // onsets and 0.2 s since the last, this gives 100 + 4 * 250 + 0.2 * 500 = 1200 ms; a
        // reported 1230 ms is then 30 ms ahead.
        const double heardMs = 100.0 + (onsets.size() - 1) * interval * 1000.0 + (reading.second - last) * speed * 10.0;
        ahead.append(reading.first - heardMs);
    }
    std::sort(ahead.begin(), ahead.end());
    return ahead[ahead.size() / 2];
}

void TestLiveEngine::positionIsWhatIsHeard()
{
    QFETCH(int, method);
    QFETCH(double, speed);
    const double ahead = positionAhead(method, speed);
    QVERIFY2(!qIsNaN(ahead), "nothing was heard");
    qInfo("the position is %.1f ms ahead of the recording", ahead);
    // The recording's own timing wavers by some tens of ms of time heard: at a higher speed
    // that is worth more of the source.
    const double allowed = 80.0 * std::max(1.0, speed / 100.0);
    // Being behind counts as much as being ahead. The limit is 80 ms up to 100 % and 120 ms at 150
    // %.
    QVERIFY2(std::abs(ahead) < allowed, qPrintable(QString("%1 ms ahead of the recording").arg(ahead)));
}

// Exit code 0 means the child saw exactly one failed signal, so this checks for a repeated report
// as well as for a hang.
void TestLiveEngine::noSoundServerFailsCleanly()
{
    int exitCode = -1;
    bool finished = false;
    const QString out = playWithoutServer(tonePath, &exitCode, &finished);
    QVERIFY2(finished, "playing without a sound server hung");
    QCOMPARE(exitCode, 0);
    QVERIFY2(out.contains("failed: "), qPrintable(out));
}

// One change a second once sound is heard: (speed %, semitones, processor) each.
using Steps = QVector<std::tuple<double, double, int>>;
Q_DECLARE_METATYPE(Steps)

void TestLiveEngine::changesJoinWithoutSeam_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::newRow("PV 100 to 75 to 100%") << Steps{{100, 0, pv}, {75, 0, pv}, {100, 0, pv}, {75, 0, pv}, {100, 0, pv}};
    QTest::newRow("SOLA 100 to 75 to 100%") << Steps{{100, 0, sola}, {75, 0, sola}, {100, 0, sola}, {75, 0, sola}, {100, 0, sola}};
    QTest::newRow("SOLA pitch 0 to +3 to 0") << Steps{{100, 0, sola}, {100, 3, sola}, {100, 0, sola}, {100, 3, sola}, {100, 0, sola}};
    QTest::newRow("PV pitch 0 to +3 to 0") << Steps{{100, 0, pv}, {100, 3, pv}, {100, 0, pv}, {100, 3, pv}, {100, 0, pv}};
    // Stretched throughout: the resampler comes in and goes out of the same stretcher's path.
    QTest::newRow("PV 75% pitch 0 to +3 to 0") << Steps{{75, 0, pv}, {75, 3, pv}, {75, 0, pv}, {75, 3, pv}, {75, 0, pv}};
    QTest::newRow("PV to SOLA and back at 75%") << Steps{{75, 0, pv}, {75, 0, sola}, {75, 0, pv}, {75, 0, sola}, {75, 0, pv}};
}

// The two-tone file while the speed, the pitch or the processor changes: every change is
// heard with no click and no dropout.
void TestLiveEngine::changesJoinWithoutSeam()
{
    QFETCH(Steps, steps);
    LiveEngine engine;
    auto apply = [&](int k) {
        engine.setSpeed(std::get<0>(steps[k]));
        engine.setPitch(std::get<1>(steps[k]));
        engine.setProcessor(std::get<2>(steps[k]));
    };
    apply(0);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, twoTonePath));
    double heardFrom = -1.0;
    int done = 1;
    const double seconds = steps.size() + 1.5;
    const QVector<double> x = sound::recordFor(recorder, seconds, [&](double now) {
        if (heardFrom < 0.0 && engine.positionMs() > 0.0)
            heardFrom = now;
        if (heardFrom >= 0.0 && done < steps.size() && now - heardFrom >= done)
            apply(done++);
    });
    QCOMPARE(done, int(steps.size()));
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    double shift = 1.0;
    for (const auto &step : steps)
        shift = std::max(shift, std::pow(2.0, std::get<1>(step) / 12.0));
    const double bound = 1.5 * sineBound({{0.2, 440.0 * shift}, {0.2, 330.0 * shift}});
    const Seams s = findSeams(x, start + sound::recordRate / 20, x.size() - sound::recordRate / 4, bound, 0.05);
    QVERIFY2(s.clicks == 0 && s.longestGapMs < 5.0, qPrintable(describe(s)));
}

// Remove Centre switched on while playing: no click, and from then on the voice in the
// middle is gone while what is panned to a side plays on.
void TestLiveEngine::removeCentreJoinsWithoutSeam()
{
    LiveEngine engine;
    engine.setProcessor(pv);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, centreMixPath));
    double heardFrom = -1.0;
    bool switched = false;
    const QVector<double> x = sound::recordFor(recorder, 3.5, [&](double now) {
        if (heardFrom < 0.0 && engine.positionMs() > 0.0)
            heardFrom = now;
        if (!switched && heardFrom >= 0.0 && now - heardFrom >= 1.2) {
            FilterSettings filters;
            filters.centre = CentreMode::RemoveCentre;
            engine.setFilters(filters);
            switched = true;
        }
    });
    QVERIFY(switched);
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    const int rate = sound::recordRate;
    const Seams s = findSeams(x, start + rate / 20, x.size() - rate / 4,
                              1.5 * sineBound({{0.25, 440.0}, {0.25, 660.0}, {0.25, 990.0}}), 0.02);
    QVERIFY2(s.clicks == 0, qPrintable(describe(s)));
    // Before the switch, and well after it.
    const int before = start + rate / 4, after = start + int(2.3 * rate), span = rate / 2;
    QVERIFY(after + span <= x.size());
    const double centreDrop = 20.0 * std::log10(sound::toneLevel(x, after, span, 440.0) / sound::toneLevel(x, before, span, 440.0));
    const double sideChange = 20.0 * std::log10(sound::toneLevel(x, after, span, 660.0) / sound::toneLevel(x, before, span, 660.0));
    QVERIFY2(centreDrop <= -20.0, qPrintable(QString::number(centreDrop)));
    QVERIFY2(qAbs(sideChange) <= 3.0, qPrintable(QString::number(sideChange)));
}

void TestLiveEngine::loopWrapsWithoutSeam_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("speed");
    QTest::newRow("straight") << pv << 100.0;
    QTest::newRow("PV 75%") << pv << 75.0;
    QTest::newRow("SOLA 75%") << sola << 75.0;
}

// A loop of 790 ms of a 440 Hz tone (347.6 cycles) held for 8 s: no click at the wraps
// and the level (over 5 ms) never below half.
void TestLiveEngine::loopWrapsWithoutSeam()
{
    QFETCH(int, method);
    QFETCH(double, speed);
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(speed);
    engine.setLoop(500, 1290);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, highTonePath, 500));
    QSignalSpy wraps(&engine, &LiveEngine::loopWrapped);
    const QVector<double> x = sound::recordFor(recorder, 8.5);
    QVERIFY2(wraps.size() >= 6, qPrintable(QString("%1 wraps").arg(wraps.size())));
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    const int from = start + sound::recordRate / 20, to = int(x.size()) - sound::recordRate / 4;
    const Seams s = findSeams(x, from, to, 1.5 * sineBound({{0.4, 440.0}}), 0.05);
    QVERIFY2(s.clicks == 0, qPrintable(describe(s)));
    const int window = sound::recordRate / 200;
    const double steady = 0.4 / std::sqrt(2.0);
    for (int i = from; i + window <= to; i += window / 2) {
        const double level = sound::rms(x, i, window);
        QVERIFY2(level >= 0.5 * steady, qPrintable(QString("the level falls to %1 of %2 at %3 s").arg(level).arg(steady).arg(double(i) / sound::recordRate)));
    }
}

void TestLiveEngine::playStartsWithoutDropout_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("speed");
    QTest::newRow("PV 60%") << pv << 60.0;
    QTest::newRow("SOLA 60%") << sola << 60.0;
}

// The first 200 ms of sound after Play come with no dropout: the stretcher is primed.
void TestLiveEngine::playStartsWithoutDropout()
{
    QFETCH(int, method);
    QFETCH(double, speed);
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(speed);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, highTonePath, 1000));
    const QVector<double> x = sound::recordFor(recorder, 1.5);
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    // From the end of the window that found the sound: the fade-in is over by then.
    const int from = start + sound::recordRate / 100;
    const Seams s = findSeams(x, from, from + sound::recordRate / 5, 1.5 * sineBound({{0.4, 440.0}}), 0.05);
    QVERIFY2(s.longestGapMs < 5.0, qPrintable(describe(s)));
}

void TestLiveEngine::seekPauseAndStopWithoutClick_data()
{
    // What is done 1 s into the sound: "seek" to a place whose tone is out of phase with
    // what plays, "pause" (and resume 0.7 s later), "stop".
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("resumeAfter"); // seconds after the pause
    QTest::newRow("seek straight") << "seek" << pv << 100.0 << 0.7;
    QTest::newRow("seek PV 75%") << "seek" << pv << 75.0 << 0.7;
    QTest::newRow("pause and resume straight") << "pause" << pv << 100.0 << 0.7;
    QTest::newRow("pause and resume SOLA 75%") << "pause" << sola << 75.0 << 0.7;
    // Within the old stream's tail: the resume turns it back up.
    QTest::newRow("pause and resume at once straight") << "pause" << pv << 100.0 << 0.1;
    QTest::newRow("pause and resume at once PV 75%") << "pause" << pv << 75.0 << 0.1;
    QTest::newRow("stop straight") << "stop" << pv << 100.0 << 0.7;
}

// The tone while it is sent elsewhere, paused and resumed, or stopped: no click where the
// sound changes place, goes or comes back, and a seek leaves no gap.
void TestLiveEngine::seekPauseAndStopWithoutClick()
{
    QFETCH(QString, action);
    QFETCH(int, method);
    QFETCH(double, speed);
    QFETCH(double, resumeAfter);
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(speed);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, highTonePath, 1000));
    double heardFrom = -1.0, pausedAt = 0.0, resumedAt = 0.0;
    int done = 0;
    const QVector<double> x = sound::recordFor(recorder, 3.0, [&](double now) {
        if (heardFrom < 0.0 && engine.positionMs() > 0.0)
            heardFrom = now;
        if (heardFrom < 0.0 || (done == 0 && now - heardFrom < 1.0)
            || (done == 1 && now - heardFrom < 1.0 + resumeAfter) || done > 1)
            return;
        (done == 0 ? pausedAt : resumedAt) = now;
        ++done;
        if (action == "seek" && done == 1)
            engine.seek(engine.positionMs() + 3001); // 1320.44 cycles on: half a cycle off
        else if (action == "pause")
            done == 1 ? engine.pause() : engine.resume();
        else if (action == "stop" && done == 1)
            engine.stop();
    });
    QVERIFY(done >= 1);
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    const Seams s = findSeams(x, start + sound::recordRate / 20, x.size(), 1.5 * sineBound({{0.4, 440.0}}), 0.05);
    QVERIFY2(s.clicks == 0, qPrintable(describe(s)));
    if (action == "seek")
        QVERIFY2(s.longestGapMs < 5.0, qPrintable(describe(s)));
    // The sound did go (and, resumed, come back).
    const double lastLevel = sound::rms(x, x.size() - sound::recordRate / 10, sound::recordRate / 20);
    QVERIFY2((lastLevel < 0.01) == (action == "stop"), qPrintable(QString("the level at the end is %1").arg(lastLevel)));
    if (action == "pause" && resumeAfter > 0.5)
        QVERIFY2(s.longestGapMs > 200.0, qPrintable(describe(s)));
    if (action == "pause" && resumeAfter < 0.5) {
        // Heard again as soon after the pause as it was asked for, with room for the
        // recorder's blocks: not after the old stream's 0.2 s tail and a new stream's start.
        const double apartMs = (resumedAt - pausedAt) * 1000.0;
        QVERIFY2(s.longestGapMs > 30.0 && s.longestGapMs < apartMs + 80.0,
                 qPrintable(describe(s) + QString(", resumed %1 ms after the pause").arg(apartMs)));
    }
}

// A click track of its own: 3 ms bursts of noise, quickly decaying (a drum hit's attack),
// every 0.3 s from 0.1 s, over silence. 44.1 kHz stereo, as the stretchers work best at.
static bool writeClicks(const QString &path, double seconds)
{
    const int rate = 44100, frames = int(seconds * rate);
    QByteArray data(4 * frames, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(data.data());
    quint32 seed = 12345;
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double into = t < 0.1 ? -1.0 : std::fmod(t - 0.1, 0.3);
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(seed >> 8) / double(1 << 24) * 2.0 - 1.0;
        const double v = into >= 0.0 && into < 0.02 ? 0.8 * std::exp(-into / 0.003) * noise : 0.0;
        const qint16 s = qint16(std::lround(v * 32767.0));
        qToLittleEndian<qint16>(s, out + 4 * i);
        qToLittleEndian<qint16>(s, out + 4 * i + 2);
    }
    return wavbytes::writeBytes(path, wavbytes::simpleWav(2, rate, 16, data));
}

// A file as the recorder hears it: mono at its rate, through ffmpeg.
static QVector<double> asRecorded(const QString &path)
{
    QProcess p;
    p.start(fixtures::realTool(QStringLiteral("ffmpeg")),
            {"-hide_banner", "-loglevel", "error", "-i", path, "-ac", "1", "-ar", QString::number(sound::recordRate),
             "-f", "s16le", "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QByteArray bytes = p.readAllStandardOutput();
    QVector<double> x(bytes.size() / 2);
    for (int i = 0; i < x.size(); ++i)
        x[i] = qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(bytes.constData()) + 2 * i) / 32768.0;
    return x;
}

// At 50 % with the finer engine, what is heard and what Save As writes with the same
// settings have the same clicks: each once, at the same places (within 10 ms).
void TestLiveEngine::finerEngineKeepsClicksAsSaved()
{
    const QString clicksPath = dir.filePath("clicks.wav"), savedPath = dir.filePath("clicks saved.wav");
    QVERIFY(writeClicks(clicksPath, 3.0));
    SoundSettings settings;
    settings.speed = 50;
    settings.finer = true;
    const ToolCommand command = processorCommand(settings, clicksPath, savedPath);
    QVERIFY(command.arguments.contains("--fine"));
    QProcess tool;
    tool.start(command.program, command.arguments);
    QVERIFY(tool.waitForFinished(60000) && tool.exitCode() == 0);
    const QVector<double> saved = asRecorded(savedPath);
    QVERIFY(!saved.isEmpty());

    LiveEngine engine;
    engine.setProcessor(pv);
    engine.setSpeed(50);
    engine.setFiner(true);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, clicksPath));
    const QVector<double> x = sound::recordFor(recorder, 5.0);
    const int start = sound::soundStart(x, 0.02);
    QVERIFY(start >= 0);
    const double level = 0.2 * sound::loudestLevel(x, sound::recordRate / 250);
    const QVector<int> heard = sound::burstOnsets(x, 0, x.size() - sound::recordRate / 4, level, 0.0);
    const QVector<int> written = sound::burstOnsets(saved, 0, saved.size(), 0.2 * sound::loudestLevel(saved, sound::recordRate / 250), 0.0);
    QVERIFY2(heard.size() >= 5, qPrintable(QString("%1 clicks heard").arg(heard.size())));
    QVERIFY(written.size() >= heard.size());
    const auto ms = [](int samples) { return samples * 1000.0 / sound::recordRate; };
    QString both;
    for (int i = 0; i < heard.size(); ++i)
        both += QString(" %1/%2").arg(ms(heard[i] - heard[0])).arg(ms(written[i] - written[0]));
    for (int i = 1; i < heard.size(); ++i) {
        // Each once: the next onset is the next click, 0.6 s on.
        QVERIFY2(std::abs(ms(heard[i] - heard[i - 1]) - 600.0) <= 10.0, qPrintable("onsets heard/written, ms from the first:" + both));
        QVERIFY2(std::abs(ms(heard[i] - heard[0]) - ms(written[i] - written[0])) <= 10.0,
                 qPrintable("onsets heard/written, ms from the first:" + both));
    }
}

// A vowel's spectral envelope: formants at 500, 1000 and 2200 Hz (an open "a"), every
// harmonic of the voice at the envelope's height there.
static double vowelEnvelope(double f)
{
    const double formants[][3] = {{500.0, 80.0, 1.0}, {1000.0, 100.0, 0.6}, {2200.0, 150.0, 0.25}};
    double a = 0.0;
    for (const auto &formant : formants)
        a += formant[2] / (1.0 + std::pow((f - formant[0]) / formant[1], 2.0));
    return a;
}

// A voice at 110 Hz saying that vowel, both channels alike; harmonics up to 2.5 kHz, so
// that shifted up half an octave they stay below the recorder's 4 kHz.
static double vowel(double t)
{
    const double f0 = 110.0;
    double v = 0.0;
    for (int k = 1; k * f0 < 2500.0; ++k)
        v += vowelEnvelope(k * f0) * std::sin(2.0 * M_PI * k * f0 * t + 0.3 * k * k);
    return 0.12 * v;
}

// The spectral centroid of x[from, from + 10 windows of 50 ms): where the envelope's
// weight lies, whatever the voice's pitch.
static double centroid(const QVector<double> &x, int from)
{
    const int n = sound::recordRate / 20;
    double power = 0.0, weighted = 0.0;
    for (double f = 80.0; f <= 3800.0; f += 10.0) {
        double p = 0.0;
        for (int w = 0; w < 10; ++w)
            p += std::pow(sound::toneLevel(x, from + w * n, n, f), 2.0);
        power += p;
        weighted += p * f;
    }
    return power > 0.0 ? weighted / power : 0.0;
}

void TestLiveEngine::keepFormantsKeepsTheVowel_data()
{
    QTest::addColumn<bool>("finer");
    QTest::addColumn<bool>("formants");
    QTest::newRow("PV, formants kept") << false << true;
    QTest::newRow("PV, formants shifted") << false << false;
    QTest::newRow("Finer, formants kept") << true << true;
}

// Shifted up 6 semitones on PV, the vowel heard with Keep Formants on has its envelope
// where the unshifted vowel has it (the centroid within 10 %); off, the envelope moves up
// with the pitch (by 41 %).
void TestLiveEngine::keepFormantsKeepsTheVowel()
{
    QFETCH(bool, finer);
    QFETCH(bool, formants);
    const QString path = dir.filePath("vowel.wav");
    if (!QFile::exists(path))
        QVERIFY(sound::writeStereo(path, 4.0, [](double t) { return std::make_pair(vowel(t), vowel(t)); }));
    QVector<double> unshifted(2 * sound::recordRate);
    for (int i = 0; i < unshifted.size(); ++i)
        unshifted[i] = vowel(double(i) / sound::recordRate);
    const double reference = centroid(unshifted, 0);

    LiveEngine engine;
    engine.setProcessor(pv);
    engine.setFiner(finer);
    engine.setFormants(formants);
    engine.setPitch(6.0);
    sound::Recorder recorder;
    QVERIFY(startPlaying(engine, recorder, path));
    const QVector<double> x = sound::recordFor(recorder, 3.5);
    const int start = sound::soundStart(x, 0.05);
    QVERIFY2(start >= 0, "nothing was heard");
    const int from = start + sound::recordRate / 2;
    QVERIFY(from + sound::recordRate / 2 <= x.size());
    const double ratio = centroid(x, from) / reference;
    const QString heard = QString("the centroid heard is %1 times the unshifted vowel's (%2 Hz)").arg(ratio).arg(reference);
    if (formants)
        QVERIFY2(std::abs(ratio - 1.0) <= 0.10, qPrintable(heard));
    else
        QVERIFY2(ratio >= 1.25, qPrintable(heard));
}

// Without a sound server: opens and plays the file, prints the reason it failed, and ends.
static int playAsChild(const QString &path)
{
    LiveEngine engine;
    QString reason;
    if (!engine.open(path, &reason)) {
        std::printf("cannot open: %s\n", qPrintable(reason));
        return 1;
    }
    // Connected before play(), so that a failure emitted during the call is counted.
    QSignalSpy failures(&engine, &LiveEngine::failed);
    // With play() refused and the failure already reported there is nothing to wait for. Otherwise
    // the event loop runs for up to 10 s, which lets in a late failure or a second one.
    if (engine.play(0) || failures.isEmpty())
        failures.wait(10000);
    if (failures.isEmpty()) {
        std::printf("played with no sound server\n");
        return 2;
    }
    std::printf("failed: %s\n", qPrintable(failures.first().first().toString()));
    // 0 is one failure and 3 several; 1 and 2 above stand for a file that did not open and for no
    // failure at all.
    return failures.size() == 1 ? 0 : 3;
}

// The child takes its branch before a test object exists; without that check it would run the
// tests and start a child of its own. The application object comes first, as waiting for signals
// needs an event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString child = qEnvironmentVariable("TARDIVOX_LIVE_CHILD");
    if (!child.isEmpty())
        return playAsChild(child);
    TestLiveEngine test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_liveengine.moc"
