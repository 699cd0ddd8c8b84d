// Live playback in the real window, heard through a PulseAudio daemon of the test's own:
// Play sounds at once, the controls and their keys change what is heard while it plays,
// the selection loops in the engine unless Loop Selection is off, an edit goes on in the
// new state at the same settings, and once the settings are still their render makes Save
// As write what was heard.
#include "playbackfixtures.h"
#include "robustfixtures.h"
#include "soundfixtures.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QProgressDialog>
#include <QStatusBar>

#include <cmath>
#include <memory>

#include "core/playback/liveengine.h"
#include "core/processing/processors.h"
#include "core/view/controlmapping.h"

namespace {

constexpr double interval = 0.25; // s between the bursts of the pulse track
constexpr int pv = 1;
constexpr int sola = 2;

// Answers the Save As dialog with name in folder.
std::function<int(QFileDialog *)> saveAs(const QString &folder, const QString &name)
{
    return [=](QFileDialog *dialog) {
        dialog->setDirectory(folder);
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        if (!edit)
            return int(QDialog::Rejected);
        edit->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
        return dialog->result();
    };
}

} // namespace

class TestLivePlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void controlsChangeWhatIsHeard_data();
    void controlsChangeWhatIsHeard();
    void transportMovesTheStream();
    void emptyRecordingEndsAtOnce();
    void selectionLoopsInTheEngine();
    void loopOffPlaysOnInTheEngine();
    void loopReachesTheEngineAtOnce();
    void editGoesOnInTheNewState();
    void editKeepsTheLiveSettings_data();
    void editKeepsTheLiveSettings();
    void editIsHeardAndSavedAtTheSameSpeed();
    void stillSettingsAreRenderedForSaveAs();
    void liveOffProcessesFilesAndIsRemembered();

private:
    // A shown window with path open, live, playing from the start into the recorder.
    bool startPlaying(MainWindow &w, const QString &path, sound::Recorder &recorder);

    std::unique_ptr<sound::PulseSink> pulse;
    QTemporaryDir dir;
    QString tonePath, pulsePath;
};

void TestLivePlayback::initTestCase()
{
    QVERIFY(dir.isValid());
    tonePath = dir.filePath("tone.wav");
    pulsePath = dir.filePath("pulses.wav");
    QVERIFY(sound::writeTone(tonePath, 6.0, [](double) { return 440.0; }));
    QVERIFY(sound::writePulseTrack(pulsePath, 6.0, interval));
    QVERIFY(fixtures::setLivePlayback(true));
    pulse.reset(new sound::PulseSink);
    if (!pulse->isValid())
        QSKIP(qPrintable("no PulseAudio daemon to play into: " + pulse->failure()));
}

void TestLivePlayback::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestLivePlayback::cleanupTestCase() { pulse.reset(); }

bool TestLivePlayback::startPlaying(MainWindow &w, const QString &path, sound::Recorder &recorder)
{
    if (!fixtures::openShown(w, path) || !Access::session(w)->isLive() || !recorder.start())
        return false;
    fixtures::play(w);
    // No snippet, no wait: the window stays enabled and the engine plays at once.
    return Access::session(w)->state() == PlaybackSession::State::PlayingLive && w.isEnabled()
        && !Access::ui(w)->lblPleaseWait->isVisible();
}

void TestLivePlayback::controlsChangeWhatIsHeard_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("method");
    // What is heard after the change: the burst interval (s) or the tone's frequency (Hz).
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("frequency");
    QTest::newRow("speed slider to 50 %") << "pulses" << "speed slider" << 50.0 << pv << interval * 2 << 0.0;
    QTest::newRow("speed typed 150 %, SOLA") << "pulses" << "speed field" << 150.0 << sola << interval / 1.5 << 0.0;
    QTest::newRow("pitch typed +7, PV") << "tone" << "pitch field" << 7.0 << pv << 0.0
                                        << 440.0 * std::pow(2.0, 7.0 / 12.0);
    QTest::newRow("pitch slider -5, SOLA") << "tone" << "pitch slider" << -5.0 << sola << 0.0
                                           << 440.0 * std::pow(2.0, -5.0 / 12.0);
    // Keys of 5 % and 1 %: 100 - 4 * 5 + 2 * 1.
    QTest::newRow("speed keys to 82 %, PV") << "pulses" << "speed keys" << 82.0 << pv << interval / 0.82 << 0.0;
    // Keys of 1 and 0.1 semitones: 2 + 3 * 0.1.
    QTest::newRow("pitch keys +2.3, SOLA") << "tone" << "pitch keys" << 2.3 << sola << 0.0
                                           << 440.0 * std::pow(2.0, 2.3 / 12.0);
}

