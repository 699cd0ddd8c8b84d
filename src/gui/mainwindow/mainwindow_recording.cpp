// Opening, loading and editing the recording: the loader's and the edit controller's wiring.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>

#include <utility>

#include "core/analysis/recordinganalyses.h"
#include "core/audio/wavfile.h"
#include "core/files/audiofiletype.h"
#include "core/files/droppedfile.h"
#include "core/files/recordingloader.h"
#include "core/files/workfoldertext.h"
#include "core/files/workspace.h"
#include "core/session/editcontroller.h"
#include "core/session/linepractice.h"
#include "core/session/markseditor.h"
#include "core/view/waveformsummary.h"
#include "gui/dialogs/fileinfodialog.h"
#include "gui/dialogs/tooldialogs.h"
#include "gui/mpris/mprisview.h"
#include "gui/panels/markspanel.h"
#include "gui/panels/recentfilesmenu.h"
#include "gui/panels/stepprogressview.h"

namespace {

// The foreground converter, as the staging of a file opened at once runs it.
ConversionVerdict decodeInForeground(const QString &readable, const QString &staged, const ConversionProgress &)
{
    ConversionVerdict verdict;
    verdict.ok = decodeWithFfmpeg(readable, staged, &verdict.reason, &verdict.undecodable);
    return verdict;
}

bool offersFile(const QMimeData *mime)
{
    return mime && mime->hasUrls() && !droppedFilePath(mime->urls()).isEmpty();
}

} // namespace

void MainWindow::setUpLoading()
{
    loader = new RecordingLoader(&workspace, this);
    loader->setForegroundDecoder(decodeInForeground);
    loader->setMediaRelease([this] { session->releaseMedia(); });
    loader->setConverter([](const QString &path, const QString &target, QString *reason) {
        return runFfmpeg(path, target, 0, 0, reason);
    });
    // With none open (the start-up file could not be opened), the most recent file, else
    // the demo, is shown instead when this one fails.
    loader->setFallbackSource([this] { return config.mostRecentOr(demoFileName()); });
    // An edit under way is of a recording about to be replaced.
    connect(loader, &RecordingLoader::aboutToOpen, this, [this] { edits->stop(); });
    stepProgress = new StepProgressView(this);
    statusBar()->addPermanentWidget(stepProgress);
    connect(loader, &RecordingLoader::stepStarted, this, [this](const QString &text, BackgroundJob *job) {
        // Escape cancels the open now; the lines shadowed are going.
        recordingSession->lines()->dropShadowing();
        stepProgress->begin(text, job);
        updateActions();
    });
    connect(loader, &RecordingLoader::stepEnded, this, [this] {
        stepProgress->end();
        updateActions();
    });
    // One of them at a time: an open stops any edit before it starts.
    connect(stepProgress, &StepProgressView::cancelRequested, this, [this] {
        if (loader->busy())
            loader->cancel();
        else if (edits->busy())
            edits->cancel();
    });
    connect(loader, &RecordingLoader::staged, this, &MainWindow::openStaged);
    connect(loader, &RecordingLoader::failed, this, [this](const RecordingLoader::Problem &problem) {
        const bool recordingOpen = !currentWavPath.isEmpty();
        if (!problem.text.isEmpty())
            showMessage(problem.title, problem.text);
        // With a recording open, a failed or cancelled open leaves it as it was.
        if (!recordingOpen) {
            openStaged(QString());
            showStartupNote();
        }
        updateActions();
    });
    auto *recent = new RecentFilesMenu(&config, {ui->actionRecent1, ui->actionRecent2, ui->actionRecent3,
                                                 ui->actionRecent4, ui->actionRecent5}, this);
    connect(recent, &RecentFilesMenu::chosen, loader, &RecordingLoader::open);
}

