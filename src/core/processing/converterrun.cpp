#include "core/processing/converterrun.h"

#include <QCoreApplication>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QtDebug>

#include "core/processing/toolcommands.h"
#include "core/processing/tooloutput.h"
#include "core/processing/toolrunner.h"

namespace {

// The last non-empty line a tool wrote to standard error: where ffmpeg says what went wrong.
QString lastErrorLine(const QString &errorText)
{
    const QStringList lines = errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return QCoreApplication::translate("ToolMessages", "the converter failed");
}

// The input's duration as the converter reports it before it starts, video or not: only a
// measure of how far it is.
double reportedDuration(const QByteArray &errorText)
{
    static const QRegularExpression duration(QStringLiteral("Duration: (\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)"));
    const QRegularExpressionMatch m = duration.match(QString::fromUtf8(errorText));
    if (!m.hasMatch())
        return -1.0;
    return m.captured(1).toDouble() * 3600.0 + m.captured(2).toDouble() * 60.0 + m.captured(3).toDouble();
}

} // namespace

QString toolInterruption(const ToolResult &result, const QString &program, int limitMs)
{
    if (result.cancelled)
        return QCoreApplication::translate("ToolMessages", "%1 was stopped").arg(program);
    if (result.timedOut)
        return timeLimitProblem(program, limitMs);
    return QString();
}

ConversionVerdict judgeConversion(const ToolResult &result, const QString &program, int limitMs,
                                  const QString &inputPath, const QString &outputPath, double start, double length)
{
    ConversionVerdict verdict;
    verdict.reason = toolInterruption(result, program, limitMs);
    if (!verdict.reason.isEmpty())
        return verdict;
    if (!result.ran) {
        verdict.reason = QStringLiteral("%1 could not be run").arg(program);
        return verdict;
    }
    if (result.succeeded()) {
        verdict.reason = converterOutputProblem(result.errorText, inputPath, outputPath, start, length);
        verdict.ok = verdict.reason.isEmpty();
        // A file written in this run that cannot be used is not left for anyone to take.
        if (!verdict.ok)
            QFile::remove(outputPath);
        return verdict;
    }
    // A write that failed (a full disk) is told in the system's words, not as ffmpeg's last
    // line ("Conversion failed!"), and is no sign of an input without audio.
    const QString writeFailure = writeFailureIn(result.errorText);
    verdict.reason = writeFailure.isEmpty() ? lastErrorLine(result.errorText) : writeFailure;
    verdict.converterFailed = true;
    verdict.denied = result.errorText.contains(QStringLiteral("Permission denied"), Qt::CaseSensitive);
    verdict.undecodable = !verdict.denied && !result.crashed && writeFailure.isEmpty();
    return verdict;
}

double convertedSeconds(const QByteArray &progressText)
{
    double seconds = -1.0;
    for (const QByteArray &line : progressText.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        for (const char *key : {"out_time_us=", "out_time_ms="}) {
            if (!trimmed.startsWith(key))
                continue;
            bool number = false;
            const qint64 us = trimmed.mid(int(qstrlen(key))).toLongLong(&number);
            if (number && us >= 0)
                seconds = double(us) / 1e6;
        }
    }
    return seconds;
}

namespace {

// Waits for a started converter, reading how far it is as it goes, until it ends, is told
// to stop, or runs past limitMs.
ToolResult followConverter(ToolProcess &process, int limitMs, const ConversionProgress &progress)
{
    ToolResult result;
    QByteArray errorText, progressText;
    double duration = -1.0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const bool ended = process.waitForFinished(100) || process.state() == QProcess::NotRunning;
        errorText += process.readAllStandardError();
        progressText += process.readAllStandardOutput();
        if (ended)
            break;
        if (duration < 0.0)
            duration = reportedDuration(errorText);
        const double done = convertedSeconds(progressText);
        // Only the last block is read again.
        progressText.remove(0, qMax(0, progressText.lastIndexOf("progress=")));
        const double fraction = duration > 0.0 && done >= 0.0 ? qBound(0.0, done / duration, 1.0) : 0.0;
        result.cancelled = progress && !progress(fraction);
        result.timedOut = !result.cancelled && limitMs >= 0 && clock.elapsed() > limitMs;
        if (result.cancelled || result.timedOut) {
            process.kill();
            process.waitForFinished(-1);
            break;
        }
    }
    errorText += process.readAllStandardError();
    result.ran = true;
    result.exitCode = process.exitCode();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.errorText = QString::fromUtf8(errorText);
    if (!result.succeeded()) {
        // As the other tool runs log it; passed as an argument, never as the format.
        qDebug("%s", qUtf8Printable(result.errorText));
    }
    return result;
}

} // namespace

ConversionVerdict decodeFollowing(const QString &inputPath, const QString &outputPath,
                                  const ConversionProgress &progress)
{
    return decodeFollowingAs(inputPath, outputPath, QStringList(), progress);
}

ConversionVerdict decodeFollowingAs(const QString &inputPath, const QString &outputPath,
                                    const QStringList &outputOptions, const ConversionProgress &progress)
{
    ToolCommand command = converterCommand(inputPath, outputPath, 0, 0, outputOptions);
    // Before the output, which must stay the last argument.
    command.arguments.insert(command.arguments.size() - 1, QStringLiteral("-progress"));
    command.arguments.insert(command.arguments.size() - 1, QStringLiteral("pipe:1"));
    command.arguments.insert(command.arguments.size() - 1, QStringLiteral("-nostats"));
    const int limit = toolTimeLimitMs(audioSecondsEstimate(inputPath));

    ToolResult result;
    ToolProcess process;
    const QString path = locateTool(command.program);
    if (!path.isEmpty()) {
        process.start(path, command.arguments);
        if (process.waitForStarted(-1)) {
            process.closeWriteChannel();
            result = followConverter(process, limit, progress);
        }
    }
    return judgeConversion(result, command.program, limit, inputPath, outputPath, 0, 0);
}
