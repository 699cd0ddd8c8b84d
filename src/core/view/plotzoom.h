#ifndef TARDIVOX_PLOTZOOM_H
#define TARDIVOX_PLOTZOOM_H

#include <QtGlobal>

#include "core/view/plotview.h"

// The zoom is the width of the whole recording's plot (PlotView::virtualWidth). Here is its
// arithmetic; the window only applies the widths and left edges it gives.

// One step of Zoom In, and one notch of the wheel: two steps double the width.
constexpr double zoomStepFactor = 1.4142135623730951;
// One notch of a common mouse wheel in QWheelEvent::angleDelta().
constexpr int wheelNotch = 120;
// No plot is wider, whatever the recording: scroll positions stay well within int.
constexpr int widestPlot = 1 << 30;

// The widths a recording's plot may take: from the whole recording across the view to one
// frame per pixel of the axis rect (closer shows no more, as each column is one sample).
struct ZoomLimits {
    int fitWidth = 100;
    int deepestWidth = 100; // never below fitWidth

    static ZoomLimits of(int viewWidth, qint64 frames, int margins);
    int bounded(double width) const;
};

// width zoomed by steps of zoomStepFactor (out where steps < 0; a fraction for a fine wheel),
// rounded and kept within the limits. A step in and a step out come back to width.
int zoomedWidth(int width, double steps, const ZoomLimits &limits);

// A zoom and the view's left edge there, as the scroll bar counts it.
struct ZoomedView {
    int width = 0;
    int offset = 0;
};

// The zoom at which startMs..endMs spans the view's axis rect, and the left edge that shows
// it there; where that would pass the deepest zoom, the stretch is centred at the deepest.
// keysMs: the time the virtual axis rect spans, from 0. The view's width and margins are
// those of view; its virtual width is not read.
ZoomedView zoomToRange(const PlotView &view, double keysMs, double startMs, double endMs,
                       const ZoomLimits &limits);

#endif // TARDIVOX_PLOTZOOM_H
