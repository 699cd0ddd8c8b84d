#ifndef TARDIVOX_PLOTSVIEW_H
#define TARDIVOX_PLOTSVIEW_H

#include <QMargins>
#include <QObject>

#include <functional>
#include <memory>

#include "core/view/plottracking.h"
#include "core/view/plotview.h"
#include "core/view/plotzoom.h"
#include "core/view/waveformcolumns.h"
#include "gui/plots/plotpalette.h"

class QCustomPlot;
class QEvent;
class QKeyEvent;
class QLabel;
class QPainter;
class QPalette;
class QScrollBar;
class QWheelEvent;
class QWidget;
class RecordingSession;
struct TimeAxis;

// The widgets of the form the plots are drawn in.
struct PlotWidgets {
    QCustomPlot *left = nullptr;
    QCustomPlot *right = nullptr;
    QScrollBar *scrollBar = nullptr;
    // The room the plots are laid out in: the view's width.
    QWidget *area = nullptr;
    QLabel *timeLabel = nullptr;
};

// What the plots draw and do that other parts of the window own.
struct PlotHooks {
    // Painted under the cursor line, in this order.
    std::function<void(QPainter *, const TimeAxis &, int height, const QPalette &)> paintBeats;
    std::function<void(QPainter *, const TimeAxis &, int height)> paintLineSpans;
    // Tried first with every mouse event on a plot; true when it took the event.
    std::function<bool(QWidget *plot, QEvent *event, const TimeAxis &axis)> lineEdgeMouseEvent;
    // Where a selection's end dragged to ms goes (the beats' snapping).
    std::function<double(double ms, Qt::KeyboardModifiers, double otherEndMs)> snappedMs;
    std::function<void(double ms)> seekToMs;
    // A click without a drag: the selection goes, with what follows it.
    std::function<void()> clearSelection;
    // A drag has made a selection: the loop heard follows.
    std::function<void()> loopMade;
    std::function<void()> selectionMade;
    std::function<void()> updateActions;
    std::function<bool()> isPlaying;
    std::function<bool()> recordingLoaded;
    // The user zoomed, even where the zoom stays.
    std::function<void()> zoomed;
};

// Both plots and their scroll bar as a view of the recording session: they draw its cursor,
// selection and marks over the waveform and the zoom and range of its ViewRange, and mouse and
// keys on them write to it.
class PlotsView : public QObject
{
    Q_OBJECT

public:
    PlotsView(const PlotWidgets &widgets, RecordingSession *session, PlotHooks hooks, QObject *parent = nullptr);

    // The plots get the recording; samplesPath: the state file the summary was made from,
    // read where the plots are zoomed in closer than the summary's blocks.
    void show(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath, int graphQuality);
    // The zoom for the recording just shown: kept (keepZoom) or fitted; the plots drawn once.
    void fitZoom(bool keepZoom, int oldPlotWidth, int oldDurationMs);
    // The time axis as the plots draw it: pixel x of the plot widgets as they are shown.
    TimeAxis timeAxis() const;
    // The same time axis in the pixels of the whole recording's plot at the present zoom,
    // where the scroll bar's value is the view's left edge.
    TimeAxis recordingAxis() const;
    // The zoom, kept within its limits; the view brings the cursor to its middle once it lies
    // beyond the first half, else keeps the time at its left edge.
    void setPlotWidth(int width);
    // Zoom In and Out by steps of plotzoom.h's factor, a fraction of one for a fine wheel.
    void zoomBy(double steps);
    void zoomToFit();
    void zoomToSelection();
    void repaint();
    void focus();
    // The colours from palette, for the plots and the overlay.
    void applyPalette(const QPalette &palette);
    const PlotColors &colors() const { return m_colors; }
    // What the plots draw: the present state's summary, and its columns for both plots.
    WaveformColumns &waveform() { return m_waveform; }
    PlotTracking &tracking() { return m_tracking; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ZoomLimits zoomLimits() const;
    // The zoom, the plots' width and their axis margins.
    PlotView plotView() const;
    // The zoom alone: the plots' widths.
    void applyPlotWidth(int width);
    // The plots from left edge offset, as the scroll bar counts it.
    void showPlotsFrom(int offset);
    // Both plots' time axes to the part of the recording the scroll bar shows.
    // replot false: the ranges only, for plots about to replot themselves.
    void showScrolledRange(bool replot = true);
    void setUpScrolling();
    // The wheel scrolls; with Ctrl it zooms, the time under the pointer staying there.
    void wheelEvent(QWheelEvent *event);
    // The plot area changed width from oldWidth: plots zoomed out to the whole recording fill it.
    void areaResized(int oldWidth);
    bool plotEvent(QWidget *plot, QEvent *event);
    bool mouseEvent(QEvent *event, const TimeAxis &axis);
    bool keyEvent(QKeyEvent *key, const TimeAxis &axis);
    void paintOverlay(QWidget *plot);
    // The plots repainted where a cursor line moves from fromMs to toMs.
    void updateCursorColumns(double fromMs, double toMs);
    // The time label, and the plots' description of the cursor for screen readers.
    void showTimeLabel(const TimeAxis &axis);

    PlotWidgets m_widgets;
    RecordingSession *m_session = nullptr;
    PlotHooks m_hooks;
    WaveformColumns m_waveform;
    PlotTracking m_tracking;
    // The axis margins the shown range was last set for.
    QMargins m_shownMargins;
    PlotColors m_colors;
};

#endif // TARDIVOX_PLOTSVIEW_H
