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
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "gui/dialogs/aboutform.h"
#include "gui/dialogs/decimalvalidator.h"
#include "gui/dialogs/messageboxqueue.h"
#include "gui/controls/soundcontrolsview.h"
#include "gui/mpris/mprisview.h"
#include "core/practice/practicelooprunner.h"
#include "gui/plots/plotsview.h"
#include "gui/renderindicator.h"
#include "gui/resourceinit.h"
#include "core/files/audiofiletype.h"
#include "core/files/localfilename.h"
#include "core/files/recordingloader.h"
#include "core/files/workspace.h"
#include "core/session/editcontroller.h"
#include "gui/dialogs/fileinfodialog.h"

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
