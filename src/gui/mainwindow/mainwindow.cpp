// The window: how it is built, its messages, the actions' enabled states and the keys.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "core/analysis/recordinganalyses.h"
#include "core/files/audiofiletype.h"
#include "core/files/localfilename.h"
#include "core/files/recordingloader.h"
#include "core/files/workspace.h"
#include "core/practice/practicelooprunner.h"
#include "core/session/actionstates.h"
#include "core/session/editcontroller.h"
#include "core/view/controlmapping.h"
#include "core/view/keybindings.h"
#include "gui/controls/soundcontrolsview.h"
#include "gui/dialogs/aboutform.h"
#include "gui/dialogs/decimalvalidator.h"
#include "gui/dialogs/fileinfodialog.h"
#include "gui/dialogs/messageboxqueue.h"
#include "gui/dialogs/shortcutsdialog.h"
#include "gui/mpris/mprisview.h"
#include "gui/panels/baractions.h"
#include "gui/panels/filteractions.h"
#include "gui/panels/lineactions.h"
#include "gui/plots/plotsview.h"
#include "gui/plots/zoomactions.h"
#include "gui/renderindicator.h"
#include "gui/resourceinit.h"

QString MainWindow::demoFileName()
{
    return QStringLiteral("tardivox-demo.wav");
}

MainWindow::MainWindow(const QString &fileToOpen, QWidget *parent)
    : QMainWindow(parent)
    , ui(new MainWindowForm)
    , workspace(QCoreApplication::applicationPid())
{
    initTardivoxResources();
    config.startFolder = QDir::currentPath();
    // Relative paths (the demo, the message icon, the licence, the tools) resolve beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    ui->setupUi(this);
    messages = new MessageBoxQueue(this);
    setUpWidgets();
    setUpSession();
    setUpEdits();
    setUpAnalysis();
    setUpMpris();

    const QString startupFile = startupFileFromSettings();
    setUpLivePlayback();
    openAtStart(fileToOpen, startupFile);

    connectActions();
    setUpMarks();
    // After the settings are read, as the transcript's.
    setUpNoteStrip();
    setUpTranscript();
    setUpKeys();
    mpris->followLoopAction(findChild<QAction *>(QStringLiteral("actionLoop")));
    connectPracticeChanges();
    setUpWindowLayout();

    messages->windowBuilt();
}

void MainWindow::setUpWidgets()
{
    setAcceptDrops(true);
    setUpLoading();
    // Before the window's own event filter: the window sees a plot's keys first.
    setUpViews();
    ui->lblPleaseWait->hide();
    ui->lblBGThreadWorking->hide();
    ui->lblFilename->setStyleSheet(QStringLiteral("font: 12pt"));

    for (QWidget *w : {static_cast<QWidget *>(ui->customPlotRight), static_cast<QWidget *>(ui->customPlotLeft),
                       static_cast<QWidget *>(ui->horizontalSliderPlayback),
                       static_cast<QWidget *>(ui->horizontalSliderPitch), static_cast<QWidget *>(ui->btnEnd),
                       static_cast<QWidget *>(ui->btnPlay), static_cast<QWidget *>(ui->btnStop),
                       static_cast<QWidget *>(ui->btnZoomIn), static_cast<QWidget *>(ui->btnZoomOut)})
        w->installEventFilter(this);
}

