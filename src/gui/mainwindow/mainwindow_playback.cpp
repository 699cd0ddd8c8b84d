#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QMediaPlayer>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include "core/processing/playbackposition.h"
#include "core/view/timeaxis.h"

namespace {

const char *const playIcon = ":/img/play-button.png";
const char *const pauseIcon = ":/img/pause.png";

// Sets the icon only when the button shows another one: made anew at every 10 ms tick, the
// icon would be decoded from its 512-pixel PNG again and the button repainted each time.
void showButtonIcon(QAbstractButton *button, const char *resource)
{
    static const char *const shownProperty = "tardivoxIconResource";
    const QByteArray name(resource);
    if (button->property(shownProperty).toByteArray() == name)
        return;
    button->setIcon(QIcon(QLatin1String(resource)));
    button->setProperty(shownProperty, name);
}

bool playerIsPlaying(const QMediaPlayer *player)
{
    return player && player->state() == QMediaPlayer::PlayingState
        && player->mediaStatus() != QMediaPlayer::EndOfMedia;
}

} // namespace

QMediaPlayer *MainWindow::activePlayer() const
{
    return snippetActive ? snippetPlayer : mainPlayer;
}

bool MainWindow::isPlaying() const
{
    return playerIsPlaying(activePlayer());
}

PlaybackGeometry MainWindow::playbackGeometry() const
{
    PlaybackGeometry g;
    g.durationMs = durationMs;
    g.timeScale = timeScale;
    return g;
}

double MainWindow::playerPositionForMs(double ms, bool snippetRelative) const
{
    return processedPositionForMs(playbackGeometry(), ms, snippetRelative ? snippetStart * 1000.0 : 0.0);
}

double MainWindow::cursorPlayerPosition() const
{
    return playerPositionForMs(view.cursorMs, snippetActive);
}

double MainWindow::snippetProcessedPosition() const
{
    return snippetStart * 1000.0 + (snippetPlayer ? double(snippetPlayer->position()) : 0.0);
}

void MainWindow::startPlayerAt(QMediaPlayer *player, const QString &path, double positionMs)
{
    connect(player, &QMediaPlayer::positionChanged, this, &MainWindow::playerPositionChanged, Qt::UniqueConnection);
    // Also after a take-over that was cut short while the render was muted.
    player->setMuted(false);
    player->setMedia(QUrl::fromLocalFile(path));
    // Set before play: the player seeks once the media is loaded and only then starts, so
    // nothing before the position is heard. The playhead waits until it plays on from there.
    pendingSeekMs = positionMs;
    seekPending = positionMs >= 1.0;
    if (seekPending)
        player->setPosition(qint64(positionMs));
    player->play();
}

void MainWindow::seekToMs(double ms)
{
    ms = qBound(0.0, ms, double(durationMs));
    if (QMediaPlayer *player = activePlayer()) {
        const double p = playerPositionForMs(ms, snippetActive);
        if (snippetActive) {
            const PlaybackGeometry g = playbackGeometry();
            const int sec = int(processedPositionForMs(g, ms) / 1000.0);
            if (sec < snippetStart || sec > snippetStart + snippetLength) {
                // A take-over under way gives way: the render plays from ms at once.
                cancelTakeOver();
                if (renderReady) {
                    // Outside the snippet, but the whole recording is ready: go on in it.
                    const bool wasPlaying = playerIsPlaying(snippetPlayer);
                    snippetPlayer->stop();
                    snippetActive = false;
                    switchPending = false;
                    loadAudioFile(processedWavPath, false, true, false);
                    if (!mainPlayer)
                        mainPlayer = new QMediaPlayer;
                    view.cursorMs = ms;
                    if (wasPlaying) {
                        mainPlayer->setVolume(ui->horizontalSliderVolume->value());
                        startPlayerAt(mainPlayer, processedWavPath, cursorPlayerPosition());
                    } else {
                        mainPlayer->setMedia(QUrl::fromLocalFile(processedWavPath));
                        repaintPlots();
                    }
                    return;
                }
                if (g.processedMs() / 1000.0 > 2.0 * snippetLength) {
                    // A new snippet around ms.
                    view.cursorMs = ms;
                    processAudio(false);
                    return;
                }
                // The snippet already holds most of the recording; the render comes soon.
                return;
            }
        }
        if (p >= 0)
            player->setPosition(qint64(p));
    }
    // While playing, the next tick moves the cursor.
    if (isPlaying())
        return;
    view.cursorMs = ms;
    repaintPlots();
}

