#ifndef TARDIVOX_PROCESSTHREAD_H
#define TARDIVOX_PROCESSTHREAD_H

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "core/processing/soundsettings.h"
#include "core/processing/toolrunner.h"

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
    // The same with the settings' processor, speed, pitch and engine.
    void startJob(const SoundSettings &settings, const QString &inputPath, const QString &outputPath);
    // Runs one tool on the calling thread, reachable by kill() while it runs, and killed
    // after timeLimitMs.
    ToolResult runCommand(const QString &program, const QStringList &arguments, int timeLimitMs);
    // Marks the run as killed, then ends its tool at once if one runs.
    void kill();
    // Stops its tool where it is (and any it starts) until released, so that it takes
    // nothing from a tool the listener waits for. Its time limit runs on meanwhile.
    void hold(bool on);

    QString outputPath() const;
    // True when the tool ended with code 0 and its output is whole and as long as asked.
    bool succeeded() const;
    // Why a run that was not killed failed, in a few words, when more than the tool's exit
    // code tells it: "the written file is cut short", "No space left on device". Empty otherwise.
    QString failureReason() const;
    bool wasKilled() const;
    // How much of the recording the tool has written, in percent (at most 99 until it has
    // ended), from the size of its output against the size it will have; -1 while nothing
    // but a header is written (a conversion, or rubberband's study pass, comes first).
    int progressPercent() const;

protected:
    void run() override;

private:
    SoundSettings jobSettings;
    QString jobInput;
    QString jobOutput;
    bool runOk = false;
    QString problem;
    std::atomic<bool> killRequested{false};
    // The output's size once whole, set when the tool starts; 0 until then.
    std::atomic<qint64> expectedOutputBytes{0};

    // Guards childProcess and childPidFd: runCommand sets and clears them, kill() uses them.
    mutable QMutex childMutex;
    ToolProcess *childProcess = nullptr;
    qint64 childPid = 0;
    int childPidFd = -1;
    bool held = false;
};

#endif // TARDIVOX_PROCESSTHREAD_H
