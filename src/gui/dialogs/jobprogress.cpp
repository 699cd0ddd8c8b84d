/*
 * Runs a job on a pool thread behind a window-modal progress dialog and returns only once the job
 * has ended. Progress reaches the dialog as queued calls; a cancel goes the other way through an
 * atomic flag the job has to poll.
 */
#include "gui/dialogs/jobprogress.h"

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>

bool runJobWithProgress(QWidget *parent, const QString &title, const QString &label, const ProgressJob &work,
                        const std::function<int(QProgressDialog *)> &runner, QString *reason)
{
    std::atomic_bool cancel{false};
    QString why;
    QProgressDialog progress(parent);
    progress.setWindowTitle(title);
    progress.setLabelText(label);
    progress.setCancelButtonText(QProgressDialog::tr("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    // At 1000 the dialog would otherwise reset and hide itself while the work may still be
    // running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setRange(0, 1000);
    // Told from the work's thread, in the window's: only when a tenth of a percent more is done.
    std::atomic<int> shown{0};
    const auto tell = [&progress, &shown](double done) {
        // 0.4567 gives 456; a following 0.4569 gives 456 again and queues nothing.
        const int permille = int(qBound(0.0, done, 1.0) * 1000.0);
        if (shown.exchange(permille) != permille)
            QMetaObject::invokeMethod(&progress, [&progress, permille] { progress.setValue(permille); }, Qt::QueuedConnection);
    };
    QFutureWatcher<bool> watcher;
    watcher.setFuture(QtConcurrent::run([&] { return work(tell, cancel, &why); }));
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &progress, &QProgressDialog::accept);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] { cancel = true; });
    // The watcher reports the end through this thread's event loop, so work ending just after this
    // check still closes the dialog.
    if (!watcher.isFinished())
        runner ? runner(&progress) : progress.exec();
    // Cancelled: the work stops at its next block; it must end before its state goes.
    cancel = cancel || progress.wasCanceled();
    watcher.waitForFinished();
    // A cancel counts even when the work returned true.
    const bool done = watcher.result() && !cancel;
    if (!done && reason)
        *reason = why.isEmpty() ? QProgressDialog::tr("Cancelled.") : why;
    return done;
}

std::function<int(QProgressDialog *)> &saveProgressRunner()
{
    static std::function<int(QProgressDialog *)> runner;
    return runner;
}
