#include "core/files/openjob.h"

#include <QThread>

#include "core/files/workspace.h"

OpenJob::OpenJob(const QString &path, const QString &stagedPath, QObject *parent)
    : QObject(parent)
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

void OpenJob::cancel()
{
    stopRequested = true;
}

bool OpenJob::tell(double fraction)
{
    // From the worker and from the copy beside it: each thousandth is told once.
    const int permille = int(fraction * 1000.0);
    int told = toldPermille.load();
    while (permille > told) {
        if (toldPermille.compare_exchange_weak(told, permille)) {
            // Emitted on the job's own thread, like its end.
            QMetaObject::invokeMethod(this, [this, permille] { emit progress(permille / 1000.0); },
                                      Qt::QueuedConnection);
            break;
        }
    }
    return !stopRequested.load();
}

void OpenJob::ended()
{
    running = false;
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
    if (outcome.ok()) {
        if (toldPermille.exchange(1000) < 1000)
            emit progress(1.0);
        emit finished();
    } else if (outcome.problem == StagedSource::Problem::Cancelled) {
        emit cancelled();
    } else {
        emit failed();
    }
}
