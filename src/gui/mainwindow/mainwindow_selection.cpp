#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include "core/view/timeaxis.h"
#include "gui/panels/transcriptpanel.h"
#include "gui/plots/linespans.h"

namespace {
// A key of Play/Pause (Space unless changed), also where its shortcut was not tried.
bool isPlayPauseKey(const QWidget *window, const QKeyEvent *key)
{
    const auto *playPause = window->findChild<QAction *>(QStringLiteral("actionPlayPause"));
    const QKeySequence pressed(key->key() | int(key->modifiers() & ~Qt::KeypadModifier));
    return playPause && playPause->shortcuts().contains(pressed);
}
} // namespace

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isPlayPauseKey(this, static_cast<QKeyEvent *>(event))) {
        // Play/Pause everywhere; its key never clicks a focused button or moves a slider.
        on_btnPlay_clicked();
        return true;
    }

    if (watched == ui->customPlotLeft || watched == ui->customPlotRight)
        return plotEventFilter(static_cast<QWidget *>(watched), event) || QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonRelease
        && (watched == ui->horizontalSliderPlayback || watched == ui->horizontalSliderPitch) && !controls.resetting
        && controls.changed) {
        processAudio(true);
        focusPlot();
    }
    return QMainWindow::eventFilter(watched, event);
}

TimeAxis MainWindow::timeAxis() const
{
    // The axis rect as last laid out; its width follows the plot's present width, since a
    // plot resized with the window is laid out again only at its next replot.
    QCustomPlot *plot = ui->customPlotLeft;
    QCPAxisRect *rect = plot->axisRect();
    if (!rect || rect->width() <= 0)
        return TimeAxis();
    const QMargins margins = rect->margins();
    const QCPRange range = plot->xAxis->range();
    return TimeAxis::drawn(rect->left(), plot->width() - margins.left() - margins.right(), range.lower, range.upper,
                           recordingSession->lengthMs());
}

bool MainWindow::plotEventFilter(QWidget *plot, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        scrollPlotsByWheel(static_cast<QWheelEvent *>(event));
        return true;

    case QEvent::Resize:
        // Resized with the window: the view shows more or less of the recording at the same
        // zoom. The plot replots itself after this.
        showScrolledRange(false);
        return false;

    case QEvent::Paint:
        // The plot draws its graph and axes first; the overlay goes on top.
        static_cast<QObject *>(plot)->event(event);
        paintPlotOverlay(plot);
        return true;

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return transcriptPanel->spans()->mouseEvent(plot, event, timeAxis(), tracking.selectionDragging)
            || plotMouseEvent(event, timeAxis());

    case QEvent::KeyPress:
        return plotKeyEvent(static_cast<QKeyEvent *>(event), timeAxis());

    default:
        return false;
    }
}

bool MainWindow::plotMouseEvent(QEvent *event, const TimeAxis &axis)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = mouse->pos().x();
    // Where the press was, in the whole recording's pixels, so that it stays put while the
    // view scrolls under a drag.
    QScrollBar *bar = ui->plotScrollBar;
    const int scrolledX = x + bar->value();
    switch (event->type()) {
    // A quick second press arrives as a double click; it starts a drag like any press.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->modifiers() & Qt::ShiftModifier) {
            // With a selection already there, the release moves one of its ends.
            if (recordingSession->selectionStartMs() == -1.0) {
                tracking.selectionDragging = true;
                recordingSession->setSelection(recordingSession->cursorMs(), -1.0);
                tracking.anchorMs = recordingSession->selectionStartMs();
            }
            tracking.pressX = recordingAxis().xForMs(recordingSession->selectionStartMs());
        } else {
            // Dragging first: the live engine loops what it looped until the release.
            tracking.selectionDragging = true;
            recordingSession->setSelection(snappedMs(axis.msForX(x), mouse->modifiers()), -1.0);
            tracking.anchorMs = recordingSession->selectionStartMs();
            tracking.pressX = scrolledX;
        }
        return true;

    case QEvent::MouseMove: {
        if (!tracking.selectionDragging)
            return true;
        // The session keeps the ends in order; the press stays the drag's anchor.
        recordingSession->setSelection(tracking.anchorMs,
                                       snappedMs(axis.msForX(x), mouse->modifiers(), tracking.anchorMs));
        tracking.pressX = qMax(tracking.pressX, recordingAxis().left);
        // Keep the pointer in view while it drags past either edge.
        const int viewWidth = ui->customPlotLeft->width();
        if (x > viewWidth)
            bar->setValue(bar->value() + x - viewWidth);
        else if (x < 0)
            bar->setValue(bar->value() + x);
        repaintPlots();
        return true;
    }

    case QEvent::MouseButtonRelease: {
        // A click places the cursor where it is; an end of a selection goes to its beat.
        const double ms = axis.msForX(x);
        const double endMs = snappedMs(ms, mouse->modifiers(), tracking.selectionDragging ? tracking.anchorMs : -1.0);
        // Within 4 pixels of the start it was a click, not a drag.
        const double start = recordingSession->selectionStartMs();
        if (start > -1.0 && qAbs(scrolledX - tracking.pressX) > 4.0) {
            // Ends the drag first: the live engine takes the loop made by it.
            const bool dragged = tracking.selectionDragging;
            tracking.selectionDragging = false;
            if (dragged)
                recordingSession->setSelection(tracking.anchorMs, endMs);
            else if (endMs <= start)
                recordingSession->setSelection(endMs, recordingSession->selectionEndMs());
            else
                recordingSession->setSelection(start, endMs);
            liveLoopChanged();
            recordingSession->setCursorMs(recordingSession->selectionStartMs());
            seekToMs(recordingSession->selectionStartMs());
        } else {
            tracking.selectionDragging = false;
            clearSelection();
            seekToMs(ms);
        }
        // The drag's selection is the same as its last move made, which was not followed.
        followSelectionKey();
        repaintPlots();
        updateActions();
        return true;
    }

    default:
        return false;
    }
}

