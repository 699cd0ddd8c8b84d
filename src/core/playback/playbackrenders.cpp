#include "core/playback/playbacksession.h"

#include "core/files/workspace.h"
#include "core/processing/processingroute.h"
#include "core/processing/processthread.h"
#include "core/processing/toolrunner.h"

void PlaybackSession::startRender(const PlaybackJob &job, const QString &outputPath)
{
    addWorkFile(outputPath);
    renderJob = job;
    // A render whose finished() was handled is already released, so one still here has
    // its finished() to come and must outlive it.
    if (currentRender)
        retiredThreads.append(currentRender);
    auto *thread = new ProcessThread;
    currentRender = thread;
    // Connected before the start, so that even a run that ends at once is reported; queued
    // to this thread. renderEnded handles the end, then releases the thread.
    connect(thread, &QThread::finished, this, [this, thread] { renderEnded(thread); });
    thread->hold(ForegroundTools::instance().isRunning());
    thread->startJob(job.settings, job.inputPath, outputPath);
    emit workingChanged(true);
}

void PlaybackSession::setUpRenderHolds()
{
    ForegroundTools *tools = &ForegroundTools::instance();
    connect(tools, &ForegroundTools::runStarted, this, [this] {
        if (currentRender)
            currentRender->hold(true);
    });
    // Queued: a step of two tools (cut, then stretch) starts its second before the event
    // loop is back, and the render waits on through it.
    connect(
        tools, &ForegroundTools::runEnded, this,
        [this] {
            if (currentRender && !ForegroundTools::instance().isRunning())
                currentRender->hold(false);
        },
        Qt::QueuedConnection);
}

void PlaybackSession::killRender()
{
    // Also a render that has just ended but whose finished() is still queued: its result
    // belongs to a job being replaced and must not become the heard file.
    if (currentRender)
        currentRender->kill();
}

bool PlaybackSession::isRendering() const
{
    return currentRender && currentRender->isRunning();
}

bool PlaybackSession::renderComingFor(const SoundSettings &settings) const
{
    // A killed render still winding down brings nothing: a render of the same settings
    // asked for again must start anew.
    return isRendering() && !currentRender->wasKilled() && renderJob.settings.soundsLike(settings);
}

bool PlaybackSession::renderForSave(const PlaybackJob &job, bool hasFrames, const std::function<QString()> &renderPath)
{
    if (job.settings.soundsLike(now.settings) || renderComingFor(job.settings))
        return false;
    killRender();
    ProcessingRequest request;
    request.settings = job.settings;
    request.hasFrames = hasFrames;
    if (processingRoute(request) == ProcessingRoute::Recording) {
        // Save As copies the recording itself.
        hearRecording(job.inputPath, job.settings);
        return true;
    }
    setJob(job);
    startRender(job, renderPath());
    return false;
}

PlaybackSession::SaveSource PlaybackSession::saveSource(const SoundSettings &settings) const
{
    const bool heardAlike = now.settings.soundsLike(settings);
    const bool snippetOnly = now.snippet && !now.renderReady;
    if (renderComingFor(settings) && (!heardAlike || snippetOnly))
        return SaveSource::AwaitRender;
    if (!heardAlike)
        return SaveSource::OtherSettings;
    return snippetOnly ? SaveSource::SnippetOnly : SaveSource::Ready;
}

int PlaybackSession::renderProgress() const
{
    return isRendering() ? currentRender->progressPercent() : -1;
}

void PlaybackSession::renderEnded(ProcessThread *thread)
{
    // While a tool runs in the foreground, the step that started it is not over yet; the
    // render's end is handled once it is.
    if (ForegroundTools::instance().isRunning()) {
        endedRenders.append(thread);
        connect(&ForegroundTools::instance(), &ForegroundTools::runEnded, this,
                &PlaybackSession::handleEndedRenders,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    renderFinished(thread);
    releaseRender(thread);
}

void PlaybackSession::handleEndedRenders()
{
    // Another run has begun since; its own end comes here again.
    if (ForegroundTools::instance().isRunning())
        return;
    const QList<ProcessThread *> ended = endedRenders;
    endedRenders.clear();
    for (ProcessThread *thread : ended) {
        if (thread == currentRender || retiredThreads.contains(thread)) {
            renderFinished(thread);
            releaseRender(thread);
        }
    }
}

void PlaybackSession::renderFinished(ProcessThread *thread)
{
    const bool current = thread == currentRender;
    if (current && thread->succeeded()) {
        now.renderReady = true;
        now.path = thread->outputPath();
        now.settings = renderJob.settings;
        now.timeScale = renderJob.settings.speed / 100.0;
        // While playing, the render takes over when the snippet nears its end or a seek
        // leaves it.
        if (!isPlaying()) {
            now.snippet = false;
            if (currentState == State::AwaitingRender) {
                // The snippet ran out while the render was not ready: play on in the render.
                setState(State::Stopped);
                emit resumeWanted();
            }
        }
        emit renderSucceeded();
        refilter();
    } else if (!thread->wasKilled()) {
        emit renderFailed(thread->outputPath(), thread->failureReason(), current);
    }
    removeSupersededWorkFiles();
    // A killed render's end says nothing while a newer one runs.
    if (!isRendering())
        emit workingChanged(false);
}

void PlaybackSession::releaseRender(ProcessThread *thread)
{
    if (thread == currentRender)
        currentRender = nullptr;
    else
        retiredThreads.removeOne(thread);
    thread->deleteLater();
}

void PlaybackSession::waitForRenders()
{
    // Nothing will use a render any more; a QThread destroyed while running aborts the program.
    QList<ProcessThread *> threads = retiredThreads;
    if (currentRender)
        threads.append(currentRender);
    retiredThreads.clear();
    endedRenders.clear();
    currentRender = nullptr;
    for (ProcessThread *thread : threads) {
        disconnect(thread, nullptr, this, nullptr);
        thread->kill();
        thread->wait();
        delete thread;
    }
}

void PlaybackSession::removeSupersededWorkFiles()
{
    QStringList used = {now.path};
    if (now.snippet || currentState == State::TakingOver)
        used << now.snippetPath;
    used << filteredFilesInUse(used);
    // A render, even a killed one, may write its file until its end has been handled.
    if (currentRender)
        used << currentRender->outputPath();
    for (const ProcessThread *thread : qAsConst(retiredThreads))
        used << thread->outputPath();
    for (const ProcessThread *thread : qAsConst(endedRenders))
        used << thread->outputPath();
    QStringList kept;
    for (const QString &file : qAsConst(workFiles)) {
        if (used.contains(file))
            kept << file;
        else
            removeWorkFile(file);
    }
    workFiles = kept;
    // A copy whose file has gone is no copy any more.
    for (int i = filteredCopies.size() - 1; i >= 0; --i) {
        if (!workFiles.contains(filteredCopies.at(i).path))
            filteredCopies.removeAt(i);
    }
}
