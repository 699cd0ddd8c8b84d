#ifndef TARDIVOX_VIEWRANGE_H
#define TARDIVOX_VIEWRANGE_H

#include <QObject>

#include "core/view/plotdata.h"
#include "core/view/plotzoom.h"

// The part of the recording the plots show: the zoom (the width of the whole recording's
// plot, PlotView::virtualWidth), the keys the whole recording spans and those shown, in
// seconds. The plots write it; the zoom actions follow it.
class ViewRange : public QObject
{
    Q_OBJECT

public:
    explicit ViewRange(QObject *parent = nullptr);

    int width() const { return m_width; }
    // Zoom In and Zoom Out have somewhere to go at the limits last given.
    bool canZoomIn() const { return m_canZoomIn; }
    bool canZoomOut() const { return m_canZoomOut; }
    // width kept within limits; zoomChanged when the width or what the limits allow changed.
    void setWidth(int width, const ZoomLimits &limits);

    // The recording's keys, 0 to its last frame's time.
    const AxisRange &recordingKeys() const { return m_recordingKeys; }
    void setRecordingKeys(const AxisRange &keys);
    const AxisRange &shownKeys() const { return m_shownKeys; }
    void setShownKeys(const AxisRange &keys);

signals:
    void zoomChanged(int width);
    void shownChanged(double lowerSeconds, double upperSeconds);

private:
    int m_width = 0;
    bool m_canZoomIn = true;
    bool m_canZoomOut = true;
    AxisRange m_recordingKeys;
    AxisRange m_shownKeys;
};

#endif // TARDIVOX_VIEWRANGE_H
