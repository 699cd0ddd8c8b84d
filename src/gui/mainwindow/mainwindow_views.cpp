// The window's views: the plots, the sound controls, the analyses' labels and the note strip.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/analysis/recordinganalyses.h"
#include "core/files/localfilename.h"
#include "core/session/practicekeeper.h"
#include "core/view/timeaxis.h"
#include "gui/controls/soundcontrolsview.h"
#include "gui/palettestyles.h"
#include "gui/panels/analysislabel.h"
#include "gui/panels/transcriptpanel.h"
#include "gui/plots/beatlines.h"
#include "gui/plots/linespans.h"
#include "gui/plots/notestripview.h"
#include "gui/plots/plotsview.h"
#include "gui/plots/zoomactions.h"
#include "gui/transporticons.h"

namespace {

// A key of Play/Pause (Space unless changed), also where its shortcut was not tried.
bool isPlayPauseKey(const QWidget *window, const QKeyEvent *key)
{
    const auto *playPause = window->findChild<QAction *>(QStringLiteral("actionPlayPause"));
    const QKeySequence pressed(key->key() | int(key->modifiers() & ~Qt::KeypadModifier));
    return playPause && playPause->shortcuts().contains(pressed);
}

// Screen readers: names for every control.
void setAccessibleTexts(MainWindowForm *ui)
{
    struct Texts {
        QWidget *widget;
        QString name;
        QString description;
    };
    const Texts texts[] = {
        {ui->btnStop, MainWindow::tr("Skip to Start"), QString()},
        {ui->btnPlay, MainWindow::tr("Play/Pause"), QString()},
        {ui->btnEnd, MainWindow::tr("Skip to End"), QString()},
        {ui->btnZoomIn, MainWindow::tr("Zoom In"), QString()},
        {ui->btnZoomOut, MainWindow::tr("Zoom Out"), QString()},
        {ui->btnProcessorPV, MainWindow::tr("PV"),
         MainWindow::tr("Phase Vocoder method for audio processing. Slower than SOLA, but generally "
                        "gives better sound quality.")},
        {ui->btnProcessorSOLA, MainWindow::tr("SOLA"),
         MainWindow::tr("Synchronous Overlap Add method for audio processing. Faster than PV, "
                        "but may produce unwanted noise.")},
        {ui->horizontalSliderVolume, MainWindow::tr("Volume"), MainWindow::tr("Adjusts the playback volume.")},
        {ui->txtVolume, MainWindow::tr("Volume (%)"), MainWindow::tr("Adjusts the playback volume.")},
        {ui->horizontalSliderPlayback, MainWindow::tr("Speed"),
         MainWindow::tr("Slows down or speeds up the recording.")},
        {ui->txtPlaybackPct, MainWindow::tr("Speed (%)"),
         MainWindow::tr("Slows down or speeds up the recording: 25 to 200.")},
        {ui->horizontalSliderPitch, MainWindow::tr("Pitch"),
         MainWindow::tr("Adjusts the pitch by an offset (in semitones).")},
        {ui->txtPitchPct, MainWindow::tr("Pitch (semitones)"),
         MainWindow::tr("Adjusts the pitch by an offset in semitones: -12 to 12.")},
        {ui->plotScrollBar, MainWindow::tr("Scroll the waveform"), QString()},
        {ui->customPlotLeft, MainWindow::tr("Waveform, left channel"), QString()},
        {ui->customPlotRight, MainWindow::tr("Waveform, right channel"), QString()},
        {ui->lblTime, MainWindow::tr("Time"), QString()},
        {ui->lblFilename, MainWindow::tr("File name"), QString()},
        {ui->lblBGThreadWorking, MainWindow::tr("Processing in background"), QString()},
    };
    for (const Texts &t : texts) {
        t.widget->setAccessibleName(t.name);
        if (!t.description.isEmpty())
            t.widget->setAccessibleDescription(t.description);
    }
}

// Colours and icons from the palette, besides the plots' and the processor buttons'.
void applyLook(MainWindowForm *ui, const QPalette &palette)
{
    ui->lblPleaseWait->setStyleSheet(QStringLiteral("font-weight: bold; color: %1").arg(warningColor(palette).name()));
    applyButtonIcons(ui->btnStop, ui->btnEnd, ui->btnZoomIn, ui->btnZoomOut, ui->btnPlay);
}

// At the size the window had when last closed where that still fits, else centred.
void restoreWindowGeometry(QMainWindow *window, const QByteArray &saved)
{
    // Qt puts a saved geometry that lies off every screen back onto the nearest one, yet
    // perhaps only in part: the rest is brought in here.
    if (!saved.isEmpty() && window->restoreGeometry(saved)) {
        const QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen || window->isMaximized())
            return;
        const QRect room = screen->availableGeometry();
        const QSize size = window->size().boundedTo(room.size());
        window->resize(size);
        window->move(qBound(room.left(), window->x(), room.right() + 1 - size.width()),
                     qBound(room.top(), window->y(), room.bottom() + 1 - size.height()));
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize wanted = window->sizeHint().expandedTo(QSize(986, 700));
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect room = screen->availableGeometry();
    const QSize size = wanted.boundedTo(room.size()).expandedTo(window->minimumSizeHint());
    window->resize(size);
    window->move(room.x() + (room.width() - size.width()) / 2, room.y() + (room.height() - size.height()) / 2);
}

} // namespace

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isPlayPauseKey(this, static_cast<QKeyEvent *>(event))) {
        // Play/Pause everywhere; its key never clicks a focused button or moves a slider.
        on_btnPlay_clicked();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The views are made after the form is set up, and the controls go before the window.
    if (!plots || !soundControls)
        return;
    switch (event->type()) {
    case QEvent::PaletteChange:
        plots->applyPalette(palette());
        soundControls->setModeButtonStyles(recordingSession->settings().method);
        applyLook(ui, palette());
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        soundControls->fitFieldsToFont();
        break;
    default:
        break;
    }
}