bool MainWindow::plotKeyEvent(QKeyEvent *key, const TimeAxis &axis)
{
    // The arrows move by one pixel of the axis as drawn.
    const double step = axis.msPerPixel();
    const double endMs = axis.durationMs;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    if (key->key() == Qt::Key_Right) {
        if (recordingSession->selectionEndMs() > -1.0 && shift)
            moveSelectionEnd(qMin(recordingSession->selectionEndMs() + step, endMs));
        else
            recordingSession->setCursorMs(qMin(recordingSession->cursorMs() + step, endMs));
    } else if (key->key() == Qt::Key_Left) {
        if (recordingSession->selectionEndMs() > -1.0 && shift) {
            // A selection never shrinks below one pixel.
            const double start = recordingSession->selectionStartMs();
            const double end = recordingSession->selectionEndMs() - step;
            moveSelectionEnd(end <= start ? start + step : end);
        } else {
            recordingSession->setCursorMs(qMax(recordingSession->cursorMs() - step, 0.0));
        }
    } else {
        return false;
    }
    // The player is not moved: the cursor marks where the next play starts.
    repaintPlots();
    return true;
}

void MainWindow::paintPlotOverlay(QWidget *plot)
{
    const TimeAxis axis = timeAxis();
    {
        QPainter painter(plot);
        paintBeats(&painter, axis, plot->height(), plot->palette());
        transcriptPanel->spans()->paint(&painter, axis, plot->height(), plotLook.subtitleLine, plotLook.text);
        // On the column where the axis draws its tick of the same time.
        const int x = qRound(axis.xForMs(recordingSession->cursorMs()));
        painter.setPen(plotLook.cursor);
        painter.drawLine(x, 0, x, plot->height());
        if (recordingSession->hasSelection()) {
            // The session keeps the ends in order.
            const double left = axis.xForMs(recordingSession->selectionStartMs());
            const double right = axis.xForMs(recordingSession->selectionEndMs());
            painter.fillRect(QRectF(left, 0.0, right - left, plot->height()), plotLook.selection);
        } else if (recordingSession->selectionStartMs() > -1.0) {
            // A Loop Start waiting for its end.
            const int start = qRound(axis.xForMs(recordingSession->selectionStartMs()));
            painter.setPen(plotLook.selection);
            painter.drawLine(start, 0, start, plot->height());
        }
        paintMarkers(&painter, axis, plot->height());
    }

    showTimeLabel(axis);
}

void MainWindow::paintMarkers(QPainter *painter, const TimeAxis &axis, int height) const
{
    painter->setPen(plotLook.marker);
    const int textTop = painter->fontMetrics().ascent() + 2;
    // A copy held here: the loop must not run over a temporary's list.
    const PracticeMarks shown = recordingSession->marks();
    for (const PracticeMarker &marker : shown.markers()) {
        const int x = qRound(axis.xForMs(double(marker.positionMs)));
        painter->drawLine(x, 0, x, height);
        painter->drawText(x + 3, textTop, marker.name);
    }
}

void MainWindow::clearSelection()
{
    stopPracticeLoop(tr("Practice loop stopped."));
    recordingSession->clearSelection();
    updateActions();
}

void MainWindow::moveSelectionEnd(double endMs)
{
    // Select All's selection stays whole for the edits, as it always has, when its end moves.
    recordingSession->setSelection(recordingSession->selectionStartMs(), endMs, recordingSession->wholeSelection());
}

void MainWindow::repaintPlots()
{
    ui->customPlotLeft->repaint();
    ui->customPlotRight->repaint();
}

void MainWindow::updateCursorColumns(double fromMs, double toMs)
{
    const TimeAxis axis = timeAxis();
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        QRegion columns;
        for (const double ms : {fromMs, toMs})
            columns += QRect(qRound(axis.xForMs(ms)) - 1, 0, 3, plot->height());
        plot->update(columns);
    }
}
