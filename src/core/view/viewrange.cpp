/*
 * Holds the zoom and key ranges, and signals only real changes of the zoom or the shown keys; new
 * recording keys are stored silently.
 */
#include "core/view/viewrange.h"

ViewRange::ViewRange(QObject *parent)
    : QObject(parent)
{
}

void ViewRange::setWidth(int width, const ZoomLimits &limits)
{
    const int bounded = limits.bounded(width);
    const bool canIn = bounded < limits.deepestWidth;
    const bool canOut = bounded > limits.fitWidth;
    // New limits can change what zooming allows at an unchanged width, so the flags are compared
    // too.
    if (bounded == m_width && canIn == m_canZoomIn && canOut == m_canZoomOut)
        return;
    m_width = bounded;
    m_canZoomIn = canIn;
    m_canZoomOut = canOut;
    emit zoomChanged(m_width);
}

void ViewRange::setRecordingKeys(const AxisRange &keys)
{
    m_recordingKeys = keys;
}

void ViewRange::setShownKeys(const AxisRange &keys)
{
    if (keys.lower == m_shownKeys.lower && keys.upper == m_shownKeys.upper)
        return;
    m_shownKeys = keys;
    emit shownChanged(keys.lower, keys.upper);
}
