/*
 * Maps a scroll offset in the virtual plot to the range of keys in view.
 */
#include "core/view/plotview.h"

#include <QtGlobal>

int PlotView::scrollMaximum() const
{
    return qMax(0, virtualWidth - viewWidth);
}

AxisRange PlotView::shownKeys(const AxisRange &all, int offset) const
{
    const int virtualRect = virtualWidth - marginLeft - marginRight;
    const int viewRect = viewWidth - marginLeft - marginRight;
    // The whole recording, also where the view is no narrower than its plot.
    if (virtualRect <= 0 || viewRect <= 0 || (offset <= 0 && viewRect >= virtualRect))
        return all;
    // With 0 to 10 s over 1000 virtual pixels, a 250 pixel view at offset 500 shows 5 to 7.5 s.
    const double secondsPerPixel = (all.upper - all.lower) / virtualRect;
    AxisRange shown;
    shown.lower = all.lower + offset * secondsPerPixel;
    shown.upper = all.lower + (offset + viewRect) * secondsPerPixel;
    return shown;
}
