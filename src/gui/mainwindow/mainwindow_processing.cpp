#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include "core/view/controlmapping.h"
#include "core/processing/processingroute.h"
#include "core/processing/snippetwindow.h"
#include "gui/dialogs/tooldialogs.h"
#include "core/processing/toolrunner.h"
#include "core/files/workspace.h"
#include "core/audio/writtenaudio.h"

PlaybackJob MainWindow::processingJob(bool renderInBackground)
{
    // A snippet cut again belongs to the job under way: a speed typed since between two
    // slider positions waits for the next processing, as it would without the cut.
    if (!renderInBackground && !session->job().inputPath.isEmpty())
        return session->job();
    PlaybackJob job;
    job.settings = recordingSession->settings();
    // A speed typed outside the limits is processed clamped, as the controls then show it.
    drawSettings(job.settings);
    job.inputPath = currentWavPath;
    job.historyIndex = recordingSession->editState();
    return job;
}

void MainWindow::processAudio(bool renderInBackground)
{
    // The playback engine's timer can fire while a tool runs in the foreground; the run
    // under way comes first.
    if (ForegroundTools::instance().isRunning())
        return;
    if (session->isLive()) {
        liveControlsChanged();
        controls.changed = false;
        return;
    }
    const bool wasPlaying = isPlaying();
    const PlaybackSession::Heard before = session->heard();

    session->beginProcessing();
    if (playbackTimer)
        playbackTimer->stop();

    const PlaybackJob job = processingJob(renderInBackground);
    session->setJob(job);
    const SoundSettings &wanted = job.settings;

    setEnabled(false);
    ui->lblPleaseWait->setVisible(true);
    ui->lblPleaseWait->repaint();
    QCoreApplication::processEvents();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    bool renderAfter = false;
    if (!processJob(job, renderInBackground, &renderAfter)) {
        // What was heard plays on. The controls say so again, unless a render of the new
        // settings is still coming; that keeps the new job, so a snippet cut again sounds as it will.
        const bool showControls = !renderAfter && !session->renderComingFor(wanted);
        session->restoreHeard(before, !showControls);
        if (showControls)
            showSettings(before.settings);
    }
    session->removeSupersededWorkFiles();

    setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    ui->lblPleaseWait->hide();

    session->startHeard(wasPlaying, recordingSession->cursorMs());
    // Once the snippet is on its way, at idle priority: it never competes with the snippet.
    if (renderAfter && !closeAfterToolRun)
        session->startRender(job, workspace.freshWorkFileName(QStringLiteral("_p_"), recordingSession->editState()));
    if (wasPlaying && playbackTimer)
        playbackTimer->start(10);

    controls.changed = false;
}

bool MainWindow::processJob(const PlaybackJob &job, bool renderInBackground, bool *renderAfter)
{
    ProcessingRequest request;
    request.settings = job.settings;
    request.lengthMs = recordingSession->lengthMs();
    request.hasFrames = wavFileSeconds(currentWavPath) != 0.0;
    request.background = renderInBackground;
    // The render left running may have finished while the window was being disabled.
    request.renderReady = session->isRenderReady();
    switch (processingRoute(request)) {
    case ProcessingRoute::Recording:
        if (renderInBackground)
            session->killRender();
        if (loadAudioFile(currentWavPath, false, false, false)) {
            session->hearRecording(currentWavPath, job.settings);
            resetDone();
        }
        return true;
    case ProcessingRoute::RenderReady:
        // It is played instead of a new snippet.
        return true;
    case ProcessingRoute::Snippet:
        // The whole recording, also when the snippet failed: it can still take over. Not
        // for a window that closes.
        *renderAfter = renderInBackground && !closeAfterToolRun;
        return processSnippet(job, renderInBackground);
    case ProcessingRoute::Whole:
        break;
    }
    return processWhole(job, renderInBackground);
}

