#ifndef TARDIVOX_WAVEFORMPLOTTABLE_H
#define TARDIVOX_WAVEFORMPLOTTABLE_H

#include <QRegion>

#include <qcustomplot.h>

#include "core/view/waveformcolumns.h"

// One channel of the recording in a plot: each pixel column of the axis rect a line from
// the lowest to the highest sample under it, joined to the next; where a column holds less
// than a frame, a line through the samples. Keys are seconds, values full scale 1.0.
class WaveformPlottable : public QCPAbstractPlottable
{
    Q_OBJECT

public:
    // columns is shared by the plots of both channels and outlives them.
    WaveformPlottable(QCPAxis *keyAxis, QCPAxis *valueAxis, WaveformColumns *columns, int channel);

    // The columns of the axis rect as it is laid out now.
    ColumnRange columnRange() const;
    // The peaks the plot draws (or would draw) for its present layout.
    const ColumnPeaks &drawnPeaks() const;
    // Only the columns under these pixels are drawn (and one either side, which the line joins
    // them to); empty for all. A plot shifted along its axis draws a few bands of itself.
    void setDrawnOnly(const QRegion &pixels) { m_drawnOnly = pixels; }

    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange &inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    void drawRuns(QCPPainter *painter, const ColumnPeaks &peaks, double left,
                  const QVector<QPair<int, int>> &runs) const;

    WaveformColumns *m_columns;
    int m_channel;
    QRegion m_drawnOnly;
};

#endif // TARDIVOX_WAVEFORMPLOTTABLE_H
