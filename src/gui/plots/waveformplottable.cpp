/*
 * Draws one channel as a single polyline through the minimum and maximum of each pixel column.
 * draw derives the columns from the key axis, asks the shared WaveformColumns for their peaks and
 * converts these to pixels; drawnPeaks takes the same road without painting. The summary behind
 * the columns may be null, and then there is nothing to draw and no range to report.
 */
#include "gui/plots/waveformplottable.h"

#include <cmath>

WaveformPlottable::WaveformPlottable(QCPAxis *keyAxis, QCPAxis *valueAxis, WaveformColumns *columns, int channel)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_columns(columns), m_channel(channel)
{
    // The look of the library's own line graph.
    setPen(QPen(Qt::blue, 0));
    setBrush(Qt::NoBrush);
    setSelectable(QCP::stNone);
}

ColumnRange WaveformPlottable::columnRange() const
{
    ColumnRange range;
    const WaveformSummary *summary = m_columns->summary();
    QCPAxis *key = keyAxis();
    // The width is a divisor below. The default range returned here reaches draw, which stops at a
    // count of 0 or less.
    if (!summary || !key || key->axisRect()->width() <= 0)
        return range;
    const QCPRange keys = key->range();
    const int width = key->axisRect()->width();
    const double secondsPerColumn = keys.size() / width;
    // Column c is centred on pixel left + c.
    range.framesPerColumn = secondsPerColumn * summary->sampleRate();
    // Half a column before the lower key, which lies at the centre of column 0. With keys 0 to 10
    // s, 1000 pixels and 44100 Hz a column holds 441 frames and the first starts at frame -220.5.
    range.firstFrame = (keys.lower - 0.5 * secondsPerColumn) * summary->sampleRate();
    // One more than the width, so that the pixels at both edges have a column.
    range.count = width + 1;
    return range;
}

const ColumnPeaks &WaveformPlottable::drawnPeaks() const
{
    return m_columns->peaks(m_channel, columnRange());
}

void WaveformPlottable::draw(QCPPainter *painter)
{
    const ColumnRange range = columnRange();
    if (range.count <= 0)
        return;
    const ColumnPeaks &peaks = m_columns->peaks(m_channel, range);
    QCPAxis *key = keyAxis();
    QCPAxis *value = valueAxis();
    const double left = key->axisRect()->left();

    QVector<QPointF> line;
    line.reserve(2 * range.count);
    double lastY = 0.0;
    for (int c = 0; c < range.count; ++c) {
        const float mn = peaks.min.at(c);
        // A column marked NaN adds no point, and the line runs straight across it to the next one
        // that has a value.
        if (std::isnan(mn))
            continue;
        const double x = left + c;
        const double low = value->coordToPixel(mn);
        const double high = value->coordToPixel(peaks.max.at(c));
        // From the end nearer to where the line stands, so that it does not cross itself.
        const bool lowFirst = line.isEmpty() || std::abs(low - lastY) <= std::abs(high - lastY);
        line.append(QPointF(x, lowFirst ? low : high));
        if (high != low)
            line.append(QPointF(x, lowFirst ? high : low));
        // With the line at y 40 and the next column running from low 90 to high 50, high is 10
        // away and low 50, so high is appended first.
        lastY = line.last().y();
    }
    if (line.size() < 2)
        return;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(line.constData(), line.size());
}

void WaveformPlottable::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    painter->setPen(pen());
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

double WaveformPlottable::selectTest(const QPointF &, bool, QVariant *) const
{
    return -1.0;
}

QCPRange WaveformPlottable::getKeyRange(bool &foundRange, QCP::SignDomain) const
{
    const WaveformSummary *summary = m_columns->summary();
    foundRange = summary && summary->frameCount() > 0 && summary->sampleRate() > 0;
    if (!foundRange)
        return QCPRange();
    // The time of the last frame, not the duration: 44100 frames at 44100 Hz end just short of 1
    // s.
    return QCPRange(0.0, double(summary->frameCount() - 1) / summary->sampleRate());
}

QCPRange WaveformPlottable::getValueRange(bool &foundRange, QCP::SignDomain, const QCPRange &) const
{
    const WaveformSummary *summary = m_columns->summary();
    foundRange = summary && summary->frameCount() > 0;
    // The summary's overall extremes, whatever key range or sign domain was asked for.
    return foundRange ? QCPRange(summary->minValue(), summary->maxValue()) : QCPRange();
}
