// The audio output going away while live playback plays (a headset unplugged: the only sink
// of the test's own PulseAudio daemon unloaded), or stopping taking sound (the sink
// suspended): the engine lets go of it and says so, the window goes on with the processed
// files, nothing aborts on the dead stream, and live playback comes back once a device is.
#include "playbackfixtures.h"
#include "soundfixtures.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStatusBar>

#include <memory>

#include "core/playback/liveengine.h"
#include "gui/mpris/mprisservice.h"

namespace {

// A tone at the sink's rate is recorded at half this level or more while it is heard.
constexpr double toneLevel = 0.5 / 1.41421356;

// Heard for a second or more from the recorder's start: the loudest level recorded.
double heardLevel(sound::Recorder &recorder, const std::function<void(double)> &tick = nullptr)
{
    const QVector<double> x = sound::recordFor(recorder, 1.5, tick);
    return sound::loudestLevel(x, sound::recordRate / 10);
}

} // namespace

class TestOutputLost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void engineLetsGoOfTheOutput_data();
    void engineLetsGoOfTheOutput();
    void lateStartIsNotLost();
    void windowGoesOnWithFiles_data();
    void windowGoesOnWithFiles();

private:
    std::unique_ptr<sound::PulseSink> pulse;
    QTemporaryDir dir;
    QString tonePath;
};

void TestOutputLost::initTestCase()
{
    QVERIFY(dir.isValid());
    tonePath = dir.filePath("tone.wav");
    QVERIFY(sound::writeTone(tonePath, 8.0, [](double) { return 440.0; }));
    QVERIFY(fixtures::setLivePlayback(true));
    pulse.reset(new sound::PulseSink);
    if (!pulse->isValid())
        QSKIP(qPrintable("no PulseAudio daemon to play into: " + pulse->failure()));
}

void TestOutputLost::cleanupTestCase() { pulse.reset(); }

void TestOutputLost::cleanup()
{
    // A failed case leaves the sink as the next one needs it.
    if (!pulse || !pulse->isValid())
        return;
    if (!pulse->hasSink())
        QVERIFY(pulse->loadSink());
    QVERIFY(pulse->suspendSink(false));
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(LiveEngine::outputAvailable(&why), 10000);
}

void TestOutputLost::engineLetsGoOfTheOutput_data()
{
    QTest::addColumn<bool>("unload");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("reason");
    QTest::newRow("sink unloaded while playing") << true << false << "The audio output went away while playing.";
    QTest::newRow("sink suspended while playing") << false << false << "The audio output stopped taking sound.";
    // Nothing plays while paused: resume() finds no device to open.
    QTest::newRow("sink unloaded while paused") << true << true << "No audio output device is available.";
}

void TestOutputLost::engineLetsGoOfTheOutput()
{
    QFETCH(bool, unload);
    QFETCH(bool, paused);
    QFETCH(QString, reason);

    LiveEngine engine;
    QString why;
    QVERIFY2(engine.open(tonePath, &why), qPrintable(why));
    sound::Recorder recorder;
    QVERIFY(recorder.start());
    QVERIFY(engine.play(0));
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 500.0, 10000);
    QVERIFY(heardLevel(recorder) > 0.5 * toneLevel);
    if (paused) {
        engine.pause();
        QCOMPARE(engine.state(), LiveEngine::State::Paused);
    }
    QSignalSpy lost(&engine, &LiveEngine::outputLost);
    QSignalSpy failed(&engine, &LiveEngine::failed);
    const double heardAt = engine.positionMs();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(unload ? pulse->unloadSink() : pulse->suspendSink(true));

    if (paused) {
        QTRY_VERIFY_WITH_TIMEOUT(!LiveEngine::outputAvailable(&why), 10000);
        engine.resume();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), reason);
    } else {
        QVERIFY(lost.wait(10000));
        QCOMPARE(lost.first().first().toString(), reason);
        QCOMPARE(failed.size(), 0);
        // Stopped where it was heard: no further than the time since, and back by no more
        // than what the output held.
        const double at = engine.positionMs();
        QVERIFY2(at > heardAt - 100.0 && at < heardAt + double(clock.elapsed()) + 50.0,
                 qPrintable(QString("stopped at %1 ms, heard at %2 ms").arg(at).arg(heardAt)));
    }
    QCOMPARE(engine.state(), LiveEngine::State::Stopped);

    // The device back, the engine plays through it.
    QVERIFY(unload ? pulse->loadSink() : pulse->suspendSink(false));
    QTRY_VERIFY_WITH_TIMEOUT(LiveEngine::outputAvailable(&why), 10000);
    QVERIFY(recorder.start());
    QVERIFY(engine.play(1000));
    QVERIFY(heardLevel(recorder) > 0.5 * toneLevel);
    QCOMPARE(engine.state(), LiveEngine::State::Playing);
    // Told once: the output let go of tells nothing more.
    QCOMPARE(lost.size() + failed.size(), 1);
}

