#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include "core/files/openjob.h"
#include "core/shadowing/shadowingrunner.h"

namespace {

// An open that ends sooner shows no progress at all.
constexpr int progressDelayMs = 500;

} // namespace

void MainWindow::setUpOpenProgress()
{
    // In the status bar rather than a dialog of its own: the window keeps the keyboard,
    // so its keys and clicks go on working during a long open.
    openProgress = new QWidget(this);
    auto *layout = new QHBoxLayout(openProgress);
    layout->setContentsMargins(0, 0, 0, 0);
    openProgressLabel = new QLabel(openProgress);
    openProgressBar = new QProgressBar(openProgress);
    openProgressBar->setRange(0, 1000);
    openProgressBar->setTextVisible(false);
    openProgressBar->setMaximumWidth(200);
    openCancelButton = new QPushButton(tr("Cancel"), openProgress);
    openCancelButton->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(openProgressLabel);
    layout->addWidget(openProgressBar);
    layout->addWidget(openCancelButton);
    statusBar()->addPermanentWidget(openProgress);
    openProgress->hide();
    connect(openCancelButton, &QPushButton::clicked, this, &MainWindow::cancelOpen);

    openCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    openCancelKey->setContext(Qt::WindowShortcut);
    openCancelKey->setEnabled(false);
    connect(openCancelKey, &QShortcut::activated, this, &MainWindow::cancelOpen);

    openProgressDelay = new QTimer(this);
    openProgressDelay->setSingleShot(true);
    openProgressDelay->setInterval(progressDelayMs);
    connect(openProgressDelay, &QTimer::timeout, this, [this] {
        if (openJob)
            openProgress->show();
    });
}

void MainWindow::openFile(const QString &path)
{
    // With none open (the start-up file could not be opened), the most recent file, else
    // the demo, is shown instead when this one fails.
    startOpen(path, ui->actionRecent1->isVisible() ? ui->actionRecent1->data().toString() : demoFileName());
}

void MainWindow::startOpen(const QString &path, const QString &fallback)
{
    // A new open takes the place of one under way, which leaves nothing behind.
    stopOpen();
    openFallback = fallback;
    // One open at a time: the one before has gone with what it staged.
    openJob = new OpenJob(path, workspace.workFileName(QStringLiteral("_o_"), 0), this);
    connect(openJob, &OpenJob::progress, this, [this](double fraction) {
        openProgressBar->setValue(int(fraction * 1000.0));
    });
    for (auto end : {&OpenJob::finished, &OpenJob::failed, &OpenJob::cancelled})
        connect(openJob, end, this, &MainWindow::openJobEnded);
    openProgressLabel->setText(tr("Opening \"%1\"…").arg(QFileInfo(path).fileName()));
    openProgressBar->setValue(0);
    // Escape cancels the open now; the lines shadowed are going.
    dropShadowing();
    openCancelKey->setEnabled(true);
    openProgressDelay->start();
    openJob->start();
}

void MainWindow::stopOpen()
{
    if (!openJob)
        return;
    openJob->disconnect(this);
    // Waits for the work to stop, and removes what it staged.
    delete openJob;
    openJob = nullptr;
    hideOpenProgress();
}

void MainWindow::hideOpenProgress()
{
    openProgressDelay->stop();
    openProgress->hide();
    openCancelKey->setEnabled(false);
}

void MainWindow::cancelOpen()
{
    if (!openJob || openJob->isCancelled())
        return;
    // The previous recording is back at once; the job stops on its own and says so.
    openJob->cancel();
    hideOpenProgress();
}

void MainWindow::openJobEnded()
{
    OpenJob *job = openJob;
    openJob = nullptr;
    hideOpenProgress();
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
