// What the listener hears, recorded from a PulseAudio null sink of the test's own: playback
// starts at the cursor and nowhere else, and the full render takes over from the snippet
// with no gap, repeat or skip.
#include "playbackfixtures.h"
#include "soundfixtures.h"
#include "tonecheck.h"

#include <memory>

using namespace pb;

namespace {

// Tone A marks what must not be heard; tone B is the rest.
constexpr double toneA = 1000.0;
constexpr double toneB = 2500.0;

// Position of the active player in ms of processed time from the start of the recording.
double processedPosition(MainWindow &w)
{
    QMediaPlayer *player = Access::session(w)->activePlayer();
    if (!player)
        return -1.0;
    return player->position() + (Access::session(w)->isSnippetHeard() ? Access::session(w)->snippetStart() * 1000.0 : 0.0);
}

// The first channel of a WAV file in [-1, 1]; empty when it cannot be read.
QVector<double> samplesOf(const QString &path)
{
    WavFile file;
    if (!readWavFile(path, &file))
        return {};
    return tone::firstChannel(file);
}

} // namespace

class TestHeard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void nothingBeforeTheCursor_data();
    void nothingBeforeTheCursor();
    void takeOverHasNoGapRepeatOrSkip_data();
    void takeOverHasNoGapRepeatOrSkip();

private:
    std::unique_ptr<sound::PulseSink> pulse;
    QTemporaryDir dir;
};

void TestHeard::initTestCase()
{
    QVERIFY(dir.isValid());
    // What is heard through processed files, the snippet and the render's take-over.
    QVERIFY(fixtures::setLivePlayback(false));
    // Before any player is made: they find the sink through the environment.
    pulse.reset(new sound::PulseSink);
    if (!pulse->isValid())
        QSKIP(qPrintable("no PulseAudio daemon to play into: " + pulse->failure()));
}

void TestHeard::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestHeard::cleanupTestCase()
{
    pulse.reset();
}

void TestHeard::nothingBeforeTheCursor_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("speed");
    QTest::newRow("Play") << 12.0 << QString();
    QTest::newRow("speed change, whole recording") << 12.0 << QString("75");
    QTest::newRow("speed change, snippet") << 70.0 << QString("75");
}

void TestHeard::nothingBeforeTheCursor()
{
    QFETCH(double, seconds);
    QFETCH(QString, speed);

    // Tone A in the first second and where a snippet cut at 10 s would begin.
    const QString path = dir.filePath(QStringLiteral("marked %1.wav").arg(seconds));
    QVERIFY(sound::writeTone(path, seconds, [](double t) { return t < 1.0 || (t >= 5.0 && t < 9.5) ? toneA : toneB; }));

    MainWindow w;
    QVERIFY(openShown(w, path));
    MainWindowForm *ui = Access::ui(w);
    Access::recordingSession(w)->setCursorMs(10.0 * 1000.0);

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    // Until the player plays on from its place, and a second more: the output lags, and
    // at least half a second of it must be heard.
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 10000);
    double mark = recorder.seconds();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.seconds() > mark + 1.0, 5000);
    // A speed change is judged on its own: from the moment it is typed.
    double judgedFrom = 0.0;
    if (!speed.isEmpty()) {
        judgedFrom = recorder.seconds();
        type(ui->txtPlaybackPct, speed);
        QVERIFY(Access::session(w)->timeScale() < 1.0);
        QCOMPARE(Access::session(w)->isSnippetHeard(), seconds > 60.0);
        QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 10000);
        mark = recorder.seconds();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.seconds() > mark + 1.0, 5000);
    }
    const QVector<double> heard = recorder.stop();
    fixtures::stop(w);

    const int window = sound::recordRate / 100; // 10 ms: whole periods of both tones
    const double level = sound::loudestLevel(heard, window);
    QVERIFY2(level > 0.01, "nothing was heard");
    int heardB = 0;
    for (int i = int(judgedFrom * sound::recordRate); i + window <= heard.size(); i += window) {
        if (sound::rms(heard, i, window) < 0.1 * level)
            continue;
        QVERIFY2(sound::toneShare(heard, i, window, toneA) < 0.3,
                 qPrintable(QString("heard what lies before the cursor at %1 s of the recording").arg(double(i) / sound::recordRate)));
        if (sound::toneShare(heard, i, window, toneB) > 0.5)
            ++heardB;
    }
    QVERIFY2(heardB >= 50, qPrintable(QString::number(heardB)));
}

void TestHeard::takeOverHasNoGapRepeatOrSkip_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("PV") << 1;
    QTest::newRow("SOLA") << 2;
}