void TestLivePlayback::controlsChangeWhatIsHeard()
{
    QFETCH(QString, file);
    QFETCH(QString, control);
    QFETCH(double, value);
    QFETCH(int, method);
    QFETCH(double, interval);
    QFETCH(double, frequency);

    MainWindow w;
    auto *ui = Access::ui(w);
    QPushButton *processor = w.findChild<QPushButton *>(method == pv ? "btnProcessorPV" : "btnProcessorSOLA");
    QVERIFY(processor);
    sound::Recorder recorder;
    QVERIFY(startPlaying(w, file == "tone" ? tonePath : pulsePath, recorder));
    processor->click();
    if (control.endsWith(" keys")) {
        // Keys reach the active window only.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    double changedAt = -1.0;
    const QVector<double> x = sound::recordFor(recorder, 4.5, [&](double now) {
        if (changedAt >= 0.0 || now < 1.5)
            return;
        if (control == "speed slider") {
            ui->horizontalSliderPlayback->setValue(speedSliderForPercent(int(value)));
        } else if (control == "pitch slider") {
            ui->horizontalSliderPitch->setValue(pitchSliderForSemitones(value));
        } else if (control == "speed keys") {
            for (const char *key : {"_", "_", "_", "_", "=", "="})
                QTest::keySequence(&w, QKeySequence(QLatin1String(key)));
        } else if (control == "pitch keys") {
            for (const char *key : {".", ".", ">", ">", ">"})
                QTest::keySequence(&w, QKeySequence(QLatin1String(key)));
        } else {
            QLineEdit *field = control == "speed field" ? ui->txtPlaybackPct : ui->txtPitchPct;
            field->setText(QString::number(value));
            emit field->editingFinished();
        }
        changedAt = now;
    });
    QVERIFY(changedAt > 0.0);
    if (control == "speed keys")
        QCOMPARE(double(Access::recordingSession(w)->settings().speed), value);
    else if (control == "pitch keys")
        QCOMPARE(Access::recordingSession(w)->settings().pitch, value);
    // Heard at once, while it plays: never processed into a file first.
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QVERIFY(!Access::session(w)->isSnippetHeard());

    const int from = int((changedAt + 0.5) * sound::recordRate);
    const int to = x.size() - sound::recordRate / 4;
    QVERIFY(to - from > sound::recordRate);
    if (interval > 0.0) {
        const QVector<int> onsets = sound::burstOnsets(x, from, to, 0.25, 0.6 * interval);
        QVERIFY2(onsets.size() >= 4, qPrintable(QString("%1 bursts").arg(onsets.size())));
        const double heard = sound::meanInterval(onsets);
        QVERIFY2(std::abs(heard / interval - 1.0) < 0.02,
                 qPrintable(QString("bursts every %1 s, expected %2 s").arg(heard).arg(interval)));
    } else {
        const double heard = sound::dominantFrequency(x, from, sound::recordRate, 200.0, 1000.0);
        QVERIFY2(std::abs(heard / frequency - 1.0) < 0.01,
                 qPrintable(QString("heard %1 Hz, expected %2 Hz").arg(heard).arg(frequency)));
    }
}

// Pause, a click while paused, resume, Skip to Start and Skip to End, each where the
// playhead and the engine agree.
void TestLivePlayback::transportMovesTheStream()
{
    MainWindow w;
    sound::Recorder recorder;
    QVERIFY(startPlaying(w, tonePath, recorder));
    LiveEngine *engine = Access::session(w)->liveEngine();
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() > 500.0);

    fixtures::play(w); // pauses
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Paused);
    const double pausedAt = engine->positionMs();
    Access::seekToMs(w, 4000.0);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 4000.0);
    QCOMPARE(engine->positionMs(), 4000.0);
    QVERIFY(pausedAt < 4000.0);

    fixtures::play(w); // resumes where the click was
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() > 4100.0);
    QVERIFY(Access::recordingSession(w)->cursorMs() < 5500.0);

    fixtures::stop(w); // Skip to Start
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Paused);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 0.0);
    fixtures::play(w);
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() > 100.0);
    QVERIFY(Access::recordingSession(w)->cursorMs() < 2000.0);

    fixtures::end(w); // Skip to End
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Stopped);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 6000.0);
    // Play at the end starts again from the beginning.
    fixtures::play(w);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() > 50.0 && Access::recordingSession(w)->cursorMs() < 2000.0);
    recorder.stop();
}

