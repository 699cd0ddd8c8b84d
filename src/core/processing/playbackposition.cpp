#include "core/processing/playbackposition.h"

#include <QtGlobal>

double PlaybackGeometry::processedMs() const
{
    return timeScale > 0.0 ? durationMs / timeScale : 0.0;
}

double PlaybackGeometry::pixelsPerProcessedMs() const
{
    if (durationMs <= 0 || axisSpan <= 0)
        return 0.0;
    return double(axisSpan) / durationMs * timeScale;
}

double processedPositionForX(const PlaybackGeometry &g, double x, double snippetStartMs)
{
    const double total = g.processedMs();
    if (g.axisSpan <= 0 || total <= 0.0)
        return 0.0;
    const double p = (x - g.plotLeftMargin) / (g.axisSpan / total) - snippetStartMs;
    return qBound(0.0, p, total);
}

double playheadXForPosition(const PlaybackGeometry &g, double positionMs, double snippetStartMs)
{
    return (positionMs + snippetStartMs) * g.pixelsPerProcessedMs() + g.plotLeftMargin;
}