void TestHeard::takeOverHasNoGapRepeatOrSkip()
{
    QFETCH(int, method);
    const QString path = dir.filePath(QStringLiteral("noise.wav"));
    QVERIFY(QFile::exists(path) || sound::writeNoise(path, 70.0));

    ToolLog tools;
    QVERIFY(holdRenders(tools));
    MainWindow w;
    QVERIFY(openShown(w, path));
    MainWindowForm *ui = Access::ui(w);
    Access::recordingSession(w)->setMethod(method);
    // The snippet runs from 62.5 s to the end; the take-over begins about 1.8 s before its end.
    Access::recordingSession(w)->setCursorMs(64.9 * 1000.0);
    type(ui->txtPlaybackPct, "75");
    QVERIFY(Access::session(w)->isSnippetHeard());
    const double snippetStart = Access::session(w)->snippetStart();
    // Read now: once the render has taken over, the snippet's file is no longer needed.
    const QVector<double> snippet = samplesOf(Access::session(w)->heardPath());

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && processedPosition(w) > 64.9 / 0.75 * 1000.0 + 100.0, 10000);
    QVERIFY(releaseRenders(tools));
    QTRY_VERIFY_WITH_TIMEOUT(fixtures::switchPending(w), 20000);
    QVERIFY(Access::session(w)->isSnippetHeard());
    QTRY_VERIFY_WITH_TIMEOUT(!Access::session(w)->isSnippetHeard(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->mainPlayer()->volume() > 0, 5000);
    // What the render plays after the take-over reaches the recording.
    const double mark = recorder.seconds();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.seconds() > mark + 0.8, 5000);
    const QVector<double> heard = recorder.stop();
    const QVector<double> render = samplesOf(Access::session(w)->heardPath());
    fixtures::stop(w);
    QVERIFY(!snippet.isEmpty() && !render.isEmpty());

    // Each stretch heard is found, sample for sample, in the snippet or the render.
    const int rate = sound::recordRate;
    const int step = rate / 200; // 5 ms
    const double level = sound::loudestLevel(heard, step);
    QVERIFY2(level > 0.01, "nothing was heard");
    const int n = rate / 32, hop = n / 2; // 31 ms, every 16 ms
    const QVector<sound::Placed> placed = sound::placeStretches(
        heard, 0, heard.size(), n, hop, {snippet, render}, {qRound(snippetStart * rate), 0}, 0.1 * level);
    int handOver = -1;
    for (const sound::Placed &p : placed) {
        if (p.source == 1) {
            handOver = p.at;
            break;
        }
    }
    QVERIFY2(handOver >= 0, "the render was not heard");

    // Around the hand-over (a stall of the machine elsewhere is no fault of the program):
    // no silence over 20 ms, the render heard from where the snippet was, give or take
    // 20 ms, and not both at once for more than a moment (the stretches that straddle the
    // hand-over match neither file: up to 31 ms of them).
    const int around = rate * 3 / 10;
    const sound::Silence silence =
        sound::longestSilence(heard, handOver - around, handOver + around, step, 0.1 * level);
    QVERIFY2(silence.length <= rate / 50, qPrintable(QString("%1 ms of silence before %2 s of the recording")
                                                         .arg(1000 * silence.length / rate)
                                                         .arg(double(silence.end) / rate, 0, 'f', 3)));
    int fromSnippet = 0, fromRender = 0;
    const int before = sound::medianDrift(placed, 0, handOver - around, handOver, &fromSnippet);
    const int after = sound::medianDrift(placed, 1, handOver, handOver + around, &fromRender);
    QVERIFY2(fromSnippet >= 10 && fromRender >= 10, qPrintable(QString("%1 %2").arg(fromSnippet).arg(fromRender)));
    QVERIFY2(qAbs(after - before) <= rate / 50, qPrintable(QString("%1 ms %2 at %3 s of the recording")
                                                               .arg(1000 * qAbs(after - before) / rate)
                                                               .arg(after > before ? "skipped" : "repeated")
                                                               .arg(double(handOver) / rate, 0, 'f', 3)));
    int unmatched = 0, longestUnmatched = 0;
    for (const sound::Placed &p : placed) {
        if (p.at < handOver - around || p.at > handOver + around)
            continue;
        unmatched = p.source < 0 ? unmatched + hop : 0;
        longestUnmatched = qMax(longestUnmatched, unmatched);
    }
    QVERIFY2(longestUnmatched <= rate * 2 / 25,
             qPrintable(QString("%1 ms like neither file").arg(1000 * longestUnmatched / rate)));
}

QTEST_MAIN(TestHeard)
#include "test_heard.moc"
