#ifndef TARDIVOX_PROCESSTHREAD_H
#define TARDIVOX_PROCESSTHREAD_H

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class QProcess;

// Runs one full-length time-stretch render on a worker thread. The job is handed over
// before the thread starts; the results are read on the GUI thread once finished() has
// arrived there. The GUI thread can kill the tool at any moment.
class ProcessThread : public QThread
{
    Q_OBJECT

public:
    ProcessThread();
    // Kills a run still under way and waits for it: a running QThread must never be destroyed.
    ~ProcessThread() override;

    // Stores the job and starts the thread. A thread already running keeps its job.
    void startJob(int method, int tempo, double pitch, const QString &inputPath, const QString &outputPath);
    // Runs one tool on the calling thread, reachable by kill() while it runs.
    bool runCommand(const QString &program, const QStringList &arguments, int &exitCode);
    // Marks the run as killed, then ends its tool at once if one runs.
    void kill();

    QString outputPath() const;
    bool succeeded() const;
    bool wasKilled() const;

protected:
    void run() override;

private:
    int jobMethod = 0;
    int jobTempo = 100;
    double jobPitch = 0.0;
    QString jobInput;
    QString jobOutput;
    bool runOk = false;
    std::atomic<bool> killRequested{false};

    // Guards childProcess and childPidFd: runCommand sets and clears them, kill() uses them.
    mutable QMutex childMutex;
    QProcess *childProcess = nullptr;
    qint64 childPid = 0;
    int childPidFd = -1;
};

#endif // TARDIVOX_PROCESSTHREAD_H
