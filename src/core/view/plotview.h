#ifndef TARDIVOX_PLOTVIEW_H
#define TARDIVOX_PLOTVIEW_H

#include "core/view/plotdata.h"

// The plots are only as wide as the view; the zoom is the width of a virtual plot of the whole
// recording, and the view shows a window of it. Scroll positions are the window's left edge in
// the virtual plot's pixels, so that they keep one meaning whatever the plots' width.
struct PlotView {
    int virtualWidth = 0;  // the whole recording's plot, axis margins included
    int viewWidth = 0;     // the plots as shown
    int marginLeft = 0;    // the axis rect's margins, the same in both
    int marginRight = 0;

    // The last left edge: the view then ends where the virtual plot ends.
    int scrollMaximum() const;
    // The keys the view shows from left edge offset, where all spans the virtual axis rect.
    AxisRange shownKeys(const AxisRange &all, int offset) const;
    // The left edge at the zoom of after that keeps the time shown x pixels right of the
    // view's axis rect where it is, seen from left edge offset here; within after's scroll.
    int offsetKeeping(double x, int offset, const PlotView &after) const;
};

#endif // TARDIVOX_PLOTVIEW_H
