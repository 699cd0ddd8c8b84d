/*
 * Converts recording times to player positions and back; both directions give 0 for an empty
 * recording.
 */
#include "core/processing/playbackposition.h"

#include <QtGlobal>

double PlaybackGeometry::processedMs() const
{
    return timeScale > 0.0 ? durationMs / timeScale : 0.0;
}

double processedPositionForMs(const PlaybackGeometry &g, double ms, double snippetStartMs)
{
    const double total = g.processedMs();
    if (g.durationMs <= 0 || total <= 0.0)
        return 0.0;
    // With 10000 ms at scale 0.5, total is 20000, so 2500 ms lies at 5000 less the snippet's
    // start.
    return qBound(0.0, ms / g.durationMs * total - snippetStartMs, total);
}

double recordingMsForPosition(const PlaybackGeometry &g, double positionMs, double snippetStartMs)
{
    if (g.durationMs <= 0)
        return 0.0;
    // Unlike the other direction, this is not clamped.
    return (positionMs + snippetStartMs) * g.timeScale;
}
