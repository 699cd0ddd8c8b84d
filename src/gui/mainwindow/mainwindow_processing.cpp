#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include "core/view/controlmapping.h"
#include "core/processing/processthread.h"
#include "core/processing/snippetwindow.h"
#include "gui/dialogs/tooldialogs.h"
#include "core/processing/toolrunner.h"
#include "core/files/workspace.h"
#include "core/audio/writtenaudio.h"

namespace {

// Above this much playback time a recording is previewed through a snippet.
constexpr double wholeInForegroundMs = 90000.0;

} // namespace

void MainWindow::processAudio(bool renderInBackground)
{
    // The playback engine's timer can fire while a tool runs in the foreground; the run
    // under way comes first.
    if (ForegroundTools::instance().isRunning())
        return;
    const bool wasPlaying = isPlaying();
    const HeardState before = heardState();

    snippetActive = false;
    renderReady = false;
    switchPending = false;
    seekPending = false;
    resumeAfterRender = false;

    // No work file may stay open while it is replaced.
    for (QMediaPlayer *player : {mainPlayer, snippetPlayer}) {
        if (player) {
            player->stop();
            player->setMedia(QMediaContent());
        }
    }
    // A take-over cut short must not leave a player muted, nor mute the next snippet later.
    if (crossFadeTimer && crossFadeTimer->isActive()) {
        crossFadeTimer->stop();
        setPlayerVolumes(ui->horizontalSliderVolume->value());
    }
    if (playbackTimer)
        playbackTimer->stop();

    SoundSettings wanted = controlSettings();
    if (wanted.speed < minSpeedPercent) {
        ui->horizontalSliderPlayback->setValue(0);
        wanted.speed = minSpeedPercent;
    }
    const double ratio = 100.0 / wanted.speed;

    setEnabled(false);
    ui->lblPleaseWait->setVisible(true);
    ui->lblPleaseWait->repaint();
    QCoreApplication::processEvents();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    bool done = true;
    // A recording without frames has nothing to process at any speed; a processor would
    // never end on it.
    if (wanted.isNeutral() || wavFileSeconds(currentWavPath) == 0.0) {
        if (renderInBackground && renderThread)
            renderThread->kill();
        if (loadAudioFile(currentWavPath, false, false, false)) {
            timeScale = 1.0;
            processedWavPath = currentWavPath;
            heardSettings = wanted;
            ui->action_Reset_Current->setEnabled(false);
        }
    } else if (!renderInBackground && renderReady) {
        // The render left running finished while the window was being disabled above: it
        // is played instead of a new snippet.
        timeScale = 1.0 / ratio;
    } else if (durationMs * ratio > wholeInForegroundMs) {
        done = processSnippet(wanted, renderInBackground);
    } else {
        done = processWhole(wanted, renderInBackground);
    }
    if (!done) {
        // What was heard plays on. The controls say so again, unless a render of the new
        // settings is still coming.
        restoreHeardState(before, !renderComingFor(wanted));
    }
    removeSupersededWorkFiles();

    setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    ui->lblPleaseWait->hide();

    if (QMediaPlayer *player = activePlayer()) {
        if (wasPlaying) {
            startPlayerAt(player, processedWavPath, cursorPlayerPosition());
            if (playbackTimer)
                playbackTimer->start(10);
        } else {
            player->setMedia(QUrl::fromLocalFile(processedWavPath));
            const double p = playerPositionForMs(view.cursorMs, snippetActive);
            if (p >= 0)
                player->setPosition(qint64(p));
        }
    }

    controlsChanged = false;
}