// A recording without frames plays nothing and ends; the window takes the next Play.
void TestLivePlayback::emptyRecordingEndsAtOnce()
{
    const QString empty = dir.filePath("empty.wav");
    QVERIFY(wavbytes::writeBytes(empty, wavbytes::simpleWav(2, 44100, 16, QByteArray())));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, empty));
    QVERIFY(Access::session(w)->isLive());
    fixtures::play(w);
    QTRY_COMPARE(Access::session(w)->state(), PlaybackSession::State::Stopped);
    QVERIFY(Access::session(w)->isLive());
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

// A selection of 1 s over four bursts: the engine wraps it, so the bursts keep their spacing
// over every seam and the playhead never leaves it.
void TestLivePlayback::selectionLoopsInTheEngine()
{
    MainWindow w;
    QVERIFY(fixtures::openShown(w, pulsePath));
    Access::recordingSession(w)->setSelection(2050.0, 3050.0);
    Access::recordingSession(w)->setCursorMs(2050.0);
    sound::Recorder recorder;
    QVERIFY(recorder.start());
    fixtures::play(w);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    double leftAt = -1.0;
    const QVector<double> x = sound::recordFor(recorder, 4.5, [&](double) {
        const double cursor = Access::recordingSession(w)->cursorMs();
        if (leftAt < 0.0 && (cursor < 2000.0 || cursor > 3100.0))
            leftAt = cursor;
    });
    QVERIFY2(leftAt < 0.0, qPrintable(QString("the playhead left the loop at %1 ms").arg(leftAt)));
    const int start = sound::soundStart(x, 0.05);
    QVERIFY(start >= 0);
    const QVector<int> onsets = sound::burstOnsets(x, start + sound::recordRate / 8, x.size() - sound::recordRate / 4,
                                                   0.25, 0.6 * interval);
    QVERIFY2(onsets.size() >= 10, qPrintable(QString("%1 bursts").arg(onsets.size())));
    for (int i = 1; i < onsets.size(); ++i) {
        const double step = double(onsets[i] - onsets[i - 1]) / sound::recordRate;
        QVERIFY2(std::abs(step / interval - 1.0) < 0.1, qPrintable(QString("bursts %1 s apart").arg(step)));
    }
}

// Loop Selection off: the engine plays on past the selection; on again, it loops there.
void TestLivePlayback::loopOffPlaysOnInTheEngine()
{
    MainWindow w;
    QVERIFY(fixtures::openShown(w, pulsePath));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_L);
    QVERIFY(!Access::recordingSession(w)->loopSelection());
    Access::recordingSession(w)->setSelection(1000.0, 1500.0);
    Access::recordingSession(w)->setCursorMs(1000.0);
    fixtures::play(w);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QTRY_VERIFY_WITH_TIMEOUT(Access::recordingSession(w)->cursorMs() > 2000.0, 3000);

    // The playhead is past the end: the loop takes it back to the start.
    Access::recordingSession(w)->setSelection(Access::recordingSession(w)->selectionStartMs(), 4000.0);
    QTest::keyClick(&w, Qt::Key_L);
    QTRY_VERIFY_WITH_TIMEOUT(Access::recordingSession(w)->cursorMs() > 3500.0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(Access::recordingSession(w)->cursorMs() < 1500.0, 2000);
}

