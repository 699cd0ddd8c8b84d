#include "gui/plots/plotsview.h"

#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "core/session/recordingsession.h"
#include "core/view/plotzoom.h"
#include "core/view/timeaxis.h"
#include "gui/plots/plotscroller.h"
#include "qcustomplot.h"

namespace {
// Only the side margins place the time axis.
bool sameSides(const QMargins &a, const QMargins &b)
{
    return a.left() == b.left() && a.right() == b.right();
}

// Tick labels of a new range can need other margins, whose range needs the first ones again;
// margins that only grow settle at the wider of the two.
void holdWiderMargins(const PlotWidgets &widgets, const QMargins &a, const QMargins &b)
{
    for (QCustomPlot *plot : {widgets.left, widgets.right}) {
        QMargins least = plot->axisRect()->minimumMargins();
        least.setLeft(std::max({least.left(), a.left(), b.left()}));
        least.setRight(std::max({least.right(), a.right(), b.right()}));
        plot->axisRect()->setMinimumMargins(least);
    }
}
} // namespace

void PlotsView::zoomBy(double steps)
{
    setPlotWidth(zoomedWidth(m_session->view()->width(), steps, zoomLimits()));
    // Even where the width stays, the zoom counts as a change of the controls.
    m_hooks.zoomed();
}

void PlotsView::zoomToFit()
{
    setPlotWidth(zoomLimits().fitWidth);
    m_hooks.zoomed();
}

void PlotsView::zoomToSelection()
{
    // A selection still being dragged is not made yet.
    if (m_tracking.selectionDragging || !m_session->hasSelection())
        return;
    const AxisRange &keys = m_session->view()->recordingKeys();
    const double keysMs = (keys.upper - keys.lower) * 1000.0;
    const ZoomedView shown = zoomToRange(plotView(), keysMs, m_session->selectionStartMs(),
                                         m_session->selectionEndMs(), zoomLimits());
    applyPlotWidth(shown.width);
    showPlotsFrom(shown.offset);
    m_hooks.zoomed();
}

ZoomLimits PlotsView::zoomLimits() const
{
    const WaveformSummary *summary = m_waveform.summary();
    const QMargins margins = m_widgets.left->axisRect()->margins();
    return ZoomLimits::of(m_widgets.area->width(), summary ? summary->frameCount() : 0,
                          margins.left() + margins.right());
}

void PlotsView::setPlotWidth(int width)
{
    const PlotView before = plotView();
    const int offset = m_widgets.scrollBar->value();
    applyPlotWidth(width);
    const int half = m_widgets.area->width() / 2;
    const double cursorX = recordingAxis().xForMs(m_session->cursorMs());
    // Else the time at the view's left edge stays there.
    showPlotsFrom(cursorX > half ? int(cursorX - half) : before.offsetKeeping(0.0, offset, plotView()));
}

void PlotsView::applyPlotWidth(int width)
{
    m_session->view()->setWidth(width, zoomLimits());
    const int plotWidth = m_session->view()->width();
    // As wide as the view, or as the whole recording's plot where that is narrower. The
    // layout would apply the limit only at its next pass.
    for (QCustomPlot *plot : {m_widgets.left, m_widgets.right}) {
        plot->setMaximumWidth(qMin(plotWidth, QWIDGETSIZE_MAX));
        plot->resize(qMin(plotWidth, m_widgets.area->width()), plot->height());
    }
    m_hooks.updateActions();
}

void PlotsView::showPlotsFrom(int offset)
{
    // The plots are drawn once, at the end.
    {
        QScrollBar *bar = m_widgets.scrollBar;
        const QSignalBlocker blocker(bar);
        bar->setRange(0, plotView().scrollMaximum());
        bar->setValue(offset);
    }
    showScrolledRange();

    m_widgets.left->setFocus(Qt::OtherFocusReason);
}

TimeAxis PlotsView::recordingAxis() const
{
    const QCPAxisRect *rect = m_widgets.left->axisRect();
    if (!rect || rect->width() <= 0)
        return TimeAxis();
    const PlotView plots = plotView();
    const AxisRange &keys = m_session->view()->recordingKeys();
    return TimeAxis::drawn(rect->left(), plots.virtualWidth - plots.marginLeft - plots.marginRight, keys.lower,
                           keys.upper, m_session->lengthMs());
}

