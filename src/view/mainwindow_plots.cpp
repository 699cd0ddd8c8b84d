/*
 * Draws a loaded recording in the left and right channel plots. plotRecording() reduces the
 * samples to points, derives the axis ranges from them, refills both plots, and replots last, once
 * data, ranges and width are set.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QScrollBar>

#include "audiofiletype.h"
#include "plotdata.h"
#include "wavfile.h"

namespace {

void fillPlot(QCustomPlot *plot, const QVector<double> &keys, const QVector<double> &values, const QString &label,
              const AxisRange &x, const AxisRange &y)
{
    plot->addGraph();
    // Index 0 is the graph just added only because the caller cleared the plot first; otherwise an
    // older graph would be overwritten.
    plot->graph(0)->setData(keys, values);
    plot->yAxis->setLabel(label);
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    // Keys are seconds, so 75 is labelled 01:15.
    ticker->setTimeFormat(QStringLiteral("%m:%s"));
    plot->xAxis->setTicker(ticker);
    plot->xAxis->setRange(x.lower, x.upper);
    plot->yAxis->setRange(y.lower, y.upper);
}

} // namespace

void MainWindow::plotRecording(const WavFile &file, const WavChunk &dataChunk, bool newSource, bool keepZoom,
                               const QString &openedPath, int oldPlotWidth, int oldDurationMs)
{
    // The reader joins all data chunks into one, so the value range of a
    // load is the range of this one chunk.
    double valueMin = 0.0;
    // computePlotPoints() only widens this range, so starting from zero keeps the zero line in
    // view: samples from 0.2 to 0.5 give 0 to 0.5.
    double valueMax = 0.0;
    {
        const PlotPoints points =
            computePlotPoints(file, dataChunk.data(), decimationStep(graphQuality), &valueMin, &valueMax);
        const AxisRange x = keyRange(points, file.sampleRate());
        // Both plots share this range, which keeps the heights of the two channels comparable.
        const AxisRange y = valueRange(valueMin, valueMax);

        ui->scrollArea->horizontalScrollBar()->setSliderPosition(0);

        ui->customPlotLeft->clearGraphs();
        ui->customPlotRight->clearGraphs();
        fillPlot(ui->customPlotLeft, points.keys, points.left, QStringLiteral("L"), x, y);
        fillPlot(ui->customPlotRight, points.keys, points.right, QStringLiteral("R"), x, y);
    }

    // durationMs must already belong to the new recording here; the previous width and duration
    // come in as arguments.
    setPlotWidth(plotWidthFor(durationMs, keepZoom, oldPlotWidth, oldDurationMs, ui->scrollArea->width()));

    if (newSource) {
        ui->lblFilename->setText(fileNameOf(openedPath));
        ui->lblFilename->setVisible(true);
    }

    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
    ui->customPlotLeft->replot();
    ui->customPlotRight->replot();
}
