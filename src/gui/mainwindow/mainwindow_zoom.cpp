#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <algorithm>

#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "core/view/timeaxis.h"
#include "gui/plots/plotscroller.h"

void MainWindow::on_btnZoomIn_clicked()
{
    zoomBy(1.0);
}

void MainWindow::on_btnZoomOut_clicked()
{
    zoomBy(-1.0);
}

void MainWindow::zoomBy(double steps)
{
    setPlotWidth(zoomedWidth(plotWidth, steps, zoomLimits()));
    // Even where the width stays, the zoom counts as a change of the controls.
    actionState.zoomedSinceReset = true;
    updateActions();
}

void MainWindow::zoomToFit()
{
    setPlotWidth(zoomLimits().fitWidth);
    actionState.zoomedSinceReset = true;
    updateActions();
}

void MainWindow::zoomToSelection()
{
    if (!selectionExists())
        return;
    const double keysMs = (recordingKeys.upper - recordingKeys.lower) * 1000.0;
    const ZoomedView shown = zoomToRange(plotView(), keysMs, recordingSession->selectionStartMs(),
                                         recordingSession->selectionEndMs(), zoomLimits());
    applyPlotWidth(shown.width);
    showPlotsFrom(shown.offset);
    actionState.zoomedSinceReset = true;
    updateActions();
}

ZoomLimits MainWindow::zoomLimits() const
{
    const WaveformSummary *summary = waveform.summary();
    const QMargins margins = ui->customPlotLeft->axisRect()->margins();
    return ZoomLimits::of(ui->plotArea->width(), summary ? summary->frameCount() : 0,
                          margins.left() + margins.right());
}

void MainWindow::setPlotWidth(int width)
{
    const PlotView before = plotView();
    const int offset = ui->plotScrollBar->value();
    applyPlotWidth(width);
    const int half = ui->plotArea->width() / 2;
    const double cursorX = recordingAxis().xForMs(recordingSession->cursorMs());
    // Else the time at the view's left edge stays there.
    showPlotsFrom(cursorX > half ? int(cursorX - half) : before.offsetKeeping(0.0, offset, plotView()));
}

void MainWindow::applyPlotWidth(int width)
{
    const ZoomLimits limits = zoomLimits();
    plotWidth = limits.bounded(width);
    actionState.canZoomIn = plotWidth < limits.deepestWidth;
    actionState.canZoomOut = plotWidth > limits.fitWidth;
    // As wide as the view, or as the whole recording's plot where that is narrower. The
    // layout would apply the limit only at its next pass.
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        plot->setMaximumWidth(qMin(plotWidth, QWIDGETSIZE_MAX));
        plot->resize(qMin(plotWidth, ui->plotArea->width()), plot->height());
    }
    updateActions();
}

void MainWindow::showPlotsFrom(int offset)
{
    // The plots are drawn once, at the end.
    {
        QScrollBar *bar = ui->plotScrollBar;
        const QSignalBlocker blocker(bar);
        bar->setRange(0, plotView().scrollMaximum());
        bar->setValue(offset);
    }
    showScrolledRange();

    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
}

TimeAxis MainWindow::recordingAxis() const
{
    const QCPAxisRect *rect = ui->customPlotLeft->axisRect();
    if (!rect || rect->width() <= 0)
        return TimeAxis();
    const PlotView plots = plotView();
    return TimeAxis::drawn(rect->left(), plots.virtualWidth - plots.marginLeft - plots.marginRight,
                           recordingKeys.lower, recordingKeys.upper, recordingSession->lengthMs());
}

PlotView MainWindow::plotView() const
{
    PlotView plots;
    plots.virtualWidth = plotWidth;
    plots.viewWidth = ui->customPlotLeft->width();
    const QMargins margins = ui->customPlotLeft->axisRect()->margins();
    plots.marginLeft = margins.left();
    plots.marginRight = margins.right();
    return plots;
}

namespace {
// Only the side margins place the time axis.
bool sameSides(const QMargins &a, const QMargins &b)
{
    return a.left() == b.left() && a.right() == b.right();
}
} // namespace

void MainWindow::showScrolledRange(bool replot)
{
    // A replot lays out the axes again; where their margins come out other than those the
    // range was set for, it is set once more.
    for (int pass = 0; pass < 3; ++pass) {
        const PlotView plots = plotView();
        QScrollBar *bar = ui->plotScrollBar;
        if (bar->maximum() != plots.scrollMaximum()) {
            const QSignalBlocker blocker(bar);
            bar->setRange(0, plots.scrollMaximum());
        }
        // Shown only while there is something to scroll to.
        bar->setVisible(plots.scrollMaximum() > 0);
        bar->setPageStep(qMax(1, plots.viewWidth));
        bar->setSingleStep(20);
        shownMargins = ui->customPlotLeft->axisRect()->margins();

        const AxisRange shown = plots.shownKeys(recordingKeys, bar->value());
        // A move by whole pixels shifts what is drawn rather than replotting it.
        for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight})
            PlotScroller::of(plot)->showKeys(shown.lower, shown.upper, replot);
        const QMargins drawn = ui->customPlotLeft->axisRect()->margins();
        if (!replot || sameSides(drawn, shownMargins))
            return;
        // Tick labels of the new range can need other margins, whose range needs the first
        // ones again; margins that only grow settle at the wider of the two.
        holdWiderMargins(drawn, shownMargins);
    }
}

void MainWindow::holdWiderMargins(const QMargins &a, const QMargins &b)
{
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        QMargins least = plot->axisRect()->minimumMargins();
        least.setLeft(std::max({least.left(), a.left(), b.left()}));
        least.setRight(std::max({least.right(), a.right(), b.right()}));
        plot->axisRect()->setMinimumMargins(least);
    }
}

void MainWindow::setUpPlotScrolling()
{
    connect(ui->plotScrollBar, &QScrollBar::valueChanged, this, [this] { showScrolledRange(); });
    // The axis margins follow the tick labels, also at replots of the plots' own; and a plot
    // resized by the window's layout after its range was set shows more or less of the recording
    // (the scroll bar's page is the width the range was set for).
    const auto marginsMoved = [this] {
        const int width = ui->customPlotLeft->width();
        return !sameSides(ui->customPlotLeft->axisRect()->margins(), shownMargins)
            || (width > 1 && width != ui->plotScrollBar->pageStep());
    };
    connect(ui->customPlotLeft, &QCustomPlot::afterLayout, this, [this, marginsMoved] {
        if (marginsMoved())
            QTimer::singleShot(0, this, [this, marginsMoved] {
                if (marginsMoved())
                    showScrolledRange();
            });
    });
}

void MainWindow::scrollPlotsByWheel(QWheelEvent *event)
{
    // The delta of the wheel's main direction, 120 per notch on common mice.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();

    if (event->modifiers() & Qt::ControlModifier) {
        zoomAtPointer(event->position().x() - ui->customPlotLeft->axisRect()->left(), double(delta) / wheelNotch);
        return;
    }
    // While playing, the view follows the playhead instead.
    if (isPlaying())
        return;
    QScrollBar *bar = ui->plotScrollBar;
    bar->setValue(qMax(0, qMin(bar->value() - delta, bar->maximum())));
}

void MainWindow::zoomAtPointer(double x, double steps)
{
    const PlotView before = plotView();
    const int offset = ui->plotScrollBar->value();
    applyPlotWidth(zoomedWidth(plotWidth, steps, zoomLimits()));
    showPlotsFrom(before.offsetKeeping(x, offset, plotView()));
    actionState.zoomedSinceReset = true;
    updateActions();
}