PlotView PlotsView::plotView() const
{
    PlotView plots;
    plots.virtualWidth = m_session->view()->width();
    plots.viewWidth = m_widgets.left->width();
    const QMargins margins = m_widgets.left->axisRect()->margins();
    plots.marginLeft = margins.left();
    plots.marginRight = margins.right();
    return plots;
}

void PlotsView::showScrolledRange(bool replot)
{
    // A replot lays out the axes again; where their margins come out other than those the
    // range was set for, it is set once more.
    for (int pass = 0; pass < 3; ++pass) {
        const PlotView plots = plotView();
        QScrollBar *bar = m_widgets.scrollBar;
        if (bar->maximum() != plots.scrollMaximum()) {
            const QSignalBlocker blocker(bar);
            bar->setRange(0, plots.scrollMaximum());
        }
        // Shown only while there is something to scroll to.
        bar->setVisible(plots.scrollMaximum() > 0);
        bar->setPageStep(qMax(1, plots.viewWidth));
        bar->setSingleStep(20);
        m_shownMargins = m_widgets.left->axisRect()->margins();

        const AxisRange shown = plots.shownKeys(m_session->view()->recordingKeys(), bar->value());
        m_session->view()->setShownKeys(shown);
        // A move by whole pixels shifts what is drawn rather than replotting it.
        for (QCustomPlot *plot : {m_widgets.left, m_widgets.right})
            PlotScroller::of(plot)->showKeys(shown.lower, shown.upper, replot);
        const QMargins drawn = m_widgets.left->axisRect()->margins();
        if (!replot || sameSides(drawn, m_shownMargins))
            return;
        holdWiderMargins(m_widgets, drawn, m_shownMargins);
    }
}

void PlotsView::setUpScrolling()
{
    connect(m_widgets.scrollBar, &QScrollBar::valueChanged, this, [this] { showScrolledRange(); });
    // The axis margins follow the tick labels, also at replots of the plots' own; and a plot
    // resized by the window's layout after its range was set shows more or less of the recording
    // (the scroll bar's page is the width the range was set for).
    const auto marginsMoved = [this] {
        const int width = m_widgets.left->width();
        return !sameSides(m_widgets.left->axisRect()->margins(), m_shownMargins)
            || (width > 1 && width != m_widgets.scrollBar->pageStep());
    };
    connect(m_widgets.left, &QCustomPlot::afterLayout, this, [this, marginsMoved] {
        if (marginsMoved())
            QTimer::singleShot(0, this, [this, marginsMoved] {
                if (marginsMoved())
                    showScrolledRange();
            });
    });
}

void PlotsView::wheelEvent(QWheelEvent *event)
{
    // The delta of the wheel's main direction, 120 per notch on common mice.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    QScrollBar *bar = m_widgets.scrollBar;

    if (event->modifiers() & Qt::ControlModifier) {
        // The time x pixels right of the axis rect's left stays under the pointer.
        const double x = event->position().x() - m_widgets.left->axisRect()->left();
        const PlotView before = plotView();
        const int offset = bar->value();
        applyPlotWidth(zoomedWidth(m_session->view()->width(), double(delta) / wheelNotch, zoomLimits()));
        showPlotsFrom(before.offsetKeeping(x, offset, plotView()));
        m_hooks.zoomed();
        return;
    }
    // While playing, the view follows the playhead instead.
    if (m_hooks.isPlaying())
        return;
    bar->setValue(qMax(0, qMin(bar->value() - delta, bar->maximum())));
}

void PlotsView::areaResized(int oldWidth)
{
    // Zoomed out to the whole recording, the plots fill the view at any window width.
    const int width = m_widgets.area->width();
    const int plotWidth = m_session->view()->width();
    if (m_hooks.recordingLoaded() && (plotWidth < width || (plotWidth <= oldWidth && plotWidth != width)))
        setPlotWidth(width);
    // The plots are resized after the area; once they are, the ranges follow their width.
    QTimer::singleShot(0, this, [this] {
        if (m_hooks.recordingLoaded())
            showScrolledRange();
    });
}
