/*
 * Presents a WAV file whose data chunk has an odd size as one with an even size. forPlayer()
 * checks the file, keeps its header bytes in memory with new sizes and prepares a short silent
 * tail; readData() then joins header, samples from disk and tail into one stream of size() bytes.
 * playerTakes() is a separate check that builds no device.
 */
#include "core/playback/playablewav.h"

#include <QtEndian>

#include <cstring>

#include "core/audio/wavfile.h"

namespace {

// Keeps the low 32 bits only, so the caller must have checked that size fits.
void putSize(QByteArray *bytes, int at, qint64 size)
{
    qToLittleEndian<quint32>(quint32(size), bytes->data() + at);
}

// The RIFF and data sizes of head, where the file keeps them: an RF64 file in its ds64
// chunk, which comes first.
void putSizes(QByteArray *head, bool rf64, qint64 riffSize, qint64 dataSize)
{
    if (!rf64) {
        putSize(head, 4, riffSize);
        // head ends where the samples begin, so its last four bytes are the data chunk's size
        // field.
        putSize(head, head->size() - 4, dataSize);
        return;
    }
    // The two 64-bit sizes lie side by side from byte 20, after 12 bytes of file header and 8 of
    // chunk header.
    uchar sizes[16];
    qToLittleEndian<quint64>(quint64(riffSize), sizes);
    qToLittleEndian<quint64>(quint64(dataSize), sizes + 8);
    head->replace(20, 16, reinterpret_cast<const char *>(sizes), 16);
}

} // namespace

std::unique_ptr<PlayableWav> PlayableWav::forPlayer(const QString &path)
{
    std::unique_ptr<PlayableWav> device(new PlayableWav);
    device->file.setFileName(path);
    WavFile headers;
    QVector<WavDataSpan> spans;
    if (!device->file.open(QIODevice::ReadOnly) || !readWavHeaders(device->file, &headers, &spans)
        || spans.size() != 1 || spans.first().size % 2 == 0)
        return nullptr;
    const WavDataSpan span = spans.first();
    const int frame = headers.frameBytes();
    // A whole frame keeps the frames whole; a file cut inside a frame gets one byte.
    const int pad = frame % 2 ? frame : 1;
    WavContainer container;
    // Without 64-bit sizes the padded end must still fit 32 bits, and the file must really hold
    // all the samples, as size() counts on them.
    if (!readWavContainer(device->file, &container) || span.offset < container.firstChunk + 8
        || (!container.rf64 && span.offset + span.size + pad > qint64(0xFFFFFFFFu))
        || device->file.size() < span.offset + span.size || !device->file.seek(0))
        return nullptr;
    device->head = device->file.read(span.offset);
    if (device->head.size() != span.offset)
        return nullptr;
    device->dataOffset = span.offset;
    device->dataSize = span.size;
    device->tail = QByteArray(pad, headers.bitsPerSample() <= 8 ? char(0x80) : char(0));
    // With a 44-byte head and 15 bytes of 24-bit mono, the pad is 3: data size 18, RIFF size 44 -
    // 8 + 18 = 54.
    putSizes(&device->head, container.rf64, span.offset - 8 + span.size + pad, span.size + pad);
    if (!device->open(QIODevice::ReadOnly))
        return nullptr;
    return device;
}

// A file that cannot be opened or parsed is let through; only a large RF64 file is refused.
bool PlayableWav::playerTakes(const QString &path)
{
    QFile file(path);
    WavContainer container;
    if (!file.open(QIODevice::ReadOnly) || !readWavContainer(file, &container))
        return true;
    return !container.rf64 || file.size() <= qint64(0xFFFFFFFFu);
}

qint64 PlayableWav::size() const
{
    return head.size() + dataSize + tail.size();
}

qint64 PlayableWav::readData(char *data, qint64 maxSize)
{
    // Each turn copies from one part, so a single read can run from head through samples into
    // tail.
    qint64 at = pos();
    qint64 done = 0;
    while (done < maxSize && at < size()) {
        qint64 n = 0;
        if (at < head.size()) {
            n = qMin(maxSize - done, head.size() - at);
            std::memcpy(data + done, head.constData() + at, size_t(n));
        } else if (at < head.size() + dataSize) {
            const qint64 inData = at - head.size();
            // An error after some bytes still delivers those bytes; -1 is returned only when there
            // are none.
            if (!file.seek(dataOffset + inData))
                return done > 0 ? done : -1;
            n = file.read(data + done, qMin(maxSize - done, dataSize - inData));
            if (n <= 0)
                return done > 0 ? done : -1;
        } else {
            const qint64 inTail = at - head.size() - dataSize;
            n = qMin(maxSize - done, tail.size() - inTail);
            std::memcpy(data + done, tail.constData() + inTail, size_t(n));
        }
        done += n;
        at += n;
    }
    return done;
}

qint64 PlayableWav::writeData(const char *, qint64)
{
    return -1;
}
