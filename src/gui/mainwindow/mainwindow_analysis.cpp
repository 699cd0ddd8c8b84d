// The transcriber's views of the recording's analyses: the note, tuning, key and tempo
// labels, the beats' actions, and the note strip under the two waveforms, in a splitter
// with them (View > Note Strip).
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/analysis/recordinganalyses.h"
#include "gui/panels/analysislabel.h"
#include "gui/plots/notestripview.h"

void MainWindow::setUpAnalysis()
{
    analyses = new RecordingAnalyses(recordingSession, this);
    analyses->setSelectionHeld([this] { return plots->tracking().selectionDragging; });
    // Beside the time label, and read by a screen reader as it reads.
    const int timeIndex = ui->horizontalLayout->indexOf(ui->frame_shim);
    ui->horizontalLayout->insertWidget(timeIndex + 1, new AnalysisLabel(AnalysisLabel::Kind::Note, analyses, this));
    for (AnalysisLabel::Kind kind : {AnalysisLabel::Kind::Tuning, AnalysisLabel::Kind::Key, AnalysisLabel::Kind::Tempo})
        statusBar()->addPermanentWidget(new AnalysisLabel(kind, analyses, this));

    QStatusBar *status = statusBar();
    connect(analyses, &RecordingAnalyses::message, status,
            [status](const QString &text) { status->showMessage(text); });
    connect(analyses, &RecordingAnalyses::beatsChanged, this, [this] { plots->repaint(); });
    connect(analyses, &RecordingAnalyses::tuned, this, [this](const SoundSettings &wanted) {
        soundControls->showSettings(wanted);
        practiceSpeedTouched();
        // As after a step of the pitch keys.
        processAudio(true);
    });
    connect(analyses, &RecordingAnalyses::barLooped, this, [this](double startMs) {
        // While playing it loops at once; else play starts at its start.
        if (isPlaying())
            seekToMs(startMs);
        else
            recordingSession->setCursorMs(startMs);
        updateActions();
        plots->repaint();
    });

    // Where a dragged selection's ends go, after the selection's edits.
    ui->menu_Edit->addSeparator();
    QAction *snap = addWindowAction(ui->menu_Edit, "actionSnapToBeats", tr("Snap to &Beats"), nullptr);
    snap->setCheckable(true);
    connect(snap, &QAction::toggled, analyses, &RecordingAnalyses::setSnapToBeats);
    connect(analyses, &RecordingAnalyses::snapToBeatsChanged, snap, &QAction::setChecked);
    connect(snap, &QAction::triggered, this, [this](bool on) {
        config.snapToBeats = on;
        config.save();
    });
}

void MainWindow::setUpNoteStrip()
{
    // The two plots together in the splitter's upper pane, the strip in its lower one.
    auto *pane = new QWidget(ui->plotArea);
    pane->setObjectName(QStringLiteral("plotsPane"));
    auto *plotsLayout = new QVBoxLayout(pane);
    plotsLayout->setContentsMargins(0, 0, 0, 0);
    plotsLayout->setSpacing(ui->plotAreaLayout->spacing());
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        ui->plotAreaLayout->removeWidget(plot);
        plotsLayout->addWidget(plot);
    }
    auto *view = new NoteStripView(ui->plotArea);
    view->setObjectName(QStringLiteral("noteStrip"));
    view->setAccessibleName(tr("Note strip"));
    view->setAccessibleDescription(tr("The notes of the recording over time, C2 to C7."));
    view->follow(ui->customPlotLeft);
    view->listenTo(analyses);
    auto *splitter = new QSplitter(Qt::Vertical, ui->plotArea);
    splitter->setObjectName(QStringLiteral("plotSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(4);
    splitter->addWidget(pane);
    splitter->addWidget(view);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);
    ui->plotAreaLayout->insertWidget(0, splitter, 1);

    auto *shown = new QAction(tr("&Note Strip"), this);
    shown->setObjectName(QStringLiteral("actionShowNoteStrip"));
    shown->setCheckable(true);
    shown->setChecked(config.showNoteStrip);
    addAction(shown);
    const auto show = [this, view](bool on) {
        view->setVisible(on);
        analyses->setNoteStripShown(on);
    };
    connect(shown, &QAction::toggled, this, [this, show](bool on) {
        config.showNoteStrip = on;
        config.save();
        show(on);
    });
    show(config.showNoteStrip);
    // Read with the settings, as the strip's switch.
    analyses->setSnapToBeats(config.snapToBeats);
}