void MainWindow::setUpSession()
{
    session = new PlaybackSession(this);
    session->setVolumeSource([this] { return recordingSession->settings().volume; });
    new RenderIndicator(ui->lblBGThreadWorking, session);
    // The full render said to be on its way has ended.
    connect(session, &PlaybackSession::workingChanged, this, [this](bool working) {
        if (!working)
            ui->lblPleaseWait->hide();
    });
    connect(session, &PlaybackSession::renderSucceeded, this, [this] {
        ui->lblPleaseWait->hide();
        updateActions();
    });
    connect(session, &PlaybackSession::renderFailed, this,
            [this](const QString &outputPath, const QString &reason, bool current) {
                if (reason.isEmpty())
                    showUnexpectedError();
                else
                    showProcessingFailure(outputPath, reason);
                // What is heard stays; the controls say so again. Live playback hears the controls.
                if (current && !session->isLive())
                    soundControls->showSettings(session->heardSettings());
            });
    // The snippet and the render it waits for decide what Save As and Reset may do.
    connect(session, &PlaybackSession::stateChanged, this, &MainWindow::updateActions);
    connect(session, &PlaybackSession::resumeWanted, this, [this] { session->play(recordingSession->cursorMs()); });
    // With Live playback off the files played go through the filters too; their copies are
    // work files like the renders.
    session->setFilteredFileNamer(
        [this] { return workspace.freshWorkFileName(QStringLiteral("_f_"), recordingSession->editState()); });
    session->followFilters(recordingSession);
    connect(session, &PlaybackSession::filteringFailed, this, [this](const QString &, const QString &reason) {
        showMessage(tr("Error"), tr("The sound filters could not be applied; the sound plays unfiltered.\n%1")
                                     .arg(reason));
    });
}

QString MainWindow::startupFileFromSettings()
{
    config.graphQuality = 1;
    config.load();
    bool passedOver = false;
    const QString path = loader->startupFile(config.recentFiles, demoFileName(), &passedOver);
    // Not to be opened unasked; the user can still open it from the menu.
    if (passedOver)
        actionState.offerFirstRecent = true;
    return path;
}

void MainWindow::openAtStart(const QString &fileToOpen, const QString &startupFile)
{
    if (!fileToOpen.isEmpty()) {
        // Relative to where the program was started, not to the folder it works in.
        // Opened once the window is up, however long that takes; the start-up file is
        // shown instead when it fails.
        loader->start(absoluteFileName(fileToOpen, config.startFolder), startupFile);
        return;
    }
    if (loadAudioFile(startupFile, true, false, false))
        restorePracticeRecord();
    showStartupNote();
}

void MainWindow::showStartupNote()
{
    // Said once: it is about the start.
    const QString note = loader->takeStartupNote();
    if (note.isEmpty())
        return;
    // After what live playback has said about the audio output, if anything.
    const QString before = statusBar()->currentMessage();
    statusBar()->showMessage(before.isEmpty() ? note : before + QLatin1Char(' ') + note);
}

void MainWindow::connectActions()
{
    connect(ui->actionOpen, &QAction::triggered, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, tr("Open File"), config.dialogFolder(config.startFolder), mediaFileFilter());
        if (path.isEmpty())
            return;
        config.rememberFolder(path);
        loader->open(path);
    });
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui->action_Save, &QAction::triggered, this, &MainWindow::saveAs);
    connect(ui->action_About, &QAction::triggered, this, [this] { AboutForm::showFor(this); });
    connect(ui->action_View_File_Info, &QAction::triggered, this,
            [this] { FileInfoDialog::showFor(recordingSession->infoLines(), this); });
    connect(ui->action_Reset_Current, &QAction::triggered, this, [this] {
        soundControls->resetSpeedAndPitch();
        practiceSpeedTouched();
        // The default zoom: 20 pixels per second.
        plots->setPlotWidth(int(recordingSession->lengthMs() / 50.0));
        processAudio(true);
        plots->focus();
    });
    const auto copySelection = [this] {
        if (recordingSession->hasSelection())
            edits->copyToClipboard(recordingSession->selectionStartMs(), recordingSession->selectionEndMs());
    };
    connect(ui->action_Copy, &QAction::triggered, this, copySelection);
    connect(ui->action_Cut, &QAction::triggered, this, [this, copySelection] {
        copySelection();
        edits->editSelection(false, true);
    });
    connect(ui->action_Paste, &QAction::triggered, edits,
            [this] { edits->paste(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)); });
    connect(ui->action_Delete_Selection, &QAction::triggered, edits, [this] { edits->editSelection(false, false); });
    connect(ui->action_Crop_to_Selection, &QAction::triggered, edits, [this] { edits->editSelection(true, false); });
    connect(ui->action_Select_All, &QAction::triggered, this, [this] {
        recordingSession->setSelection(0.0, recordingSession->lengthMs(), true);
        updateActions();
    });
    connect(ui->action_Undo, &QAction::triggered, edits, &EditController::undo);
    connect(ui->action_Redo, &QAction::triggered, edits, &EditController::redo);

    // The transport buttons leave the arrow keys with the plot, as the sliders do.
    for (QPushButton *button : {ui->btnPlay, ui->btnStop, ui->btnEnd})
        connect(button, &QPushButton::clicked, plots, &PlotsView::focus);
}

