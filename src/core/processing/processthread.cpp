#include "core/processing/processthread.h"

#include <QFileInfo>

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/processing/processorinput.h"
#include "core/processing/toolcommands.h"
#include "core/processing/tooloutput.h"
#include "core/processing/toolrunner.h"
#include "core/audio/wavfile.h"
#include "core/audio/writtenaudio.h"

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

void signalChild(qint64 pid, int pidFd, int signal)
{
#ifdef SYS_pidfd_send_signal
    if (pidFd >= 0) {
        ::syscall(SYS_pidfd_send_signal, pidFd, signal, nullptr, 0);
        return;
    }
#else
    Q_UNUSED(pidFd)
#endif
    if (pid > 0)
        ::kill(pid_t(pid), signal);
}

// The size a tool's output of this input will have: both processors write samples coded
// as they read them, so the data grows with the stretch alone.
qint64 stretchedBytes(const QString &input, int tempo)
{
    WavFile headers;
    QVector<WavDataSpan> data;
    if (!readWavHeaders(input, &headers, &data))
        return 0;
    return qint64(double(wavDataBytes(data)) * 100.0 / qMax(tempo, 1));
}

// Headers are smaller: a file no larger holds no samples yet.
constexpr qint64 headerBytes = 4096;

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
    SoundSettings settings;
    settings.method = method;
    settings.speed = tempo;
    settings.pitch = pitch;
    startJob(settings, inputPath, outputPath);
}

void ProcessThread::startJob(const SoundSettings &settings, const QString &inputPath, const QString &outputPath)
{
    // The worker reads the job while it runs, and outputPath() must keep naming what it writes.
    if (isRunning())
        return;
    jobSettings = settings;
    jobInput = inputPath;
    jobOutput = outputPath;
    start();
}

void ProcessThread::run()
{
    runOk = false;
    problem.clear();
    expectedOutputBytes.store(0);
    const double inputSeconds = wavFileSeconds(jobInput);
    problem = processorInputProblem(inputSeconds);
    if (problem.isEmpty())
        problem = processorLimitProblem(jobSettings.method, jobInput);
    if (!problem.isEmpty())
        return;
    // The same generous limit as in the foreground: a tool that never ends is stopped.
    const int limit = toolTimeLimitMs(qMax(inputSeconds, inputSeconds * 100.0 / qMax(jobSettings.speed, 1)));

    ProcessorInput input(jobSettings.method, jobInput, jobOutput);
    if (input.needsCopy()) {
        const ToolCommand copy = input.reserveCopy() ? input.copyCommand() : ToolCommand();
        if (copy.program.isEmpty())
            return;
        const ToolResult copied = runCommand(copy.program, copy.arguments, limit);
        if (!copied.succeeded()) {
            problem = copied.timedOut ? timeLimitProblem(copy.program, limit) : QString();
            return;
        }
        problem = converterOutputProblem(copied.errorText, jobInput, input.path(), 0, 0);
        if (!problem.isEmpty())
            return;
    }
    expectedOutputBytes.store(stretchedBytes(input.path(), jobSettings.speed));
    const ToolCommand command = processorCommand(jobSettings, input.path(), jobOutput);
    const ToolResult result = runCommand(command.program, command.arguments, limit);
    if (!result.succeeded()) {
        problem = result.timedOut ? timeLimitProblem(command.program, limit) : QString();
        return;
    }
    problem = processorOutputProblem(result.errorText, inputSeconds, double(jobSettings.speed), jobOutput);
    runOk = problem.isEmpty();
}

ToolResult ProcessThread::runCommand(const QString &program, const QStringList &arguments, int timeLimitMs)
{
    // Started and waited for on this worker thread, which lives until the tool has ended:
    // the tool's death signal, bound to the thread that forked it, never fires early.
    ToolProcess process;
    process.setIdlePriority(true);
    {
        QMutexLocker locker(&childMutex);
        // A render killed before its tool started is not started at all: its successor
        // writes the same file.
        if (killRequested.load())
            return ToolResult();
        childProcess = &process;
        if (!startTool(process, program, arguments)) {
            childProcess = nullptr;
            return ToolResult();
        }
        childPid = process.processId();
        childPidFd = openPidFd(childPid);
        if (held)
            signalChild(childPid, childPidFd, SIGSTOP);
    }

    const ToolResult result = finishTool(process, timeLimitMs);

    {
        QMutexLocker locker(&childMutex);
        childProcess = nullptr;
        childPid = 0;
        if (childPidFd >= 0)
            ::close(childPidFd);
        childPidFd = -1;
    }

    return result;
}

void ProcessThread::kill()
{
    killRequested.store(true);
    QMutexLocker locker(&childMutex);
    if (childProcess)
        signalChild(childPid, childPidFd, SIGKILL);
}

void ProcessThread::hold(bool on)
{
    QMutexLocker locker(&childMutex);
    if (held == on)
        return;
    held = on;
    if (childProcess)
        signalChild(childPid, childPidFd, on ? SIGSTOP : SIGCONT);
}

QString ProcessThread::outputPath() const
{
    return jobOutput;
}

bool ProcessThread::succeeded() const
{
    return !killRequested.load() && runOk;
}

QString ProcessThread::failureReason() const
{
    return problem;
}

int ProcessThread::progressPercent() const
{
    const qint64 expected = expectedOutputBytes.load();
    const qint64 written = QFileInfo(jobOutput).size();
    if (expected <= 0 || written <= headerBytes)
        return -1;
    return int(qMin<qint64>(99, written * 100 / expected));
}

bool ProcessThread::wasKilled() const
{
    return killRequested.load();
}
