/*
 * Gives two plots, one per channel, a recording, colours and repaints, as a view of the session.
 * Both plottables read the same WaveformColumns, which show fills; fitZoom has to follow it, since
 * setPlotWidth limits the zoom by the summary stored there and then draws. Cursor, selection and
 * markers are painted over the plots at each paint event, so moving them needs a repaint but no
 * replot.
 */
#include "gui/plots/plotsview.h"

#include <algorithm>

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "core/session/recordingsession.h"
#include "core/view/plotdata.h"
#include "core/view/plotzoom.h"
#include "core/view/timeaxis.h"
#include "core/view/timelabel.h"
#include "gui/plots/waveformplottable.h"
#include "qcustomplot.h"

namespace {

void fillPlot(QCustomPlot *plot, WaveformColumns *columns, int channel, const QString &label, const AxisRange &x,
              const AxisRange &y)
{
    // Nothing is drawn on the overlay layer, so it needs no paint buffer of its own.
    if (QCPLayer *overlay = plot->layer(QStringLiteral("overlay")))
        overlay->setMode(QCPLayer::lmLogical);
    // The plot owns the plottable once constructed and deletes it in clearPlottables; columns
    // stays the caller's and must outlive it.
    new WaveformPlottable(plot->xAxis, plot->yAxis, columns, channel);
    plot->yAxis->setLabel(label);
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%m:%s"));
    plot->xAxis->setTicker(ticker);
    plot->xAxis->setRange(x.lower, x.upper);
    plot->yAxis->setRange(y.lower, y.upper);
}

} // namespace

PlotsView::PlotsView(const PlotWidgets &widgets, RecordingSession *session, PlotHooks hooks, QObject *parent)
    : QObject(parent), m_widgets(widgets), m_session(session), m_hooks(std::move(hooks))
{
    // Their events reach eventFilter before the widgets: paint, mouse, wheel and keys of the
    // plots, resizes of the area.
    for (QWidget *watched : {static_cast<QWidget *>(widgets.left), static_cast<QWidget *>(widgets.right),
                             widgets.area})
        watched->installEventFilter(this);
    setUpScrolling();
    connect(session, &RecordingSession::selectionChanged, this, [this] {
        m_widgets.left->update();
        m_widgets.right->update();
    });
    connect(session, &RecordingSession::cursorMoved, this,
            [this](double ms, double fromMs) { updateCursorColumns(fromMs, ms); });
}

void PlotsView::show(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath, int graphQuality)
{
    m_widgets.left->clearPlottables();
    m_widgets.right->clearPlottables();

    const qint64 frames = summary ? summary->frameCount() : 0;
    const int rate = summary ? summary->sampleRate() : 0;
    // The last frame's time: a line through every sample ends there.
    const AxisRange x = keyRange(frames > 0 && rate > 0 ? double(frames - 1) / rate : 0.0, frames, frames, rate);
    const AxisRange y = summary ? valueRange(summary->minValue(), summary->maxValue()) : valueRange(0.0, 0.0);
    // This moves summary away, so its frame count, rate and value range are read above.
    m_waveform.setRecording(std::move(summary), samplesPath, finestBlockFrames(graphQuality));

    m_session->view()->setRecordingKeys(x);
    // A bar that was scrolled can report the change at once, and showScrolledRange then reads the
    // keys set above.
    m_widgets.scrollBar->setSliderPosition(0);

    fillPlot(m_widgets.left, &m_waveform, 0, QStringLiteral("L"), x, y);
    fillPlot(m_widgets.right, &m_waveform, 1, QStringLiteral("R"), x, y);
    for (QCustomPlot *plot : {m_widgets.left, m_widgets.right})
        applyPlotColors(plot, m_colors);
}

void PlotsView::fitZoom(bool keepZoom, int oldPlotWidth, int oldDurationMs)
{
    // The plots are drawn there, once.
    // A recording opens at no more than 32767 device pixels; zooming in goes on from there.
    setPlotWidth(plotWidthFor(m_session->lengthMs(), keepZoom, oldPlotWidth, oldDurationMs,
                              m_widgets.area->width(), maxPlotWidth(m_widgets.left->devicePixelRatio())));
}

void PlotsView::repaint()
{
    m_widgets.left->repaint();
    m_widgets.right->repaint();
}

void PlotsView::focus()
{
    m_widgets.left->setFocus(Qt::OtherFocusReason);
}

void PlotsView::applyPalette(const QPalette &palette)
{
    m_colors = plotColors(palette);
    for (QCustomPlot *plot : {m_widgets.left, m_widgets.right}) {
        applyPlotColors(plot, m_colors);
        // The replot redraws the buffers in the new colours and, through afterReplot, drops any
        // picture PlotScroller still holds in the old ones.
        plot->replot(QCustomPlot::rpQueuedReplot);
    }
}

// Three columns around each position cover the line: at x = 100.4 it is drawn on 100, so 99 to 101
// are repainted. The old position is included to erase the line there.
void PlotsView::updateCursorColumns(double fromMs, double toMs)
{
    const TimeAxis axis = timeAxis();
    for (QCustomPlot *plot : {m_widgets.left, m_widgets.right}) {
        QRegion columns;
        for (const double ms : {fromMs, toMs})
            columns += QRect(qRound(axis.xForMs(ms)) - 1, 0, 3, plot->height());
        plot->update(columns);
    }
}
