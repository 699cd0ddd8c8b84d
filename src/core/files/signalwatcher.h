#ifndef TARDIVOX_SIGNALWATCHER_H
#define TARDIVOX_SIGNALWATCHER_H

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the thread that made the watcher,
// so that the program can end as if its window were closed. The handler only writes the
// signal's number to a socket, the one thing a handler can do safely; the socket's reader
// runs in the event loop. A second signal of the same kind ends the program at once, as
// if there were no watcher. A signal that was ignored when the program started (nohup,
// a background job) stays ignored. One watcher at a time.
class SignalWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

    // False when the socket pair or a handler could not be set up.
    bool isActive() const { return active; }
    // A signal has come, perhaps before anyone was connected to terminationRequested.
    bool terminationReceived() const { return received; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *notifier = nullptr;
    bool active = false;
    bool received = false;
};

#endif // TARDIVOX_SIGNALWATCHER_H
