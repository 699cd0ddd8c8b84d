/*
 * Builds the program names and argument lists of the external tools without starting any of them.
 * converterCommand() assembles its list here, with paths and numbers put into a form the tools
 * read; processorCommand() leaves the list to the processor that processorFor() returns for the
 * method.
 */
#include "core/processing/toolcommands.h"

#include <QDir>

#include "core/audio/wavfile.h"
#include "core/files/audiofiletype.h"
#include "core/processing/processors.h"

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
    // 83.33333 gives "83.3333" and 2.0 gives "2". The decimal sign is a point in every locale, as
    // the tools expect.
    return QString::number(value, 'g', 6);
}

QString toolPath(const QString &path)
{
    // An empty path stays empty; made absolute, it would name the current folder.
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return path;
    return QDir::current().absoluteFilePath(path);
}

ToolCommand converterCommand(const QString &inputPath, const QString &outputPath, double start, double length,
                             const QStringList &outputOptions)
{
    ToolCommand command;
    command.program = converterProgram();
    // ffmpeg applies options to the next file named, so "-ss" and "-t" must stand before "-i" to
    // limit what is read from the input.
    if (start > 0)
        command.arguments << QStringLiteral("-ss") << toolNumber(start);
    if (length > 0)
        command.arguments << QStringLiteral("-t") << toolNumber(length);
    command.arguments << QStringLiteral("-i") << toolPath(inputPath) << outputOptions << wavOutputOptions(outputPath)
                      << toolPath(outputPath);
    return command;
}

QStringList sampleLayoutOptions(const WavFile &headers)
{
    // 24-bit integers give "pcm_s24le" and 32-bit floats "pcm_f32le"; 8-bit samples are unsigned
    // in a WAV.
    const int bits = headers.bitsPerSample();
    QString codec;
    if (headers.isFloat() && (bits == 32 || bits == 64))
        codec = QStringLiteral("pcm_f%1le").arg(bits);
    else if (!headers.isFloat() && bits == 8)
        codec = QStringLiteral("pcm_u8");
    else if (!headers.isFloat() && (bits == 16 || bits == 24 || bits == 32))
        codec = QStringLiteral("pcm_s%1le").arg(bits);
    // The options are given all together or not at all, so a half-known layout is never forced on
    // the output.
    if (codec.isEmpty() || headers.numChannels() <= 0 || headers.sampleRate() <= 0)
        return {};
    return {QStringLiteral("-c:a"), codec, QStringLiteral("-ar"), QString::number(headers.sampleRate()),
            QStringLiteral("-ac"), QString::number(headers.numChannels())};
}

QStringList wavOutputOptions(const QString &outputPath)
{
    // ffmpeg's WAV muxer writes RF64 only for a file too large for RIFF; other muxers
    // refuse the option.
    if (audioFileType(outputPath) != AudioFileType::Wav)
        return {};
    return {QStringLiteral("-rf64"), QStringLiteral("auto")};
}

ToolCommand processorCommand(int method, double tempo, double pitch, const QString &inputPath,
                             const QString &outputPath)
{
    SoundSettings settings;
    settings.method = method;
    // The settings hold whole percents, so 99.6 is run as 100. The engine choices keep their
    // defaults, both off.
    settings.speed = qRound(tempo);
    settings.pitch = pitch;
    return processorCommand(settings, inputPath, outputPath);
}

ToolCommand processorCommand(const SoundSettings &settings, const QString &inputPath, const QString &outputPath)
{
    return processorFor(settings.method).command(settings, inputPath, outputPath);
}
