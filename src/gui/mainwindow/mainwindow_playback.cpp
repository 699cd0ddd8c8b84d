#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QMediaPlayer>
#include <QScrollBar>
#include <QTimer>

#include "core/processing/playbackposition.h"
#include "core/view/timeaxis.h"

bool MainWindow::isPlaying() const
{
    return session->isPlaying();
}

PlaybackGeometry MainWindow::playbackGeometry() const
{
    PlaybackGeometry g;
    g.durationMs = durationMs;
    g.timeScale = session->timeScale();
    return g;
}

double MainWindow::playerPositionForMs(double ms, bool snippetRelative) const
{
    return processedPositionForMs(playbackGeometry(), ms, snippetRelative ? session->snippetStart() * 1000.0 : 0.0);
}

double MainWindow::cursorRecordingMs() const
{
    return qBound(0.0, view.cursorMs, double(durationMs));
}

void MainWindow::seekToMs(double ms)
{
    ms = qBound(0.0, ms, double(durationMs));
    switch (session->seek(ms)) {
    case PlaybackSession::Seek::IntoRender:
        view.cursorMs = ms;
        if (!isPlaying())
            repaintPlots();
        return;
    case PlaybackSession::Seek::NeedsRecut:
        // A new snippet around ms.
        view.cursorMs = ms;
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
    view.cursorMs = ms;
    repaintPlots();
}

void MainWindow::on_btnPlay_clicked()
{
    session->settle();
    if (session->heardPath().isEmpty())
        session->setHeardPath(currentWavPath);

    if (!playbackTimer) {
        playbackTimer = new QTimer(this);
        connect(playbackTimer, &QTimer::timeout, this, &MainWindow::updateFromTimer);
    }
    if (!playbackTimer->isActive())
        playbackTimer->start(10);

    if (session->isLive())
        syncLiveLoop();
    // Also during a take-over: nothing sounds until Play.
    if (session->pause() || session->resume())
        return;

    // Play at the end starts again from the beginning.
    const double end = playbackGeometry().processedMs();
    if (qAbs(end - playerPositionForMs(view.cursorMs, false)) < 100.0)
        view.cursorMs = 0.0;

    session->play(cursorRecordingMs());
    // Live playback failed to start: the recording plays as it is until the fallback has
    // processed the settings.
    if (!session->isLive() && !isPlaying())
        session->play(cursorRecordingMs());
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
    view.cursorMs = 0.0;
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
    view.cursorMs = durationMs;
    QScrollBar *bar = ui->plotScrollBar;
    bar->setValue(bar->maximum());
    repaintPlots();
}

void MainWindow::updateFromTimer()
{
    // The player just started is not yet playing on from its place.
    if (session->seekStillPending())
        return;
    // A selection is being dragged.
    if ((ui->customPlotLeft->hasFocus() || ui->customPlotRight->hasFocus())
        && QGuiApplication::mouseButtons() != Qt::NoButton)
        return;

    if (!isPlaying()) {
        showPlayIcon(false);
        tracking.lastTickSnippetActive = session->isSnippetHeard();
        return;
    }

    if (session->followSnippetEnd()) {
        // Playback goes on in a new snippet cut at the playhead. Its player has just
        // started at the snippet's beginning; following it in this tick would throw the
        // playhead back.
        processAudio(false);
        tracking.lastTickSnippetActive = session->isSnippetHeard();
        return;
    }

    const PlaybackGeometry g = playbackGeometry();
    const TimeAxis axis = timeAxis();
    double ms = qMin(recordingMsForPosition(g, session->playheadProcessedMs()), double(durationMs));

    if (session->isLive()) {
        // The engine loops in the recording itself, seamlessly.
        syncLiveLoop();
    } else if (!tracking.selectionDragging && view.loops()) {
        // A selection up to the right edge (its last pixel) loops 100 ms early, before the
        // media runs out.
        double loopEnd = view.selectionEndMs;
        if (view.selectionEndMs >= durationMs - axis.msPerPixel())
            loopEnd = view.selectionEndMs - 100.0 * g.timeScale;
        if (ms >= loopEnd) {
            // A practice loop's next speed is processed and played from the loop's start.
            if (practiceLoopWrapped())
                return;
            session->moveActivePlayer(view.selectionStartMs);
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
        if (ms < view.cursorMs && (switched || view.cursorMs - ms < 250.0 * g.timeScale)) {
            ms = view.cursorMs;
            scroll = false;
        } else {
            tracking.playheadHoldTicks = 0;
        }
    }

    const double shownMs = view.cursorMs;
    view.cursorMs = ms;
    // A scroll redraws the plots whole; else only the playhead's old and new columns change.
    if (scroll)
        bar->setValue(scrollTarget);
    updateCursorColumns(shownMs, ms);

    showPlayIcon(true);
    tracking.lastTickSnippetActive = session->isSnippetHeard();
}
