/*
 * Lets desktop media controls drive the window over MPRIS and tells them what it is playing.
 * Requests arrive as MprisService signals and end in the same handlers as the window's own buttons
 * and controls, with mprisHeard turning playback requests away while the window cannot take them.
 * In the other direction, status, rate, looping and track are pushed to the service, while volume
 * and position are read through callbacks. setUpMpris comes first, since connectMprisLoop needs
 * the service it creates.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QUrl>

#include "core/processing/toolrunner.h"
#include "core/view/controlmapping.h"
#include "gui/mpris/mprisservice.h"

namespace {

// Any state other than stopped or paused is reported as playing.
MprisService::Status mprisStatus(PlaybackSession::State state)
{
    switch (state) {
    case PlaybackSession::State::Stopped:
        return MprisService::Status::Stopped;
    case PlaybackSession::State::Paused:
        return MprisService::Status::Paused;
    default:
        return MprisService::Status::Playing;
    }
}

} // namespace

void MainWindow::setUpMpris()
{
    mpris = new MprisService(this);
    // Wraps an action so that mprisHeard is asked when the request arrives, not when it is
    // connected. The action is captured by copy because the parameter is gone once the wrapper
    // returns.
    const auto whenTakingInput = [this](std::function<void()> action) {
        return [this, action] {
            if (mprisHeard())
                action();
        };
    };
    connect(mpris, &MprisService::playPauseRequested, this, whenTakingInput([this] { on_btnPlay_clicked(); }));
    // The play button's handler toggles, so Play acts only when nothing is playing and Pause only
    // when something is; a repeated Play would otherwise pause.
    connect(mpris, &MprisService::playRequested, this, whenTakingInput([this] {
                if (!isPlaying())
                    on_btnPlay_clicked();
            }));
    connect(mpris, &MprisService::pauseRequested, this, whenTakingInput([this] {
                if (isPlaying())
                    on_btnPlay_clicked();
            }));
    connect(mpris, &MprisService::previousRequested, this, whenTakingInput([this] { on_btnStop_clicked(); }));
    // Skip to Start only pauses: stopped first, nothing is paused on the way.
    connect(mpris, &MprisService::stopRequested, this, whenTakingInput([this] {
                session->stop();
                on_btnStop_clicked();
            }));
    connect(mpris, &MprisService::raiseRequested, this, [this] {
        // Clears only the minimized flag, so a maximized window comes back maximized.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
    });
    // Not held back by mprisHeard: a quit request also gets through while the window is disabled
    // for processing.
    connect(mpris, &MprisService::quitRequested, this, [this] {
        if (!building)
            close();
    });
    connectMprisControls();

    connect(session, &PlaybackSession::stateChanged, mpris,
            [this](PlaybackSession::State state) { mpris->setStatus(mprisStatus(state)); });
    mpris->setStatus(mprisStatus(session->state()));
    mpris->setVolumeSource([this] { return recordingSession->settings().volume / 100.0; });
    // MPRIS counts in microseconds, the session in milliseconds: 1500.5 ms is given as 1500500.
    mpris->setPositionSource([this] { return qint64(recordingSession->cursorMs() * 1000.0); });
    // Comes last: clients can find the service from here on, with its handlers and first values in
    // place.
    mpris->registerOn(MprisService::sessionBus());
}

// processAudio runs the event loop while the window is disabled, so a request can arrive in the
// middle of a processing step; isEnabled() keeps it from starting another action there.
bool MainWindow::mprisHeard() const
{
    return !building && isEnabled() && !ForegroundTools::instance().isRunning();
}

void MainWindow::connectMprisControls()
{
    connect(mpris, &MprisService::seekRequested, this, [this](qint64 positionUs) {
        if (!mprisHeard() || !recordingLoaded())
            return;
        seekToMs(positionUs / 1000.0);
        mpris->sought(positionUs);
    });
    // A rate is a speed typed in the field: clamped, then processed as after a key's step.
    connect(mpris, &MprisService::rateRequested, this, [this](double rate) {
        // stepControls takes a difference, not a target: a rate of 0.8 at a speed of 100 becomes
        // 80 - 100, a step of -20.
        if (mprisHeard())
            stepControls(clampSpeedPercent(qRound(rate * 100.0)) - recordingSession->settings().speed, 0.0);
    });
    // The session's speed, once a change is done: what is typed counts once the field is left
    // (text on the way to a number is no rate).
    const auto tellRate = [this] {
        // The speed is read when the queued call runs, not when the signal is sent.
        QMetaObject::invokeMethod(
            mpris, [this] { mpris->setRate(recordingSession->settings().speed / 100.0); }, Qt::QueuedConnection);
    };
    connect(recordingSession, &RecordingSession::settingsChanged, mpris,
            [this, tellRate](const SoundSettings &settings, const SoundSettings &before) {
                if (settings.speed != before.speed && !controls.typing)
                    tellRate();
            });
    connect(ui->txtPlaybackPct, &QLineEdit::editingFinished, mpris, tellRate);
    // Known before the name is taken, so that no client is told of a change that is none.
    mpris->setRate(recordingSession->settings().speed / 100.0);
    mpris->setLooping(recordingSession->loopSelection());
}

void MainWindow::connectMprisLoop()
{
    // The action has to exist by now; without it looping requests stay unconnected.
    QAction *loop = findChild<QAction *>(QStringLiteral("actionLoop"));
    if (!loop)
        return;
    connect(mpris, &MprisService::loopingRequested, this, [this, loop](bool on) {
        // Goes through the action, so the menu's tick follows too. toggled fires only on a real
        // change, so asking for the state already set does nothing and the two connections cannot
        // chase each other.
        if (mprisHeard())
            loop->setChecked(on);
    });
    connect(loop, &QAction::toggled, mpris, &MprisService::setLooping);
    mpris->setLooping(loop->isChecked());
}

// Does nothing before the service exists. With no recording open an empty track is sent, which
// replaces the previous one's details.
void MainWindow::updateMprisTrack()
{
    if (!mpris)
        return;
    MprisTrack track;
    const QString recordingPath = recordingSession->recordingPath();
    if (!recordingPath.isEmpty()) {
        track.url = QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(recordingPath).absoluteFilePath()).toEncoded());
        track.title = infoTagText(recordingSession->infoTags(), "INAM");
        if (track.title.isEmpty())
            track.title = QFileInfo(recordingPath).fileName();
        track.artist = infoTagText(recordingSession->infoTags(), "IART");
        track.album = infoTagText(recordingSession->infoTags(), "IPRD");
        track.lengthMs = qint64(recordingSession->lengthMs());
    }
    mpris->setTrack(track);
}