void MainWindow::on_btnPlay_clicked()
{
    seekPending = false;
    resumeAfterRender = false;
    if (processedWavPath.isEmpty())
        processedWavPath = currentWavPath;

    if (!playbackTimer) {
        playbackTimer = new QTimer(this);
        connect(playbackTimer, &QTimer::timeout, this, &MainWindow::updateFromTimer);
    }
    if (!playbackTimer->isActive())
        playbackTimer->start(10);

    QMediaPlayer *player = activePlayer();
    if (player) {
        if (isPlaying()) {
            cancelTakeOver();
            player->pause();
            return;
        }
        if (player->state() == QMediaPlayer::PausedState) {
            player->play();
            return;
        }
    } else {
        player = new QMediaPlayer;
        if (snippetActive)
            snippetPlayer = player;
        else
            mainPlayer = player;
    }

    // Play at the end starts again from the beginning.
    const double end = playbackGeometry().processedMs();
    if (qAbs(end - playerPositionForMs(view.cursorMs, false)) < 100.0)
        view.cursorMs = 0.0;

    player->setVolume(ui->horizontalSliderVolume->value());
    startPlayerAt(player, processedWavPath, cursorPlayerPosition());
}

void MainWindow::on_btnStop_clicked()
{
    if (playbackTimer) {
        playbackTimer->stop();
        delete playbackTimer;
        playbackTimer = nullptr;
    }
    cancelTakeOver();
    if (isPlaying())
        activePlayer()->pause();
    resumeAfterRender = false;
    view.cursorMs = 0.0;
    seekPending = false;
    // Also switches off the edits that need a selection.
    clearSelection();
    seekToMs(0.0);
    ui->scrollArea->horizontalScrollBar()->setValue(0);
    showButtonIcon(ui->btnPlay, playIcon);
    repaintPlots();
}

void MainWindow::on_btnEnd_clicked()
{
    // The playback timer runs on; its next tick shows the play icon.
    cancelTakeOver();
    if (QMediaPlayer *player = activePlayer())
        player->stop();
    clearSelection();
    view.cursorMs = durationMs;
    QScrollBar *bar = ui->scrollArea->horizontalScrollBar();
    bar->setValue(bar->maximum());
    repaintPlots();
}

