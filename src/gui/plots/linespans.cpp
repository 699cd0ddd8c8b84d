/*
 * Draws the numbered spans of a transcript and lets the mouse drag their edges. A press near an
 * edge stores the line in m_line, moves update m_toMs, and the release clears m_line and then
 * either reports a click or hands the new time to the session. The session's transcript is not
 * touched before that release: painting uses a copy with the dragged edge moved, and with m_line
 * at -1 the copy is drawn as it is.
 */
#include "gui/plots/linespans.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "core/session/recordingsession.h"
#include "core/view/timeaxis.h"

namespace {

// How near (pixels) the pointer must be to take an edge.
constexpr double edgeReach = 4.0;
// A press and release this near (pixels) are a click.
constexpr double clickReach = 2.0;

} // namespace

LineSpans::LineSpans(RecordingSession *session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

void LineSpans::paint(QPainter *painter, const TimeAxis &axis, int height, const QColor &fill, const QColor &text) const
{
    if (m_session->transcript().isEmpty())
        return;
    const Transcript transcript = drawn();
    const double firstMs = axis.msForX(0.0);
    const double lastMs = axis.msForX(painter->device()->width());
    const int textBottom = height - painter->fontMetrics().descent() - 2;
    // Stopping at the first line that starts beyond the right side needs the lines in order of
    // start.
    for (int i = 0; i < transcript.size() && transcript.line(i).startMs <= lastMs; ++i) {
        const SubtitleLine &line = transcript.line(i);
        if (line.endMs < firstMs)
            continue;
        const double left = axis.xForMs(line.startMs);
        const double right = axis.xForMs(line.endMs);
        painter->fillRect(QRectF(left, 0.0, qMax(1.0, right - left), height), fill);
        painter->setPen(text);
        painter->drawText(QPointF(left + 3.0, textBottom), QString::number(i + 1));
    }
}

int LineSpans::edgeNear(double x, const TimeAxis &axis, LineEdge *edge) const
{
    const Transcript &transcript = m_session->transcript();
    if (axis.isEmpty())
        return -1;
    int nearest = -1;
    // Just above the largest distance accepted, 4.5, so the first edge in reach is taken.
    double nearestDistance = edgeReach + 1.0;
    for (int i = 0; i < transcript.size(); ++i) {
        const SubtitleLine &line = transcript.line(i);
        const double startX = axis.xForMs(line.startMs);
        if (startX > x + edgeReach)
            break;
        // Where one line ends as the next starts, the side of the pointer chooses: the end
        // of the line left of it, the start of the one right of it.
        const double toEnd = qAbs(x - axis.xForMs(line.endMs)) + (x > axis.xForMs(line.endMs) ? 0.5 : 0.0);
        // With an end and a start both at 100, a pointer at 98 has 2 to the end and 2.5 to the
        // start, and at 102 the reverse; at 100 itself both are 0 and the earlier line's end
        // stays, as only a smaller distance replaces it.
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

bool LineSpans::press(double x, const TimeAxis &axis)
{
    LineEdge edge = LineEdge::Start;
    const int line = edgeNear(x, axis, &edge);
    if (line < 0)
        return false;
    m_line = line;
    m_edge = edge;
    m_fromX = x;
    const SubtitleLine &dragged = m_session->transcript().line(line);
    // Starts at the edge's present time, so a repaint before the first move shows it unmoved.
    m_toMs = edge == LineEdge::Start ? dragged.startMs : dragged.endMs;
    return true;
}

bool LineSpans::mouseEvent(QWidget *plot, QEvent *event, const TimeAxis &axis, bool selecting)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const double x = mouse->pos().x();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier && press(x, axis);
    case QEvent::MouseMove:
        if (m_line < 0) {
            LineEdge edge = LineEdge::Start;
            if (!selecting && edgeNear(x, axis, &edge) >= 0)
                plot->setCursor(Qt::SizeHorCursor);
            else
                plot->unsetCursor();
            return false;
        }
        m_toMs = axis.msForX(x);
        emit changed();
        return true;
    case QEvent::MouseButtonRelease: {
        if (m_line < 0)
            return false;
        const int line = m_line;
        // Cleared before the signals and the session call, so a repaint they cause no longer shows
        // the drag.
        m_line = -1;
        // Only the two end points count: a drag out and back to within 2 pixels is a click and
        // moves no edge.
        if (qAbs(x - m_fromX) <= clickReach)
            emit clicked(axis.msForX(x));
        else
            m_session->moveLineEdge(line, m_edge, axis.msForX(x));
        emit changed();
        return true;
    }
    default:
        return false;
    }
}

Transcript LineSpans::drawn() const
{
    Transcript lines = m_session->transcript();
    // The pointer may leave the recording; the edge drawn stays between 0 and its length.
    if (m_line >= 0)
        lines.moveEdge(m_line, m_edge, qBound(0.0, m_toMs, m_session->lengthMs()));
    return lines;
}
