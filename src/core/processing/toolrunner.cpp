#include "core/processing/toolrunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <atomic>
#include <csignal>
#include <limits>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::atomic<int> timeLimitOverrideMs{-1};

const char *const cancelledProperty = "tardivoxCancelled";

ToolResult collectResult(ToolProcess &process, bool timedOut)
{
    ToolResult result;
    result.ran = true;
    result.exitCode = process.exitCode();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.timedOut = timedOut;
    result.cancelled = process.property(cancelledProperty).toBool();
    // Read on success too: a converter can end with code 0 after its last writes failed.
    result.errorText = QString::fromUtf8(process.readAllStandardError());
    if (!result.succeeded()) {
        // Passed as an argument, never as the format: tool output may hold '%'.
        qDebug("%s", qUtf8Printable(result.errorText));
    }
    return result;
}

} // namespace

QString locateTool(const QString &program, const QString &besideDir)
{
    QString dir = besideDir;
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty()) {
        const QFileInfo beside(dir + QLatin1Char('/') + program);
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(program);
}

ToolProcess::ToolProcess(QObject *parent)
    : QProcess(parent)
    , parentPid(::getpid())
{
}

void ToolProcess::setupChildProcess()
{
    // Only async-signal-safe calls here: the child of a threaded program between fork and exec.
    // The signal comes when the thread that forked ends; the foreground tools are started on
    // the main thread, and a render's tool on its worker thread, which waits for it to end.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the call above would never send it.
    if (::getppid() != parentPid)
        ::_exit(127);
    if (idle) {
        const sched_param param{};
        if (::sched_setscheduler(0, SCHED_IDLE, &param) != 0)
            ::setpriority(PRIO_PROCESS, 0, 19);
    }
}

bool startTool(ToolProcess &process, const QString &program, const QStringList &arguments)
{
    const QString path = locateTool(program);
    if (path.isEmpty())
        return false;
    // Only the exit code and standard error are ever used; output would pile up in memory.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted(-1))
        return false;
    process.closeWriteChannel();
    return true;
}

ToolResult finishTool(ToolProcess &process, int timeLimitMs)
{
    bool timedOut = false;
    if (!process.waitForFinished(timeLimitMs < 0 ? -1 : timeLimitMs)) {
        if (process.state() == QProcess::NotRunning)
            return ToolResult();
        timedOut = true;
        process.kill();
        if (!process.waitForFinished(-1))
            return ToolResult();
    }
    return collectResult(process, timedOut);
}

ToolResult runTool(const QString &program, const QStringList &arguments, int timeLimitMs)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return ForegroundTools::instance().run(program, arguments, timeLimitMs);
    ToolProcess process;
    if (!startTool(process, program, arguments))
        return ToolResult();
    return finishTool(process, timeLimitMs);
}

ForegroundTools &ForegroundTools::instance()
{
    static ForegroundTools tools;
    return tools;
}

void ForegroundTools::stop(QObject *until)
{
    stopped = true;
    if (until)
        connect(until, &QObject::destroyed, this, &ForegroundTools::allow, Qt::UniqueConnection);
    for (ToolProcess *process : qAsConst(running)) {
        process->setProperty(cancelledProperty, true);
        process->kill();
    }
}

void ForegroundTools::allow()
{
    stopped = false;
}

ToolResult ForegroundTools::run(const QString &program, const QStringList &arguments, int timeLimitMs)
{
    if (stopped) {
        ToolResult refused;
        refused.cancelled = true;
        return refused;
    }
    ToolProcess process;
    if (!startTool(process, program, arguments))
        return ToolResult();
    emit runStarted();

    running.append(&process);
    bool timedOut = false;
    QEventLoop loop;
    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &process, [&process, &timedOut] {
        timedOut = true;
        process.kill();
    });
    if (timeLimitMs >= 0)
        limit.start(timeLimitMs);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // The loop also ends when the application quits; the tool never stays behind.
    if (process.state() != QProcess::NotRunning) {
        process.setProperty(cancelledProperty, true);
        process.kill();
        process.waitForFinished(-1);
    }
    running.removeOne(&process);

    const ToolResult result = collectResult(process, timedOut);
    emit runEnded();
    return result;
}

int toolTimeLimitMs(double audioSeconds)
{
    const int fixed = timeLimitOverrideMs.load();
    if (fixed >= 0)
        return fixed;
    const double ms = 30000.0 + 5000.0 * qMax(0.0, audioSeconds);
    return ms >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(ms);
}

void setToolTimeLimitOverride(int ms)
{
    timeLimitOverrideMs.store(ms);
}