// Stopped, with no playback tick to carry it: each change of the loop is the engine's as
// it is made, and a drag on the plot hands over its loop at the release.
void TestLivePlayback::loopReachesTheEngineAtOnce()
{
    MainWindow w;
    QVERIFY(fixtures::openShown(w, pulsePath));
    QVERIFY(Access::session(w)->isLive());
    const LiveEngine *engine = Access::session(w)->liveEngine();
    auto loop = [engine] { return QPair<qint64, qint64>(engine->loopStartMs(), engine->loopEndMs()); };
    using Span = QPair<qint64, qint64>;
    QCOMPARE(loop(), Span(0, 0));
    Access::recordingSession(w)->setSelection(1000.0, 2000.0);
    QCOMPARE(loop(), Span(1000, 2000));

    QAction *loopSelection = w.findChild<QAction *>("actionLoop");
    QVERIFY(loopSelection);
    loopSelection->trigger();
    QCOMPARE(loop(), Span(0, 0));
    loopSelection->trigger();
    QCOMPARE(loop(), Span(1000, 2000));

    // Loop Start past the end leaves a start only: nothing loops until Loop End.
    Access::recordingSession(w)->setCursorMs(2500.0);
    w.findChild<QAction *>("actionLoopStart")->trigger();
    QCOMPARE(loop(), Span(0, 0));
    Access::recordingSession(w)->setCursorMs(3500.0);
    w.findChild<QAction *>("actionLoopEnd")->trigger();
    QCOMPARE(loop(), Span(2500, 3500));

    QWidget *plot = Access::ui(w)->customPlotLeft;
    const TimeAxis axis = Access::plots(w)->timeAxis();
    const int from = qRound(axis.xForMs(4000.0));
    const int to = qRound(axis.xForMs(5000.0));
    const int y = plot->height() / 2;
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(to, y));
    QMouseEvent move(QEvent::MouseMove, QPoint(from, y), plot->mapToGlobal(QPoint(from, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    QCOMPARE(loop(), Span(2500, 3500));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
    QVERIFY2(qAbs(loop().first - 4000) < 20 && qAbs(loop().second - 5000) < 20,
             qPrintable(QString("%1 to %2 ms").arg(loop().first).arg(loop().second)));
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Stopped);
}

void TestLivePlayback::editGoesOnInTheNewState()
{
    MainWindow w;
    sound::Recorder recorder;
    QVERIFY(startPlaying(w, tonePath, recorder));
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() > 300.0);
    Access::recordingSession(w)->setSelection(4000.0, 5000.0);
    Access::updateActions(w);
    Access::ui(w)->action_Delete_Selection->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 1);
    // The stream starts again in state 1, where the playhead was.
    QTRY_COMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QCOMPARE(Access::session(w)->liveEngine()->path(), Access::currentWavPath(w));
    QCOMPARE(Access::session(w)->liveEngine()->lengthMs(), 5000);
    const double at = Access::recordingSession(w)->cursorMs();
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() > at + 200.0);
    recorder.stop();
}

void TestLivePlayback::editKeepsTheLiveSettings_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("editedMs"); // the length of state 1: 1.5 s of 6 s selected
    QTest::newRow("Delete") << "Delete" << 4500;
    QTest::newRow("Crop") << "Crop" << 1500;
    QTest::newRow("Cut") << "Cut" << 4500;
    QTest::newRow("Paste") << "Paste" << 7500;
}

