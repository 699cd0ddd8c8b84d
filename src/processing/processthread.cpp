#include "processthread.h"

#include <QProcess>

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

#include "processorinput.h"
#include "toolcommands.h"
#include "toolrunner.h"

namespace {

// A descriptor for the process itself: a signal through it can never reach a later
// process that happens to get the same id.
int openPidFd(qint64 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    Q_UNUSED(pid)
    return -1;
#endif
}

void killChild(qint64 pid, int pidFd)
{
#ifdef SYS_pidfd_send_signal
    if (pidFd >= 0) {
        ::syscall(SYS_pidfd_send_signal, pidFd, SIGKILL, nullptr, 0);
        return;
    }
#else
    Q_UNUSED(pidFd)
#endif
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace

ProcessThread::ProcessThread()
    : QThread(nullptr)
{
}

ProcessThread::~ProcessThread()
{
    kill();
    wait();
}

void ProcessThread::startJob(int method, int tempo, double pitch, const QString &inputPath,
                             const QString &outputPath)
{
    // The worker reads the job while it runs, and outputPath() must keep naming what it writes.
    if (isRunning())
        return;
    jobMethod = method;
    jobTempo = tempo;
    jobPitch = pitch;
    jobInput = inputPath;
    jobOutput = outputPath;
    start();
}

void ProcessThread::run()
{
    runOk = false;
    int exitCode = 0;
    ProcessorInput input(jobMethod, jobInput, jobOutput);
    if (input.needsCopy()) {
        const ToolCommand copy = input.reserveCopy() ? input.copyCommand() : ToolCommand();
        if (copy.program.isEmpty() || !runCommand(copy.program, copy.arguments, exitCode))
            return;
    }
    const ToolCommand command = processorCommand(jobMethod, double(jobTempo), jobPitch, input.path(), jobOutput);
    runOk = runCommand(command.program, command.arguments, exitCode);
}

bool ProcessThread::runCommand(const QString &program, const QStringList &arguments, int &exitCode)
{
    QProcess process;
    {
        QMutexLocker locker(&childMutex);
        // A render killed before its tool started is not started at all: its successor
        // writes the same file.
        if (killRequested.load())
            return false;
        childProcess = &process;
        if (!startTool(process, program, arguments)) {
            childProcess = nullptr;
            return false;
        }
        childPid = process.processId();
        childPidFd = openPidFd(childPid);
    }

    const ToolResult result = finishTool(process);

    {
        QMutexLocker locker(&childMutex);
        childProcess = nullptr;
        childPid = 0;
        if (childPidFd >= 0)
            ::close(childPidFd);
        childPidFd = -1;
    }

    if (!result.ran)
        return false;
    exitCode = result.exitCode;
    return result.exitCode == 0;
}

void ProcessThread::kill()
{
    killRequested.store(true);
    QMutexLocker locker(&childMutex);
    if (childProcess)
        killChild(childPid, childPidFd);
}

QString ProcessThread::outputPath() const
{
    return jobOutput;
}

bool ProcessThread::succeeded() const
{
    return !killRequested.load() && runOk;
}

bool ProcessThread::wasKilled() const
{
    return killRequested.load();
}
