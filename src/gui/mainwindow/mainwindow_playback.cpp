#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "gui/dialogs/messageboxqueue.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

#include "core/audio/writtenaudio.h"
#include "core/files/workspace.h"
#include "core/filters/filteredwav.h"
#include "gui/transporticons.h"
#include "core/playback/liveengine.h"
#include "core/playback/playablewav.h"
#include "core/practice/practicelooprunner.h"
#include "core/processing/playbackposition.h"
#include "core/processing/processingroute.h"
#include "core/processing/processors.h"
#include "core/processing/savetarget.h"
#include "core/processing/snippetwindow.h"
#include "core/processing/toolrunner.h"
#include "core/session/practicekeeper.h"
#include "core/view/controlmapping.h"
#include "core/session/linepractice.h"
#include "core/view/timeaxis.h"
#include "gui/dialogs/jobprogress.h"
#include "gui/dialogs/practicedialog.h"
#include "gui/dialogs/practicesavefailurebox.h"
#include "gui/dialogs/renderwaitdialog.h"
#include "gui/dialogs/savefiledialog.h"
#include "gui/dialogs/tooldialogs.h"
#include "gui/mpris/mprisview.h"

namespace {

// The playback timer's shortest and longest waits: a player that has just started is
// watched closely; a playhead that stays on its pixel, or none playing, is looked at
// only now and then (the play button's icon, the end of a snippet).
constexpr int soonTickMs = 10;
constexpr int slowTickMs = 100;

// Until the playhead is drawn on its next column (or a loop's end is due).
int msToNextPlayheadMove(const PlaybackSession &session, const RecordingSession &recording, const TimeAxis &axis)
{
    if (!session.isPlaying())
        return slowTickMs;
    const double rate = session.isLive() ? session.liveEngine()->speed() / 100.0 : session.timeScale();
    const double ms = recording.cursorMs();
    double until = axis.msToNextColumn(ms);
    // The file path loops here, at the tick.
    if (!session.isLive() && recording.loops() && recording.selectionEndMs() > ms)
        until = qMin(until, recording.selectionEndMs() - ms);
    if (!(rate > 0.0))
        return slowTickMs;
    return qBound(soonTickMs, int(std::ceil(until / rate)) + 1, slowTickMs);
}

// The same mnemonic in both, so that the key in the menu stays put.
const char *const startText = QT_TRANSLATE_NOOP("MainWindow", "Pra&ctice Loop...");
const char *const stopText = QT_TRANSLATE_NOOP("MainWindow", "Stop Pra&ctice Loop");

} // namespace

bool MainWindow::isPlaying() const
{
    return session->isPlaying();
}

PlaybackGeometry MainWindow::playbackGeometry() const
{
    PlaybackGeometry g;
    g.durationMs = int(recordingSession->lengthMs());
    g.timeScale = session->timeScale();
    return g;
}

void MainWindow::seekToMs(double ms)
{
    ms = qBound(0.0, ms, recordingSession->lengthMs());
    switch (session->seek(ms)) {
    case PlaybackSession::Seek::IntoRender:
        recordingSession->setCursorMs(ms);
        if (!isPlaying())
            plots->repaint();
        return;
    case PlaybackSession::Seek::NeedsRecut:
        // A new snippet around ms.
        recordingSession->setCursorMs(ms);
        processAudio(false);
        return;
    case PlaybackSession::Seek::Ignored:
        return;
    case PlaybackSession::Seek::Moved:
        break;
    }
    // While playing, the next tick moves the cursor.
    if (isPlaying())
        return;
    recordingSession->setCursorMs(ms);
    plots->repaint();
}

