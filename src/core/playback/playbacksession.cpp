#include "core/playback/playbacksession.h"

#include "core/playback/liveengine.h"
#include "core/playback/playablewav.h"
#include "core/processing/playbackposition.h"
#include "core/processing/processthread.h"

#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

bool playerIsPlaying(const QMediaPlayer *player)
{
    return player && player->state() == QMediaPlayer::PlayingState
        && player->mediaStatus() != QMediaPlayer::EndOfMedia;
}

} // namespace

PlaybackSession::PlaybackSession(QObject *parent)
    : QObject(parent)
    , volumeSource([] { return 100; })
{
    wholePlayer = newPlayer();
    partPlayer = newPlayer();
    setUpLive();
    setUpRenderHolds();
}

PlaybackSession::~PlaybackSession()
{
    // The audio output's destructor runs the event loop; the engine goes while the session
    // is whole, and nothing it reports reaches the session after.
    if (engine) {
        engine->disconnect(this);
        delete engine;
        engine = nullptr;
    }
    waitForRenders();
    waitForFiltering();
    delete wholePlayer;
    delete partPlayer;
    delete crossFadeClock;
}

void PlaybackSession::setPlayerFile(QMediaPlayer *player, const QString &source)
{
    // What the filters make of it, once made.
    const QString path = fileFor(player, source);
    filesOf(player) = {source, path};
    PlayableWav *&device = player == wholePlayer ? wholeDevice : partDevice;
    PlayableWav *next = path.isEmpty() ? nullptr : PlayableWav::forPlayer(path).release();
    if (path.isEmpty() || !PlayableWav::playerTakes(path))
        player->setMedia(QMediaContent());
    else
        player->setMedia(QUrl::fromLocalFile(path), next);
    // The player may still hold the old device until its pipeline is torn down.
    if (device)
        device->deleteLater();
    device = next;
    if (device)
        device->setParent(this);
    if (!liveOn && !source.isEmpty() && !fileFilters.isNeutral() && !readyCopy(source)
        && !filterFailedFor.contains(source))
        startFiltering(source);
}

void PlaybackSession::releaseMedia()
{
    setPlayerFile(wholePlayer, QString());
    setPlayerFile(partPlayer, QString());
}

QMediaPlayer *PlaybackSession::newPlayer()
{
    // Without a parent: the players go in the destructor, after the renders.
    auto *player = new QMediaPlayer;
    connect(player, &QMediaPlayer::positionChanged, this, &PlaybackSession::playerPositionChanged);
    connect(player, &QMediaPlayer::stateChanged, this, &PlaybackSession::playerStatusChanged);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &PlaybackSession::playerStatusChanged);
    return player;
}

void PlaybackSession::setVolumeSource(std::function<int()> source)
{
    volumeSource = std::move(source);
}

void PlaybackSession::setRecordingLength(int ms)
{
    recordingMs = ms;
}

void PlaybackSession::setState(State state)
{
    if (currentState == state)
        return;
    currentState = state;
    emit stateChanged(state);
}

PlaybackSession::State PlaybackSession::playingState() const
{
    return now.snippet ? State::PlayingSnippet : State::PlayingWhole;
}

QMediaPlayer *PlaybackSession::activePlayer() const
{
    return now.snippet ? partPlayer : wholePlayer;
}

bool PlaybackSession::isPlaying() const
{
    if (liveOn)
        return engine->state() == LiveEngine::State::Playing;
    return playerIsPlaying(activePlayer());
}

PlaybackGeometry PlaybackSession::geometry() const
{
    PlaybackGeometry g;
    g.durationMs = recordingMs;
    g.timeScale = now.timeScale;
    return g;
}

double PlaybackSession::processedMs() const
{
    return geometry().processedMs();
}

double PlaybackSession::playerMsFor(double recordingPositionMs, bool snippetRelative) const
{
    return processedPositionForMs(geometry(), recordingPositionMs, snippetRelative ? now.snippetStart * 1000.0 : 0.0);
}

double PlaybackSession::snippetProcessedPosition() const
{
    return now.snippetStart * 1000.0 + double(partPlayer->position());
}

double PlaybackSession::playheadProcessedMs() const
{
    if (liveOn)
        return engine->positionMs();
    return now.snippet ? snippetProcessedPosition() : double(wholePlayer->position());
}

