// Helpers for tests that run the external tools: generated recordings, their length,
// and stand-in tools in a folder of the test that is put first on PATH.
#ifndef TARDIVOX_TESTS_TOOLFIXTURES_H
#define TARDIVOX_TESTS_TOOLFIXTURES_H

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace fixtures {

// The PATH the test started with, taken before any stand-in folder is put first.
inline const QStringList startPath = QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'));

// The real tools, found on that PATH.
inline QString realTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, startPath);
}

// A sine tone written by the real ffmpeg. Small by default: 8 kHz mono 16-bit.
inline bool makeTone(const QString &path, double seconds, int rate = 8000, int channels = 1,
                     const QString &codec = QStringLiteral("pcm_s16le"))
{
    QProcess p;
    p.start(realTool(QStringLiteral("ffmpeg")),
            {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds),
             QStringLiteral("-ac"), QString::number(channels), QStringLiteral("-c:a"), codec, path});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Length of a recording in seconds as the real ffprobe reads it; -1 when it cannot.
inline double durationOf(const QString &path)
{
    QProcess p;
    p.start(realTool(QStringLiteral("ffprobe")),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// A folder of stand-in tools, first on PATH while the object lives. With onlyThese, the
// real tools are hidden altogether.
class StandInTools
{
public:
    explicit StandInTools(bool onlyThese = false)
        : savedPath(qgetenv("PATH"))
    {
        QByteArray path = QFile::encodeName(dir.path());
        if (!onlyThese)
            path += ':' + savedPath;
        qputenv("PATH", path);
    }
    ~StandInTools() { qputenv("PATH", savedPath); }

    bool isValid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }

    // A shell script named `name`; its body follows "#!/bin/sh".
    bool add(const QString &name, const QByteArray &body)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("#!/bin/sh\n" + body + '\n');
        f.close();
        return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A tool that writes each argument on a line of its own to `logName` and exits with `code`.
    bool addRecorder(const QString &name, const QString &logName, int code = 0)
    {
        return add(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + QFile::encodeName(filePath(logName))
                             + "'\nexit " + QByteArray::number(code));
    }

    // A tool that runs the real one of that name and then `after`, with $out naming the
    // output (its last argument); it ends with code 0 unless the real tool failed.
    bool addAfterReal(const QString &name, const QByteArray &after)
    {
        return add(name, "for a; do out=$a; done\n'" + QFile::encodeName(realTool(name)) + "' \"$@\" || exit $?\n"
                             + after + "\nexit 0");
    }

    // A tool that writes its process id to `pidName` and then sleeps for a minute.
    bool addSleeper(const QString &name, const QString &pidName)
    {
        return add(name, "echo $$ > '" + QFile::encodeName(filePath(pidName)) + ".part'\nmv '"
                             + QFile::encodeName(filePath(pidName)) + ".part' '"
                             + QFile::encodeName(filePath(pidName)) + "'\nexec sleep 60");
    }

    QStringList lines(const QString &name) const
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

    // The process id a sleeper wrote, waiting for it up to 30 s; 0 when none came.
    qint64 waitForPid(const QString &pidName) const
    {
        for (int i = 0; i < 3000; ++i) {
            const QStringList l = lines(pidName);
            if (!l.isEmpty() && l.first().toLongLong() > 0)
                return l.first().toLongLong();
            QThread::msleep(10);
        }
        return 0;
    }

private:
    QTemporaryDir dir;
    QByteArray savedPath;
};

// True while the process exists in any state, a zombie included.
inline bool processExists(qint64 pid)
{
    return pid > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace fixtures

#endif // TARDIVOX_TESTS_TOOLFIXTURES_H
