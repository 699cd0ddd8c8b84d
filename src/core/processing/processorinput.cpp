/*
 * Works out whether a recording can go to a processor as it is, needs an integer PCM copy first,
 * or is in a container the processor cannot read. The ProcessorInput constructor settles the need
 * for a copy once, from the fmt chunk. A caller that needs one calls reserveCopy(), runs
 * copyCommand(), then hands path() to the processor. The temporary file belongs to the object, so
 * the processor must have ended before the object goes.
 */
#include "core/processing/processorinput.h"

#include <QCoreApplication>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include "core/audio/wavfile.h"
#include "core/processing/processors.h"

namespace {

constexpr quint16 formatPcm = 1;
constexpr quint16 formatExtensible = 0xFFFE;

} // namespace

WavSampleCoding wavSampleCoding(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WavSampleCoding::Unknown;
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || (!riff.startsWith("RIFF") && !riff.startsWith("RF64")) || riff.mid(8, 4) != "WAVE")
        return WavSampleCoding::Unknown;

    // Walk the chunk headers up to the fmt chunk, seeking past everything else.
    while (true) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return WavSampleCoding::Unknown;
        // A chunk header is a four-byte name and a little-endian size that does not count the
        // header itself.
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        if (header.startsWith("fmt ")) {
            const QByteArray fmt = file.read(qMin<quint32>(size, 40));
            if (fmt.size() < 2)
                return WavSampleCoding::Unknown;
            quint16 tag = qFromLittleEndian<quint16>(fmt.constData());
            if (tag == formatExtensible) {
                // The subformat starts at byte 24, so its two-byte tag needs 26 bytes.
                if (fmt.size() < 26)
                    return WavSampleCoding::Unknown;
                // The subformat GUID begins with the format tag it stands for.
                tag = qFromLittleEndian<quint16>(fmt.constData() + 24);
            }
            return tag == formatPcm ? WavSampleCoding::IntegerPcm : WavSampleCoding::Other;
        }
        // Chunks are padded to an even length: a size of 5 skips 6 bytes. The sum is 64-bit, so a
        // size near 4 GB cannot wrap.
        const qint64 next = file.pos() + qint64(size) + (size & 1);
        if (next > file.size() || !file.seek(next))
            return WavSampleCoding::Unknown;
    }
}

QString processorLimitProblem(int method, const QString &path)
{
    const Processor &processor = processorFor(method);
    if (processor.readsRf64)
        return QString();
    QFile file(path);
    WavContainer container;
    // A file that cannot be opened or parsed gives no problem here; only a container found to be
    // RF64 is refused.
    if (!file.open(QIODevice::ReadOnly) || !readWavContainer(file, &container) || !container.rf64)
        return QString();
    return QCoreApplication::translate(
               "ToolMessages",
               "%1 cannot read a recording over the WAV size limit of %2, as this one is; choose another "
               "processor or turn on Live Playback")
        .arg(processor.program(), wavSizeLimitText());
}

ToolCommand integerPcmCommand(const QString &inputPath, const QString &outputPath)
{
    ToolCommand command;
    command.program = converterProgram();
    command.arguments << QStringLiteral("-y") << QStringLiteral("-i") << toolPath(inputPath) << QStringLiteral("-vn")
                      << QStringLiteral("-c:a") << QStringLiteral("pcm_s32le") << wavOutputOptions(outputPath)
                      << toolPath(outputPath);
    return command;
}

// Only a coding known to be Other asks for a copy; an Unknown one goes to the processor as it is.
ProcessorInput::ProcessorInput(int method, const QString &inputPath, const QString &outputPath)
    : input(inputPath)
    , output(outputPath)
    , copyNeeded(processorFor(method).needsIntegerPcmInput && wavSampleCoding(inputPath) == WavSampleCoding::Other)
{
}

// Defined here because the scoped pointer needs the complete QTemporaryFile to delete it, and the
// header only declares that class.
ProcessorInput::~ProcessorInput() = default;

bool ProcessorInput::reserveCopy()
{
    const QFileInfo out(output);
    copy.reset(new QTemporaryFile(out.absolutePath() + QLatin1Char('/') + out.completeBaseName()
                                  + QStringLiteral("_int_XXXXXX.wav")));
    if (!copy->open()) {
        copy.reset();
        return false;
    }
    // Closing keeps the file and its name, so the converter can overwrite it; it is removed with
    // the QTemporaryFile object.
    copy->close();
    return true;
}

ToolCommand ProcessorInput::copyCommand() const
{
    return integerPcmCommand(input, copy ? copy->fileName() : QString());
}

QString ProcessorInput::path() const
{
    // Until reserveCopy() has succeeded this is the input, even when a copy is needed.
    return copyNeeded && copy ? copy->fileName() : input;
}