MainWindow::~MainWindow()
{
    // No call from the bus may reach the window while it goes.
    delete mpris;
    mpris = nullptr;
    loader->stop();
    edits->stop();
    recordingSession->practice()->stop();
    // Deleting the session may run the event loop (the audio output's destructor does): no
    // timer or signal of it may reach the window in between.
    if (playbackTimer)
        playbackTimer->stop();
    session->disconnect(this);
    if (practice)
        session->disconnect(practice);
    // The field that loses the focus as the window hides must not reach the session gone.
    delete soundControls;
    soundControls = nullptr;
    // Waits for the renders before anything they report to goes.
    delete session;
    session = nullptr;
    delete ui;
}

void MainWindow::showMessage(const QString &title, const QString &text)
{
    messages->show(title, text);
}

void MainWindow::showUnexpectedError()
{
    showMessage(tr("Error"), tr("Something went wrong. :("));
}

bool MainWindow::recordingLoaded() const
{
    return !currentWavPath.isEmpty();
}

void MainWindow::resetDone()
{
    actionState.zoomedSinceReset = false;
    updateActions();
}

void MainWindow::updateActions()
{
    const ActionStates states = ActionStates::of({recordingSession, session, recordingLoaded(),
                                                  edits->busy() || loader->busy(),
                                                  plots->tracking().selectionDragging, actionState});
    ui->action_Delete_Selection->setEnabled(states.editSelection);
    ui->action_Crop_to_Selection->setEnabled(states.editSelection);
    ui->action_Cut->setEnabled(states.editSelection);
    ui->action_Copy->setEnabled(states.copy);
    ui->action_Paste->setEnabled(states.paste);
    ui->action_Undo->setText(states.undoText);
    ui->action_Undo->setEnabled(states.undo);
    ui->action_Redo->setText(states.redoText);
    ui->action_Redo->setEnabled(states.redo);
    ui->action_Save->setEnabled(states.save);
    ui->action_Reset_Current->setEnabled(states.reset);
    ui->action_View_File_Info->setEnabled(states.fileInfo);

    // The first entry is the open recording: shown, but not offered again, unless it was
    // too large to be opened at start.
    ui->actionRecent1->setEnabled(states.offerFirstRecent);
    ui->actionRecent1->setChecked(!states.offerFirstRecent);

    zoom->setEnabled(states.zoomIn, states.zoomOut, states.zoomToSelection);
    // The history changes with the actions it enables.
    updateWindowTitle();
}

namespace {

// The name the dialog shows for an action, taken once at start: Undo's and Redo's texts
// name the edit later.
const char *const keyLabelProperty = "tardivoxKeyLabel";

QString labelOf(const QAction *action)
{
    QString label = action->text().remove(QLatin1Char('&'));
    // English writes three points, German an ellipsis after a space.
    for (const QString &dots : {QStringLiteral("..."), QStringLiteral("\u2026")}) {
        if (label.endsWith(dots))
            label.chop(dots.size());
    }
    return label.trimmed();
}

KeyBindings savedBindings(const SettingsValues &config)
{
    KeyBindings bindings;
    bindings.applyTexts(config.shortcuts);
    return bindings;
}

constexpr int volumeKeyStep = 5;

// The volume moved by a key, heard at once.
void stepVolume(RecordingSession *recording, PlaybackSession *playback, int by)
{
    if (!recording->setVolume(recording->settings().volume + by))
        return;
    // As at the slider's release: the players hear it too.
    playback->setVolume(recording->settings().volume);
}

// Loop Start and Loop End: one end of the selection at the cursor.
void setLoopPoint(RecordingSession *recording, bool start)
{
    const double at = recording->cursorMs();
    const double startMs = recording->selectionStartMs();
    const double endMs = recording->selectionEndMs();
    if (start) {
        // An end at or before the new start is none: the loop waits for Loop End.
        recording->setSelection(at, endMs <= at ? -1.0 : endMs);
    } else if (at > 0.0) {
        // Without a start before it, the loop starts at the beginning.
        recording->setSelection(startMs < 0.0 || startMs >= at ? 0.0 : startMs, at);
    }
}

} // namespace

