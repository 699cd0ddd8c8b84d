#ifndef TARDIVOX_BACKGROUNDJOB_H
#define TARDIVOX_BACKGROUNDJOB_H

#include <QObject>

#include <atomic>

// What a job on a thread of its own has in common with the others: it tells how far it is,
// stops when told to, and ends with exactly one of finished(), failed() and cancelled(), on
// the thread the job belongs to.
class BackgroundJob : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Stops the work soon; cancelled() follows, whatever the work had come to.
    void cancel() { stopRequested = true; }
    bool isCancelled() const { return stopRequested.load(); }
    bool isRunning() const { return running; }

signals:
    // The fraction done, 0 to 1, in steps of at least a thousandth.
    void progress(double fraction);
    void finished();
    void failed();
    void cancelled();

protected:
    enum class End { Done, Failed, Cancelled };

    // From any thread: each thousandth is told once. False once the job is to stop.
    bool tell(double fraction);
    // The end, told: a job done is told as wholly done first.
    void announce(End end);

    std::atomic<bool> stopRequested{false};
    bool running = false;

private:
    std::atomic<int> toldPermille{-1};
};

#endif // TARDIVOX_BACKGROUNDJOB_H
