#ifndef TARDIVOX_PROCESSORINPUT_H
#define TARDIVOX_PROCESSORINPUT_H

#include <QScopedPointer>
#include <QString>

#include "core/processing/toolcommands.h"

class QTemporaryFile;

// How the samples of a WAV file are coded, from its fmt chunk; only chunk headers are read.
enum class WavSampleCoding { Unknown, IntegerPcm, Other };
WavSampleCoding wavSampleCoding(const QString &path);

// Why the processor of method cannot be given the recording at path: it cannot read RF64,
// and the recording's file is RF64 because it exceeds the WAV size limit. Empty when it can.
QString processorLimitProblem(int method, const QString &path);

// The converter command that writes an integer PCM (32-bit) copy of a recording. It
// overwrites the output, a name reserved for it beforehand.
ToolCommand integerPcmCommand(const QString &inputPath, const QString &outputPath);

// The file a processor reads. A processor that takes float samples for integers (SOLA's
// soundstretch turns them into loud noise) is given a recording that is not integer PCM
// as a 32-bit integer PCM copy under a unique name beside the output; the copy goes with
// this object. Everything else reads the input itself.
class ProcessorInput
{
public:
    ProcessorInput(int method, const QString &inputPath, const QString &outputPath);
    ~ProcessorInput();

    bool needsCopy() const { return copyNeeded; }
    // Reserves the copy's name; false when no file can be made beside the output.
    bool reserveCopy();
    // Valid after reserveCopy().
    ToolCommand copyCommand() const;
    // What the processor is to read: the copy when one is needed, else the input.
    QString path() const;

private:
    QString input;
    QString output;
    bool copyNeeded = false;
    QScopedPointer<QTemporaryFile> copy;
};

#endif // TARDIVOX_PROCESSORINPUT_H
