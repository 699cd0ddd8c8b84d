#include "core/playback/playbacksession.h"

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
}

PlaybackSession::~PlaybackSession()
{
    waitForRenders();
    delete wholePlayer;
    delete partPlayer;
    delete crossFadeClock;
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
    return snippetHeard ? State::PlayingSnippet : State::PlayingWhole;
}

QMediaPlayer *PlaybackSession::activePlayer() const
{
    return snippetHeard ? partPlayer : wholePlayer;
}

bool PlaybackSession::isPlaying() const
{
    return playerIsPlaying(activePlayer());
}

double PlaybackSession::processedMs() const
{
    return scale > 0.0 ? recordingMs / scale : 0.0;
}

double PlaybackSession::playerMsFor(double recordingPositionMs, bool snippetRelative) const
{
    const double total = processedMs();
    const double offset = snippetRelative ? heardSnippetStart * 1000.0 : 0.0;
    return qBound(0.0, recordingPositionMs / scale - offset, total);
}

double PlaybackSession::snippetProcessedPosition() const
{
    return heardSnippetStart * 1000.0 + double(partPlayer->position());
}

double PlaybackSession::playheadProcessedMs() const
{
    return snippetHeard ? snippetProcessedPosition() : double(wholePlayer->position());
}

void PlaybackSession::startPlayerAt(QMediaPlayer *player, const QString &path, double positionMs)
{
    // Also after a take-over that was cut short while the render was muted.
    player->setMuted(false);
    player->setVolume(volumeSource());
    player->setMedia(QUrl::fromLocalFile(path));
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
    startPlayerAt(activePlayer(), heardFile, playerMsFor(recordingPositionMs, snippetHeard));
}

bool PlaybackSession::pause()
{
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
    cancelTakeOver();
    activePlayer()->stop();
    setState(State::Stopped);
}

void PlaybackSession::setVolume(int volume)
{
    wholePlayer->setVolume(volume);
    partPlayer->setVolume(volume);
}

PlaybackSession::Seek PlaybackSession::seek(double recordingPositionMs)
{
    if (snippetHeard) {
        const int sec = int(qBound(0.0, recordingPositionMs / scale, processedMs()) / 1000.0);
        if (sec < heardSnippetStart || sec > heardSnippetStart + heardSnippetLength) {
            // A take-over under way gives way: the render plays from there at once.
            cancelTakeOver();
            if (renderReady) {
                // Outside the snippet, but the whole recording is ready: go on in it.
                switchToRender(playerIsPlaying(partPlayer), recordingPositionMs);
                return Seek::IntoRender;
            }
            // A new snippet there, unless the snippet already holds most of the recording
            // and the render comes soon.
            return processedMs() / 1000.0 > 2.0 * heardSnippetLength ? Seek::NeedsRecut : Seek::Ignored;
        }
    }
    activePlayer()->setPosition(qint64(playerMsFor(recordingPositionMs, snippetHeard)));
    return Seek::Moved;
}

void PlaybackSession::moveActivePlayer(double recordingPositionMs)
{
    activePlayer()->setPosition(qint64(playerMsFor(recordingPositionMs, snippetHeard)));
}

void PlaybackSession::switchToRender(bool play, double recordingPositionMs)
{
    partPlayer->stop();
    snippetHeard = false;
    if (play) {
        startPlayerAt(wholePlayer, heardFile, playerMsFor(recordingPositionMs, false));
    } else {
        wholePlayer->setMedia(QUrl::fromLocalFile(heardFile));
        setState(State::Stopped);
    }
}

bool PlaybackSession::followSnippetEnd()
{
    if (!snippetHeard || currentState == State::TakingOver)
        return false;
    const qint64 s = partPlayer->position() / 1000;
    if (s <= heardSnippetLength - 2.0)
        return false;
    const double processedSeconds = processedMs() / 1000.0;
    // A snippet that already runs to the end of the recording has nothing after it to
    // cut; cutting again would only restart it at every tick of its last seconds.
    const bool snippetReachesEnd = heardSnippetStart + heardSnippetLength > processedSeconds - 0.001;
    if (renderReady) {
        beginTakeOver();
        return false;
    }
    if (processedSeconds > 2.0 * heardSnippetLength && !snippetReachesEnd)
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
    snippetHeard = false;
    renderReady = false;
    seekPending = false;
    // No work file may stay open while it is replaced.
    for (QMediaPlayer *player : {wholePlayer, partPlayer}) {
        player->stop();
        player->setMedia(QMediaContent());
        player->setMuted(false);
    }
    setState(State::Stopped);
}

PlaybackSession::Heard PlaybackSession::heard() const
{
    Heard state;
    state.path = heardFile;
    state.snippetPath = snippetFile;
    state.job = currentJob;
    state.settings = heardSoundSettings;
    state.timeScale = scale;
    state.snippet = snippetHeard;
    state.snippetStart = heardSnippetStart;
    state.snippetLength = heardSnippetLength;
    state.renderReady = renderReady;
    return state;
}

void PlaybackSession::restoreHeard(const Heard &state, bool keepJob)
{
    heardFile = state.path;
    snippetFile = state.snippetPath;
    heardSoundSettings = state.settings;
    scale = state.timeScale;
    heardSnippetStart = state.snippetStart;
    heardSnippetLength = state.snippetLength;
    if (!keepJob)
        currentJob = state.job;
    // The players were stopped; a render that was ready is played whole from now on.
    renderReady = state.renderReady;
    snippetHeard = state.snippet && !state.renderReady;
}

void PlaybackSession::hearRecording(const QString &path, const SoundSettings &settings)
{
    scale = 1.0;
    heardFile = path;
    heardSoundSettings = settings;
}

void PlaybackSession::hearSnippet(const QString &path, double start, double length)
{
    snippetHeard = true;
    snippetFile = path;
    heardSoundSettings = currentJob.settings;
    scale = currentJob.settings.speed / 100.0;
    heardSnippetStart = start;
    heardSnippetLength = length;
    partPlayer->setVolume(volumeSource());
}

void PlaybackSession::hearWhole(const SoundSettings &settings)
{
    heardSoundSettings = settings;
    scale = settings.speed / 100.0;
}

void PlaybackSession::startHeard(bool play, double recordingPositionMs)
{
    if (play) {
        this->play(recordingPositionMs);
        return;
    }
    QMediaPlayer *player = activePlayer();
    player->setMedia(QUrl::fromLocalFile(heardFile));
    player->setPosition(qint64(playerMsFor(recordingPositionMs, snippetHeard)));
}

void PlaybackSession::forgetRecording()
{
    // Neither the old render nor its snippet plays on over the new recording.
    cancelTakeOver();
    for (QMediaPlayer *player : {wholePlayer, partPlayer}) {
        player->stop();
        player->setMedia(QMediaContent());
    }
    scale = 1.0;
    renderReady = false;
    snippetHeard = false;
    seekPending = false;
    heardFile.clear();
    currentJob = PlaybackJob();
    setState(State::Stopped);
}