bool MainWindow::loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom,
                               std::shared_ptr<const WaveformSummary> written)
{
    int oldPlotWidth = 0;
    int oldDurationMs = 0;
    if (keepZoom) {
        oldPlotWidth = recordingSession->view()->width();
        oldDurationMs = recordingSession->lengthMs();
    }

    RecordingLoader::Loaded loaded;
    RecordingLoader::Problem problem;
    if (!loader->load(path, newSource, recordingSession->editState(), keepZoom, std::move(written), &loaded,
                      &problem)) {
        showMessage(problem.title, problem.text);
        return false;
    }
    const QString workingPath = loaded.workingPath;

    if (newSource || keepZoom) {
        recordingSession->clearInfoLines();
        session->setRecordingLength(loaded.summary->lengthMs());
        recordingSession->setLengthMs(loaded.summary->lengthMs());
        if (newSource) {
            recordingSession->beginRecording(path);
            for (const WavChunk &chunk : loaded.headers.chunks()) {
                if (chunk.isListChunk())
                    recordingSession->addInfoList(chunk.data());
            }
        }
        // A file without samples shows empty plots rather than the previous recording.
        plots->show(std::move(loaded.summary), workingPath, config.graphQuality);
        finishPlots(newSource, keepZoom, path, oldPlotWidth, oldDurationMs);

        soundControls->state().resetting = true;
        if (newSource) {
            soundControls->resetForNewRecording();
            session->setHeardPath(QString());
        } else {
            // An edit's state: the controls stay, and are processed anew by the edit.
            session->forgetProcessed(workingPath);
        }
        recordingSession->setCursorMs(0.0);
        clearSelection();
        soundControls->state().resetting = false;
    }

    if (asProcessed) {
        session->setHeardPath(workingPath);
    } else {
        currentWavPath = workingPath;
        liveRecordingChanged();
        analyses->showRecording(currentWavPath);
    }

    actionState.saveRefused = false;
    updateActions();
    if (mpris)
        mpris->updateTrack();
    return true;
}

void MainWindow::openStaged(const QString &path)
{
    // With a recording open, a failed open leaves it as it was. With none (the start-up
    // file could not be opened), the fallback is shown instead; an empty path goes to it.
    const bool recordingOpen = !currentWavPath.isEmpty();

    // Kept before the controls are reset for the new one; a failed open loses nothing by it.
    if (recordingOpen)
        recordingSession->practice()->saveNow();
    const RecordingSession::Place oldPlace = recordingSession->place();
    recordingSession->setPlace(RecordingSession::Place());

    if (!path.isEmpty() && loadAudioFile(path, true, false, false)) {
        config.addRecentFile(path);
        actionState.offerFirstRecent = false;
        resetDone();
    } else if (recordingOpen) {
        // The message is on screen; the recording, its playback and its render go on.
        recordingSession->setPlace(oldPlace);
        updateActions();
        return;
    } else {
        // The message is on screen; a failing fallback replaces it with its own.
        loadAudioFile(loader->fallback(), true, false, false);
    }

    // The render of the replaced recording must not become the new one's processed file.
    session->killRender();
    // The new history starts at state 0: the old recording's other states and processed
    // files will not be asked for again.
    removeOwnWorkFilesExcept(workspace.folder(), workspace.processId(),
                             QFileInfo(workspace.editStateFileName(0)).fileName());

    // Neither the old render nor its snippet plays on over the new recording.
    session->forgetRecording();
    soundControls->state().changed = false;
    ui->lblPleaseWait->hide();

    soundControls->resetForNewRecording();
    restorePracticeRecord();
    updateActions();
}

void MainWindow::updateWindowTitle()
{
    // "[*]" is where Qt shows the mark of a modified window; one in the name is doubled to stay text.
    QString name = recordingSession->recordingName();
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    const QString title = name.isEmpty() ? QStringLiteral("Tardivox[*]") : tr("%1[*] \u2014 Tardivox").arg(name);
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(recordingLoaded() && !recordingSession->savedShown());
}

void MainWindow::editsSaved()
{
    recordingSession->markSaved();
    updateWindowTitle();
}