void MainWindow::updateFromTimer()
{
    // The player just started is not yet playing on from its place.
    if (seekPending) {
        const QMediaPlayer *player = activePlayer();
        if (playerIsPlaying(player) && player->position() <= qint64(pendingSeekMs))
            return;
        seekPending = false;
    }
    // A selection is being dragged.
    if ((ui->customPlotLeft->hasFocus() || ui->customPlotRight->hasFocus())
        && QGuiApplication::mouseButtons() != Qt::NoButton)
        return;

    if (!isPlaying()) {
        showButtonIcon(ui->btnPlay, playIcon);
        lastTickSnippetActive = snippetActive;
        return;
    }

    PlaybackGeometry g = playbackGeometry();
    if (snippetActive) {
        const qint64 s = snippetPlayer->position() / 1000;
        const double processedSeconds = g.processedMs() / 1000.0;
        // A snippet that already runs to the end of the recording has nothing after it to
        // cut; cutting again would only restart it at every tick of its last seconds.
        const bool snippetReachesEnd = snippetStart + snippetLength > processedSeconds - 0.001;
        const bool takingOver = crossFadeTimer && crossFadeTimer->isActive();
        if (s > snippetLength - 2.0 && !takingOver) {
            if (renderReady) {
                beginTakeOver();
            } else if (processedSeconds > 2.0 * snippetLength && !snippetReachesEnd) {
                // Playback goes on in a new snippet cut at the playhead. Its player has just
                // started at the snippet's beginning; following it in this tick would throw
                // the playhead back.
                processAudio(false);
                lastTickSnippetActive = snippetActive;
                return;
            } else {
                resumeAfterRender = true;
            }
        }
    }

    QMediaPlayer *followed = snippetActive ? snippetPlayer : mainPlayer;
    if (!followed)
        return;
    g = playbackGeometry();
    const TimeAxis axis = timeAxis();
    const double playerStartMs = snippetActive ? snippetStart * 1000.0 : 0.0;
    double ms = qMin(recordingMsForPosition(g, double(followed->position()), playerStartMs), double(durationMs));

    if (!selectionDragging && view.hasSelection()) {
        // A selection up to the right edge (its last pixel) loops 100 ms early, before the
        // media runs out.
        double loopEnd = view.selectionEndMs;
        if (view.selectionEndMs >= durationMs - axis.msPerPixel())
            loopEnd = view.selectionEndMs - 100.0 * g.timeScale;
        if (ms >= loopEnd) {
            const double p = playerPositionForMs(view.selectionStartMs, snippetActive);
            if (p >= 0)
                followed->setPosition(qint64(p));
        }
    }

    const double x = axis.xForMs(ms);
    const double half = 0.5 * ui->scrollArea->width();
    QScrollBar *bar = ui->scrollArea->horizontalScrollBar();
    const int scrollTarget = x > half ? qMin(bar->maximum(), int(x - half)) : 0;

    // The player that has just become the active one may report a moment behind the
    // playhead; the playhead waits for it rather than going back. The wait ends once it has
    // caught up, after half a second, or when the player is far behind (a seek).
    bool scroll = true;
    const bool switched = snippetActive != lastTickSnippetActive;
    if (switched)
        playheadHoldTicks = 50;
    if (playheadHoldTicks > 0) {
        --playheadHoldTicks;
        if (ms < view.cursorMs && (switched || view.cursorMs - ms < 250.0 * g.timeScale)) {
            ms = view.cursorMs;
            scroll = false;
        } else {
            playheadHoldTicks = 0;
        }
    }

    view.cursorMs = ms;
    ui->scrollArea->setUpdatesEnabled(false);
    if (scroll)
        bar->setValue(scrollTarget);
    repaintPlots();
    ui->scrollArea->setUpdatesEnabled(true);

    showButtonIcon(ui->btnPlay, pauseIcon);
    lastTickSnippetActive = snippetActive;
}

namespace {

// How far ahead of the snippet the paused render waits: time enough for its seek.
constexpr double cueAheadMs = 150.0;
// A warm player starts sounding about this long after play().
constexpr double warmStartMs = 10.0;
// The render is taken as in step with the snippet within this much.
constexpr double inStepMs = 12.0;
// A render not sounding this long after play() is late: it waits paused again.
constexpr qint64 lateStartMs = 40;

} // namespace