void MainWindow::setUpKeys()
{
    auto *viewMenu = new QMenu(tr("&View"), this);
    viewMenu->setObjectName(QStringLiteral("menu_View"));
    menuBar()->insertMenu(ui->menu_Help->menuAction(), viewMenu);
    addViewActions(viewMenu);

    auto *playback = new QMenu(tr("&Playback"), this);
    playback->setObjectName(QStringLiteral("menu_Playback"));
    menuBar()->insertMenu(ui->menu_Help->menuAction(), playback);
    addPlaybackActions(playback);
    addSoundActions(playback);
    new FilterActions(recordingSession, playback, this);

    auto *shortcuts = new QAction(tr("&Keyboard Shortcuts..."), this);
    shortcuts->setObjectName(QStringLiteral("actionKeyboardShortcuts"));
    connect(shortcuts, &QAction::triggered, this, &MainWindow::editKeyBindings);
    ui->menu_Edit->addSeparator();
    ui->menu_Edit->addAction(shortcuts);

    for (const QString &name : KeyBindings().actionNames()) {
        if (QAction *action = findChild<QAction *>(name))
            action->setProperty(keyLabelProperty, labelOf(action));
    }
    applyKeyBindings();
}

QAction *MainWindow::addWindowAction(QMenu *menu, const char *name, const QString &text, std::function<void()> run)
{
    // In the window as well as in the menu: the keys work wherever the focus is in it.
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    if (run)
        connect(action, &QAction::triggered, this, std::move(run));
    addAction(action);
    menu->addAction(action);
    return action;
}

void MainWindow::addPlaybackActions(QMenu *menu)
{
    const auto add = [this, menu](const char *name, const QString &text, std::function<void()> run) {
        return addWindowAction(menu, name, text, std::move(run));
    };
    add("actionPlayPause", tr("&Play/Pause"), [this] { on_btnPlay_clicked(); });
    add("actionSkipToStart", tr("Skip to &Start"), [this] { on_btnStop_clicked(); });
    add("actionSkipToEnd", tr("Skip to &End"), [this] { on_btnEnd_clicked(); });
    menu->addSeparator();
    add("actionSlower1", tr("Slower by &1 %"), [this] { stepControls(-1, 0.0); });
    add("actionFaster1", tr("&Faster by 1 %"), [this] { stepControls(1, 0.0); });
    add("actionSlower5", tr("Slower by &5 %"), [this] { stepControls(-5, 0.0); });
    add("actionFaster5", tr("Faster b&y 5 %"), [this] { stepControls(5, 0.0); });
    // The pitch's steps in a submenu of their own: the menu has a letter for each entry.
    QMenu *pitch = menu->addMenu(tr("Pitc&h"));
    pitch->setObjectName(QStringLiteral("menu_Pitch"));
    const auto addPitch = [this, pitch](const char *name, const QString &text, std::function<void()> run) {
        return addWindowAction(pitch, name, text, std::move(run));
    };
    addPitch("actionPitchDown1", tr("Pitch &Down 1 Semitone"), [this] { stepControls(0, -1.0); });
    addPitch("actionPitchUp1", tr("Pitch &Up 1 Semitone"), [this] { stepControls(0, 1.0); });
    addPitch("actionPitchDownTenth", tr("Pitch Down &0.1 Semitone"), [this] { stepControls(0, -0.1); });
    addPitch("actionPitchUpTenth", tr("Pitch Up 0.&1 Semitone"), [this] { stepControls(0, 0.1); });
    addPitch("actionPitchDownCent", tr("Pitch Down 1 &Cent"), [this] { stepControls(0, -0.01); });
    addPitch("actionPitchUpCent", tr("Pitch Up 1 Ce&nt"), [this] { stepControls(0, 0.01); });
    pitch->addSeparator();
    addPitch("actionTuneToA440", tr("&Tune to A440"), [this] { analyses->tuneToA440(); });
    menu->addSeparator();
    add("actionBack2s", tr("&Back 2 Seconds"), [this] { seekToMs(recordingSession->cursorMs() - 2000.0); });
    add("actionBack5s", tr("Bac&k 5 Seconds"), [this] { seekToMs(recordingSession->cursorMs() - 5000.0); });
    menu->addSeparator();
    QAction *loop = add("actionLoop", tr("&Loop Selection"), nullptr);
    loop->setCheckable(true);
    loop->setChecked(recordingSession->loopSelection());
    connect(loop, &QAction::toggled, recordingSession, &RecordingSession::setLoopSelection);
    const auto loopPoint = [this](bool start) {
        setLoopPoint(recordingSession, start);
        updateActions();
        plots->repaint();
    };
    add("actionLoopStart", tr("Loop S&tart"), [loopPoint] { loopPoint(true); });
    add("actionLoopEnd", tr("Loop En&d"), [loopPoint] { loopPoint(false); });
    addPracticeAction(menu);
    addBarActions(menu, analyses, this);
    findChild<LineActions *>()->addPlaybackActions(menu);
    addShadowingActions(menu);
}

