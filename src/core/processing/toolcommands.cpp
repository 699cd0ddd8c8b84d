#include "core/processing/toolcommands.h"

#include <QDir>

QString converterProgram()
{
    return QStringLiteral("ffmpeg");
}

QString pvProcessorProgram()
{
    return QStringLiteral("rubberband");
}

QString solaProcessorProgram()
{
    return QStringLiteral("soundstretch");
}

QString toolNumber(double value)
{
    return QString::number(value, 'g', 6);
}

QString toolPath(const QString &path)
{
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::current().absoluteFilePath(path);
}

ToolCommand converterCommand(const QString &inputPath, const QString &outputPath, double start, double length)
{
    ToolCommand command;
    command.program = converterProgram();
    if (start > 0)
        command.arguments << QStringLiteral("-ss") << toolNumber(start);
    if (length > 0)
        command.arguments << QStringLiteral("-t") << toolNumber(length);
    command.arguments << QStringLiteral("-i") << toolPath(inputPath) << toolPath(outputPath);
    return command;
}

ToolCommand processorCommand(int method, double tempo, double pitch, const QString &inputPath,
                             const QString &outputPath)
{
    const double ratio = 100.0 / tempo;
    ToolCommand command;
    if (method == 1) {
        command.program = pvProcessorProgram();
        // rubberband takes "-t 1.25" as one argument: the option with its value after a blank.
        if (ratio != 1.0)
            command.arguments << QStringLiteral("-t ") + toolNumber(ratio);
        if (pitch != 0.0)
            command.arguments << QStringLiteral("-p ") + toolNumber(pitch);
        command.arguments << toolPath(inputPath) << toolPath(outputPath);
    } else {
        command.program = solaProcessorProgram();
        command.arguments << toolPath(inputPath) << toolPath(outputPath);
        if (ratio != 1.0)
            command.arguments << QStringLiteral("-tempo=") + toolNumber(tempo - 100.0);
        if (pitch != 0.0)
            command.arguments << QStringLiteral("-pitch=") + toolNumber(pitch);
    }
    return command;
}