void MainWindow::setUpViews()
{
    recordingSession = new RecordingSession(this);
    connect(recordingSession, &RecordingSession::loopChanged, this, [this] { session->takeLoop(); });
    connect(recordingSession->practice(), &PracticeKeeper::note, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
    // Undo and Redo name the edits either side of the state shown.
    connect(recordingSession, &RecordingSession::editStateChanged, this, &MainWindow::updateActions);

    // The overlay painters and the mouse's other uses are other parts' of the window.
    PlotHooks plotHooks;
    plotHooks.paintBeats = [this](QPainter *painter, const TimeAxis &axis, int height, const QPalette &palette) {
        paintBeats(painter, axis, height, palette, analyses->beats().get());
    };
    // The transcript panel is made after the plots.
    plotHooks.paintLineSpans = [this](QPainter *painter, const TimeAxis &axis, int height) {
        if (transcriptPanel)
            transcriptPanel->spans()->paint(painter, axis, height, plots->colors().subtitleLine, plots->colors().text);
    };
    plotHooks.lineEdgeMouseEvent = [this](QWidget *plot, QEvent *event, const TimeAxis &axis) {
        return transcriptPanel && transcriptPanel->spans()->mouseEvent(plot, event, axis, plots->tracking().selectionDragging);
    };
    plotHooks.snappedMs = [this](double ms, Qt::KeyboardModifiers modifiers, double otherEndMs) {
        return analyses->snappedMs(ms, modifiers & Qt::ControlModifier, otherEndMs);
    };
    plotHooks.seekToMs = [this](double ms) { seekToMs(ms); };
    plotHooks.clearSelection = [this] { clearSelection(); };
    plotHooks.loopMade = [this] { session->takeLoop(); };
    plotHooks.selectionMade = [this] { analyses->followSelection(); };
    plotHooks.updateActions = [this] { updateActions(); };
    plotHooks.isPlaying = [this] { return isPlaying(); };
    plotHooks.recordingLoaded = [this] { return recordingLoaded(); };
    plotHooks.zoomed = [this] {
        actionState.zoomedSinceReset = true;
        updateActions();
    };
    plots = new PlotsView({ui->customPlotLeft, ui->customPlotRight, ui->plotScrollBar, ui->plotArea, ui->lblTime},
                          recordingSession, std::move(plotHooks), this);
    zoom = new ZoomActions(this, ui->btnZoomIn, ui->btnZoomOut, plots);

    SoundControlHooks controlHooks;
    controlHooks.process = [this] { processAudio(true); };
    controlHooks.liveChanged = [this] { liveControlsChanged(); };
    controlHooks.speedTouched = [this] { practiceSpeedTouched(); };
    controlHooks.isLive = [this] { return session->isLive(); };
    controlHooks.setPlayerVolume = [this](int percent) { session->setVolume(percent); };
    controlHooks.setHeard = [this](const SoundSettings &heard) { session->setHeardSettings(heard); };
    controlHooks.focusPlot = [this] { plots->focus(); };
    soundControls = new SoundControlsView({ui->horizontalSliderPlayback, ui->horizontalSliderPitch,
                                           ui->horizontalSliderVolume, ui->txtPlaybackPct, ui->txtPitchPct,
                                           ui->txtVolume, this},
                                          recordingSession, std::move(controlHooks), this);
    setAccessibleTexts(ui);
    plots->applyPalette(palette());
    soundControls->setModeButtonStyles(recordingSession->settings().method);
    applyLook(ui, palette());
}

void MainWindow::finishPlots(bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth,
                             int oldDurationMs)
{
    plots->fitZoom(keepZoom, oldPlotWidth, oldDurationMs);

    if (newSource) {
        ui->lblFilename->setText(fileNameOf(displayedFileName(openedPath)));
        ui->lblFilename->setVisible(true);
        // Nothing of it is edited yet (the session's stack is new).
        updateWindowTitle();
    }

    plots->focus();
}

void MainWindow::clearSelection()
{
    stopPracticeLoop(tr("Practice loop stopped."));
    recordingSession->clearSelection();
    updateActions();
}

void MainWindow::setUpWindowLayout()
{
    // Hidden, the processing notes keep their room: the controls do not jump when they show.
    for (QWidget *note : {static_cast<QWidget *>(ui->lblPleaseWait), static_cast<QWidget *>(ui->lblBGThreadWorking)}) {
        QSizePolicy policy = note->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        note->setSizePolicy(policy);
    }
    soundControls->fitFieldsToFont();
    restoreWindowGeometry(this, config.windowGeometry);
}

// The transcriber's views of the recording's analyses: the note, tuning, key and tempo
// labels, the beats' actions, and the note strip under the two waveforms, in a splitter
// with them (View > Note Strip).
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
