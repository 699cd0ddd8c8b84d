/*
 * Ties the recording and playback sessions to an MprisService in both directions. Session changes
 * become the service's status, rate, loop status and track, while volume and position are read
 * from the recording session when asked for. Client requests arrive as the service's signals and
 * are carried out mostly through the hooks, so they take the same path as the user's input. The
 * constructor makes its connections and sets the first values before registering on the bus; the
 * loop action and the track follow through separate calls.
 */
#include "gui/mpris/mprisview.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

#include "core/audio/infolines.h"
#include "core/playback/playbacksession.h"
#include "core/session/recordingsession.h"
#include "core/view/controlmapping.h"
#include "gui/mpris/mprisservice.h"

namespace {

// States other than Stopped and Paused count as Playing, so a state added to PlaybackSession would
// be reported as Playing until given its own case.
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

// The parameters hide the members of the same name in this body: hooks is already moved from here,
// and the lambdas need this-> to reach the recording member. The service is a child, so it is
// deleted with the view and leaves the bus in its destructor.
MprisView::MprisView(RecordingSession *recording, PlaybackSession *playback, QLineEdit *speedField, Hooks hooks,
                     QObject *parent)
    : QObject(parent), recording(recording), playback(playback), service(new MprisService(this)),
      hooks(std::move(hooks))
{
    connectTransport();
    connectControls(speedField);
    connect(playback, &PlaybackSession::stateChanged, service,
            [this](PlaybackSession::State state) { service->setStatus(mprisStatus(state)); });
    // stateChanged tells only of later changes, so the present state is set by hand.
    service->setStatus(mprisStatus(playback->state()));
    // Percent to fraction: a volume of 80 is reported as 0.8.
    service->setVolumeSource([this] { return this->recording->settings().volume / 100.0; });
    service->setPositionSource([this] { return qint64(this->recording->cursorMs() * 1000.0); });
    // Last, so that the first client finds the requests connected and the values filled in. The
    // result can be ignored, since an unregistered service announces nothing.
    service->registerOn(MprisService::sessionBus());
}

void MprisView::connectTransport()
{
    // takesInput is asked when the request arrives, not when the connection is made; a request
    // refused is dropped, not kept for later.
    const auto whenTakingInput = [this](std::function<void()> action) {
        return [this, action] {
            if (hooks.takesInput())
                action();
        };
    };
    connect(service, &MprisService::playPauseRequested, this, whenTakingInput([this] { hooks.playPause(); }));
    // playPause toggles, so a Play while playing would pause without this test; Pause is guarded
    // the other way round.
    connect(service, &MprisService::playRequested, this, whenTakingInput([this] {
                if (!playback->isPlaying())
                    hooks.playPause();
            }));
    connect(service, &MprisService::pauseRequested, this, whenTakingInput([this] {
                if (playback->isPlaying())
                    hooks.playPause();
            }));
    connect(service, &MprisService::previousRequested, this, whenTakingInput([this] { hooks.skipToStart(); }));
    // Skip to Start only pauses: stopped first, nothing is paused on the way.
    connect(service, &MprisService::stopRequested, this, whenTakingInput([this] {
                playback->stop();
                hooks.skipToStart();
            }));
    // Raise and quit skip the takesInput test, so they are passed on even during a processing
    // step.
    connect(service, &MprisService::raiseRequested, this, [this] { hooks.raise(); });
    connect(service, &MprisService::quitRequested, this, [this] { hooks.quit(); });
}

void MprisView::connectControls(QLineEdit *speedField)
{
    connect(service, &MprisService::seekRequested, this, [this](qint64 positionUs) {
        // Returning before sought keeps clients from being sent Seeked for a move that was not
        // made.
        if (!hooks.takesInput() || !hooks.recordingLoaded())
            return;
        hooks.seek(positionUs / 1000.0);
        service->sought(positionUs);
    });
    // A rate is a speed typed in the field: clamped, then processed as after a key's step.
    connect(service, &MprisService::rateRequested, this, [this](double rate) {
        // stepSpeed takes a difference: a rate of 1.25 at speed 100 becomes 125, and so a step of
        // 25 if the clamp leaves it alone.
        if (hooks.takesInput())
            hooks.stepSpeed(clampSpeedPercent(qRound(rate * 100.0)) - recording->settings().speed);
    });
    // The session's speed, once a change is done: what is typed counts once the field is left
    // (text on the way to a number is no rate).
    const auto tellRate = [this] {
        // Queued, so the speed is read once the current change has run its course. Several changes
        // in a row may queue several calls, but setRate ignores a value it already has.
        QMetaObject::invokeMethod(
            service, [this] { service->setRate(recording->settings().speed / 100.0); }, Qt::QueuedConnection);
    };
    connect(recording, &RecordingSession::settingsChanged, service,
            [this, tellRate](const SoundSettings &settings, const SoundSettings &before) {
                if (settings.speed != before.speed && !hooks.typing())
                    tellRate();
            });
    // Catches up on the speed that was held back while typing.
    connect(speedField, &QLineEdit::editingFinished, service, tellRate);
    // Known before the name is taken, so that no client is told of a change that is none.
    service->setRate(recording->settings().speed / 100.0);
    service->setLooping(recording->loopSelection());
}

void MprisView::followLoopAction(QAction *loop)
{
    if (!loop)
        return;
    // A client's request only sets the action; its toggled signal then updates the service.
    // Setting the value it already has emits nothing, so this cannot go round in circles.
    connect(service, &MprisService::loopingRequested, this, [this, loop](bool on) {
        if (hooks.takesInput())
            loop->setChecked(on);
    });
    connect(loop, &QAction::toggled, service, &MprisService::setLooping);
    service->setLooping(loop->isChecked());
}

void MprisView::updateTrack()
{
    // With no recording open the track stays blank, and its empty title tells the service that
    // there is none.
    MprisTrack track;
    const QString recordingPath = recording->recordingPath();
    if (!recordingPath.isEmpty()) {
        track.url = QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(recordingPath).absoluteFilePath()).toEncoded());
        track.title = infoTagText(recording->infoTags(), "INAM");
        // The title must not stay empty for an open file, or the service would refuse its seeks
        // and report no track.
        if (track.title.isEmpty())
            track.title = QFileInfo(recordingPath).fileName();
        track.artist = infoTagText(recording->infoTags(), "IART");
        track.album = infoTagText(recording->infoTags(), "IPRD");
        // Whole milliseconds; the service refuses positions beyond this length.
        track.lengthMs = qint64(recording->lengthMs());
    }
    // Can be called again freely: a track equal in all its fields is not announced.
    service->setTrack(track);
}
