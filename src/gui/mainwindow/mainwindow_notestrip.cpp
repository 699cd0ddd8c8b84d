// The note strip under the two waveforms, in a splitter with them; View > Note Strip.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/analysis/notestriprunner.h"
#include "gui/panels/transcriptpanel.h"
#include "gui/plots/notestripview.h"

void MainWindow::setUpNoteStrip()
{
    noteStrips = new NoteStripRunner(this);
    // The two plots together in the splitter's upper pane, the strip in its lower one.
    auto *plots = new QWidget(ui->plotArea);
    plots->setObjectName(QStringLiteral("plotsPane"));
    auto *plotsLayout = new QVBoxLayout(plots);
    plotsLayout->setContentsMargins(0, 0, 0, 0);
    plotsLayout->setSpacing(ui->plotAreaLayout->spacing());
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        ui->plotAreaLayout->removeWidget(plot);
        plotsLayout->addWidget(plot);
    }
    noteStripView = new NoteStripView(ui->plotArea);
    noteStripView->setObjectName(QStringLiteral("noteStrip"));
    noteStripView->setAccessibleName(tr("Note strip"));
    noteStripView->setAccessibleDescription(tr("The notes of the recording over time, C2 to C7."));
    noteStripView->follow(ui->customPlotLeft);
    plotSplitter = new QSplitter(Qt::Vertical, ui->plotArea);
    plotSplitter->setObjectName(QStringLiteral("plotSplitter"));
    plotSplitter->setChildrenCollapsible(false);
    plotSplitter->setHandleWidth(4);
    plotSplitter->addWidget(plots);
    plotSplitter->addWidget(noteStripView);
    plotSplitter->setStretchFactor(0, 2);
    plotSplitter->setStretchFactor(1, 1);
    ui->plotAreaLayout->insertWidget(0, plotSplitter, 1);

    connect(noteStrips, &NoteStripRunner::stripChanged, this, [this] { noteStripView->setStrip(noteStrips->strip()); });
    connect(noteStrips, &NoteStripRunner::columnsReady, noteStripView, &NoteStripView::stripGrew);
    // What is in view is made first, wherever the view goes while the strip is made.
    connect(ui->customPlotLeft->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange &range) { noteStrips->setWanted(range.lower, range.upper); });

    noteStripAction = new QAction(tr("&Note Strip"), this);
    noteStripAction->setObjectName(QStringLiteral("actionShowNoteStrip"));
    noteStripAction->setCheckable(true);
    noteStripAction->setChecked(config.showNoteStrip);
    addAction(noteStripAction);
    connect(noteStripAction, &QAction::toggled, this, [this](bool on) {
        config.showNoteStrip = on;
        config.save();
        showNoteStrip(on);
    });
    showNoteStrip(config.showNoteStrip);
}

void MainWindow::showNoteStrip(bool shown)
{
    noteStripView->setVisible(shown);
    fitPlotLeastHeights();
    if (shown)
        makeNoteStrip();
    else
        noteStrips->clear();
}

void MainWindow::fitPlotLeastHeights()
{
    // The transcript panel's row comes out of the plots' least height, so that the window
    // keeps its smallest size (with the status bar's tuning and tempo at a large font too):
    // the waveform stays readable at 60 pixels. The note strip asks for no least height of
    // its own: in the smallest window it is what gives way.
    const bool transcript = transcriptPanel && transcriptPanel->isVisibleTo(this);
    const int plotLeast = transcript ? 60 : 72;
    ui->customPlotLeft->setMinimumHeight(plotLeast);
    ui->customPlotRight->setMinimumHeight(plotLeast);
}

void MainWindow::makeNoteStrip()
{
    if (!noteStrips || !noteStripView->isVisibleTo(this))
        return;
    if (currentWavPath.isEmpty()) {
        noteStrips->clear();
        return;
    }
    const QCPRange shown = ui->customPlotLeft->xAxis->range();
    noteStrips->compute(currentWavPath, shown.lower, shown.upper);
}
