#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QScrollBar>

#include "core/files/audiofiletype.h"
#include "core/audio/largebuffer.h"
#include "core/view/plotdata.h"
#include "core/audio/wavfile.h"

namespace {

// count zeroed points for a graph, in huge pages where the buffer is large: a long
// recording needs hundreds of megabytes of them.
QVector<QCPGraphData> zeroedPoints(int count)
{
    QVector<QCPGraphData> points;
    points.reserve(count);
    adviseHugePages(points.data(), qint64(count) * qint64(sizeof(QCPGraphData)));
    // Copies of one value: resize() would call the library's constructor once per point.
    points.insert(points.end(), count, QCPGraphData(0.0, 0.0));
    return points;
}

void fillPlot(QCustomPlot *plot, const QVector<QCPGraphData> &points, const QString &label, const AxisRange &x,
              const AxisRange &y)
{
    // Nothing is drawn on the overlay layer, so it needs no paint buffer of its own: at a
    // plot width of 32767 pixels each buffer takes 29 MB and is drawn again at every paint.
    if (QCPLayer *overlay = plot->layer(QStringLiteral("overlay")))
        overlay->setMode(QCPLayer::lmLogical);
    plot->addGraph();
    // The keys rise with the frame index, so the container takes the points
    // as they are, shared and not sorted again.
    plot->graph(0)->data()->set(points, true);
    plot->yAxis->setLabel(label);
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%m:%s"));
    plot->xAxis->setTicker(ticker);
    plot->xAxis->setRange(x.lower, x.upper);
    plot->yAxis->setRange(y.lower, y.upper);
}

} // namespace

void MainWindow::plotRecording(const WavFile &file, const WavChunk &dataChunk, bool newSource, bool keepZoom,
                               const QString &openedPath, int oldPlotWidth, int oldDurationMs)
{
    fillPlots(file, dataChunk);
    finishPlots(newSource, keepZoom, openedPath, oldPlotWidth, oldDurationMs);
}

void MainWindow::fillPlots(const WavFile &file, const WavChunk &dataChunk)
{
    // The reader joins all data chunks into one, so the value range of a
    // load is the range of this one chunk.
    double valueMin = 0.0;
    double valueMax = 0.0;

    // The old graphs go first, so that two recordings' points are never held at once.
    ui->customPlotLeft->clearGraphs();
    ui->customPlotRight->clearGraphs();

    const PlotLayout layout = plotLayout(file, dataChunk.size(), decimationStep(config.graphQuality));
    // The graphs' own data, filled in place: no copies of a long recording.
    const int count = int(layout.pointCount);
    QVector<QCPGraphData> left = zeroedPoints(count);
    QVector<QCPGraphData> right;
    if (!layout.mono)
        right = zeroedPoints(count);
    QCPGraphData *l = left.data();
    QCPGraphData *r = layout.mono ? nullptr : right.data();
    forEachPlotPoint(layout, dataChunk.data(), &valueMin, &valueMax,
                     [l, r](qint64 k, double key, double leftValue, double rightValue) {
                         l[k].key = key;
                         l[k].value = leftValue;
                         if (r) {
                             r[k].key = key;
                             r[k].value = rightValue;
                         }
                     });
    if (layout.mono)
        right = left;
    const AxisRange x =
        keyRange(left.isEmpty() ? 0.0 : left.last().key, left.size(), layout.frameCount, file.sampleRate());
    const AxisRange y = valueRange(valueMin, valueMax);

    ui->scrollArea->horizontalScrollBar()->setSliderPosition(0);

    fillPlot(ui->customPlotLeft, left, QStringLiteral("L"), x, y);
    fillPlot(ui->customPlotRight, right, QStringLiteral("R"), x, y);
}

void MainWindow::finishPlots(bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth,
                             int oldDurationMs)
{
    // A plot that is resized while shown replots itself at once, with the new points; a
    // second replot would only draw the same millions of points again.
    bool leftDrawn = false;
    bool rightDrawn = false;
    const QMetaObject::Connection leftReplotted =
        connect(ui->customPlotLeft, &QCustomPlot::afterReplot, this, [&leftDrawn] { leftDrawn = true; });
    const QMetaObject::Connection rightReplotted =
        connect(ui->customPlotRight, &QCustomPlot::afterReplot, this, [&rightDrawn] { rightDrawn = true; });
    setPlotWidth(plotWidthFor(durationMs, keepZoom, oldPlotWidth, oldDurationMs, ui->scrollArea->width()));
    disconnect(leftReplotted);
    disconnect(rightReplotted);

    if (newSource) {
        ui->lblFilename->setText(fileNameOf(openedPath));
        ui->lblFilename->setVisible(true);
    }

    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
    if (!leftDrawn)
        ui->customPlotLeft->replot();
    if (!rightDrawn)
        ui->customPlotRight->replot();
}