void MainWindow::on_btnPlay_clicked()
{
    if (recordingSession->lines()->holdShadowingSilence())
        return;
    session->settle();
    if (session->heardPath().isEmpty())
        session->setHeardPath(currentWavPath);

    if (!playbackTimer) {
        playbackTimer = new QTimer(this);
        connect(playbackTimer, &QTimer::timeout, this, &MainWindow::updateFromTimer);
    }
    if (!playbackTimer->isActive())
        playbackTimer->start(10);

    // Also during a take-over: nothing sounds until Play.
    if (session->pause() || session->resume())
        return;

    // Play at the end starts again from the beginning.
    const double end = playbackGeometry().processedMs();
    if (qAbs(end - processedPositionForMs(playbackGeometry(), recordingSession->cursorMs())) < 100.0)
        recordingSession->setCursorMs(0.0);

    session->play(recordingSession->cursorMs());
    // Live playback failed to start: the recording plays as it is until the fallback has
    // processed the settings.
    if (!session->isLive() && !isPlaying())
        session->play(recordingSession->cursorMs());
}

void MainWindow::on_btnStop_clicked()
{
    if (playbackTimer) {
        playbackTimer->stop();
        delete playbackTimer;
        playbackTimer = nullptr;
    }
    session->settle();
    session->pause();
    recordingSession->setCursorMs(0.0);
    // Also switches off the edits that need a selection.
    clearSelection();
    seekToMs(0.0);
    ui->plotScrollBar->setValue(0);
    showPlayIcon(ui->btnPlay, false);
    plots->repaint();
}

void MainWindow::on_btnEnd_clicked()
{
    // The playback timer runs on; its next tick shows the play icon.
    session->stop();
    clearSelection();
    recordingSession->setCursorMs(recordingSession->lengthMs());
    QScrollBar *bar = ui->plotScrollBar;
    bar->setValue(bar->maximum());
    plots->repaint();
}


void MainWindow::updateFromTimer()
{
    const bool following = followPlayhead();
    // Woken for a reason only: the playhead's next pixel, not a fixed rate.
    if (playbackTimer && playbackTimer->isActive())
        playbackTimer->setInterval(following ? msToNextPlayheadMove(*session, *recordingSession, plots->timeAxis())
                                             : soonTickMs);
}

bool MainWindow::followPlayhead()
{
    // The player just started is not yet playing on from its place.
    if (session->seekStillPending())
        return false;
    // A selection is being dragged.
    if ((ui->customPlotLeft->hasFocus() || ui->customPlotRight->hasFocus())
        && QGuiApplication::mouseButtons() != Qt::NoButton)
        return false;

    if (!isPlaying()) {
        showPlayIcon(ui->btnPlay, false);
        plots->tracking().lastTickSnippetActive = session->isSnippetHeard();
        return true;
    }

    if (session->followSnippetEnd()) {
        // Playback goes on in a new snippet cut at the playhead. Its player has just
        // started at the snippet's beginning; following it in this tick would throw the
        // playhead back.
        processAudio(false);
        plots->tracking().lastTickSnippetActive = session->isSnippetHeard();
        return false;
    }

    const PlaybackGeometry g = playbackGeometry();
    const TimeAxis axis = plots->timeAxis();
    double ms = qMin(recordingMsForPosition(g, session->playheadProcessedMs()), recordingSession->lengthMs());

    // Live, the engine loops in the recording itself, seamlessly (PlaybackSession::followLoop).
    if (!session->isLive() && !plots->tracking().selectionDragging && recordingSession->loops()) {
        // A selection up to the right edge (its last pixel) loops 100 ms early, before the
        // media runs out.
        double loopEnd = recordingSession->selectionEndMs();
        if (recordingSession->selectionEndMs() >= recordingSession->lengthMs() - axis.msPerPixel())
            loopEnd = recordingSession->selectionEndMs() - 100.0 * g.timeScale;
        if (ms >= loopEnd) {
            // A practice loop's next speed is processed and played from the loop's start.
            if (practice && practice->passEnded())
                return false;
            session->moveActivePlayer(recordingSession->selectionStartMs());
        }
    }

    // In the whole recording's pixels, as the scroll bar counts.
    const double x = plots->recordingAxis().xForMs(ms);

    const double half = 0.5 * ui->plotArea->width();
    QScrollBar *bar = ui->plotScrollBar;
    const int scrollTarget = x > half ? qMin(bar->maximum(), int(x - half)) : 0;

    // The player that has just become the active one may report a moment behind the
    // playhead; the playhead waits for it rather than going back. The wait ends once it has
    // caught up, after half a second, or when the player is far behind (a seek).
    bool scroll = true;
    const bool switched = session->isSnippetHeard() != plots->tracking().lastTickSnippetActive;
    if (switched)
        plots->tracking().playheadHoldTicks = 50;
    if (plots->tracking().playheadHoldTicks > 0) {
        --plots->tracking().playheadHoldTicks;
        const double shownMs = recordingSession->cursorMs();
        if (ms < shownMs && (switched || shownMs - ms < 250.0 * g.timeScale)) {
            ms = shownMs;
            scroll = false;
        } else {
            plots->tracking().playheadHoldTicks = 0;
        }
    }

    // The view scrolls first, moving the playhead drawn with it; then only the playhead's old
    // and new columns change (cursorMoved), on the axis as it is now.
    if (scroll)
        bar->setValue(scrollTarget);
    recordingSession->playedThrough(recordingSession->cursorMs(), ms);
    recordingSession->setCursorMs(ms);

    showPlayIcon(ui->btnPlay, true);
    plots->tracking().lastTickSnippetActive = session->isSnippetHeard();
    return plots->tracking().playheadHoldTicks == 0;
}

