/*
 * Exchanges audio with other programs as WAV data. Going out, sharedWavImage() builds a complete
 * file in memory from a record's format and raw samples. Coming in, sharedFilePath() picks the one
 * local file out of a list of URLs, and readSharedWav() decides whether a file's samples can be
 * taken unchanged, reading them only once its kind, layout and size have passed.
 */
#include "core/audio/sharedaudio.h"

#include <QCoreApplication>

#include <QFile>

#include "core/files/droppedfile.h"

namespace {

QByteArray le16(quint16 v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    return QByteArray(bytes, 2);
}

QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

QByteArray riffChunk(const QByteArray &id, const QByteArray &body)
{
    // The size field states the body without its pad byte: a 3-byte body takes 12 bytes in all but
    // says 3.
    QByteArray bytes = id + le32(quint32(body.size())) + body;
    if (body.size() % 2)
        bytes.append('\0');
    return bytes;
}

} // namespace

QStringList sharedWavMimeTypes()
{
    return {QStringLiteral("audio/wav"), QStringLiteral("audio/x-wav")};
}

QString sharedUriListMimeType()
{
    return QStringLiteral("text/uri-list");
}

QByteArray sharedWavImage(const WavFile &headers, const QByteArray &samples)
{
    const int frame = headers.frameBytes();
    if (frame <= 0)
        return QByteArray();
    // With 4-byte frames, 10 bytes of samples are cut to 8.
    const int whole = samples.size() - samples.size() % frame;
    // The RIFF size, the fmt chunk and both chunk headers must fit 32 bits.
    if (qint64(whole) + 64 + headers.fmtExtra().size() > qint64(0xFFFFFFFFu))
        return QByteArray();
    const QByteArray fmt = le16(quint16(headers.audioFormat())) + le16(headers.numChannels())
                           + le32(quint32(headers.sampleRate())) + le32(quint32(headers.byteRate()))
                           + le16(headers.blockAlign()) + le16(headers.bitsPerSample()) + headers.fmtExtra();
    // The RIFF size counts from "WAVE" on: with a 16-byte fmt body and 100 bytes of samples it is
    // 4 + 24 + 108 = 136.
    const QByteArray body = "WAVE" + riffChunk("fmt ", fmt) + riffChunk("data", samples.left(whole));
    return "RIFF" + le32(quint32(body.size())) + body;
}

bool sameSampleLayout(const WavFile &a, const WavFile &b)
{
    // The format tag is left out because an extensible header and a simple one can describe the
    // same samples; isFloat() looks into the extension.
    return a.numChannels() == b.numChannels() && a.sampleRate() == b.sampleRate()
           && a.bitsPerSample() == b.bitsPerSample() && a.isFloat() == b.isFloat();
}

SharedWav readSharedWav(const QString &path, const WavFile &recording, qint64 maxBytes, QByteArray *samples)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return SharedWav::ReadFailed;
    if (wavKind(in) != WavKind::Plain)
        return SharedWav::OtherKind;
    WavFile headers;
    QVector<WavDataSpan> spans;
    if (!readWavHeaders(in, &headers, &spans))
        return SharedWav::OtherKind;
    if (!sameSampleLayout(headers, recording))
        return SharedWav::OtherKind;
    // Never zero here: readWavHeaders() refuses a format whose frame size is not positive.
    const int frame = headers.frameBytes();
    const qint64 frames = wavDataBytes(spans) / frame;
    // Tested before readWavFrames() allocates room for all the samples. A partial frame at the end
    // is not counted.
    if (frames * frame > maxBytes)
        return SharedWav::TooLarge;
    // samples is resized before the read, so its content means something only with Fits; the
    // earlier returns leave it untouched.
    return readWavFrames(in, spans, frame, 0, frames, samples) ? SharedWav::Fits : SharedWav::ReadFailed;
}

QString sharedFilePath(const QList<QUrl> &urls, QString *problem)
{
    // problem is written only when the returned path is empty.
    if (urls.size() != 1) {
        *problem = urls.isEmpty()
            ? QCoreApplication::translate("Clipboard", "it names no file")
            : QCoreApplication::translate("Clipboard", "it names %1 files, and only one can be pasted")
                  .arg(urls.size());
        return QString();
    }
    if (!urls.first().isLocalFile()) {
        *problem =
            QCoreApplication::translate("Clipboard", "\"%1\" is not a local file").arg(urls.first().toDisplayString());
        return QString();
    }
    const QString path = droppedFilePath(urls);
    // Remote URLs were turned away above, so an empty path is reported as a folder, shown as a
    // local path rather than a file: URL.
    if (path.isEmpty())
        *problem = QCoreApplication::translate("Clipboard", "\"%1\" is a folder")
                       .arg(urls.first().toDisplayString(QUrl::PreferLocalFile));
    return path;
}