bool MainWindow::processSnippet(const SoundSettings &wanted, bool renderInBackground)
{
    if (renderInBackground && renderThread)
        renderThread->kill();
    const double ratio = 100.0 / wanted.speed;
    SnippetRequest request;
    request.durationMs = durationMs;
    request.cursorMs = view.cursorMs;
    request.selectionStartMs = view.selectionStartMs;
    request.selectionEndMs = view.selectionEndMs;
    request.ratio = ratio;
    const SnippetCut cut = snippetCut(request);

    const QString cutPath = workFileName(QStringLiteral("_s_"), historyIndex);
    const QString snippetPath = freshWorkFileName(QStringLiteral("_ps_"));
    removeWorkFile(cutPath);
    bool ok = false;
    QString reason;
    if (!runFfmpeg(currentWavPath, cutPath, cut.start, cut.length, &reason)) {
        showProcessingFailure(cutPath, reason);
    } else {
        processedWorkFiles.append(snippetPath);
        int exitCode = 0;
        if (!runProcessor(wanted.method, wanted.speed, wanted.pitch, cutPath, snippetPath, exitCode, &reason)) {
            showProcessingFailure(snippetPath, reason);
        } else if (exitCode != 0) {
            showUnexpectedError();
        } else {
            ok = true;
            snippetActive = true;
            snippetWavPath = snippetPath;
            loadAudioFile(snippetPath, false, true, false);
            heardSettings = wanted;
            timeScale = 1.0 / ratio;
            const ProcessedSnippet snippet = processedSnippet(cut, durationMs, ratio);
            snippetStart = snippet.start;
            snippetLength = snippet.length;
            if (!snippetPlayer)
                snippetPlayer = new QMediaPlayer;
            snippetPlayer->setVolume(ui->horizontalSliderVolume->value());
            ui->action_Reset_Current->setEnabled(true);
        }
    }

    // The whole recording, also when the snippet failed: it can still take over. Not for a
    // window that closes.
    if (renderInBackground && !closeAfterToolRun) {
        startRender(wanted);
        ui->lblBGThreadWorking->show();
        if (!workingTimer) {
            workingTimer = new QTimer(this);
            connect(workingTimer, &QTimer::timeout, this, &MainWindow::updateFromWorkingTimer);
        }
        workingTimer->start(50);
    }
    return ok;
}

bool MainWindow::processWhole(const SoundSettings &wanted, bool renderInBackground)
{
    // Written under a name of its own: a failed run leaves the file heard now untouched.
    const QString renderPath = freshWorkFileName(QStringLiteral("_p_"));
    processedWorkFiles.append(renderPath);
    int exitCode = 0;
    QString reason;
    if (!runProcessor(wanted.method, wanted.speed, wanted.pitch, currentWavPath, renderPath, exitCode, &reason)) {
        showProcessingFailure(renderPath, reason);
        return false;
    }
    if (exitCode != 0) {
        showUnexpectedError();
        return false;
    }
    // A render of the settings before may still run; it is superseded only now.
    if (renderInBackground && renderThread)
        renderThread->kill();
    loadAudioFile(renderPath, false, true, false);
    heardSettings = wanted;
    timeScale = wanted.speed / 100.0;
    ui->action_Reset_Current->setEnabled(true);
    return true;
}

void MainWindow::startRender(const SoundSettings &settings)
{
    const QString renderPath = freshWorkFileName(QStringLiteral("_p_"));
    processedWorkFiles.append(renderPath);
    renderSettings = settings;
    startRenderThread(settings.method, settings.speed, settings.pitch, currentWavPath, renderPath);
}

MainWindow::HeardState MainWindow::heardState() const
{
    HeardState state;
    state.processedWavPath = processedWavPath;
    state.snippetWavPath = snippetWavPath;
    state.settings = heardSettings;
    state.timeScale = timeScale;
    state.snippetActive = snippetActive;
    state.snippetStart = snippetStart;
    state.snippetLength = snippetLength;
    state.renderReady = renderReady;
    return state;
}

void MainWindow::restoreHeardState(const HeardState &state, bool showControls)
{
    processedWavPath = state.processedWavPath;
    snippetWavPath = state.snippetWavPath;
    heardSettings = state.settings;
    timeScale = state.timeScale;
    snippetStart = state.snippetStart;
    snippetLength = state.snippetLength;
    // The players were stopped; a render that was ready is played whole from now on.
    renderReady = state.renderReady;
    snippetActive = state.snippetActive && !state.renderReady;
    if (showControls)
        showSettings(state.settings);
}

void MainWindow::showProcessingFailure(const QString &file, const QString &reason)
{
    if (reason.isEmpty() || reason.endsWith(QStringLiteral("could not be run"))) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Error calling audio processor."));
        return;
    }
    showMessage(QStringLiteral("Error"), QStringLiteral("Error calling audio processor.\n%1: %2.")
                                             .arg(QDir::toNativeSeparators(file), reason));
}

QString MainWindow::freshWorkFileName(const QString &infix)
{
    QString name = workFileName(infix, historyIndex);
    name.chop(4); // ".wav"
    return name + QStringLiteral("-%1.wav").arg(++workFileRun);
}