void MainWindow::setUpLivePlayback()
{
    // The settings heard have been still: Save As will find their sound.
    connect(session, &PlaybackSession::liveSettled, this, [this] {
        const auto renderPath = [this] {
            return workspace.freshWorkFileName(QStringLiteral("_p_"), recordingSession->editState());
        };
        if (session->renderForSave(processingJob(true), wavFileSeconds(currentWavPath) != 0.0, renderPath))
            updateActions();
    });
    // Live playback has stopped for this session: said in the status bar (with unavailable,
    // as for an output that is not there), and the processed files catch up.
    const auto leftLive = [this](const QString &reason, bool unavailable) {
        statusBar()->showMessage(
            unavailable
                ? tr("Live playback is not available: %1 Speed and pitch changes are processed as files.").arg(reason)
                : tr("Live playback stopped: %1 Speed and pitch changes are processed as files.").arg(reason));
        if (!recordingSession->settings().soundsLike(session->heardSettings()))
            processAudio(true);
        updateActions();
    };
    // Queued: the fallback may process a snippet, which must not run inside the engine's call.
    connect(
        session, &PlaybackSession::liveFailed, this, [leftLive](const QString &reason) { leftLive(reason, false); },
        Qt::QueuedConnection);
    connect(
        session, &PlaybackSession::liveOutputLost, this, [leftLive](const QString &reason) { leftLive(reason, true); },
        Qt::QueuedConnection);
    // What is typed is heard once the field is left; a drag under way is no selection yet,
    // its release hands over what it made.
    session->followSettings(recordingSession, [this] { return soundControls->state().typing; });
    session->followLoop(recordingSession, [this] { return plots->tracking().selectionDragging; });
    recordingSession->setFiner(config.finerEngine);
    ui->actionLivePlayback->setChecked(config.livePlayback);
    connect(ui->actionLivePlayback, &QAction::toggled, this, [this](bool on) {
        config.livePlayback = on;
        config.save();
        applyLivePlayback(on);
    });
    applyLivePlayback(config.livePlayback);
}

void MainWindow::applyLivePlayback(bool on)
{
    QString reason;
    if (!session->setLive(on, &reason)) {
        statusBar()->showMessage(
            tr("Live playback is not available: %1 Speed and pitch changes are processed as files.").arg(reason));
        return;
    }
    statusBar()->clearMessage();
    if (!on) {
        // The processed files catch up with the soundControls->state().
        if (!recordingSession->settings().soundsLike(session->heardSettings()))
            processAudio(true);
        return;
    }
    session->killRender();
    session->hearRecording(currentWavPath, SoundSettings());
    session->setLiveSource(currentWavPath);
    session->setVolume(recordingSession->settings().volume);
    liveControlsChanged();
    session->takeLoop();
}

