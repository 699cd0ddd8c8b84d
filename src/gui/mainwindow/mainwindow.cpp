#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"


#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDoubleValidator>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "gui/dialogs/aboutform.h"
#include "gui/dialogs/decimalvalidator.h"
#include "gui/mpris/mprisservice.h"
#include "gui/resourceinit.h"
#include "core/files/localfilename.h"
#include "core/files/startupchoice.h"
#include "core/files/workspace.h"

QString MainWindow::demoFileName()
{
    return QStringLiteral("tardivox-demo.wav");
}

MainWindow::MainWindow(const QString &fileToOpen, QWidget *parent)
    : QMainWindow(parent)
    , ui(new MainWindowForm)
    , messageBox(this)
    , workspace(QCoreApplication::applicationPid())
{
    initTardivoxResources();
    startDirectory = QDir::currentPath();
    // Relative paths (the demo, the message icon, the licence, the tools) resolve beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    ui->setupUi(this);
    setUpWidgets();
    setUpSession();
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
    connectMprisLoop();
    connectPracticeChanges();
    clipboardChanged();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::clipboardChanged);
    setUpWindowLayout();

    building = false;
}

void MainWindow::setUpWidgets()
{
    setAcceptDrops(true);
    setUpStepProgress();
    ui->lblPleaseWait->hide();
    ui->lblBGThreadWorking->hide();
    ui->lblFilename->setStyleSheet(QStringLiteral("font: 12pt"));

    for (QWidget *w : {static_cast<QWidget *>(ui->customPlotRight), static_cast<QWidget *>(ui->customPlotLeft),
                       static_cast<QWidget *>(ui->horizontalSliderPlayback),
                       static_cast<QWidget *>(ui->horizontalSliderPitch), static_cast<QWidget *>(ui->btnEnd),
                       static_cast<QWidget *>(ui->btnPlay), static_cast<QWidget *>(ui->btnStop),
                       static_cast<QWidget *>(ui->btnZoomIn), static_cast<QWidget *>(ui->btnZoomOut)})
        w->installEventFilter(this);
    setUpPlotScrolling();

    ui->txtVolume->setValidator(new QIntValidator(0, 100, this));
    // As a practice record never changed has it, so that opening a file leaves none behind.
    ui->horizontalSliderVolume->setValue(defaultVolumePercent);
    ui->txtVolume->setText(QString::number(defaultVolumePercent));
    // The speed is a whole percent: a fraction typed with either separator is rounded.
    ui->txtPlaybackPct->setValidator(new DecimalValidator(0.0, 999.0, 1, this));
    ui->txtPitchPct->setValidator(new DecimalValidator(-999.0, 999.0, 2, this));

    // The message box is a window of its own that never blocks the caller.
    messageBox.setModal(false);
    messageBox.setWindowModality(Qt::NonModal);

    connectProcessorButtons();
    setUpRecordingSession();
    setAccessibleTexts();
    applyPalette();
}

void MainWindow::setUpSession()
{
    session = new PlaybackSession(this);
    session->setVolumeSource([this] { return recordingSession->settings().volume; });
    connect(session, &PlaybackSession::workingChanged, this, &MainWindow::renderWorking);
    connect(session, &PlaybackSession::renderSucceeded, this, &MainWindow::renderSucceeded);
    connect(session, &PlaybackSession::renderFailed, this, &MainWindow::renderFailed);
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
    loadSettings();

    // What instances that were killed left behind.
    removeLeftWorkFiles(workspace.folder(), workspace.processId(), QDateTime::currentDateTime());

    const StartupChoice choice = chooseStartupFile(config.recentFiles, demoFileName());
    if (choice.recentNotOpened) {
        // Not to be opened unasked; the user can still open it from the menu.
        actionState.offerFirstRecent = true;
    }
    if (choice.recentTooLarge) {
        const QString recent = config.recentFiles.first();
        startupNote = tr("\"%1\" was not reopened at start: it is %2 MiB or larger. Open it from the File menu.")
                          .arg(QFileInfo(recent).fileName())
                          .arg(startupLimit(recent) / (1024 * 1024));
    }
    refreshRecentMenu();
    return choice.path;
}

