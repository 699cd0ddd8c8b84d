#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QFileInfo>

#include "core/files/openjob.h"
#include "core/shadowing/shadowingrunner.h"

void MainWindow::openFile(const QString &path)
{
    // With none open (the start-up file could not be opened), the most recent file, else
    // the demo, is shown instead when this one fails.
    startOpen(path, ui->actionRecent1->isVisible() ? ui->actionRecent1->data().toString() : demoFileName());
}

void MainWindow::startOpen(const QString &path, const QString &fallback)
{
    // A new open takes the place of one under way, which leaves nothing behind; so does an
    // edit under way, of a recording about to be replaced.
    stopOpen();
    stopEdit();
    openFallback = fallback;
    // One open at a time: the one before has gone with what it staged.
    openJob = new OpenJob(path, workspace.workFileName(QStringLiteral("_o_"), 0), this);
    connect(openJob, &OpenJob::progress, this, &MainWindow::setStepProgress);
    for (auto end : {&OpenJob::finished, &OpenJob::failed, &OpenJob::cancelled})
        connect(openJob, end, this, &MainWindow::openJobEnded);
    // Escape cancels the open now; the lines shadowed are going.
    dropShadowing();
    showStepProgress(tr("Opening \"%1\"…").arg(QFileInfo(path).fileName()));
    openJob->start();
    updateActions();
}

void MainWindow::stopOpen()
{
    if (!openJob)
        return;
    openJob->disconnect(this);
    // Waits for the work to stop, and removes what it staged.
    delete openJob;
    openJob = nullptr;
    hideStepProgress();
    updateActions();
}

void MainWindow::cancelOpen()
{
    if (!openJob || openJob->isCancelled())
        return;
    // The previous recording is back at once; the job stops on its own and says so.
    openJob->cancel();
    hideStepProgress();
}

void MainWindow::openJobEnded()
{
    OpenJob *job = openJob;
    openJob = nullptr;
    hideStepProgress();
    if (!job)
        return;
    // Not deleted within its own signal: others may be told of its end after the window.
    job->deleteLater();
    const bool recordingOpen = !currentWavPath.isEmpty();
    const StagedSource &result = job->result();
    if (result.ok()) {
        finishedOpen = job;
        openStaged(job->path());
        finishedOpen = nullptr;
        return;
    }
    showStagingProblem(job->path(), result);
    // With a recording open, a failed or cancelled open leaves it as it was.
    if (!recordingOpen) {
        openStaged(QString());
        showStartupNote();
    }
    updateActions();
}