void PlaybackSession::startPlayerAt(QMediaPlayer *player, const QString &path, double positionMs)
{
    // Also after a take-over that was cut short while the render was muted.
    player->setMuted(false);
    player->setVolume(volumeSource());
    setPlayerFile(player, path);
    // Set before play: the player seeks once the media is loaded and only then starts, so
    // nothing before the position is heard. The playhead waits until it plays on from there.
    pendingSeekMs = positionMs;
    seekPending = positionMs >= 1.0;
    if (seekPending)
        player->setPosition(qint64(positionMs));
    player->play();
    setState(playingState());
}

bool PlaybackSession::seekStillPending()
{
    if (!seekPending)
        return false;
    if (isPlaying() && activePlayer()->position() <= qint64(pendingSeekMs))
        return true;
    seekPending = false;
    return false;
}

void PlaybackSession::playerPositionChanged(qint64 position)
{
    // The started player plays on from its place: the playhead may follow it.
    if (seekPending && sender() == activePlayer() && position > qint64(pendingSeekMs) && isPlaying())
        seekPending = false;
}

void PlaybackSession::playerStatusChanged()
{
    // A player that ran out or was stopped from outside: nothing plays any more.
    if ((currentState == State::PlayingSnippet || currentState == State::PlayingWhole)
        && sender() == activePlayer() && !isPlaying() && activePlayer()->state() != QMediaPlayer::PausedState
        && activePlayer()->mediaStatus() != QMediaPlayer::LoadingMedia)
        setState(State::Stopped);
}

void PlaybackSession::play(double recordingPositionMs)
{
    if (liveOn) {
        playLive(recordingPositionMs);
        return;
    }
    startPlayerAt(activePlayer(), now.path, playerMsFor(recordingPositionMs, now.snippet));
}

bool PlaybackSession::pause()
{
    if (liveOn) {
        if (engine->state() != LiveEngine::State::Playing)
            return false;
        engine->pause();
        return true;
    }
    if (currentState == State::TakingOver) {
        // The whole session pauses: the render, about to be heard, waits at the playhead.
        handOverPaused();
        setState(State::Paused);
        return true;
    }
    if (!isPlaying())
        return false;
    activePlayer()->pause();
    setState(State::Paused);
    return true;
}

bool PlaybackSession::resume()
{
    if (liveOn) {
        if (engine->state() != LiveEngine::State::Paused)
            return false;
        engine->setVolume(volumeSource());
        engine->resume();
        return true;
    }
    QMediaPlayer *player = activePlayer();
    if (player->state() != QMediaPlayer::PausedState)
        return false;
    player->setMuted(false);
    player->play();
    setState(playingState());
    return true;
}

void PlaybackSession::settle()
{
    seekPending = false;
    // Play or Skip to Start: the render no longer resumes playback by itself.
    if (currentState == State::AwaitingRender)
        setState(isPlaying() ? State::PlayingSnippet : State::Stopped);
}

void PlaybackSession::stop()
{
    if (liveOn) {
        engine->stop();
        return;
    }
    cancelTakeOver();
    activePlayer()->stop();
    setState(State::Stopped);
}

void PlaybackSession::setVolume(int volume)
{
    wholePlayer->setVolume(volume);
    partPlayer->setVolume(volume);
    engine->setVolume(volume);
}

PlaybackSession::Seek PlaybackSession::seek(double recordingPositionMs)
{
    if (liveOn) {
        engine->seek(qint64(recordingPositionMs));
        emit seeked(recordingPositionMs);
        return Seek::Moved;
    }
    if (now.snippet) {
        const int sec = int(qBound(0.0, recordingPositionMs / now.timeScale, processedMs()) / 1000.0);
        if (sec < now.snippetStart || sec > now.snippetStart + now.snippetLength) {
            // A take-over under way gives way: the render plays from there at once.
            cancelTakeOver();
            if (now.renderReady) {
                // Outside the snippet, but the whole recording is ready: go on in it.
                switchToRender(playerIsPlaying(partPlayer), recordingPositionMs);
                emit seeked(recordingPositionMs);
                return Seek::IntoRender;
            }
            // A new snippet there, unless the snippet already holds most of the recording
            // and the render comes soon.
            return processedMs() / 1000.0 > 2.0 * now.snippetLength ? Seek::NeedsRecut : Seek::Ignored;
        }
    }
    activePlayer()->setPosition(qint64(playerMsFor(recordingPositionMs, now.snippet)));
    emit seeked(recordingPositionMs);
    return Seek::Moved;
}

