#ifndef TARDIVOX_LINESPANS_H
#define TARDIVOX_LINESPANS_H

#include <QObject>

#include "core/subtitles/transcript.h"

class QColor;
class QEvent;
class QPainter;
class QWidget;
class RecordingSession;
struct TimeAxis;

// The session's lines on the plots: a span under the waveform for each, with its number, and
// its edges taken with the mouse; the line drawn follows the drag, and the release moves the
// edge in the session.
class LineSpans : public QObject
{
    Q_OBJECT

public:
    explicit LineSpans(RecordingSession *session, QObject *parent = nullptr);

    void paint(QPainter *painter, const TimeAxis &axis, int height, const QColor &fill, const QColor &text) const;
    // A press, move or release on plot; false for events that are not a line edge's.
    // selecting: a selection is being dragged, so no edge is offered.
    bool mouseEvent(QWidget *plot, QEvent *event, const TimeAxis &axis, bool selecting);

signals:
    // The plots are to be drawn again.
    void changed();
    // A click by an edge, as anywhere else: the cursor is to go to ms.
    void clicked(double ms);

private:
    // The line with an edge within reach of x, and which edge; -1 for none.
    int edgeNear(double x, const TimeAxis &axis, LineEdge *edge) const;
    bool press(double x, const TimeAxis &axis);
    // The lines as drawn: the session's, with an edge being dragged where it is now.
    Transcript drawn() const;

    RecordingSession *m_session;
    // A line's edge dragged: the line (-1 for none), which edge, where it is now.
    int m_line = -1;
    LineEdge m_edge = LineEdge::Start;
    double m_toMs = 0.0;
    // Where the press was: a release as near is a click, which moves the cursor instead.
    double m_fromX = 0.0;
};

#endif // TARDIVOX_LINESPANS_H
