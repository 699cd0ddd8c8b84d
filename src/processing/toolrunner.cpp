/*
 * Finds a command-line tool, starts it and waits for its end. runTool() does both steps in one
 * call, while ProcessThread calls startTool() and finishTool() separately so that it can publish
 * the process id in between. Every failure path returns a result with ran false.
 */
#include "toolrunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtDebug>

QString locateTool(const QString &program, const QString &besideDir)
{
    QString dir = besideDir;
    if (dir.isEmpty() && QCoreApplication::instance())
        dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty()) {
        const QFileInfo beside(dir + QLatin1Char('/') + program);
        // Folders usually carry the execute permission too, so isFile() is needed to keep a folder
        // of the same name from being taken for the tool.
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(program);
}

bool startTool(QProcess &process, const QString &program, const QStringList &arguments)
{
    const QString path = locateTool(program);
    if (path.isEmpty())
        return false;
    // Only the exit code and standard error are ever used; output would pile up in memory.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    // Waits until the process exists, because ProcessThread reads its id as soon as this function
    // returns.
    if (!process.waitForStarted(-1))
        return false;
    process.closeWriteChannel();
    return true;
}

ToolResult finishTool(QProcess &process)
{
    ToolResult result;
    // The result still has exitCode 0 here, so only ran tells this case from success.
    if (!process.waitForFinished(-1))
        return result;
    result.ran = true;
    result.exitCode = process.exitCode();
    if (result.exitCode != 0) {
        result.errorText = QString::fromUtf8(process.readAllStandardError());
        // Passed as an argument, never as the format: tool output may hold '%'.
        qDebug("%s", qUtf8Printable(result.errorText));
    }
    return result;
}

ToolResult runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    if (!startTool(process, program, arguments))
        return ToolResult();
    return finishTool(process);
}
