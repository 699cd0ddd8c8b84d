#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "core/view/timeaxis.h"

namespace {
const QColor cursorColor(255, 128, 128, 255);
const QColor selectionColor(128, 128, 255, 128);
} // namespace

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // Space is play/pause everywhere; it never clicks a focused button or moves a slider.
        on_btnPlay_clicked();
        return true;
    }

    if (watched == ui->customPlotLeft || watched == ui->customPlotRight)
        return plotEventFilter(static_cast<QWidget *>(watched), event) || QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonRelease
        && (watched == ui->horizontalSliderPlayback || watched == ui->horizontalSliderPitch) && !resettingControls
        && controlsChanged) {
        processAudio(true);
        focusPlot();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::plotEventFilter(QWidget *plot, QEvent *event)
{
    const int plotWidth = ui->customPlotLeft->width();
    switch (event->type()) {
    case QEvent::Wheel:
        scrollPlotsByWheel(static_cast<QWheelEvent *>(event));
        return true;

    case QEvent::Paint:
        // The plot draws its graph and axes first; the overlay goes on top.
        static_cast<QObject *>(plot)->event(event);
        paintPlotOverlay(plot);
        return true;

    // A quick second press arrives as a double click; it starts a drag like any press.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->modifiers() & Qt::ShiftModifier) {
            // With a selection already there, the release moves one of its ends.
            if (selectionStart == -1.0) {
                selectionStart = cursorX;
                selectionDragging = true;
            }
        } else {
            selectionStart = mouse->pos().x();
            selectionEnd = -1.0;
            selectionDragging = true;
        }
        return true;
    }

    case QEvent::MouseMove: {
        if (!selectionDragging)
            return true;
        const int x = static_cast<QMouseEvent *>(event)->pos().x();
        selectionEnd = x;
        if (selectionStart < plotLeftMargin)
            selectionStart = plotLeftMargin;
        if (x > plotWidth)
            selectionEnd = plotWidth;
        // Keep the pointer in view while it drags past either edge.
        QScrollBar *bar = ui->scrollArea->horizontalScrollBar();
        const int position = bar->value();
        const int viewWidth = ui->scrollArea->width();
        if (x > position + viewWidth)
            bar->setValue(x - viewWidth);
        else if (x < position)
            bar->setValue(x);
        repaintPlots();
        return true;
    }

    case QEvent::MouseButtonRelease: {
        const int x = static_cast<QMouseEvent *>(event)->pos().x();
        // Within 4 pixels of the start it was a click, not a drag.
        if (selectionStart > -1.0 && qAbs(x - selectionStart) > 4.0) {
            if (selectionDragging) {
                if (selectionStart > x) {
                    selectionEnd = selectionStart;
                    selectionStart = x;
                } else {
                    selectionEnd = x;
                }
            } else if (x <= selectionStart) {
                selectionStart = x;
            } else {
                selectionEnd = x;
            }
            if (selectionStart < plotLeftMargin)
                selectionStart = plotLeftMargin;
            if (selectionEnd > plotWidth)
                selectionEnd = plotWidth;
            cursorX = selectionStart;
            seekToX(int(selectionStart));
            actionState.wholeSelection = false;
        } else {
            clearSelection();
            seekToX(x);
        }
        repaintPlots();
        selectionDragging = false;
        updateActions();
        return true;
    }

    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->key() == Qt::Key_Right) {
            if (selectionEnd > -1.0 && shift)
                selectionEnd = qMin(selectionEnd + 1.0, double(plotWidth - 1));
            else
                cursorX = qMin(cursorX + 1.0, double(plotWidth - 1));
        } else if (key->key() == Qt::Key_Left) {
            if (selectionEnd > -1.0 && shift) {
                selectionEnd -= 1.0;
                // A selection never shrinks below one pixel.
                if (selectionEnd <= selectionStart)
                    selectionEnd = selectionStart + 1.0;
            } else {
                cursorX = qMax(cursorX - 1.0, double(plotLeftMargin));
            }
        } else {
            return false;
        }
        // The player is not moved: the cursor marks where the next play starts.
        repaintPlots();
        return true;
    }

    default:
        return false;
    }
}

void MainWindow::paintPlotOverlay(QWidget *plot)
{
    if (!plotMarginKnown) {
        // The y axis labels of a new recording may be wider or narrower; cursor and
        // selection keep their distance from time 0.
        const QList<QCPAxisRect *> rects = static_cast<QCustomPlot *>(plot)->axisRects();
        const int margin = rects.isEmpty() ? plotLeftMargin : rects.first()->margins().left();
        const int shift = margin - plotLeftMargin;
        if (cursorX > 0.0 && plotLeftMargin > 0)
            cursorX += shift;
        if (selectionStart > -1.0 && selectionEnd > 0.0) {
            selectionStart += shift;
            selectionEnd += shift;
        }
        plotLeftMargin = margin;
        plotMarginKnown = true;
    }
    if (cursorX == 0.0)
        cursorX = plotLeftMargin;

    {
        QPainter painter(plot);
        const int x = int(cursorX);
        painter.setPen(cursorColor);
        painter.drawLine(x, 0, x, plot->height());
        if (selectionStart > -1.0 && selectionEnd > -1.0) {
            const double left = qMin(selectionStart, selectionEnd);
            const double right = qMax(selectionStart, selectionEnd);
            painter.fillRect(QRectF(left, 0.0, right - left, plot->height()), selectionColor);
        }
    }

    const int seconds = wholeSecondsAtX(cursorX, plotLeftMargin, ui->customPlotLeft->width(), durationMs);
    ui->lblTime->setText(timeLabelText(seconds));
}

void MainWindow::clearSelection()
{
    selectionStart = selectionEnd = -1.0;
    actionState.wholeSelection = false;
    updateActions();
    ui->customPlotLeft->update();
    ui->customPlotRight->update();
}

void MainWindow::repaintPlots()
{
    ui->customPlotLeft->repaint();
    ui->customPlotRight->repaint();
}
