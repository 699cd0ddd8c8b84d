/*
 * Lets the desktop's media controls drive the window over the session bus and reports the playback
 * back to them. Transport requests end in the same slots as the window's own buttons, while status
 * changes come from the session's stateChanged signal. Volume and position are not pushed: the
 * service gets functions that read them from the window when called.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/processing/toolrunner.h"
#include "gui/mpris/mprisservice.h"

namespace {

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
    // The bus is heard when the keys are: not while the window is being built or takes no
    // input (a processing step, a tool run in the foreground).
    const auto whenTakingInput = [this](std::function<void()> action) {
        // The action is captured by value because the parameter is gone when a signal arrives. The
        // conditions are tested at each signal, not at connection.
        return [this, action] {
            if (!building && isEnabled() && !ForegroundTools::instance().isRunning())
                action();
        };
    };
    connect(mpris, &MprisService::playPauseRequested, this, whenTakingInput([this] { on_btnPlay_clicked(); }));
    // The button's slot toggles, so Play and Pause first look at the state; a second Play would
    // otherwise pause.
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
    // Not wrapped in whenTakingInput: the window can be brought forward even while it takes no
    // input.
    connect(mpris, &MprisService::raiseRequested, this, [this] {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
    });
    connect(mpris, &MprisService::quitRequested, this, [this] {
        if (!building)
            close();
    });

    connect(session, &PlaybackSession::stateChanged, mpris,
            [this](PlaybackSession::State state) { mpris->setStatus(mprisStatus(state)); });
    mpris->setStatus(mprisStatus(session->state()));
    mpris->setVolumeSource([this] { return ui->horizontalSliderVolume->value() / 100.0; });
    // MPRIS counts positions in microseconds: 1500 ms are given as 1500000.
    mpris->setPositionSource([this] { return qint64(cursorRecordingMs() * 1000.0); });
    // Registered last, so the status and both sources are in place before the bus can ask for
    // them.
    mpris->registerOn(MprisService::sessionBus());
}

void MainWindow::updateMprisTrack()
{
    if (mpris)
        mpris->setTrack(ui->lblFilename->text(), durationMs);
}
