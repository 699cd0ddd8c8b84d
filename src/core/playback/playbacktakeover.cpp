#include "core/playback/playbacksession.h"

#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

// How far ahead of the snippet the paused render waits: time enough for its seek.
constexpr double cueAheadMs = 150.0;
// A warm player starts sounding about this long after play().
constexpr double warmStartMs = 10.0;
// The render is taken as in step with the snippet within this much.
constexpr double inStepMs = 12.0;
// A render not sounding this long after play() is late: it waits paused again.
constexpr qint64 lateStartMs = 40;

bool playerIsPlaying(const QMediaPlayer *player)
{
    return player->state() == QMediaPlayer::PlayingState && player->mediaStatus() != QMediaPlayer::EndOfMedia;
}

} // namespace

bool PlaybackSession::takingOver() const
{
    return crossFadeTimer && crossFadeTimer->isActive();
}

void PlaybackSession::beginTakeOver()
{
    if (!crossFadeClock)
        crossFadeClock = new QElapsedTimer;
    // A player that has never sounded takes up to half a second to start, one that has
    // sounded some milliseconds. So the render first plays muted, ahead of the snippet,
    // until its output runs; then it waits paused just ahead of the snippet and starts as
    // the snippet gets there. The snippet pauses once the render is heard.
    takeOverStage = TakeOverStage::Warming;
    takeOverTries = 0;
    takeOverTargetMs = snippetProcessedPosition() + 2.0 * cueAheadMs;
    setPlayerFile(wholePlayer, now.path);
    // Muted rather than at volume 0, which the volume slider would undo.
    wholePlayer->setMuted(true);
    wholePlayer->setPosition(qint64(takeOverTargetMs));
    wholePlayer->play();

    if (!crossFadeTimer) {
        crossFadeTimer = new QTimer(this);
        crossFadeTimer->setTimerType(Qt::PreciseTimer);
        connect(crossFadeTimer, &QTimer::timeout, this, &PlaybackSession::updateTakeOver);
    }
    crossFadeTimer->start(5);
    setState(State::TakingOver);
}

void PlaybackSession::cueRender(double aheadMs)
{
    // Sound first: what the render holds after the seek passes unmuted.
    wholePlayer->pause();
    wholePlayer->setMuted(false);
    wholePlayer->setVolume(volumeSource());
    takeOverTargetMs = snippetProcessedPosition() + aheadMs;
    wholePlayer->setPosition(qint64(takeOverTargetMs));
    takeOverStage = TakeOverStage::Cued;
    crossFadeTimer->setInterval(5);
}

void PlaybackSession::updateTakeOver()
{
    // Called off by a new recording, processing or a pause.
    if (currentState != State::TakingOver || !now.snippet) {
        cancelTakeOver();
        return;
    }
    const double snippetAt = snippetProcessedPosition();
    const double snippetLeft = (now.snippetStart + now.snippetLength) * 1000.0 - snippetAt;
    // With the snippet about to end (or ended), the render starts now, ready or not.
    const bool snippetEnding = !playerIsPlaying(partPlayer) || snippetLeft < cueAheadMs;
    // Its position moves on from where it was sent once its output runs.
    const bool mainSounds = playerIsPlaying(wholePlayer) && wholePlayer->position() > qint64(takeOverTargetMs);

    switch (takeOverStage) {
    case TakeOverStage::Warming:
        if (snippetEnding) {
            cueRender(0.0);
            break;
        }
        if (mainSounds)
            cueRender(cueAheadMs);
        return;
    case TakeOverStage::Cued: {
        const double wait = takeOverTargetMs - warmStartMs - snippetAt;
        if (snippetEnding || wait <= 0.5)
            break;
        // Fired again right when the snippet gets there.
        crossFadeTimer->setInterval(qBound(1, int(wait), 5));
        return;
    }
    case TakeOverStage::Starting:
        if (snippetEnding) {
            finishTakeOver();
            return;
        }
        if (mainSounds) {
            // Heard where the snippet is: the snippet pauses. Else it waits again.
            if (qAbs(double(wholePlayer->position()) - snippetAt) <= inStepMs || ++takeOverTries > 3)
                finishTakeOver();
            else
                cueRender(cueAheadMs);
        } else if (crossFadeClock->elapsed() > lateStartMs) {
            cueRender(cueAheadMs);
        }
        return;
    }

    wholePlayer->play();
    crossFadeClock->start();
    takeOverStage = TakeOverStage::Starting;
    crossFadeTimer->setInterval(1);
    if (snippetEnding)
        finishTakeOver();
}

void PlaybackSession::finishTakeOver()
{
    // A pause silences at once, where a volume change is heard only after what the
    // output holds. The snippet player is stopped once silent.
    partPlayer->pause();
    partPlayer->setVolume(0);
    crossFadeTimer->stop();
    now.snippet = false;
    partPlayer->stop();
    setState(State::PlayingWhole);
    refilter();
}

void PlaybackSession::cancelTakeOver()
{
    if (!takingOver())
        return;
    crossFadeTimer->stop();
    wholePlayer->stop();
    wholePlayer->setMuted(false);
    // The render stays ready: taken over when the snippet plays on near its end.
    setState(isPlaying() ? State::PlayingSnippet : State::Stopped);
    refilter();
}

void PlaybackSession::handOverPaused()
{
    // The render takes over at once, paused where the playhead is: nothing sounds, and
    // Play goes on in it from there.
    const bool renderSounds = takeOverStage == TakeOverStage::Starting && playerIsPlaying(wholePlayer)
        && wholePlayer->position() > qint64(takeOverTargetMs);
    const double at = renderSounds ? double(wholePlayer->position()) : snippetProcessedPosition();
    crossFadeTimer->stop();
    wholePlayer->pause();
    partPlayer->pause();
    partPlayer->stop();
    wholePlayer->setMuted(false);
    wholePlayer->setVolume(volumeSource());
    wholePlayer->setPosition(qint64(at));
    now.snippet = false;
    refilter();
}
