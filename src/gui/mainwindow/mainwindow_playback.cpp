#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QMediaPlayer>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

#include "core/playback/liveengine.h"
#include "core/processing/playbackposition.h"
#include "core/session/linepractice.h"
#include "core/view/timeaxis.h"

bool MainWindow::isPlaying() const
{
    return session->isPlaying();
}

PlaybackGeometry MainWindow::playbackGeometry() const
{
    PlaybackGeometry g;
    g.durationMs = int(recordingSession->lengthMs());
    g.timeScale = session->timeScale();
    return g;
}

double MainWindow::playerPositionForMs(double ms, bool snippetRelative) const
{
    return processedPositionForMs(playbackGeometry(), ms, snippetRelative ? session->snippetStart() * 1000.0 : 0.0);
}

void MainWindow::seekToMs(double ms)
{
    ms = qBound(0.0, ms, recordingSession->lengthMs());
    switch (session->seek(ms)) {
    case PlaybackSession::Seek::IntoRender:
        recordingSession->setCursorMs(ms);
        if (!isPlaying())
            repaintPlots();
        return;
    case PlaybackSession::Seek::NeedsRecut:
        // A new snippet around ms.
        recordingSession->setCursorMs(ms);
        processAudio(false);
        return;
    case PlaybackSession::Seek::Ignored:
        return;
    case PlaybackSession::Seek::Moved:
        break;
    }
    // While playing, the next tick moves the cursor.
    if (isPlaying())
        return;
    recordingSession->setCursorMs(ms);
    repaintPlots();
}

void MainWindow::on_btnPlay_clicked()
{
    if (recordingSession->lines()->holdShadowingSilence())
        return;
    session->settle();
    if (session->heardPath().isEmpty())
        session->setHeardPath(currentWavPath);

    if (!playbackTimer) {
        playbackTimer = new QTimer(this);
        connect(playbackTimer, &QTimer::timeout, this, &MainWindow::updateFromTimer);
    }
    if (!playbackTimer->isActive())
        playbackTimer->start(10);

    // Also during a take-over: nothing sounds until Play.
    if (session->pause() || session->resume())
        return;

    // Play at the end starts again from the beginning.
    const double end = playbackGeometry().processedMs();
    if (qAbs(end - playerPositionForMs(recordingSession->cursorMs(), false)) < 100.0)
        recordingSession->setCursorMs(0.0);

    session->play(recordingSession->cursorMs());
    // Live playback failed to start: the recording plays as it is until the fallback has
    // processed the settings.
    if (!session->isLive() && !isPlaying())
        session->play(recordingSession->cursorMs());
}

void MainWindow::on_btnStop_clicked()
{
    if (playbackTimer) {
        playbackTimer->stop();
        delete playbackTimer;
        playbackTimer = nullptr;
    }
    session->settle();
    session->pause();
    recordingSession->setCursorMs(0.0);
    // Also switches off the edits that need a selection.
    clearSelection();
    seekToMs(0.0);
    ui->plotScrollBar->setValue(0);
    showPlayIcon(false);
    repaintPlots();
}

void MainWindow::on_btnEnd_clicked()
{
    // The playback timer runs on; its next tick shows the play icon.
    session->stop();
    clearSelection();
    recordingSession->setCursorMs(recordingSession->lengthMs());
    QScrollBar *bar = ui->plotScrollBar;
    bar->setValue(bar->maximum());
    repaintPlots();
}

namespace {

// The playback timer's shortest and longest waits: a player that has just started is
// watched closely; a playhead that stays on its pixel, or none playing, is looked at
// only now and then (the play button's icon, the end of a snippet).
constexpr int soonTickMs = 10;
constexpr int slowTickMs = 100;

} // namespace

void MainWindow::updateFromTimer()
{
    const bool following = followPlayhead();
    // Woken for a reason only: the playhead's next pixel, not a fixed rate.
    if (playbackTimer && playbackTimer->isActive())
        playbackTimer->setInterval(following ? msToNextPlayheadMove() : soonTickMs);
}