void MainWindow::addSoundActions(QMenu *menu)
{
    // Through the buttons, as a click chooses the processor.
    menu->addSeparator();
    addWindowAction(menu, "actionProcessorPV", tr("P&V Processor"), [this] { ui->btnProcessorPV->click(); });
    addWindowAction(menu, "actionProcessorSOLA", tr("S&OLA Processor"), [this] { ui->btnProcessorSOLA->click(); });
    soundControls->addEngineActions(menu, [this](bool on) {
        // Also the engine of recordings opened later with no record of their own.
        config.finerEngine = on;
        config.save();
    });
    menu->addSeparator();
    addWindowAction(menu, "actionVolumeDown", tr("Volume Do&wn"),
                    [this] { stepVolume(recordingSession, session, -volumeKeyStep); });
    addWindowAction(menu, "actionVolumeUp", tr("Volu&me Up"),
                    [this] { stepVolume(recordingSession, session, volumeKeyStep); });
}

void MainWindow::addViewActions(QMenu *menu)
{
    zoom->addTo(menu);
    menu->addSeparator();
    menu->addAction(findChild<QAction *>(QStringLiteral("actionShowNoteStrip")));
    findChild<LineActions *>()->addViewActions(menu);
    updateActions();
}

void MainWindow::applyKeyBindings()
{
    const KeyBindings bindings = savedBindings(config);
    for (const QString &name : bindings.actionNames()) {
        if (QAction *action = findChild<QAction *>(name))
            action->setShortcuts(bindings.keys(name));
    }
}

void MainWindow::editKeyBindings()
{
    const KeyBindings bindings = savedBindings(config);
    QHash<QString, QString> labels;
    for (const QString &name : bindings.actionNames()) {
        if (const QAction *action = findChild<QAction *>(name))
            labels.insert(name, action->property(keyLabelProperty).toString());
    }
    ShortcutsDialog dialog(bindings, labels, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    config.shortcuts = dialog.bindings().changedTexts();
    config.save();
    applyKeyBindings();
}

void MainWindow::stepControls(int speedPercent, double pitchSemitones)
{
    const SoundSettings now = recordingSession->settings();
    SoundSettings wanted = now;
    wanted.speed = clampSpeedPercent(now.speed + speedPercent);
    // The pitch field takes hundredths of a semitone (cents).
    wanted.pitch = clampPitchSemitones(qRound((now.pitch + pitchSemitones) * 100.0) / 100.0);
    if (wanted.speed == now.speed && wanted.pitch == now.pitch)
        return;
    soundControls->showSettings(wanted);
    practiceSpeedTouched();
    // As at a slider's release: live playback hears it at once, else it is processed.
    processAudio(true);
}
