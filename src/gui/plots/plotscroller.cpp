#include "gui/plots/plotscroller.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

#include "gui/plots/waveformplottable.h"

namespace {
// Tick labels are centred on their ticks: those near an edge of the axis rect reach this far
// over it, into the margin and back, and are drawn again there.
constexpr int labelReach = 48;

// The plot's own drawing of its background and items, which it keeps to itself.
struct PlotItems : QCustomPlot {
    static void drawOn(QCustomPlot *plot, QCPPainter *painter)
    {
        painter->fillRect(plot->viewport(), plot->*&PlotItems::mBackgroundBrush);
        (plot->*&PlotItems::draw)(painter);
    }
};
} // namespace

PlotScroller *PlotScroller::of(QCustomPlot *plot)
{
    if (auto *scroller = plot->findChild<PlotScroller *>(QString(), Qt::FindDirectChildrenOnly))
        return scroller;
    return new PlotScroller(plot);
}

PlotScroller::PlotScroller(QCustomPlot *plot)
    : QObject(plot), m_plot(plot)
{
    // The plot fills all of itself with its background.
    plot->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(plot, &QCustomPlot::afterReplot, this, [this] {
        m_buffersBehind = false;
        m_picture = QPixmap();
        m_drawnSize = m_plot->size();
        m_drawnRect = m_plot->axisRect() ? m_plot->axisRect()->rect() : QRect();
        // Placed for the axis rect as it was before the replot laid it out.
        const QCPRange shown = m_plot->xAxis->range();
        if (anchorDots(shown.lower, shown.upper))
            m_plot->replot(QCustomPlot::rpQueuedReplot);
    });
}

bool PlotScroller::anchorDots(double lower, double upper)
{
    bool moved = false;
    // A dotted line across the plot starts its dots at the axis rect's left edge; the dots are
    // placed by time instead, so that they move with the rest when the view is shifted.
    const int width = m_plot->axisRect() ? m_plot->axisRect()->width() : 0;
    if (width <= 0 || !(upper > lower))
        return false;
    const double pixels = std::round(lower / ((upper - lower) / width));
    for (QCPAxis *axis : m_plot->axisRect()->axes(QCPAxis::atLeft | QCPAxis::atRight)) {
        QPen pen = axis->grid()->pen();
        const QVector<qreal> dashes = pen.dashPattern();
        qreal period = 0.0;
        for (const qreal d : dashes)
            period += d;
        if (period <= 0.0)
            continue;
        const qreal unit = std::max<qreal>(1.0, pen.widthF());
        const qreal offset = std::fmod(pixels / unit, period);
        if (offset == pen.dashOffset())
            continue;
        pen.setDashOffset(offset);
        axis->grid()->setPen(pen);
        moved = true;
    }
    return moved;
}

void PlotScroller::showKeys(double lower, double upper, bool replot)
{
    anchorDots(lower, upper);
    if (replot && shift(lower, upper))
        return;
    // The picture is of the range shown before; the plot's buffers are drawn at its replot.
    m_picture = QPixmap();
    m_plot->xAxis->setRange(lower, upper);
    if (replot)
        m_plot->replot();
}

bool PlotScroller::shift(double lower, double upper)
{
    QCPAxisRect *rect = m_plot->axisRect();
    const QCPRange shown = m_plot->xAxis->range();
    // Only a plot laid out as drawn, at the same zoom, on whole device pixels.
    if (!rect || m_drawnRect.isEmpty() || rect->rect() != m_drawnRect || m_plot->size() != m_drawnSize
        || !m_plot->isVisible() || m_plot->devicePixelRatioF() != 1.0)
        return false;
    const double secondsPerPixel = shown.size() / rect->width();
    if (!(secondsPerPixel > 0.0) || std::abs((upper - lower) - shown.size()) > 1e-6 * shown.size())
        return false;
    const double pixels = (lower - shown.lower) / secondsPerPixel;
    const int dx = int(std::lround(pixels));
    if (std::abs(pixels - dx) > 1e-3 || std::abs(dx) >= rect->width() / 2)
        return false;
    m_plot->xAxis->setRange(lower, upper);
    m_buffersBehind = true;
    const QRect span(m_drawnRect.left(), 0, m_drawnRect.width(), m_plot->height());
    const QRect leftBand(0, 0, m_drawnRect.left() + labelReach + std::max(-dx, 0), m_plot->height());
    const int right = m_drawnRect.right() + 1 - labelReach - std::max(dx, 0);
    const QRect rightBand(right, 0, m_plot->width() - right, m_plot->height());
    if (m_picture.size() != m_plot->size()) {
        m_picture = QPixmap(m_plot->size());
        drawInto(m_picture.rect());
    } else if (dx != 0) {
        // What is drawn at a time moves with it; the margins and the labels over them stay.
        m_picture.scroll(-dx, 0, span);
        drawInto(QRegion(leftBand) + rightBand);
    }
    // Shown from the picture; what the window draws over the plot is drawn anew over it.
    if (dx != 0)
        m_plot->update();
    return true;
}

void PlotScroller::drawInto(const QRegion &region)
{
    // The whole plot is drawn over, its waveform only under region: a line cut at a pixmap's
    // edge would start its dots there, not where the plot's own drawing starts them.
    if (m_scratch.size() != m_plot->size())
        m_scratch = QPixmap(m_plot->size());
    QList<WaveformPlottable *> waves;
    for (int i = 0; i < m_plot->plottableCount(); ++i)
        if (auto *wave = qobject_cast<WaveformPlottable *>(m_plot->plottable(i)))
            waves.append(wave);
    for (WaveformPlottable *wave : waves)
        wave->setDrawnOnly(region);
    {
        QCPPainter painter(&m_scratch);
        PlotItems::drawOn(m_plot, &painter);
    }
    for (WaveformPlottable *wave : waves)
        wave->setDrawnOnly(QRegion());
    QPainter painter(&m_picture);
    for (const QRect &rect : region)
        painter.drawPixmap(rect.topLeft(), m_scratch, rect);
}

void PlotScroller::paint(QPaintEvent *event)
{
    if (!m_buffersBehind || m_picture.isNull()) {
        static_cast<QObject *>(m_plot)->event(event);
        return;
    }
    QPainter painter(m_plot);
    for (const QRect &rect : event->region())
        painter.drawPixmap(rect.topLeft(), m_picture, rect);
}
