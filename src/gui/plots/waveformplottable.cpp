/*
 * Draws one channel as a line through the lowest and highest sample of each pixel column.
 * columnRange() turns the key axis into a grid of frames, m_columns gives the peaks for it, draw()
 * works out which columns are wanted and drawRuns() makes polylines of them. The range queries
 * read the summary of the same m_columns.
 */
#include "gui/plots/waveformplottable.h"

#include <algorithm>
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
    if (!summary || !key || key->axisRect()->width() <= 0)
        return range;
    const QCPRange keys = key->range();
    const int width = key->axisRect()->width();
    const double secondsPerColumn = keys.size() / width;
    // Column c is centred on pixel left + c.
    range.framesPerColumn = secondsPerColumn * summary->sampleRate();
    // With keys from 0 to 10 s over 100 pixels at 1000 Hz, a column spans 100 frames and the first
    // one begins half a column early, at frame -50.
    range.firstFrame = (keys.lower - 0.5 * secondsPerColumn) * summary->sampleRate();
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
    const double left = keyAxis()->axisRect()->left();
    // The columns drawn, as runs [first, end).
    QVector<QPair<int, int>> runs;
    if (m_drawnOnly.isEmpty())
        runs.append({0, range.count});
    for (const QRect &r : m_drawnOnly) {
        // A rectangle over pixels 110 to 119 with left at 100 covers columns 10 to 19; with a
        // neighbour on either side the run is [9, 21).
        const int first = std::max(0, int(std::floor(r.left() - left)) - 1);
        const int end = std::min(range.count, int(std::ceil(r.right() - left)) + 2);
        if (first < end)
            runs.append({first, end});
    }
    // A region lists its rectangles row by row, so their columns can jump back to the left, while
    // drawRuns() steps through the runs only forwards.
    std::sort(runs.begin(), runs.end());
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    drawRuns(painter, peaks, left, runs);
}

void WaveformPlottable::drawRuns(QCPPainter *painter, const ColumnPeaks &peaks, double left,
                                 const QVector<QPair<int, int>> &runs) const
{
    QCPAxis *value = valueAxis();
    QVector<QPointF> line;
    // Which end of a column comes first follows from all the columns before it; each is
    // weighed, also outside the runs, so that a run is drawn as the whole line would draw it.
    double lastY = 0.0;
    bool started = false;
    int run = 0;
    const int end = runs.isEmpty() ? 0 : runs.last().second;
    for (int c = 0; c < end && run < runs.size(); ++c) {
        const float mn = peaks.min.at(c);
        const bool inRun = c >= runs.at(run).first;
        // A NaN column adds no point and leaves lastY alone, so within a run the line goes
        // straight on to the next column with a value.
        if (!std::isnan(mn)) {
            const double low = value->coordToPixel(mn);
            const double high = value->coordToPixel(peaks.max.at(c));
            // From the end nearer to where the line stands, so that it does not cross itself.
            const bool lowFirst = !started || std::abs(low - lastY) <= std::abs(high - lastY);
            if (inRun) {
                line.append(QPointF(left + c, lowFirst ? low : high));
                if (high != low)
                    line.append(QPointF(left + c, lowFirst ? high : low));
            }
            // The line now stands at the end added last: from 50, with low at 80 and high at 40,
            // it goes to 40 first and ends at 80.
            lastY = high != low ? (lowFirst ? high : low) : low;
            started = true;
        }
        if (inRun && c + 1 >= runs.at(run).second) {
            if (line.size() >= 2)
                painter->drawPolyline(line.constData(), line.size());
            line.clear();
            // Rectangles in different rows can give equal runs; those ended by this column are
            // passed over, so none is drawn twice.
            while (run < runs.size() && runs.at(run).second <= c + 1)
                ++run;
        }
    }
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
    // The last frame's own time: 1001 frames at 1000 Hz end at 1.0 s.
    return QCPRange(0.0, double(summary->frameCount() - 1) / summary->sampleRate());
}

QCPRange WaveformPlottable::getValueRange(bool &foundRange, QCP::SignDomain, const QCPRange &) const
{
    const WaveformSummary *summary = m_columns->summary();
    foundRange = summary && summary->frameCount() > 0;
    // The summary's extremes are asked for without a channel, so plots on the same columns report
    // the same range.
    return foundRange ? QCPRange(summary->minValue(), summary->maxValue()) : QCPRange();
}