// Set while playing, speed, pitch, processor and volume are the engine's still after the
// edit, its undo and its redo, while it plays each new state.
void TestLivePlayback::editKeepsTheLiveSettings()
{
    QFETCH(QString, edit);
    QFETCH(int, editedMs);
    QVERIFY(fixtures::forgetPracticeRecords());
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    sound::Recorder recorder;
    QVERIFY(startPlaying(w, tonePath, recorder));
    ui->horizontalSliderPlayback->setValue(speedSliderForPercent(60));
    ui->txtPitchPct->setText("3");
    emit ui->txtPitchPct->editingFinished();
    ui->btnProcessorSOLA->click();
    ui->horizontalSliderVolume->setValue(70);
    LiveEngine *engine = Access::session(w)->liveEngine();

    const auto expectKept = [&](int n, int ms) {
        QTRY_COMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
        QCOMPARE(Access::recordingSession(w)->editState(), n);
        QCOMPARE(fixtures::durationMs(w), ms);
        QCOMPARE(engine->path(), Access::currentWavPath(w));
        QCOMPARE(engine->speed(), 60.0);
        QCOMPARE(engine->pitch(), 3.0);
        QCOMPARE(engine->backend(), processorFor(sola).liveBackend);
        QCOMPARE(engine->volume(), 70);
        QCOMPARE(ui->txtPlaybackPct->text(), QString("60"));
        QCOMPARE(ui->txtPitchPct->text(), QString("3"));
        QCOMPARE(Access::recordingSession(w)->settings().method, sola);
        QCOMPARE(ui->horizontalSliderVolume->value(), 70);
        QVERIFY(ui->action_Reset_Current->isEnabled());
        QCOMPARE(Access::messageBox(w).text(), QString());
    };
    // Nothing processed from the state before is what the new one sounds like.
    const auto expectNothingProcessed = [&] {
        QCOMPARE(Access::session(w)->heardPath(), Access::currentWavPath(w));
        QVERIFY(Access::session(w)->heardSettings().isNeutral());
    };

    Access::recordingSession(w)->setSelection(1500.0, 3000.0);
    Access::updateActions(w);
    robust::triggerEdit(w, edit);
    if (QTest::currentTestFailed())
        return;
    expectNothingProcessed();
    expectKept(1, editedMs);
    ui->action_Undo->trigger();
    expectNothingProcessed();
    expectKept(0, 6000);
    ui->action_Redo->trigger();
    expectNothingProcessed();
    expectKept(1, editedMs);
    recorder.stop();
}

// At 60 %, once the state before has been rendered at it: a delete plays on at once at
// 60 %, and Save As writes the new state at 60 % once its own render is there.
void TestLivePlayback::editIsHeardAndSavedAtTheSameSpeed()
{
    QVERIFY(fixtures::forgetPracticeRecords());
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    sound::Recorder recorder;
    // The 6-s recording plays on while its render waits for still controls: a short wait,
    // so that the edit comes before its end.
    Access::session(w)->setLiveSettleDelay(1000);
    QVERIFY(startPlaying(w, pulsePath, recorder));
    QSignalSpy rendered(Access::session(w), &PlaybackSession::renderSucceeded);
    ui->btnProcessorSOLA->click();
    ui->horizontalSliderPlayback->setValue(speedSliderForPercent(60));
    QVERIFY(rendered.wait(60000));
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0));

    double editedAt = -1.0;
    const QVector<double> x = sound::recordFor(recorder, 4.0, [&](double now) {
        if (editedAt >= 0.0 || now < 1.0)
            return;
        Access::recordingSession(w)->setSelection(4000.0, 5000.0);
        Access::updateActions(w);
        ui->action_Delete_Selection->trigger();
        editedAt = now;
    });
    QVERIFY(editedAt > 0.0);
    QCOMPARE(Access::recordingSession(w)->editState(), 1);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    const int from = int((editedAt + 0.5) * sound::recordRate);
    const int to = x.size() - sound::recordRate / 4;
    const double expected = interval / 0.6;
    const QVector<int> onsets = sound::burstOnsets(x, from, to, 0.25, 0.6 * expected);
    QVERIFY2(onsets.size() >= 4, qPrintable(QString("%1 bursts").arg(onsets.size())));
    const double heard = sound::meanInterval(onsets);
    QVERIFY2(std::abs(heard / expected - 1.0) < 0.02,
             qPrintable(QString("bursts every %1 s, expected %2 s").arg(heard).arg(expected)));
    recorder.stop();

    QTRY_VERIFY_WITH_TIMEOUT(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 1), 60000);
    QCOMPARE(Access::session(w)->heardSettings().speed, 60);
    QTemporaryDir out;
    fixtures::setSaveDialogRunner(w, saveAs(out.path(), "edited.wav"));
    ui->action_Save->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString());
    const double saved = fixtures::durationOf(out.filePath("edited.wav"));
    QVERIFY2(std::abs(saved - 5.0 / 0.6) < 0.1, qPrintable(QString("%1 s saved").arg(saved)));
}

