#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QStatusBar>

#include "core/audio/writtenaudio.h"
#include "core/playback/playablewav.h"
#include "core/processing/processingroute.h"
#include "core/view/controlmapping.h"

void MainWindow::setUpLivePlayback()
{
    connect(session, &PlaybackSession::liveSettled, this, &MainWindow::renderLiveSettings);
    // Live playback has stopped for this session: said in the status bar (with unavailable,
    // as for an output that is not there), and the processed files catch up.
    const auto leftLive = [this](const QString &reason, bool unavailable) {
        statusBar()->showMessage(
            unavailable
                ? tr("Live playback is not available: %1 Speed and pitch changes are processed as files.").arg(reason)
                : tr("Live playback stopped: %1 Speed and pitch changes are processed as files.").arg(reason));
        if (!recordingSession->settings().soundsLike(session->heardSettings()))
            processAudio(true);
        updateActions();
    };
    // Queued: the fallback may process a snippet, which must not run inside the engine's call.
    connect(
        session, &PlaybackSession::liveFailed, this, [leftLive](const QString &reason) { leftLive(reason, false); },
        Qt::QueuedConnection);
    connect(
        session, &PlaybackSession::liveOutputLost, this, [leftLive](const QString &reason) { leftLive(reason, true); },
        Qt::QueuedConnection);
    // What is typed is heard once the field is left; a drag under way is no selection yet,
    // its release hands over what it made.
    session->followSettings(recordingSession, [this] { return controls.typing; });
    session->followLoop(recordingSession, [this] { return tracking.selectionDragging; });
    recordingSession->setFiner(config.finerEngine);
    ui->actionLivePlayback->setChecked(config.livePlayback);
    connect(ui->actionLivePlayback, &QAction::toggled, this, [this](bool on) {
        config.livePlayback = on;
        saveSettings();
        applyLivePlayback(on);
    });
    applyLivePlayback(config.livePlayback);
}

void MainWindow::applyLivePlayback(bool on)
{
    QString reason;
    if (!session->setLive(on, &reason)) {
        statusBar()->showMessage(
            tr("Live playback is not available: %1 Speed and pitch changes are processed as files.").arg(reason));
        return;
    }
    statusBar()->clearMessage();
    if (!on) {
        // The processed files catch up with the controls.
        if (!recordingSession->settings().soundsLike(session->heardSettings()))
            processAudio(true);
        return;
    }
    session->killRender();
    session->hearRecording(currentWavPath, SoundSettings());
    session->setLiveSource(currentWavPath);
    session->setVolume(recordingSession->settings().volume);
    liveControlsChanged();
    liveLoopChanged();
}

void MainWindow::liveControlsChanged()
{
    // Also for settings shown anew: a field may hold text typed since.
    session->takeSettings();
    updateActions();
}

void MainWindow::renderLiveSettings()
{
    const PlaybackJob job = processingJob(true);
    if (job.settings.soundsLike(session->heardSettings()) || session->renderComingFor(job.settings))
        return;
    session->killRender();
    // Save As copies the recording itself.
    ProcessingRequest request;
    request.settings = job.settings;
    request.hasFrames = wavFileSeconds(currentWavPath) != 0.0;
    if (processingRoute(request) == ProcessingRoute::Recording) {
        session->hearRecording(currentWavPath, job.settings);
        updateActions();
        return;
    }
    session->setJob(job);
    session->startRender(job, workspace.freshWorkFileName(QStringLiteral("_p_"), recordingSession->editState()));
}

void MainWindow::liveRecordingChanged()
{
    if (!session->isLive()) {
        if (!PlayableWav::playerTakes(currentWavPath))
            statusBar()->showMessage(tr("This recording is over 4 GiB: it plays only with Live Playback on."));
        return;
    }
    const bool playing = isPlaying();
    session->setLiveSource(currentWavPath);
    if (!playing)
        return;
    // Once the edit has set the cursor's time in the new state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (session->isLive() && !isPlaying())
                session->play(recordingSession->cursorMs());
        },
        Qt::QueuedConnection);
}

void MainWindow::liveLoopChanged()
{
    session->takeLoop();
}
