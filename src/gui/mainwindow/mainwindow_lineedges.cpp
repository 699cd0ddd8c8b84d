// A line's edges dragged on the waveform: the pointer turns near one, the line drawn follows
// the drag, and the release moves the edge in the session.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QMouseEvent>

#include "core/view/timeaxis.h"
#include "gui/mainwindow/transcriptwindowstate.h"

namespace {

// How near (pixels) the pointer must be to take an edge.
constexpr double edgeReach = 4.0;
// A press and release this near (pixels) are a click.
constexpr double clickReach = 2.0;

} // namespace

int MainWindow::lineEdgeNear(double x, const TimeAxis &axis, LineEdge *edge) const
{
    const Transcript &transcript = recordingSession->transcript();
    if (axis.isEmpty())
        return -1;
    int nearest = -1;
    double nearestDistance = edgeReach + 1.0;
    for (int i = 0; i < transcript.size(); ++i) {
        const SubtitleLine &line = transcript.line(i);
        const double startX = axis.xForMs(line.startMs);
        if (startX > x + edgeReach)
            break;
        // Where one line ends as the next starts, the side of the pointer chooses: the end
        // of the line left of it, the start of the one right of it.
        const double toEnd = qAbs(x - axis.xForMs(line.endMs)) + (x > axis.xForMs(line.endMs) ? 0.5 : 0.0);
        const double toStart = qAbs(x - startX) + (x < startX ? 0.5 : 0.0);
        if (toStart <= edgeReach + 0.5 && toStart < nearestDistance) {
            nearest = i;
            nearestDistance = toStart;
            *edge = LineEdge::Start;
        }
        if (toEnd <= edgeReach + 0.5 && toEnd < nearestDistance) {
            nearest = i;
            nearestDistance = toEnd;
            *edge = LineEdge::End;
        }
    }
    return nearest;
}

bool MainWindow::lineEdgeMouseEvent(QWidget *plot, QEvent *event, const TimeAxis &axis)
{
    TranscriptWindowState &state = *transcriptState;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const double x = mouse->pos().x();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        LineEdge edge = LineEdge::Start;
        const int line = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier
            ? lineEdgeNear(x, axis, &edge)
            : -1;
        if (line < 0)
            return false;
        state.draggedLine = line;
        state.draggedEdge = edge;
        state.draggedFromX = x;
        const SubtitleLine &dragged = recordingSession->transcript().line(line);
        state.draggedToMs = edge == LineEdge::Start ? dragged.startMs : dragged.endMs;
        return true;
    }
    case QEvent::MouseMove:
        if (state.draggedLine < 0) {
            LineEdge edge = LineEdge::Start;
            if (!plots->tracking().selectionDragging && lineEdgeNear(x, axis, &edge) >= 0)
                plot->setCursor(Qt::SizeHorCursor);
            else
                plot->unsetCursor();
            return false;
        }
        state.draggedToMs = axis.msForX(x);
        plots->repaint();
        return true;
    case QEvent::MouseButtonRelease: {
        if (state.draggedLine < 0)
            return false;
        const int line = state.draggedLine;
        state.draggedLine = -1;
        if (qAbs(x - state.draggedFromX) <= clickReach) {
            // A click by an edge, as anywhere else: the cursor goes there.
            clearSelection();
            seekToMs(axis.msForX(x));
        } else {
            recordingSession->moveLineEdge(line, state.draggedEdge, axis.msForX(x));
        }
        plots->repaint();
        updateActions();
        return true;
    }
    default:
        return false;
    }
}

Transcript MainWindow::linesDrawn() const
{
    const TranscriptWindowState &state = *transcriptState;
    Transcript drawn = recordingSession->transcript();
    if (state.draggedLine >= 0)
        drawn.moveEdge(state.draggedLine, state.draggedEdge, qBound(0.0, state.draggedToMs, recordingSession->lengthMs()));
    return drawn;
}