// A new sink with nobody recording it takes its first sound after its first buffer and
// then nothing for a second or more: the output has not played yet, it is not lost.
void TestOutputLost::lateStartIsNotLost()
{
    QVERIFY(pulse->unloadSink());
    QVERIFY(pulse->loadSink());
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(LiveEngine::outputAvailable(&why), 10000);
    LiveEngine engine;
    QVERIFY2(engine.open(tonePath, &why), qPrintable(why));
    QSignalSpy lost(&engine, &LiveEngine::outputLost);
    QVERIFY(engine.play(0));
    QTRY_VERIFY_WITH_TIMEOUT(engine.positionMs() > 2500.0 || !lost.isEmpty(), 15000);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.isEmpty() ? QString() : lost.first().first().toString()));
    QCOMPARE(engine.state(), LiveEngine::State::Playing);
}

void TestOutputLost::windowGoesOnWithFiles_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("unplugged while playing") << false;
    QTest::newRow("unplugged while paused") << true;
}

// Space, Home and the desktop's Play/Pause after the loss go to the processed files; File >
// Live Playback off and on again says the output is missing, then, with a sink back, plays live.
void TestOutputLost::windowGoesOnWithFiles()
{
    QFETCH(bool, paused);

    MainWindow w;
    QVERIFY(fixtures::openShown(w, tonePath));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    PlaybackSession *session = Access::session(w);
    auto *mpris = w.findChild<MprisService *>();
    QVERIFY(mpris);
    QVERIFY(session->isLive());
    sound::Recorder recorder;
    QVERIFY(recorder.start());
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QCOMPARE(mpris->playbackStatus(), QString("Playing"));
    QTRY_VERIFY_WITH_TIMEOUT(Access::recordingSession(w)->cursorMs() > 500.0, 10000);
    if (paused) {
        QTest::keyClick(&w, Qt::Key_Space);
        QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Paused);
    }
    recorder.stop();

    const double heardAt = Access::recordingSession(w)->cursorMs();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(pulse->unloadSink());
    if (paused) {
        QString gone;
        QTRY_VERIFY_WITH_TIMEOUT(!LiveEngine::outputAvailable(&gone), 10000);
        QTest::keyClick(&w, Qt::Key_Space);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!session->isLive(), 10000);
    QTRY_VERIFY(w.statusBar()->currentMessage().startsWith("Live playback is not available: "));
    QVERIFY(mpris->playbackStatus() != QString("Playing"));
    const double cursor = Access::recordingSession(w)->cursorMs();
    QVERIFY2(cursor > heardAt - 100.0 && cursor < heardAt + double(clock.elapsed()) + 50.0,
             qPrintable(QString("the cursor at %1 ms, heard at %2 ms").arg(cursor).arg(heardAt)));

    // Nothing of the dead stream is touched again.
    QTest::keyClick(&w, Qt::Key_Space);
    QVERIFY(!session->isLive());
    QTest::keyClick(&w, Qt::Key_Home);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 0.0);
    emit mpris->playPauseRequested();
    QVERIFY(!session->isLive());
    QCOMPARE(session->liveEngine()->state(), LiveEngine::State::Stopped);
    // The file player finds no device either: it stops, and so does what the desktop is told.
    QTRY_VERIFY_WITH_TIMEOUT(mpris->playbackStatus() != QString("Playing"), 10000);
    QVERIFY(w.statusBar()->currentMessage().startsWith("Live playback is not available: "));

    // Asked for again with no device: said again. (Qt learns of the sink gone from the sound
    // server, which it would never hear again had a dead stream kept the server's lock.)
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(!LiveEngine::outputAvailable(&why), 10000);
    QAction *live = Access::ui(w)->actionLivePlayback;
    QVERIFY(live->isChecked());
    live->trigger();
    live->trigger();
    QVERIFY(!session->isLive());
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("Live playback is not available: No audio output device is available. Speed and pitch "
                     "changes are processed as files."));

    // A device back: a new output plays live.
    QVERIFY(pulse->loadSink());
    QTRY_VERIFY_WITH_TIMEOUT(LiveEngine::outputAvailable(&why), 10000);
    live->trigger();
    live->trigger();
    QVERIFY(session->isLive());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QVERIFY(recorder.start());
    QTest::keyClick(&w, Qt::Key_Home);
    QTest::keyClick(&w, Qt::Key_Space);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QCOMPARE(mpris->playbackStatus(), QString("Playing"));
    QVERIFY(heardLevel(recorder) > 0.5 * toneLevel);
    QCOMPARE(session->liveEngine()->state(), LiveEngine::State::Playing);
}

QTEST_MAIN(TestOutputLost)
#include "test_outputlost.moc"
