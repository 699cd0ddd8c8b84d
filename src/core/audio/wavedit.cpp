/*
 * Turns selection fractions into frame-aligned byte ranges and applies delete, crop, copy and
 * paste to WAV data. The edits exist in two forms. One works on a record in memory, joining the
 * kept bytes and handing them to withData(). The other goes from file to file: it describes the
 * new data as a list of pieces, which writePieces() streams through writeWavFile() while showing
 * the same bytes to a sink. Both forms place their cuts with frameAlignedOffset().
 */
#include "core/audio/wavedit.h"

#include <QFile>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <limits>

#include "core/audio/largebuffer.h"

namespace {

// The largest byte array Qt 5 can hold, with room for its header.
constexpr qint64 maxDataBytes = std::numeric_limits<int>::max() - 64;

QByteArray dataOf(const WavFile &file)
{
    // A record without a data chunk gives an empty array, so the edits need no special case for
    // it.
    return file.dataChunk().data();
}

// range made to lie within size bytes, end not before start.
DataRange clampRange(DataRange range, quint64 size)
{
    // end is lowered before start is held to it, which keeps length() from wrapping: [50, 20) in
    // 100 bytes becomes the empty [20, 20).
    range.end = qMin(range.end, size);
    range.start = qMin(range.start, range.end);
    return range;
}

} // namespace

double recordingFraction(double ms, int durationMs)
{
    // Guards the division; a negative duration also counts as empty.
    if (durationMs <= 0)
        return 0.0;
    return ms / durationMs;
}

quint64 frameAlignedOffset(quint64 size, double fraction, int frameBytes)
{
    // NaN fails both tests and counts as 0.
    if (!(fraction > 0.0))
        return 0;
    if (fraction > 1.0)
        fraction = 1.0;
    // A very large size can round up when it becomes a double, hence the qMin.
    const quint64 offset = qMin(size, quint64(double(size) * fraction));
    if (frameBytes <= 0)
        return offset;
    // With 1003 bytes and 4-byte frames, fraction 1 gives 1000: a partial frame at the end lies
    // outside every selection.
    return offset - offset % quint64(frameBytes);
}

DataRange selectionRange(quint64 size, double startFraction, double endFraction, int frameBytes)
{
    DataRange range;
    range.start = frameAlignedOffset(size, startFraction, frameBytes);
    range.end = frameAlignedOffset(size, endFraction, frameBytes);
    // A reversed selection becomes empty at its start; the ends are not swapped.
    if (range.end < range.start)
        range.end = range.start;
    return range;
}

WavFile deleteRange(const WavFile &file, DataRange range)
{
    const QByteArray data = dataOf(file);
    range = clampRange(range, quint64(data.size()));
    // One copy of what remains: left() and mid() would each copy their part first.
    return file.withData(joinedBytes(data.constData(), qint64(range.start), data.constData() + range.end,
                                     data.size() - qint64(range.end)));
}

WavFile cropToRange(const WavFile &file, DataRange range)
{
    const QByteArray data = dataOf(file);
    range = clampRange(range, quint64(data.size()));
    return file.withData(joinedBytes(data.constData() + range.start, qint64(range.length()), nullptr, 0));
}

QByteArray clipboardPayload(const WavFile &file, DataRange range)
{
    const QByteArray data = dataOf(file);
    range = clampRange(range, quint64(data.size()));
    return file.format().toBytes() + data.mid(int(range.start), int(range.length()));
}

ClipboardAudio parseClipboardPayload(const QByteArray &payload)
{
    ClipboardAudio clip;
    // hasHeader stays false, which tells a foreign or cut-off payload from one that has a format
    // but no audio.
    if (payload.size() < WavFormat::imageSize)
        return clip;
    clip.hasHeader = true;
    clip.format = WavFormat::fromBytes(payload);
    clip.audio = payload.mid(WavFormat::imageSize);
    // In 64 bits: the header may hold anything.
    const qint64 frame = qint64(clip.format.bitsPerSample / 8) * clip.format.numChannels;
    // A format with no positive frame size leaves the audio uncut. A frame larger than the audio
    // leaves nothing, since the remainder is then the whole size.
    if (frame > 0)
        clip.audio.truncate(int(clip.audio.size() - clip.audio.size() % frame));
    return clip;
}

bool insertAudio(const WavFile &file, double fraction, const QByteArray &audio, WavFile *result)
{
    const int frame = file.frameBytes();
    if (frame <= 0)
        return false;
    const QByteArray data = dataOf(file);
    // Counted in frames of the file, not of the audio's own format, which is not known here.
    const int inserted = audio.size() - audio.size() % frame;
    const qint64 newSize = qint64(data.size()) + inserted;
    // The sum is made in 64 bits, so it can be compared before anything is allocated. result is
    // left untouched on failure.
    if (newSize > maxDataBytes)
        return false;
    const qint64 pos = qint64(frameAlignedOffset(quint64(data.size()), fraction, frame));
    *result = file.withData(joinedBytes(data.constData(), pos, audio.constData(), inserted, data.constData() + pos,
                                        data.size() - pos));
    return true;
}