void MainWindow::liveControlsChanged()
{
    // Also for settings shown anew: a field may hold text typed since.
    session->takeSettings();
    updateActions();
}

void MainWindow::liveRecordingChanged()
{
    if (!session->isLive()) {
        if (!PlayableWav::playerTakes(currentWavPath))
            statusBar()->showMessage(tr("This recording is over 4 GiB: it plays only with Live Playback on."));
        return;
    }
    const bool playing = isPlaying();
    session->setLiveSource(currentWavPath);
    if (!playing)
        return;
    // Once the edit has set the cursor's time in the new state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (session->isLive() && !isPlaying())
                session->play(recordingSession->cursorMs());
        },
        Qt::QueuedConnection);
}

PlaybackJob MainWindow::processingJob(bool renderInBackground)
{
    // A snippet cut again belongs to the job under way: a speed typed since between two
    // slider positions waits for the next processing, as it would without the cut.
    if (!renderInBackground && !session->job().inputPath.isEmpty())
        return session->job();
    PlaybackJob job;
    job.settings = recordingSession->settings();
    // A speed typed outside the limits is processed clamped, as the controls then show it.
    soundControls->draw(job.settings);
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
        soundControls->state().changed = false;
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
            soundControls->showSettings(before.settings);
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

    soundControls->state().changed = false;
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
        messages->box().hide();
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

bool MainWindow::heardReadyToSave()
{
    // The render of settings changed a moment ago starts now.
    if (session->isLive())
        session->takeLiveSettle();
    const SoundSettings shown = recordingSession->settings();
    PlaybackSession::SaveSource source = session->saveSource(shown);
    if (source == PlaybackSession::SaveSource::AwaitRender) {
        // A cancelled wait leaves all as it was; the render may have ended while the dialog was
        // being made.
        RenderWaitDialog wait(session, this);
        if (!session->isRendering())
            return false;
        const int result = saveProgressRunner() ? saveProgressRunner()(&wait) : wait.exec();
        if (!wait.rendered() || result != QDialog::Accepted)
            return false;
        source = session->saveSource(shown);
    }
    if (!session->heardSettings().soundsLike(shown)) {
        showMessage(tr("Error"),
                    tr("Nothing was saved: no processed recording matches the speed, pitch and processor "
                       "shown. Set them again to process it, then save."));
        return false;
    }
    // Only the preview is there, and no render of the whole is on its way (it failed).
    if (source != PlaybackSession::SaveSource::Ready) {
        showMessage(tr("Please wait"), tr("Processing still in progress. Please wait a moment."));
        // The label says the full render is on its way; it goes when the render ends.
        ui->lblPleaseWait->setVisible(session->isRendering());
        actionState.saveRefused = true;
        updateActions();
        return false;
    }
    return true;
}

void MainWindow::saveAs()
{
    if (!heardReadyToSave())
        return;

    // The recording heard, not the most recent file: that one may have been passed over at
    // start for the demo. The demo, beside the program, is offered where it was started.
    const QString recordingPath = recordingSession->recordingPath();
    QString suggestion = saveSuggestion(recordingPath, config.startFolder);
    if (!config.lastFolder.isEmpty() && !recordingPath.isEmpty())
        suggestion = config.dialogFolder(config.startFolder) + QLatin1Char('/') + QFileInfo(suggestion).fileName();
    const QString target = SaveFileDialog::chooseTarget(this, tr("Save file"), suggestion, saveNameFilters());
    if (target.isEmpty())
        return;
    const QString source = session->heardPath().isEmpty() ? currentWavPath : session->heardPath();
    config.rememberFolder(target);
    QString reason;
    if (!writeSaveTarget(source, target, &reason)) {
        showMessage(tr("Error"), tr("Error creating file.\n%1\n%2").arg(QDir::toNativeSeparators(target), reason));
        return;
    }
    editsSaved();
    statusBar()->showMessage(tr("Saved \"%1\"").arg(QFileInfo(target).fileName()));
}

bool MainWindow::writeSaveTarget(const QString &heard, const QString &target, QString *reason)
{
    // What is heard is the processed sound through the filters: so is what is saved.
    const FilterSettings filters = recordingSession->settings().filters;
    QString source = heard;
    QString filtered;
    // The player's copy, when it has been made with these filters, is that sound already.
    const QString ready = session->filters() == filters ? session->filteredCopyOf(heard) : QString();
    if (!ready.isEmpty()) {
        source = ready;
    } else if (!filters.isNeutral()) {
        filtered = workspace.freshWorkFileName(QStringLiteral("_f_"), 0);
        const ProgressJob job = [&](const std::function<void(double)> &progress, const std::atomic_bool &cancel,
                                    QString *why) {
            return writeFilteredWav({heard, filtered, filters, progress, &cancel}, why);
        };
        if (!runJobWithProgress(this, tr("Save As"), tr("Filtering the sound…"), job, saveProgressRunner(), reason))
            return false;
        source = filtered;
    }
    const bool copy = isWavTarget(target);
    const bool written = writeTargetSafely(
        target,
        [&](const QString &temporary, QString *why) {
            return copy ? copyFileReporting(source, temporary, why) : runFfmpeg(source, temporary, 0, 0, why);
        },
        reason);
    if (!filtered.isEmpty())
        QFile::remove(filtered);
    return written;
}

void MainWindow::setUpMpris()
{
    MprisView::Hooks hooks;
    hooks.takesInput = [this] { return messages->isWindowBuilt() && isEnabled() && !ForegroundTools::instance().isRunning(); };
    hooks.recordingLoaded = [this] { return recordingLoaded(); };
    hooks.playPause = [this] { on_btnPlay_clicked(); };
    hooks.skipToStart = [this] { on_btnStop_clicked(); };
    hooks.seek = [this](double ms) { seekToMs(ms); };
    hooks.stepSpeed = [this](int percent) { stepControls(percent, 0.0); };
    hooks.typing = [this] { return soundControls->state().typing; };
    hooks.raise = [this] {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
    };
    hooks.quit = [this] {
        if (messages->isWindowBuilt())
            close();
    };
    mpris = new MprisView(recordingSession, session, ui->txtPlaybackPct, std::move(hooks), this);
}

void MainWindow::addPracticeAction(QMenu *menu)
{
    practice = new PracticeLoopRunner(recordingSession, session, this);
    QAction *action = addWindowAction(menu, "actionPracticeLoop", tr(startText), [this] { togglePracticeLoop(); });
    connect(practice, &PracticeLoopRunner::runningChanged, action,
            [action](bool running) { action->setText(tr(running ? stopText : startText)); });
    connect(practice, &PracticeLoopRunner::note, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(practice, &PracticeLoopRunner::speedWanted, this, &MainWindow::practiceSpeedChanged);
    connect(practice, &PracticeLoopRunner::loopWanted, this, [this] {
        if (QAction *loop = findChild<QAction *>(QStringLiteral("actionLoop")))
            loop->setChecked(true);
    });
    connect(practice, &PracticeLoopRunner::playWanted, this, [this] {
        seekToMs(recordingSession->cursorMs());
        if (!isPlaying())
            on_btnPlay_clicked();
    });
}

void MainWindow::togglePracticeLoop()
{
    if (practice->isRunning()) {
        stopPracticeLoop(tr("Practice loop stopped."));
        return;
    }
    if (!ActionStates::selectionMade(*recordingSession, plots->tracking().selectionDragging)) {
        statusBar()->showMessage(tr("Practice Loop needs a selection to play: select a part first."));
        return;
    }
    PracticeDialog dialog(practice->lastSchedule(), this);
    if (dialog.run() == QDialog::Accepted)
        practice->start(dialog.schedule());
}

void MainWindow::practiceSpeedChanged(int percent)
{
    SoundSettings wanted = recordingSession->settings();
    wanted.speed = percent;
    soundControls->showSettings(wanted);
    // Live, the engine follows the controls at once, as it does a slider's move.
    if (session->isLive() || wanted.soundsLike(session->heardSettings()))
        return;
    // As at a slider's release, then the loop again from its start. Cued there first and
    // then started, as Play starts it: a player started afresh by the processing itself
    // while the old one played may run out at once.
    const bool playing = isPlaying();
    session->pause();
    recordingSession->setCursorMs(recordingSession->selectionStartMs());
    processAudio(true);
    if (playing && !isPlaying())
        on_btnPlay_clicked();
}

void MainWindow::practiceSpeedTouched()
{
    if (practice)
        practice->speedTouched();
}

void MainWindow::stopPracticeLoop(const QString &message)
{
    if (practice)
        practice->stop(message);
}

void MainWindow::connectPracticeChanges()
{
    PracticeKeeper *keeper = recordingSession->practice();
    // After the window's own handlers: the controls show the change by then.
    for (QSlider *slider : {ui->horizontalSliderPlayback, ui->horizontalSliderPitch}) {
        connect(slider, &QSlider::valueChanged, keeper, [this, keeper] {
            if (!soundControls->state().resetting)
                keeper->changed();
        });
    }
    connect(ui->horizontalSliderVolume, &QSlider::valueChanged, keeper, &PracticeKeeper::changed);
    // A typed value between two slider positions moves no slider.
    for (QLineEdit *field : {ui->txtPlaybackPct, ui->txtPitchPct})
        connect(field, &QLineEdit::editingFinished, keeper, &PracticeKeeper::changed);
    for (const Processor &processor : processors()) {
        if (QPushButton *button = soundControls->processorButton(processor))
            connect(button, &QPushButton::clicked, keeper, &PracticeKeeper::changed);
    }
    // These set the controls as a load does.
    QList<QAction *> actions{ui->action_Reset_Current, findChild<QAction *>(QStringLiteral("actionFinerEngine")),
                             findChild<QAction *>(QStringLiteral("actionKeepFormants"))};
    for (const char *name : {"actionSlower1", "actionFaster1", "actionSlower5", "actionFaster5", "actionPitchDown1",
                             "actionPitchUp1", "actionPitchDownTenth", "actionPitchUpTenth", "actionPitchDownCent",
                             "actionPitchUpCent", "actionTuneToA440"})
        actions << findChild<QAction *>(QLatin1String(name));
    for (QAction *action : actions) {
        if (action)
            connect(action, &QAction::triggered, keeper, &PracticeKeeper::changed);
    }
    if (practice)
        connect(practice, &PracticeLoopRunner::speedWanted, keeper, &PracticeKeeper::changed);
}

void MainWindow::savePracticeRecordAtClose()
{
    QString reason;
    while (!recordingSession->practice()->saveNow(&reason)) {
        PracticeSaveFailureBox box(QFileInfo(recordingSession->recordingPath()).fileName(),
                                   recordingSession->practice()->folder(), reason, this);
        if (!box.retry())
            return;
    }
}

void MainWindow::restorePracticeRecord()
{
    recordingSession->lines()->loadFor(recordingSession->recordingPath());
    recordingSession->restorePractice(QFileInfo(config.path()).absolutePath(), [this](const PracticeRecord &record) {
        session->setVolume(recordingSession->settings().volume);
        // The line the user was at, then the cursor where it was.
        recordingSession->lines()->applyRecord(record);
        recordingSession->setCursorMs(double(record.cursorMs));
        const SoundSettings held = recordingSession->settings();
        SoundSettings settings = held;
        settings.speed = record.speedPercent;
        settings.pitch = record.pitchSemitones;
        settings.method = record.processingMethod;
        settings.finer = record.finerEngine;
        settings.formants = record.keepFormants;
        if (!RecordingSession::validated(settings, held.method).sameProcessing(held)) {
            soundControls->showSettings(settings);
            // As after a slider's release: live playback hears it at once, else it is processed.
            processAudio(true);
        }
        plots->repaint();
    });
}
