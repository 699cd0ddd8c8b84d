#include "gui/plots/plotsview.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/session/recordingsession.h"
#include "core/view/timeaxis.h"
#include "core/view/timelabel.h"
#include "gui/plots/plotscroller.h"
#include "qcustomplot.h"

namespace {
void paintMarkers(QPainter *painter, const TimeAxis &axis, int height, const PracticeMarks &shown,
                  const QColor &color)
{
    painter->setPen(color);
    const int textTop = painter->fontMetrics().ascent() + 2;
    for (const PracticeMarker &marker : shown.markers()) {
        const int x = qRound(axis.xForMs(double(marker.positionMs)));
        painter->drawLine(x, 0, x, height);
        painter->drawText(x + 3, textTop, marker.name);
    }
}
} // namespace

bool PlotsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widgets.area) {
        if (event->type() == QEvent::Resize)
            areaResized(static_cast<QResizeEvent *>(event)->oldSize().width());
        return false;
    }
    return plotEvent(static_cast<QWidget *>(watched), event);
}

TimeAxis PlotsView::timeAxis() const
{
    // The axis rect as last laid out; its width follows the plot's present width, since a
    // plot resized with the window is laid out again only at its next replot.
    QCustomPlot *plot = m_widgets.left;
    QCPAxisRect *rect = plot->axisRect();
    if (!rect || rect->width() <= 0)
        return TimeAxis();
    const QMargins margins = rect->margins();
    const QCPRange range = plot->xAxis->range();
    return TimeAxis::drawn(rect->left(), plot->width() - margins.left() - margins.right(), range.lower, range.upper,
                           m_session->lengthMs());
}

bool PlotsView::plotEvent(QWidget *plot, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;

    case QEvent::Resize:
        // Resized with the window: the view shows more or less of the recording at the same
        // zoom. The plot replots itself after this.
        showScrolledRange(false);
        return false;

    case QEvent::Paint:
        // The plot draws its graph and axes first; the overlay goes on top.
        PlotScroller::of(static_cast<QCustomPlot *>(plot))->paint(static_cast<QPaintEvent *>(event));
        paintOverlay(plot);
        return true;

    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return m_hooks.lineEdgeMouseEvent(plot, event, timeAxis()) || mouseEvent(event, timeAxis());

    case QEvent::KeyPress:
        return keyEvent(static_cast<QKeyEvent *>(event), timeAxis());

    default:
        return false;
    }
}

bool PlotsView::mouseEvent(QEvent *event, const TimeAxis &axis)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = mouse->pos().x();
    // Where the press was, in the whole recording's pixels, so that it stays put while the
    // view scrolls under a drag.
    QScrollBar *bar = m_widgets.scrollBar;
    const int scrolledX = x + bar->value();
    switch (event->type()) {
    // A quick second press arrives as a double click; it starts a drag like any press.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->modifiers() & Qt::ShiftModifier) {
            // With a selection already there, the release moves one of its ends.
            if (m_session->selectionStartMs() == -1.0) {
                m_tracking.selectionDragging = true;
                m_session->setSelection(m_session->cursorMs(), -1.0);
                m_tracking.anchorMs = m_session->selectionStartMs();
            }
            m_tracking.pressX = recordingAxis().xForMs(m_session->selectionStartMs());
        } else {
            // Dragging first: the live engine loops what it looped until the release.
            m_tracking.selectionDragging = true;
            m_session->setSelection(m_hooks.snappedMs(axis.msForX(x), mouse->modifiers(), -1.0), -1.0);
            m_tracking.anchorMs = m_session->selectionStartMs();
            m_tracking.pressX = scrolledX;
        }
        return true;

    case QEvent::MouseMove: {
        if (!m_tracking.selectionDragging)
            return true;
        // The session keeps the ends in order; the press stays the drag's anchor.
        m_session->setSelection(m_tracking.anchorMs,
                                       m_hooks.snappedMs(axis.msForX(x), mouse->modifiers(), m_tracking.anchorMs));
        m_tracking.pressX = qMax(m_tracking.pressX, recordingAxis().left);
        // Keep the pointer in view while it drags past either edge.
        const int viewWidth = m_widgets.left->width();
        if (x > viewWidth)
            bar->setValue(bar->value() + x - viewWidth);
        else if (x < 0)
            bar->setValue(bar->value() + x);
        repaint();
        return true;
    }

    case QEvent::MouseButtonRelease: {
        // A click places the cursor where it is; an end of a selection goes to its beat.
        const double ms = axis.msForX(x);
        const double endMs =
            m_hooks.snappedMs(ms, mouse->modifiers(), m_tracking.selectionDragging ? m_tracking.anchorMs : -1.0);
        // Within 4 pixels of the start it was a click, not a drag.
        const double start = m_session->selectionStartMs();
        if (start > -1.0 && qAbs(scrolledX - m_tracking.pressX) > 4.0) {
            // Ends the drag first: the live engine takes the loop made by it.
            const bool dragged = m_tracking.selectionDragging;
            m_tracking.selectionDragging = false;
            if (dragged)
                m_session->setSelection(m_tracking.anchorMs, endMs);
            else if (endMs <= start)
                m_session->setSelection(endMs, m_session->selectionEndMs());
            else
                m_session->setSelection(start, endMs);
            m_hooks.loopMade();
            m_session->setCursorMs(m_session->selectionStartMs());
            m_hooks.seekToMs(m_session->selectionStartMs());
        } else {
            m_tracking.selectionDragging = false;
            m_hooks.clearSelection();
            m_hooks.seekToMs(ms);
        }
        // The drag's selection is the same as its last move made, which was not followed.
        m_hooks.selectionMade();
        repaint();
        m_hooks.updateActions();
        return true;
    }

    default:
        return false;
    }
}