bool MainWindow::processSnippet(const PlaybackJob &job, bool renderInBackground)
{
    if (renderInBackground)
        session->killRender();
    const double ratio = 100.0 / job.settings.speed;
    SnippetRequest request;
    request.durationMs = int(recordingSession->lengthMs());
    request.cursorMs = recordingSession->cursorMs();
    request.selectionStartMs = recordingSession->selectionStartMs();
    request.selectionEndMs = recordingSession->selectionEndMs();
    request.ratio = ratio;
    const SnippetCut cut = snippetCut(request);

    const QString cutPath = workspace.workFileName(QStringLiteral("_s_"), job.historyIndex);
    const QString snippetPath = workspace.freshWorkFileName(QStringLiteral("_ps_"), recordingSession->editState());
    removeWorkFile(cutPath);
    bool ok = false;
    QString reason;
    const SoundSettings &wanted = job.settings;
    if (!runFfmpeg(job.inputPath, cutPath, cut.start, cut.length, &reason)) {
        showProcessingFailure(cutPath, reason);
    } else {
        session->addWorkFile(snippetPath);
        int exitCode = 0;
        if (!runProcessor(wanted, cutPath, snippetPath, exitCode, &reason)) {
            showProcessingFailure(snippetPath, reason);
        } else if (exitCode != 0) {
            showUnexpectedError();
        } else {
            ok = true;
            loadAudioFile(snippetPath, false, true, false);
            const ProcessedSnippet snippet = processedSnippet(cut, int(recordingSession->lengthMs()), ratio);
            session->hearSnippet(snippetPath, snippet.start, snippet.length);
            updateActions();
        }
    }

    return ok;
}

bool MainWindow::processWhole(const PlaybackJob &job, bool renderInBackground)
{
    const SoundSettings &wanted = job.settings;
    // Written under a name of its own: a failed run leaves the file heard now untouched.
    const QString renderPath = workspace.freshWorkFileName(QStringLiteral("_p_"), recordingSession->editState());
    session->addWorkFile(renderPath);
    int exitCode = 0;
    QString reason;
    if (!runProcessor(wanted, job.inputPath, renderPath, exitCode, &reason)) {
        showProcessingFailure(renderPath, reason);
        return false;
    }
    if (exitCode != 0) {
        showUnexpectedError();
        return false;
    }
    // A render of the settings before may still run; it is superseded only now.
    if (renderInBackground)
        session->killRender();
    loadAudioFile(renderPath, false, true, false);
    session->hearWhole(wanted);
    updateActions();
    return true;
}

void MainWindow::showProcessingFailure(const QString &file, const QString &reason)
{
    if (reason.isEmpty() || reason.endsWith(QStringLiteral("could not be run"))) {
        showMessage(tr("Error"), tr("Error calling audio processor."));
        return;
    }
    showMessage(tr("Error"), tr("Error calling audio processor.\n%1: %2.").arg(QDir::toNativeSeparators(file), reason));
}

void MainWindow::afterForegroundRun()
{
    // Another run has begun since; its own end comes here again.
    if (ForegroundTools::instance().isRunning())
        return;
    // The renders that ended meanwhile are handled before the window closes.
    session->handleEndedRenders();
    if (closeAfterToolRun) {
        closeAfterToolRun = false;
        ForegroundTools::instance().allow();
        // The failures of the steps the close request stopped are no news to anyone.
        messageBox.hide();
        close();
    }
}

bool MainWindow::closeAfterForegroundRun(QCloseEvent *event)
{
    // The window is disabled while a processing step is under way, also between its tools.
    if (!ForegroundTools::instance().isRunning() && isEnabled())
        return false;
    closeAfterToolRun = true;
    connect(&ForegroundTools::instance(), &ForegroundTools::runEnded, this, &MainWindow::afterForegroundRun,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    ForegroundTools::instance().stop(this);
    // Reached once the step has unwound: it starts no tool any more, so nothing before
    // runs an event loop.
    QMetaObject::invokeMethod(this, &MainWindow::afterForegroundRun, Qt::QueuedConnection);
    event->ignore();
    return true;
}
