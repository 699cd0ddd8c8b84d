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
    g.plotLeftMargin = plotLeftMargin;
    g.axisSpan = axisSpan();
    g.durationMs = durationMs;
    g.timeScale = timeScale;
    return g;
}

double MainWindow::playerPositionForX(int x, bool snippetRelative) const
{
    return processedPositionForX(playbackGeometry(), x, snippetRelative ? snippetStart * 1000.0 : 0.0);
}

void MainWindow::armPendingSeek(QMediaPlayer *player, int notifyInterval)
{
    // From time 0 the media starts where it should; nothing to move.
    if (!player || cursorX <= plotLeftMargin)
        return;
    connect(player, &QMediaPlayer::positionChanged, this, &MainWindow::playerPositionChanged, Qt::UniqueConnection);
    player->setNotifyInterval(notifyInterval);
    seekPending = true;
    pendingSeekX = cursorX;
}

void MainWindow::seekToX(int x)
{
    if (QMediaPlayer *player = activePlayer()) {
        const double p = playerPositionForX(x, snippetActive);
        if (snippetActive) {
            const PlaybackGeometry g = playbackGeometry();
            const int sec = int(processedPositionForX(g, x) / 1000.0);
            if (sec < snippetStart || sec > snippetStart + snippetLength) {
                if (renderReady) {
                    // Outside the snippet, but the whole recording is ready: go on in it.
                    const bool wasPlaying = playerIsPlaying(snippetPlayer);
                    snippetPlayer->stop();
                    snippetActive = false;
                    switchPending = false;
                    loadAudioFile(processedWavPath, false, true, false);
                    if (!mainPlayer)
                        mainPlayer = new QMediaPlayer;
                    cursorX = x;
                    mainPlayer->setMedia(QUrl::fromLocalFile(processedWavPath));
                    if (wasPlaying) {
                        armPendingSeek(mainPlayer, 20);
                        mainPlayer->setVolume(ui->horizontalSliderVolume->value());
                        mainPlayer->play();
                    } else {
                        cursorX = qMax(cursorX, double(plotLeftMargin));
                        repaintPlots();
                    }
                    return;
                }
                if (g.processedMs() / 1000.0 > 2.0 * snippetLength) {
                    // A new snippet around x.
                    cursorX = x;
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
    cursorX = qMax(double(x), double(plotLeftMargin));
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
    if (qAbs(end - playerPositionForX(int(cursorX), false)) < 100.0)
        cursorX = 0.0;

    armPendingSeek(player, 40);
    player->setMedia(QUrl::fromLocalFile(processedWavPath));
    player->setVolume(ui->horizontalSliderVolume->value());
    player->play();
}

void MainWindow::on_btnStop_clicked()
{
    if (playbackTimer) {
        playbackTimer->stop();
        delete playbackTimer;
        playbackTimer = nullptr;
    }
    if (isPlaying())
        activePlayer()->pause();
    resumeAfterRender = false;
    cursorX = 0.0;
    pendingSeekX = 0.0;
    // Also switches off the edits that need a selection.
    clearSelection();
    seekToX(0);
    ui->scrollArea->horizontalScrollBar()->setValue(0);
    showButtonIcon(ui->btnPlay, playIcon);
    repaintPlots();
}

void MainWindow::on_btnEnd_clicked()
{
    // The playback timer runs on; its next tick shows the play icon.
    if (QMediaPlayer *player = activePlayer())
        player->stop();
    clearSelection();
    cursorX = ui->customPlotLeft->width() - 1;
    QScrollBar *bar = ui->scrollArea->horizontalScrollBar();
    bar->setValue(bar->maximum());
    repaintPlots();
}

void MainWindow::updateFromTimer()
{
    // The player just started has not been moved to its place yet.
    if (seekPending)
        return;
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
        if (s > snippetLength - 2.0) {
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
    const double k = g.pixelsPerProcessedMs();
    double x = playheadXForPosition(g, double(followed->position()), snippetActive ? snippetStart * 1000.0 : 0.0);

    if (!selectionDragging && selectionStart > -1.0 && selectionEnd > -1.0) {
        // A selection up to the right edge loops 100 ms early, before the media runs out.
        double loopEnd = selectionEnd;
        if (selectionEnd >= ui->customPlotLeft->width() - 2)
            loopEnd = selectionEnd - 100.0 * k;
        if (x >= loopEnd) {
            const double p = playerPositionForX(int(selectionStart), snippetActive);
            if (p >= 0)
                followed->setPosition(qint64(p));
        }
    }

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
        if (x < cursorX && (switched || cursorX - x < 250.0 * k)) {
            x = cursorX;
            scroll = false;
        } else {
            playheadHoldTicks = 0;
        }
    }

    cursorX = x;
    ui->scrollArea->setUpdatesEnabled(false);
    if (scroll)
        bar->setValue(scrollTarget);
    repaintPlots();
    ui->scrollArea->setUpdatesEnabled(true);

    showButtonIcon(ui->btnPlay, pauseIcon);
    lastTickSnippetActive = snippetActive;
}

void MainWindow::beginTakeOver()
{
    loadAudioFile(processedWavPath, false, true, false);
    renderReady = false;
    if (!mainPlayer)
        mainPlayer = new QMediaPlayer;
    mainPlayer->setMedia(QUrl::fromLocalFile(processedWavPath));
    if (!crossFadeClock)
        crossFadeClock = new QElapsedTimer;
    crossFadeClock->start();
    // Where the snippet is now, not where the last tick saw it.
    if (snippetPlayer)
        cursorX = playheadXForPosition(playbackGeometry(), double(snippetPlayer->position()), snippetStart * 1000.0);
    armPendingSeek(mainPlayer, 20);
    if (!seekPending) {
        // With the playhead at time 0 no seek is armed, so no position report completes
        // the switch: the full render is the active player from its start.
        switchPending = false;
        snippetActive = false;
    }
    // Muted until the crossfade tick; the snippet goes on, audible.
    mainPlayer->setVolume(0);
    mainPlayer->play();

    if (!crossFadeTimer) {
        crossFadeTimer = new QTimer(this);
        connect(crossFadeTimer, &QTimer::timeout, this, &MainWindow::updateFromCrossFadeTimer);
    }
    if (!crossFadeTimer->isActive())
        crossFadeTimer->start(100);
}

void MainWindow::updateFromCrossFadeTimer()
{
    if (mainPlayer)
        mainPlayer->setVolume(ui->horizontalSliderVolume->value());
    if (snippetPlayer)
        snippetPlayer->setVolume(0);
    crossFadeTimer->stop();
    stopSilentSnippetPlayer();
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
    if (!seekPending || position <= 0)
        return;

    auto *reporter = qobject_cast<QMediaPlayer *>(sender());
    double extra = 0.0;
    bool switched = false;
    if (switchPending && reporter && reporter == mainPlayer) {
        // The full render goes on where the playhead stood when the take-over began, plus
        // the time that has passed since.
        extra = crossFadeClock && crossFadeClock->isValid() ? double(crossFadeClock->elapsed()) : 0.0;
        switchPending = false;
        snippetActive = false;
        switched = true;
    }

    // Done before the move: setPosition reports the new position at once.
    seekPending = false;
    if (reporter)
        disconnect(reporter, nullptr, this, nullptr);

    // The pixel as it was, not truncated: at 20 pixels per second a pixel is 50 ms.
    const double p = processedPositionForX(playbackGeometry(), pendingSeekX, snippetActive ? snippetStart * 1000.0 : 0.0)
        + extra;
    QMediaPlayer *player = activePlayer();
    if (player && p >= 0)
        player->setPosition(qint64(p));

    if (switched)
        stopSilentSnippetPlayer();
}