void MainWindow::beginTakeOver()
{
    loadAudioFile(processedWavPath, false, true, false);
    renderReady = false;
    if (!mainPlayer)
        mainPlayer = new QMediaPlayer;
    if (!crossFadeClock)
        crossFadeClock = new QElapsedTimer;
    // A player that has never sounded takes up to half a second to start, one that has
    // sounded some milliseconds. So the render first plays muted, ahead of the snippet,
    // until its output runs; then it waits paused just ahead of the snippet and starts as
    // the snippet gets there. The snippet pauses once the render is heard.
    takeOverStage = TakeOverStage::Warming;
    takeOverTries = 0;
    takeOverTargetMs = snippetProcessedPosition() + 2.0 * cueAheadMs;
    mainPlayer->setMedia(QUrl::fromLocalFile(processedWavPath));
    // Muted rather than at volume 0, which the volume slider would undo.
    mainPlayer->setMuted(true);
    mainPlayer->setPosition(qint64(takeOverTargetMs));
    mainPlayer->play();

    if (!crossFadeTimer) {
        crossFadeTimer = new QTimer(this);
        crossFadeTimer->setTimerType(Qt::PreciseTimer);
        connect(crossFadeTimer, &QTimer::timeout, this, &MainWindow::updateFromCrossFadeTimer);
    }
    crossFadeTimer->start(5);
}

void MainWindow::cueRender(double aheadMs)
{
    // Sound first: what the render holds after the seek passes unmuted.
    mainPlayer->pause();
    mainPlayer->setMuted(false);
    mainPlayer->setVolume(ui->horizontalSliderVolume->value());
    takeOverTargetMs = snippetProcessedPosition() + aheadMs;
    mainPlayer->setPosition(qint64(takeOverTargetMs));
    takeOverStage = TakeOverStage::Cued;
    crossFadeTimer->setInterval(5);
}

void MainWindow::updateFromCrossFadeTimer()
{
    // Called off by a new recording or processing.
    if (!switchPending || !mainPlayer || !snippetPlayer) {
        cancelTakeOver();
        return;
    }
    const double snippetAt = snippetProcessedPosition();
    const double snippetLeft = (snippetStart + snippetLength) * 1000.0 - snippetAt;
    // With the snippet about to end (or ended), the render starts now, ready or not.
    const bool snippetEnding = !playerIsPlaying(snippetPlayer) || snippetLeft < cueAheadMs;
    // Its position moves on from where it was sent once its output runs.
    const bool mainSounds = playerIsPlaying(mainPlayer) && mainPlayer->position() > qint64(takeOverTargetMs);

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
            if (qAbs(double(mainPlayer->position()) - snippetAt) <= inStepMs || ++takeOverTries > 3)
                finishTakeOver();
            else
                cueRender(cueAheadMs);
        } else if (crossFadeClock->elapsed() > lateStartMs) {
            cueRender(cueAheadMs);
        }
        return;
    }

    mainPlayer->play();
    crossFadeClock->start();
    takeOverStage = TakeOverStage::Starting;
    crossFadeTimer->setInterval(1);
    if (snippetEnding)
        finishTakeOver();
}

void MainWindow::finishTakeOver()
{
    // A pause silences at once, where a volume change is heard only after what the
    // output holds.
    snippetPlayer->pause();
    snippetPlayer->setVolume(0);
    crossFadeTimer->stop();
    snippetActive = false;
    switchPending = false;
    stopSilentSnippetPlayer();
}

void MainWindow::cancelTakeOver()
{
    if (!crossFadeTimer || !crossFadeTimer->isActive())
        return;
    crossFadeTimer->stop();
    if (mainPlayer) {
        mainPlayer->stop();
        mainPlayer->setMuted(false);
    }
    // Still ready: taken over when the snippet plays on near its end.
    renderReady = switchPending;
}

void MainWindow::stopSilentSnippetPlayer()
{
    // Only once the full render is the active player and the volumes have been swapped.
    if (snippetActive || !snippetPlayer || (crossFadeTimer && crossFadeTimer->isActive()))
        return;
    if (snippetPlayer->volume() == 0 && snippetPlayer->state() != QMediaPlayer::StoppedState)
        snippetPlayer->stop();
}

void MainWindow::playerPositionChanged(qint64 position)
{
    // The started player plays on from its place: the playhead may follow it.
    if (seekPending && sender() == activePlayer() && position > qint64(pendingSeekMs)
        && playerIsPlaying(activePlayer()))
        seekPending = false;
}
