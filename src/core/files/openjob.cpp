#include "core/files/openjob.h"

#include <QThread>

#include "core/files/workspace.h"

OpenJob::OpenJob(const QString &path, const QString &stagedPath, QObject *parent)
    : BackgroundJob(parent)
    , sourcePath(path)
    , staged(stagedPath)
{
}

OpenJob::~OpenJob()
{
    if (worker) {
        cancel();
        worker->wait();
        delete worker;
    }
    if (!taken)
        removeWorkFile(staged);
}

void OpenJob::start()
{
    if (worker)
        return;
    running = true;
    worker = QThread::create([this] {
        outcome = stageSource(sourcePath, staged, decodeFollowing, [this](double fraction) { return tell(fraction); });
    });
    // Queued to this job's thread, which the result then belongs to.
    connect(worker, &QThread::finished, this, &OpenJob::ended);
    tell(0.0);
    worker->start();
}

void OpenJob::ended()
{
    if (stopRequested && outcome.ok()) {
        // Finished just as it was cancelled: the cancel wins, as the user was told.
        outcome = StagedSource();
        outcome.problem = StagedSource::Problem::Cancelled;
    }
    if (!outcome.ok()) {
        // Gone now, not when the job goes: by then a new job may stage under the same name.
        removeWorkFile(staged);
        taken = true;
    }
    announce(outcome.ok() ? End::Done
                 : outcome.problem == StagedSource::Problem::Cancelled ? End::Cancelled : End::Failed);
}
