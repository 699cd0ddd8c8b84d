#ifndef TARDIVOX_TOOLRUNNER_H
#define TARDIVOX_TOOLRUNNER_H

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// The full path of a tool: the file beside the program (or in besideDir when given) when
// it is an executable there, else the first one on PATH; empty when there is none.
QString locateTool(const QString &program, const QString &besideDir = QString());

// The process of one tool run. The tool is killed when the thread that started it ends
// (PR_SET_PDEATHSIG), so that no tool outlives the program, for example an encoder that
// would go on writing a hidden file in the user's folder.
class ToolProcess : public QProcess
{
public:
    explicit ToolProcess(QObject *parent = nullptr);
    // The tool gets the CPU only when nothing else wants it (a render behind playback).
    void setIdlePriority(bool on) { idle = on; }

protected:
    // Runs in the child between fork and exec.
    void setupChildProcess() override;

private:
    pid_t parentPid;
    bool idle = false;
};

// What became of one tool run.
struct ToolResult {
    bool ran = false;       // started and ended; false when missing, not startable or the wait failed
    int exitCode = 0;       // valid when ran; the signal's number when it crashed
    bool crashed = false;   // ended by a signal, whatever the exit code says
    bool timedOut = false;  // killed at its time limit
    bool cancelled = false; // killed by ForegroundTools::stop()
    QString errorText;      // everything the tool wrote to standard error

    bool succeeded() const { return ran && !crashed && !timedOut && !cancelled && exitCode == 0; }
};

// Starts a tool on a fresh process object. Its standard input is closed at once, so a
// question on it is answered with end of input, and its standard output is discarded.
// Returns false when the tool is missing or cannot be started.
bool startTool(ToolProcess &process, const QString &program, const QStringList &arguments);

// Waits for a started tool on the calling thread, which it blocks: for worker threads. A
// tool still running after timeLimitMs (none when negative) is killed. When the run did not
// succeed, the standard error text goes to the debug log as one message.
ToolResult finishTool(ToolProcess &process, int timeLimitMs = -1);

// Starts a tool and waits for its end. On the application's main thread the wait runs a
// local event loop (see ForegroundTools); elsewhere it blocks like finishTool.
ToolResult runTool(const QString &program, const QStringList &arguments, int timeLimitMs = -1);

// The tools run on the main thread. While one runs, the thread's events go on: windows
// repaint, and a close request can stop the tool. The caller disables input meanwhile.
class ForegroundTools : public QObject
{
    Q_OBJECT

public:
    static ForegroundTools &instance();

    bool isRunning() const { return !running.isEmpty(); }
    // Kills the tools that run now; until allow() or the end of `until`, new runs end at
    // once as cancelled, so that a caller stopped for a close unwinds without more tools.
    void stop(QObject *until = nullptr);
    void allow();

    ToolResult run(const QString &program, const QStringList &arguments, int timeLimitMs);

signals:
    // A run has started its tool; runEnded() follows.
    void runStarted();
    // A run has ended, emitted after its local event loop has returned.
    void runEnded();

private:
    ForegroundTools() = default;

    QList<ToolProcess *> running;
    bool stopped = false;
};

// The time limit of a tool run on this much audio: 30 s plus 5 times its duration, generous
// enough that only a tool that never ends reaches it.
int toolTimeLimitMs(double audioSeconds);
// Tests shorten every limit to a fixed number of milliseconds; a negative one restores them.
void setToolTimeLimitOverride(int ms);

#endif // TARDIVOX_TOOLRUNNER_H