// The speed set while playing is rendered once still, without a stop or a switch; Save As then
// writes the recording at that speed.
void TestLivePlayback::stillSettingsAreRenderedForSaveAs()
{
    MainWindow w;
    sound::Recorder recorder;
    QVERIFY(startPlaying(w, tonePath, recorder));
    QSignalSpy rendered(Access::session(w), &PlaybackSession::renderSucceeded);
    Access::ui(w)->horizontalSliderPlayback->setValue(speedSliderForPercent(50));
    // Saving before the render is there waits for it, then saves it; playback goes on.
    QTemporaryDir out;
    int waits = 0;
    fixtures::setSaveProgressRunner(w, [&](QProgressDialog *d) {
        ++waits;
        return d->exec();
    });
    fixtures::setSaveDialogRunner(w, saveAs(out.path(), "slow.wav"));
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(waits, 1);
    QCOMPARE(rendered.count(), 1);
    QCOMPARE(Access::messageBox(w).text(), QString());
    QCOMPARE(Access::session(w)->heardSettings().speed, 50);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QCOMPARE(Access::session(w)->liveEngine()->path(), Access::currentWavPath(w));
    recorder.stop();
    QVERIFY(std::abs(fixtures::durationOf(out.filePath("slow.wav")) - 12.0) < 0.1);

    // Once it is there, Save As no longer waits.
    fixtures::setSaveDialogRunner(w, saveAs(out.path(), "again.wav"));
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(waits, 1);
    QVERIFY(std::abs(fixtures::durationOf(out.filePath("again.wav")) - 12.0) < 0.1);
}

// Off, a speed change is processed into files as it always was; the choice is kept in
// config.ini and holds for the next window.
void TestLivePlayback::liveOffProcessesFilesAndIsRemembered()
{
    {
        MainWindow w;
        QVERIFY(fixtures::openShown(w, tonePath));
        QAction *live = Access::ui(w)->actionLivePlayback;
        QVERIFY(live->isChecked());
        live->trigger();
        QVERIFY(!Access::session(w)->isLive());
        QVERIFY(wavbytes::readBytes(fixtures::configPath()).contains("LivePlayback=0\n"));
        Access::ui(w)->txtPlaybackPct->setText("50");
        emit Access::ui(w)->txtPlaybackPct->editingFinished();
        // Processed before the call returns: the whole of a short recording at 50 %.
        QCOMPARE(Access::session(w)->heardSettings().speed, 50);
        QVERIFY(Access::session(w)->heardPath() != Access::currentWavPath(w));
        fixtures::play(w);
        QTRY_COMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingWhole);
    }
    MainWindow again;
    QVERIFY(!Access::ui(again)->actionLivePlayback->isChecked());
    QVERIFY(!Access::session(again)->isLive());
    Access::ui(again)->actionLivePlayback->trigger();
    QVERIFY(Access::session(again)->isLive());
    QVERIFY(wavbytes::readBytes(fixtures::configPath()).contains("LivePlayback=1\n"));
}

QTEST_MAIN(TestLivePlayback)
#include "test_liveplayback.moc"