void MainWindow::openAtStart(const QString &fileToOpen, const QString &startupFile)
{
    if (!fileToOpen.isEmpty()) {
        // Relative to where the program was started, not to the folder it works in.
        // Opened once the window is up, however long that takes; the start-up file is
        // shown instead when it fails.
        startOpen(absoluteFileName(fileToOpen, startDirectory), startupFile);
        return;
    }
    if (loadAudioFile(startupFile, true, false, false))
        restorePracticeRecord();
    showStartupNote();
}

void MainWindow::showStartupNote()
{
    if (startupNote.isEmpty())
        return;
    // After what live playback has said about the audio output, if anything.
    const QString before = statusBar()->currentMessage();
    statusBar()->showMessage(before.isEmpty() ? startupNote : before + QLatin1Char(' ') + startupNote);
    // Said once: it is about the start.
    startupNote.clear();
}

void MainWindow::connectActions()
{
    for (QAction *recent : {ui->actionRecent1, ui->actionRecent2, ui->actionRecent3, ui->actionRecent4,
                            ui->actionRecent5}) {
        connect(recent, &QAction::triggered, this, [this, recent] { openFile(recent->data().toString()); });
    }

    connect(ui->actionOpen, &QAction::triggered, this, &MainWindow::openFromDialog);
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui->action_Save, &QAction::triggered, this, &MainWindow::saveAs);
    connect(ui->action_About, &QAction::triggered, this, &MainWindow::showAbout);
    connect(ui->action_View_File_Info, &QAction::triggered, this, &MainWindow::showFileInfo);
    connect(ui->action_Reset_Current, &QAction::triggered, this, &MainWindow::resetControls);
    connect(ui->action_Copy, &QAction::triggered, this, &MainWindow::copySelection);
    connect(ui->action_Cut, &QAction::triggered, this, [this] {
        copySelection();
        editSelection(false, true);
    });
    connect(ui->action_Paste, &QAction::triggered, this, &MainWindow::pasteAtCursor);
    connect(ui->action_Delete_Selection, &QAction::triggered, this, [this] { editSelection(false, false); });
    connect(ui->action_Crop_to_Selection, &QAction::triggered, this, [this] { editSelection(true, false); });
    connect(ui->action_Select_All, &QAction::triggered, this, &MainWindow::selectAll);
    connect(ui->action_Undo, &QAction::triggered, this, &MainWindow::undoEdit);
    connect(ui->action_Redo, &QAction::triggered, this, &MainWindow::redoEdit);

    // The transport buttons leave the arrow keys with the plot, as the sliders do.
    for (QPushButton *button : {ui->btnPlay, ui->btnStop, ui->btnEnd})
        connect(button, &QPushButton::clicked, this, &MainWindow::focusPlot);
}

MainWindow::~MainWindow()
{
    // No call from the bus may reach the window while it goes.
    delete mpris;
    mpris = nullptr;
    stopOpen();
    stopEdit();
    recordingSession->practice()->stop();
    // Deleting the session may run the event loop (the audio output's destructor does): no
    // timer or signal of it may reach the window in between.
    for (QTimer *timer : {playbackTimer, workingTimer}) {
        if (timer)
            timer->stop();
    }
    session->disconnect(this);
    // Waits for the renders before anything they report to goes.
    delete session;
    session = nullptr;
    delete ui;
}

void MainWindow::showMessage(const QString &title, const QString &text)
{
    messageBox.setIconPixmap(QPixmap(QStringLiteral("img/icon_64x64.png")));
    messageBox.setText(text);
    messageBox.setWindowTitle(title);
    if (building) {
        // Shown now, the box would end up under the window that is shown after it.
        messagePending = true;
        return;
    }
    messageBox.show();
    messageBox.raise();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!messagePending)
        return;
    messagePending = false;
    // Once the window itself is on screen. A converter that failed at the start has shown
    // its own box before the window too: that one comes back on top as well.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        messageBox.show();
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (qobject_cast<QMessageBox *>(window) && window->isVisible())
                window->raise();
        }
    });
}

void MainWindow::showUnexpectedError()
{
    showMessage(tr("Error"), tr("Something went wrong. :("));
}

void MainWindow::showAbout()
{
    // One for the window's life: a new one each time would stay in memory until it closes.
    if (!aboutForm)
        aboutForm = new AboutForm(this);
    aboutForm->exec();
}
