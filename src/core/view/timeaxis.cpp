/*
 * Maps recording time to plot pixels and back on one linear scale, and derives from it when a
 * cursor's drawn column and its label change. drawn() builds the axis from the visible window; the
 * other methods only read it and give a fixed answer on an empty one.
 */
#include "core/view/timeaxis.h"

#include <QtGlobal>

#include <cmath>

TimeAxis TimeAxis::drawn(int rectLeft, int rectWidth, double lowerS, double upperS, double durationMs)
{
    TimeAxis axis;
    axis.durationMs = qMax(0.0, durationMs);
    const double shownMs = (upperS - lowerS) * 1000.0;
    if (rectWidth <= 0 || !(shownMs > 0.0))
        return axis;
    const double pixelsPerMs = rectWidth / shownMs;
    // Time 0 may lie far left of the rect: a rect at 50, 1000 pixels wide, showing 10 to 20 s has
    // 0.1 pixels per ms, so left is -950.
    axis.left = rectLeft - lowerS * 1000.0 * pixelsPerMs;
    axis.width = axis.durationMs * pixelsPerMs;
    return axis;
}

double TimeAxis::xForMs(double ms) const
{
    if (isEmpty())
        return left;
    return left + qBound(0.0, ms, durationMs) / durationMs * width;
}

double TimeAxis::msForX(double x) const
{
    if (isEmpty())
        return 0.0;
    return qBound(0.0, (x - left) / width * durationMs, durationMs);
}

double TimeAxis::msPerPixel() const
{
    return isEmpty() ? 0.0 : durationMs / width;
}

double TimeAxis::msToNextColumn(double ms) const
{
    if (isEmpty())
        return (std::floor(ms / 1000.0) + 1.0) * 1000.0 - ms;
    // Column qRound(x) ends where x reaches its middle + 0.5.
    const double edge = std::floor(xForMs(ms) + 0.5) + 0.5;
    // At 10 ms per pixel and left 0, 42 ms is x 4.2, its column ends at 4.5, and 3 ms remain.
    const double to = (edge - left) / width * durationMs - ms;
    // A playhead past the end, or rounding, can give 0 or less; one pixel's time keeps the result
    // positive.
    return to > 0.0 ? to : msPerPixel();
}

int TimeAxis::labelSeconds(double ms) const
{
    if (isEmpty())
        return ms > 0.0 ? int(ms / 1000.0) : 0;
    const double column = qRound(xForMs(ms));
    return int(std::floor(msForX(column + 0.5) / 1000.0));
}

QString timeLabelText(int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    if (hours < 1)
        return QString::asprintf("%02d:%02d", minutes, secs);
    return QString::asprintf("%02d:%02d:%02d", hours, minutes, secs);
}

int maxPlotWidth(int devicePixelRatio)
{
    return devicePixelRatio <= 1 ? 32767 : 32767 / devicePixelRatio;
}

int minPlotWidth(int viewWidth)
{
    return viewWidth < 100 ? 100 : viewWidth;
}
