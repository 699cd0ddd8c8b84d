/*
 * Turns zoom requests into a width for the whole recording's plot and, for a time stretch, the
 * view's left edge there. Zooming by steps and zooming to a stretch both end in
 * ZoomLimits::bounded(), so the limits passed in have the last word on the width. Nothing here
 * keeps state.
 */
#include "core/view/plotzoom.h"

#include <algorithm>
#include <cmath>

#include "core/view/timeaxis.h"

ZoomLimits ZoomLimits::of(int viewWidth, qint64 frames, int margins)
{
    ZoomLimits limits;
    limits.fitWidth = minPlotWidth(viewWidth);
    const qint64 deepest = std::min<qint64>(qMax<qint64>(0, frames) + qMax(0, margins), widestPlot);
    limits.deepestWidth = int(std::max<qint64>(deepest, limits.fitWidth));
    return limits;
}

int ZoomLimits::bounded(double width) const
{
    // Negated so that a NaN width also lands on fitWidth; lround then sees only values between the
    // limits.
    if (!(width > fitWidth))
        return fitWidth;
    if (width >= deepestWidth)
        return deepestWidth;
    return int(std::lround(width));
}

int zoomedWidth(int width, double steps, const ZoomLimits &limits)
{
    return limits.bounded(width * std::pow(zoomStepFactor, steps));
}

ZoomedView zoomToRange(const PlotView &view, double keysMs, double startMs, double endMs,
                       const ZoomLimits &limits)
{
    const int margins = view.marginLeft + view.marginRight;
    const int viewRect = view.viewWidth - margins;
    const double spanMs = endMs - startMs;
    if (viewRect <= 0 || !(keysMs > 0.0) || !(spanMs > 0.0))
        return {limits.fitWidth, 0};

    // Rounded down: the whole stretch stays in view.
    ZoomedView shown;
    // With an 800 pixel rect, 60000 ms of keys and a 7000 ms stretch, 6857.14 becomes 6857 plus
    // margins.
    shown.width = limits.bounded(std::floor(viewRect * keysMs / spanMs) + margins);
    const double pixelsPerMs = double(shown.width - margins) / keysMs;
    const double middle = (startMs + endMs) / 2.0 * pixelsPerMs;
    const int last = qMax(0, shown.width - view.viewWidth);
    shown.offset = qBound(0, int(std::lround(middle - viewRect / 2.0)), last);
    return shown;
}