namespace {

constexpr qint64 editBlockBytes = 1 << 20;

// Puts bytes [start, end) of the data that spans place in the file, a block at a time.
// A block that cannot be read sets readFailed.
bool copyDataBytes(QFile &in, const QVector<WavDataSpan> &spans, qint64 start, qint64 end, QByteArray &block,
                   const std::function<bool(const char *, qint64)> &put, bool *readFailed)
{
    // spanStart is where the span begins in the joined data, while span.offset is its place in the
    // file. With spans of 100 and 50 bytes, the range [80, 120) takes the last 20 bytes of the
    // first and the first 20 of the second.
    qint64 spanStart = 0;
    for (const WavDataSpan &span : spans) {
        const qint64 from = std::max(start, spanStart);
        const qint64 to = std::min(end, spanStart + span.size);
        for (qint64 at = from; at < to;) {
            const qint64 n = std::min(editBlockBytes, to - at);
            // block must hold editBlockBytes. A short read counts as a failure, since the size
            // written to the header promises every byte.
            if (!in.seek(span.offset + (at - spanStart)) || in.read(block.data(), n) != n) {
                *readFailed = true;
                return false;
            }
            // Returns without setting readFailed, so that the caller can tell a refused write or a
            // stop from a read error.
            if (!put(block.constData(), n))
                return false;
            at += n;
        }
        spanStart += span.size;
    }
    return true;
}

} // namespace

namespace {

// One piece of an edited data chunk: bytes [start, end) of the source's data, or bytes.
struct EditPiece
{
    qint64 start = 0;
    qint64 end = 0;
    // When set, start and end are ignored. The array is not owned and must outlive writePieces().
    const QByteArray *bytes = nullptr;
};

// The source of an edit on disk: its record as readWavHeaders() gives it, open for reading.
struct EditSource
{
    WavFile record;
    QVector<WavDataSpan> spans;
    QFile in;
    qint64 size = 0;

    bool open(const QString &path)
    {
        in.setFileName(path);
        // readWavHeaders() opens and closes the path by itself; in is a second opening, kept for
        // copying the samples.
        if (!readWavHeaders(path, &record, &spans) || !in.open(QIODevice::ReadOnly))
            return false;
        size = wavDataBytes(spans);
        return true;
    }
};

// Writes target with the source's headers and the pieces as its data, each byte also to sink.
FileEdit writePieces(EditSource &source, const QString &target, const QVector<EditPiece> &pieces,
                     const EditSink &sink, WavFile *headers, const EditProgress &progress)
{
    // The total must be known beforehand, because the header with its sizes is written ahead of
    // the samples.
    StreamedData data;
    for (const EditPiece &piece : pieces)
        data.size += piece.bytes ? piece.bytes->size() : piece.end - piece.start;
    bool readFailed = false;
    bool stopped = false;
    qint64 written = 0;
    QByteArray block(int(editBlockBytes), Qt::Uninitialized);
    data.write = [&](const std::function<bool(const char *, qint64)> &put) {
        const auto putAndSink = [&](const char *bytes, qint64 n) {
            // The sink gets the bytes before the write is known to succeed, so what it gathered
            // counts only when the result is Done.
            sink(source.record, bytes, n);
            if (!put(bytes, n))
                return false;
            written += n;
            // Without a progress function, stopped stays false. The test of data.size avoids
            // dividing by zero when an empty piece is put into empty data.
            stopped = progress && !progress(data.size > 0 ? double(written) / double(data.size) : 1.0);
            return !stopped;
        };
        // Asked once before the first sample, so an edit can be cancelled before any are copied.
        if (progress && !progress(0.0)) {
            stopped = true;
            return false;
        }
        for (const EditPiece &piece : pieces) {
            if (piece.bytes) {
                if (!putAndSink(piece.bytes->constData(), piece.bytes->size()))
                    return false;
            } else if (!copyDataBytes(source.in, source.spans, piece.start, piece.end, block, putAndSink,
                                      &readFailed)) {
                return false;
            }
        }
        return true;
    };
    if (!writeWavFile(source.record, target, data)) {
        // writeWavFile() returns the same false for each cause, so the flags set during the
        // streaming tell them apart; with neither set, the write itself failed.
        if (stopped)
            return FileEdit::Cancelled;
        return readFailed ? FileEdit::ReadFailed : FileEdit::WriteFailed;
    }
    if (headers)
        *headers = source.record;
    return FileEdit::Done;
}

} // namespace

FileEdit editWavFile(const QString &source, const QString &target, double startFraction, double endFraction,
                     bool crop, const EditSink &sink, WavFile *headers, const EditProgress &progress)
{
    EditSource in;
    if (!in.open(source))
        return FileEdit::ReadFailed;
    const DataRange range = selectionRange(quint64(in.size), startFraction, endFraction, in.record.frameBytes());
    const qint64 start = qint64(range.start);
    const qint64 end = qint64(range.end);
    // Crop keeps the range; Delete keeps what lies before and after it.
    QVector<EditPiece> kept;
    // For 1000 bytes of 4-byte frames and fractions 0.25 to 0.5, the range is [248, 500). Crop
    // keeps those 252 bytes; Delete keeps [0, 248) and [500, 1000), 748 bytes. An empty piece
    // copies nothing.
    if (crop)
        kept = {{start, end}};
    else
        kept = {{0, start}, {end, in.size}};
    return writePieces(in, target, kept, sink, headers, progress);
}

FileEdit insertIntoWavFile(const QString &source, const QString &target, double fraction, const QByteArray &audio,
                           const EditSink &sink, WavFile *headers, const EditProgress &progress)
{
    EditSource in;
    if (!in.open(source))
        return FileEdit::ReadFailed;
    const int frame = in.record.frameBytes();
    if (frame <= 0)
        return FileEdit::ReadFailed;
    // A named local because the piece below points to it until writePieces() returns.
    const QByteArray whole = audio.left(audio.size() - audio.size() % frame);
    const qint64 pos = qint64(frameAlignedOffset(quint64(in.size), fraction, frame));
    EditPiece inserted;
    inserted.bytes = &whole;
    // The order of the pieces is the order of the new data: what lies before pos, the pasted
    // audio, then the rest.
    return writePieces(in, target, {{0, pos}, inserted, {pos, in.size}}, sink, headers, progress);
}