void PlaybackSession::moveActivePlayer(double recordingPositionMs)
{
    activePlayer()->setPosition(qint64(playerMsFor(recordingPositionMs, now.snippet)));
}

void PlaybackSession::switchToRender(bool play, double recordingPositionMs)
{
    partPlayer->stop();
    now.snippet = false;
    if (play) {
        startPlayerAt(wholePlayer, now.path, playerMsFor(recordingPositionMs, false));
    } else {
        setPlayerFile(wholePlayer, now.path);
        setState(State::Stopped);
    }
}

bool PlaybackSession::followSnippetEnd()
{
    if (!now.snippet || currentState == State::TakingOver)
        return false;
    const qint64 s = partPlayer->position() / 1000;
    if (s <= now.snippetLength - 2.0)
        return false;
    const double processedSeconds = processedMs() / 1000.0;
    // A snippet that already runs to the end of the recording has nothing after it to
    // cut; cutting again would only restart it at every tick of its last seconds.
    const bool snippetReachesEnd = now.snippetStart + now.snippetLength > processedSeconds - 0.001;
    if (now.renderReady) {
        beginTakeOver();
        return false;
    }
    if (processedSeconds > 2.0 * now.snippetLength && !snippetReachesEnd)
        return true;
    setState(State::AwaitingRender);
    return false;
}

void PlaybackSession::beginProcessing()
{
    // A take-over cut short must not leave a player muted, nor mute the next snippet later.
    if (takingOver()) {
        crossFadeTimer->stop();
        setVolume(volumeSource());
    }
    now.snippet = false;
    now.renderReady = false;
    seekPending = false;
    // No work file may stay open while it is replaced.
    for (QMediaPlayer *player : {wholePlayer, partPlayer}) {
        player->stop();
        setPlayerFile(player, QString());
        player->setMuted(false);
    }
    setState(State::Stopped);
}

PlaybackSession::Heard PlaybackSession::heard() const
{
    return now;
}

void PlaybackSession::restoreHeard(const Heard &state, bool keepJob)
{
    const PlaybackJob job = now.job;
    now = state;
    if (keepJob)
        now.job = job;
    // The players were stopped; a render that was ready is played whole from now on.
    now.snippet = state.snippet && !state.renderReady;
}

void PlaybackSession::hearRecording(const QString &path, const SoundSettings &settings)
{
    now.timeScale = 1.0;
    now.path = path;
    now.settings = settings;
}

void PlaybackSession::hearSnippet(const QString &path, double start, double length)
{
    now.snippet = true;
    now.snippetPath = path;
    now.settings = now.job.settings;
    now.timeScale = now.job.settings.speed / 100.0;
    now.snippetStart = start;
    now.snippetLength = length;
    partPlayer->setVolume(volumeSource());
}

void PlaybackSession::hearWhole(const SoundSettings &settings)
{
    now.settings = settings;
    now.timeScale = settings.speed / 100.0;
}

void PlaybackSession::startHeard(bool play, double recordingPositionMs)
{
    if (play) {
        this->play(recordingPositionMs);
        return;
    }
    QMediaPlayer *player = activePlayer();
    setPlayerFile(player, now.path);
    player->setPosition(qint64(playerMsFor(recordingPositionMs, now.snippet)));
}

void PlaybackSession::forgetRecording()
{
    // Neither the old render nor its snippet plays on over the new recording.
    cancelTakeOver();
    engine->close();
    liveSettleTimer->stop();
    for (QMediaPlayer *player : {wholePlayer, partPlayer}) {
        player->stop();
        setPlayerFile(player, QString());
    }
    now.timeScale = 1.0;
    now.renderReady = false;
    now.snippet = false;
    seekPending = false;
    now.path.clear();
    now.job = PlaybackJob();
    setState(State::Stopped);
}

void PlaybackSession::forgetProcessed(const QString &recordingPath)
{
    // Retired rather than only killed: while it winds down, a render of the old state must
    // not pass for one coming of the new state at the same settings.
    if (currentRender) {
        currentRender->kill();
        retiredThreads.append(currentRender);
        currentRender = nullptr;
    }
    cancelTakeOver();
    for (QMediaPlayer *player : {wholePlayer, partPlayer}) {
        player->stop();
        setPlayerFile(player, QString());
        player->setMuted(false);
    }
    now = Heard();
    now.path = recordingPath;
    seekPending = false;
    if (!liveOn)
        setState(State::Stopped);
    removeSupersededWorkFiles();
}
