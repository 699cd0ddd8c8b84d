#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QScrollBar>

#include "core/files/localfilename.h"
#include "core/view/plotdata.h"
#include "core/view/timeaxis.h"
#include "gui/plots/waveformplottable.h"

namespace {

void fillPlot(QCustomPlot *plot, WaveformColumns *columns, int channel, const QString &label, const AxisRange &x,
              const AxisRange &y)
{
    // Nothing is drawn on the overlay layer, so it needs no paint buffer of its own.
    if (QCPLayer *overlay = plot->layer(QStringLiteral("overlay")))
        overlay->setMode(QCPLayer::lmLogical);
    // The plot takes ownership of the plottable through its axes, so no pointer is kept;
    // clearPlottables() deletes it.
    new WaveformPlottable(plot->xAxis, plot->yAxis, columns, channel);
    plot->yAxis->setLabel(label);
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%m:%s"));
    plot->xAxis->setTicker(ticker);
    plot->xAxis->setRange(x.lower, x.upper);
    plot->yAxis->setRange(y.lower, y.upper);
}

} // namespace

void MainWindow::plotRecording(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath,
                               bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth,
                               int oldDurationMs)
{
    fillPlots(std::move(summary), samplesPath);
    finishPlots(newSource, keepZoom, openedPath, oldPlotWidth, oldDurationMs);
}

void MainWindow::fillPlots(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath)
{
    ui->customPlotLeft->clearPlottables();
    ui->customPlotRight->clearPlottables();

    const qint64 frames = summary ? summary->frameCount() : 0;
    const int rate = summary ? summary->sampleRate() : 0;
    // The last frame's time: a line through every sample ends there.
    const AxisRange x = keyRange(frames > 0 && rate > 0 ? double(frames - 1) / rate : 0.0, frames, frames, rate);
    const AxisRange y = summary ? valueRange(summary->minValue(), summary->maxValue()) : valueRange(0.0, 0.0);
    waveform.setRecording(std::move(summary), samplesPath, finestBlockFrames(config.graphQuality));

    recordingKeys = x;
    ui->plotScrollBar->setSliderPosition(0);

    fillPlot(ui->customPlotLeft, &waveform, 0, QStringLiteral("L"), x, y);
    fillPlot(ui->customPlotRight, &waveform, 1, QStringLiteral("R"), x, y);
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight})
        applyPlotColors(plot, plotLook);
}

void MainWindow::finishPlots(bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth,
                             int oldDurationMs)
{
    // The plots are drawn there, once.
    // A recording opens at no more than 32767 device pixels; zooming in goes on from there.
    setPlotWidth(plotWidthFor(recordingSession->lengthMs(), keepZoom, oldPlotWidth, oldDurationMs,
                              ui->plotArea->width(), maxPlotWidth(ui->customPlotLeft->devicePixelRatio())));

    if (newSource) {
        titleFileName = fileNameOf(displayedFileName(openedPath));
        ui->lblFilename->setText(titleFileName);
        ui->lblFilename->setVisible(true);
        // Nothing of it is edited yet (the session's stack is new).
        updateWindowTitle();
    }

    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
}