bool MainWindow::event(QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (offersFile(drag->mimeData()))
            drag->acceptProposedAction();
        return true;
    }
    if (type != QEvent::Drop)
        return QMainWindow::event(event);
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = drop->mimeData() ? droppedFilePath(drop->mimeData()->urls()) : QString();
    if (!path.isEmpty()) {
        drop->acceptProposedAction();
        // Opened once the drag is over: the source program is not kept waiting for the load.
        QMetaObject::invokeMethod(loader, [this, path] { loader->open(path); }, Qt::QueuedConnection);
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (closeAfterForegroundRun(event))
        return;
    // Nothing is staged or edited into the workspace once it is cleaned.
    loader->stop();
    edits->stop();
    savePracticeRecordAtClose();
    config.windowGeometry = saveGeometry();
    config.save();
    // A render must not write on once the workspace is cleaned.
    session->killRender();
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = workspace.folder();
    cleanWorkspace(folder, workspace.processId(), now);
    // Another instance's files keep it; that instance makes it again if it is gone.
    removeWorkspaceFolderIfEmpty(folder);
    event->accept();
    // Message boxes go with the window; one left open would keep the program running.
    // This one's own box is its child; the tools' boxes are windows of their own.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<QMessageBox *>(window) && window->isVisible())
            window->close();
    }
}

void MainWindow::setUpEdits()
{
    EditController::Hooks hooks;
    hooks.shownFile = [this] { return currentWavPath; };
    hooks.load = [this](const QString &path, std::shared_ptr<const WaveformSummary> written) {
        return loadAudioFile(path, false, false, true, std::move(written));
    };
    hooks.otherStepRunning = [this] { return loader->busy(); };
    hooks.writeFailureText = [this](int error) { return editWriteFailureText(workspace.folder(), error); };
    edits = new EditController(recordingSession, &workspace, std::move(hooks), this);
    connect(edits, &EditController::busyChanged, this, &MainWindow::updateActions);
    connect(edits, &EditController::progressStarted, stepProgress, [this](const QString &text) { stepProgress->begin(text); });
    connect(edits, &EditController::progress, stepProgress, &StepProgressView::setFraction);
    connect(edits, &EditController::progressEnded, stepProgress, &StepProgressView::end);
    connect(edits, &EditController::aboutToLoad, this, [this] {
        // The processed sound stops; live playback goes on until the new state is its source.
        if (!session->isLive())
            session->stop();
        // The players let go of their files before state files are written and loaded.
        session->releaseMedia();
        ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
    });
    connect(edits, &EditController::editRecorded, this, &MainWindow::clearSelection);
    connect(edits, &EditController::stateShown, this, [this] {
        // The controls stay as they were: the new state is heard with them, as after a
        // slider's release (live at once, else processed, a snippet first when it is long).
        processAudio(true);
        updateActions();
    });
    connect(edits, &EditController::failed, this, [this](const QString &text) { showMessage(tr("Error"), text); });
    // Shown with the other actions' states once the menus are made.
    const auto clipboardChanged = [this] {
        actionState.clipboardHasAudio = EditController::offersAudio(QGuiApplication::clipboard()->mimeData());
    };
    clipboardChanged();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this, clipboardChanged] {
        clipboardChanged();
        updateActions();
    });
}

void MainWindow::setUpMarks()
{
    MarksEditor *marks = edits->marks();
    marks->setHooks({[this] { return recordingLoaded(); }, [this] { return isPlaying(); },
                     [this](double ms) { seekToMs(ms); }});
    // One row at the foot of the form, above the status bar.
    auto *panel = new MarksPanel(marks, ui->centralWidget);
    panel->setObjectName(QStringLiteral("marksPanel"));
    ui->verticalLayout_2->addWidget(panel);
    panel->addMenuActions(ui->menu_Edit, this);

    connect(marks, &MarksEditor::note, this, [this](const QString &text) { statusBar()->showMessage(text, 5000); });
    connect(marks, &MarksEditor::loopChosen, this, [this] {
        updateActions();
        plots->repaint();
    });
    connect(recordingSession, &RecordingSession::marksChanged, this, [this] {
        ui->customPlotLeft->update();
        ui->customPlotRight->update();
    });
}