void MainWindow::removeSupersededWorkFiles()
{
    QStringList used = {processedWavPath};
    if (snippetActive || switchPending)
        used << snippetWavPath;
    // A render, even a killed one, may write its file until its end has been handled.
    if (renderThread)
        used << renderThread->outputPath();
    for (const ProcessThread *thread : qAsConst(retiredThreads))
        used << thread->outputPath();
    for (const ProcessThread *thread : qAsConst(endedRenders))
        used << thread->outputPath();
    QStringList kept;
    for (const QString &file : qAsConst(processedWorkFiles)) {
        if (used.contains(file))
            kept << file;
        else
            removeWorkFile(file);
    }
    processedWorkFiles = kept;
}

void MainWindow::renderEnded(ProcessThread *thread)
{
    // While a tool runs in the foreground, the step that started it is not over yet; the
    // render's end is handled once it is.
    if (ForegroundTools::instance().isRunning()) {
        endedRenders.append(thread);
        connect(&ForegroundTools::instance(), &ForegroundTools::runEnded, this, &MainWindow::afterForegroundRun,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    backgroundThreadFinished(thread);
    releaseRenderThread(thread);
}

void MainWindow::afterForegroundRun()
{
    // Another run has begun since; its own end comes here again.
    if (ForegroundTools::instance().isRunning())
        return;
    const QList<ProcessThread *> ended = endedRenders;
    endedRenders.clear();
    for (ProcessThread *thread : ended) {
        if (thread == renderThread || retiredThreads.contains(thread)) {
            backgroundThreadFinished(thread);
            releaseRenderThread(thread);
        }
    }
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

bool MainWindow::renderComingFor(const SoundSettings &settings) const
{
    return renderThread && renderThread->isRunning() && renderSettings.soundsLike(settings);
}

bool MainWindow::saveSourceMatchesControls()
{
    SoundSettings shown = controlSettings();
    shown.speed = qMax(shown.speed, minSpeedPercent);
    if (heardSettings.soundsLike(shown))
        return true;
    // A snippet that failed while the render of the settings shown still runs.
    if (renderComingFor(shown)) {
        showMessage(QStringLiteral("Please wait"),
                    QStringLiteral("Processing still in progress. Please wait a moment."));
        return false;
    }
    showMessage(QStringLiteral("Error"),
                QStringLiteral("Nothing was saved: no processed recording matches the speed, pitch and processor "
                               "shown. Set them again to process it, then save."));
    return false;
}

void MainWindow::backgroundThreadFinished(ProcessThread *thread)
{
    if (thread == renderThread && thread->succeeded()) {
        renderReady = true;
        processedWavPath = thread->outputPath();
        heardSettings = renderSettings;
        if (isPlaying()) {
            // Taken over when the snippet nears its end or a seek leaves it.
            switchPending = true;
        } else {
            loadAudioFile(processedWavPath, false, true, false);
            snippetActive = false;
            if (resumeAfterRender) {
                // The snippet ran out while the render was not ready: play on in the render.
                resumeAfterRender = false;
                if (!mainPlayer)
                    mainPlayer = new QMediaPlayer;
                mainPlayer->setVolume(ui->horizontalSliderVolume->value());
                startPlayerAt(mainPlayer, processedWavPath, cursorPlayerPosition());
            }
        }
        ui->lblPleaseWait->hide();
        ui->action_Save->setEnabled(true);
    } else if (!thread->wasKilled()) {
        if (thread->failureReason().isEmpty())
            showUnexpectedError();
        else
            showProcessingFailure(thread->outputPath(), thread->failureReason());
        // What is heard stays; the controls say so again.
        if (thread == renderThread)
            showSettings(heardSettings);
    }
    removeSupersededWorkFiles();

    // A killed render's end says nothing while a newer one runs.
    if (renderThread && renderThread->isRunning())
        return;
    ui->lblBGThreadWorking->hide();
    ui->lblPleaseWait->hide();
    if (workingTimer)
        workingTimer->stop();
}

void MainWindow::updateFromWorkingTimer()
{
    if (workingIcon.isNull()) {
        workingIcon = ui->lblBGThreadWorking->pixmap(Qt::ReturnByValue);
        if (workingIcon.isNull())
            return;
    }
    workingAngle = (workingAngle + 45) % 360;

    QPixmap turned(workingIcon.size());
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    const int h = workingIcon.height() / 2;
    painter.translate(h, h);
    painter.rotate(workingAngle);
    painter.translate(-h, -h);
    painter.drawPixmap(0, 0, workingIcon);
    painter.end();

    ui->lblBGThreadWorking->setPixmap(turned);
    ui->lblBGThreadWorking->update();
}