int MainWindow::msToNextPlayheadMove() const
{
    if (!isPlaying())
        return slowTickMs;
    const double rate = session->isLive() ? session->liveEngine()->speed() / 100.0 : session->timeScale();
    const double ms = recordingSession->cursorMs();
    double until = timeAxis().msToNextColumn(ms);
    // The file path loops here, at the tick.
    if (!session->isLive() && recordingSession->loops() && recordingSession->selectionEndMs() > ms)
        until = qMin(until, recordingSession->selectionEndMs() - ms);
    if (!(rate > 0.0))
        return slowTickMs;
    return qBound(soonTickMs, int(std::ceil(until / rate)) + 1, slowTickMs);
}

bool MainWindow::followPlayhead()
{
    // The player just started is not yet playing on from its place.
    if (session->seekStillPending())
        return false;
    // A selection is being dragged.
    if ((ui->customPlotLeft->hasFocus() || ui->customPlotRight->hasFocus())
        && QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;

    if (!isPlaying()) {
        showPlayIcon(false);
        tracking.lastTickSnippetActive = session->isSnippetHeard();
        return true;
    }

    if (session->followSnippetEnd()) {
        // Playback goes on in a new snippet cut at the playhead. Its player has just
        // started at the snippet's beginning; following it in this tick would throw the
        // playhead back.
        processAudio(false);
        tracking.lastTickSnippetActive = session->isSnippetHeard();
        return false;
    }

    const PlaybackGeometry g = playbackGeometry();
    const TimeAxis axis = timeAxis();
    double ms = qMin(recordingMsForPosition(g, session->playheadProcessedMs()), recordingSession->lengthMs());

    // Live, the engine loops in the recording itself, seamlessly (liveLoopChanged).
    if (!session->isLive() && !tracking.selectionDragging && recordingSession->loops()) {
        // A selection up to the right edge (its last pixel) loops 100 ms early, before the
        // media runs out.
        double loopEnd = recordingSession->selectionEndMs();
        if (recordingSession->selectionEndMs() >= recordingSession->lengthMs() - axis.msPerPixel())
            loopEnd = recordingSession->selectionEndMs() - 100.0 * g.timeScale;
        if (ms >= loopEnd) {
            // A practice loop's next speed is processed and played from the loop's start.
            if (practiceLoopWrapped())
                return false;
            session->moveActivePlayer(recordingSession->selectionStartMs());
        }
    }

    // In the whole recording's pixels, as the scroll bar counts.
    const double x = recordingAxis().xForMs(ms);

    const double half = 0.5 * ui->plotArea->width();
    QScrollBar *bar = ui->plotScrollBar;
    const int scrollTarget = x > half ? qMin(bar->maximum(), int(x - half)) : 0;

    // The player that has just become the active one may report a moment behind the
    // playhead; the playhead waits for it rather than going back. The wait ends once it has
    // caught up, after half a second, or when the player is far behind (a seek).
    bool scroll = true;
    const bool switched = session->isSnippetHeard() != tracking.lastTickSnippetActive;
    if (switched)
        tracking.playheadHoldTicks = 50;
    if (tracking.playheadHoldTicks > 0) {
        --tracking.playheadHoldTicks;
        const double shownMs = recordingSession->cursorMs();
        if (ms < shownMs && (switched || shownMs - ms < 250.0 * g.timeScale)) {
            ms = shownMs;
            scroll = false;
        } else {
            tracking.playheadHoldTicks = 0;
        }
    }

    // Only the playhead's old and new columns change (cursorMoved); a scroll redraws the
    // plots whole.
    recordingSession->playedThrough(recordingSession->cursorMs(), ms);
    recordingSession->setCursorMs(ms);
    if (scroll)
        bar->setValue(scrollTarget);

    showPlayIcon(true);
    tracking.lastTickSnippetActive = session->isSnippetHeard();
    return tracking.playheadHoldTicks == 0;
}
