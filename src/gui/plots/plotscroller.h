#ifndef TARDIVOX_PLOTSCROLLER_H
#define TARDIVOX_PLOTSCROLLER_H

#include <QObject>
#include <QPixmap>

#include <qcustomplot.h>

class QPaintEvent;

// Moves a plot's view along its time axis by whole pixels without replotting it: a picture of
// the plot kept here is moved, and only the columns that came into view and the margins, where
// tick labels hang over, are drawn again. Following the playhead thus draws a few columns of
// the plot per pixel, not the whole plot; the dots of its lines are placed by time, so that
// they move with the rest.
class PlotScroller : public QObject
{
    Q_OBJECT

public:
    // The scroller of plot, made at the first call; it lives as the plot's child.
    static PlotScroller *of(QCustomPlot *plot);

    // Shows the keys from lower to upper: shifted where that is a move by whole pixels at the
    // same zoom and layout as drawn, else set and (with replot) replotted.
    void showKeys(double lower, double upper, bool replot);
    // Paints the event's region of the plot: from its own buffers where they hold the range
    // shown, else from the picture kept here.
    void paint(QPaintEvent *event);

private:
    explicit PlotScroller(QCustomPlot *plot);
    bool shift(double lower, double upper);
    // Sets the dots of the lines across the plot; true when they moved.
    bool anchorDots(double lower, double upper);
    // Draws the plot's background and items over region of the picture.
    void drawInto(const QRegion &region);

    QCustomPlot *m_plot;
    // The plot's buffers were drawn for another range than the one shown.
    bool m_buffersBehind = false;
    // The plot as drawn for the range shown, without what the window draws over it; null
    // until a shift needs it.
    QPixmap m_picture;
    QPixmap m_scratch;
    // The plot's size and axis rect at its last replot, which a shift keeps.
    QSize m_drawnSize;
    QRect m_drawnRect;
};

#endif // TARDIVOX_PLOTSCROLLER_H
