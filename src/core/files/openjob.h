#ifndef TARDIVOX_OPENJOB_H
#define TARDIVOX_OPENJOB_H

#include <QObject>
#include <QString>

#include <atomic>

#include "core/files/stagedsource.h"

class QThread;

// Stages a recording's file (stagedsource.h) on a thread of its own, so that the window
// answers its user meanwhile, telling how far it is and stopping when told to. Exactly one
// of finished(), failed() and cancelled() comes, on the thread the job belongs to; result()
// then says what became of it. A job that is cancelled, fails, or goes before its result is
// taken leaves no staged file behind.
class OpenJob : public QObject
{
    Q_OBJECT

public:
    OpenJob(const QString &path, const QString &staged, QObject *parent = nullptr);
    ~OpenJob() override;

    QString path() const { return sourcePath; }
    QString stagedPath() const { return staged; }

    void start();
    // Stops the work soon; cancelled() follows, whatever the work had come to.
    void cancel();
    bool isCancelled() const { return stopRequested.load(); }
    bool isRunning() const { return running; }

    const StagedSource &result() const { return outcome; }
    // The staged file is the caller's from now on: the job no longer removes it.
    void takeResult() { taken = true; }

signals:
    // The fraction of the file done, 0 to 1, in steps of at least a thousandth.
    void progress(double fraction);
    void finished();
    void failed();
    void cancelled();

private:
    void ended();
    bool tell(double fraction);

    QString sourcePath;
    QString staged;
    QThread *worker = nullptr;
    StagedSource outcome;
    std::atomic<bool> stopRequested{false};
    std::atomic<int> toldPermille{-1};
    bool running = false;
    bool taken = false;
};

#endif // TARDIVOX_OPENJOB_H
