#ifndef TARDIVOX_TOOLCOMMANDS_H
#define TARDIVOX_TOOLCOMMANDS_H

#include <QString>
#include <QStringList>

class WavFile;

// Names of the external tools, looked up beside the program, then on PATH.
QString converterProgram();          // "ffmpeg"
QString pvProcessorProgram();        // "rubberband"
QString solaProcessorProgram();      // "soundstretch"

// A program name and its arguments, one element per argument (never a shell line).
struct ToolCommand {
    QString program;
    QStringList arguments;
};

// Number text of every tool argument: at most 6 significant digits, trailing zeros dropped.
QString toolNumber(double value);

// A path as handed to a tool: absolute, so that a name starting with "-" is never an option.
QString toolPath(const QString &path);

// The converter command: "-ss" start only when start > 0, "-t" length only when length > 0,
// then "-i" input, outputOptions, wavOutputOptions() and the output. The output format follows
// from the output's extension.
ToolCommand converterCommand(const QString &inputPath, const QString &outputPath, double start, double length,
                             const QStringList &outputOptions = QStringList());

// The converter's options that make a WAV output's samples laid out as those of headers:
// codec, rate and channels. Empty when the samples are not plain integer or float ones.
QStringList sampleLayoutOptions(const WavFile &headers);

// The converter's options for output to path: for a WAV file "-rf64 auto", so that one
// over 4 GiB comes out as RF64 rather than cut short; none for other kinds.
QStringList wavOutputOptions(const QString &outputPath);

struct SoundSettings;

// The time-stretch command of the processor of method (processors.h). Options are left out when tempo is exactly 100 / pitch exactly 0.
ToolCommand processorCommand(int method, double tempo, double pitch, const QString &inputPath,
                             const QString &outputPath);
// The same for the settings' processor, speed, pitch and engine.
ToolCommand processorCommand(const SoundSettings &settings, const QString &inputPath, const QString &outputPath);

#endif // TARDIVOX_TOOLCOMMANDS_H