bool PlotsView::keyEvent(QKeyEvent *key, const TimeAxis &axis)
{
    // The arrows move by one pixel of the axis as drawn.
    const double step = axis.msPerPixel();
    const double endMs = axis.durationMs;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    // Select All's selection stays whole for the edits, as it always has, when its end moves.
    const auto moveEnd = [this](double ms) {
        m_session->setSelection(m_session->selectionStartMs(), ms, m_session->wholeSelection());
    };
    if (key->key() == Qt::Key_Right) {
        if (m_session->selectionEndMs() > -1.0 && shift)
            moveEnd(qMin(m_session->selectionEndMs() + step, endMs));
        else
            m_session->setCursorMs(qMin(m_session->cursorMs() + step, endMs));
    } else if (key->key() == Qt::Key_Left) {
        if (m_session->selectionEndMs() > -1.0 && shift) {
            // A selection never shrinks below one pixel.
            const double start = m_session->selectionStartMs();
            const double end = m_session->selectionEndMs() - step;
            moveEnd(end <= start ? start + step : end);
        } else {
            m_session->setCursorMs(qMax(m_session->cursorMs() - step, 0.0));
        }
    } else {
        return false;
    }
    // The player is not moved: the cursor marks where the next play starts.
    repaint();
    return true;
}

void PlotsView::paintOverlay(QWidget *plot)
{
    const TimeAxis axis = timeAxis();
    {
        QPainter painter(plot);
        m_hooks.paintBeats(&painter, axis, plot->height(), plot->palette());
        m_hooks.paintLineSpans(&painter, axis, plot->height());
        // On the column where the axis draws its tick of the same time.
        const int x = qRound(axis.xForMs(m_session->cursorMs()));
        painter.setPen(m_colors.cursor);
        painter.drawLine(x, 0, x, plot->height());
        if (m_session->hasSelection()) {
            // The session keeps the ends in order.
            const double left = axis.xForMs(m_session->selectionStartMs());
            const double right = axis.xForMs(m_session->selectionEndMs());
            painter.fillRect(QRectF(left, 0.0, right - left, plot->height()), m_colors.selection);
        } else if (m_session->selectionStartMs() > -1.0) {
            // A Loop Start waiting for its end.
            const int start = qRound(axis.xForMs(m_session->selectionStartMs()));
            painter.setPen(m_colors.selection);
            painter.drawLine(start, 0, start, plot->height());
        }
        paintMarkers(&painter, axis, plot->height(), m_session->marks(), m_colors.marker);
    }

    showTimeLabel(axis);
}

void PlotsView::showTimeLabel(const TimeAxis &axis)
{
    const QString text = timeLabelText(m_session->cursorMs(), m_session->lengthMs(), m_session->hasSelection(),
                                       m_session->selectionStartMs(), m_session->selectionEndMs());
    if (m_widgets.timeLabel->text() != text)
        m_widgets.timeLabel->setText(text);

    // The marker the cursor line is drawn on, within a pixel each side.
    QString description = tr("Cursor at %1").arg(text);
    const double near = qMax(axis.msPerPixel(), 1.0);
    const PracticeMarks shown = m_session->marks();
    for (const PracticeMarker &marker : shown.markers()) {
        if (qAbs(double(marker.positionMs) - m_session->cursorMs()) <= near) {
            description += QLatin1Char('\n') + tr("Marker %1").arg(marker.name);
            break;
        }
    }
    for (QWidget *plot : {static_cast<QWidget *>(m_widgets.left), static_cast<QWidget *>(m_widgets.right)}) {
        if (plot->accessibleDescription() == description)
            continue;
        plot->setAccessibleDescription(description);
        QAccessibleEvent event(plot, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}
