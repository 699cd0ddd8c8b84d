#include "core/audio/wavfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>

#include "core/audio/largebuffer.h"
#include "core/files/workspace.h"
#include "core/view/localenumber.h"

namespace {

// The largest byte array Qt 5 can hold, with room for its header.
constexpr qint64 maxChunkBytes = std::numeric_limits<int>::max() - 64;

constexpr quint16 formatFloat = 3;
constexpr quint16 formatExtensible = 0xFFFE;

quint32 le32(const char *p)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(p));
}

quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
}

quint64 le64(const char *p)
{
    return qFromLittleEndian<quint64>(reinterpret_cast<const uchar *>(p));
}

void appendLe64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian<quint64>(v, reinterpret_cast<uchar *>(b));
    out.append(b, 8);
}

void appendLe32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b));
    out.append(b, 4);
}

void appendLe16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian<quint16>(v, reinterpret_cast<uchar *>(b));
    out.append(b, 2);
}

bool isPrintableId(const char *p)
{
    for (int i = 0; i < 4; ++i) {
        const uchar c = uchar(p[i]);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

bool idEquals(const QByteArray &id, const char *name)
{
    return qstrnicmp(id.constData(), name, 4) == 0;
}

constexpr qint64 riffLimit = 0xFFFFFFFFu;
std::atomic<qint64> sizeLimit{riffLimit};

// The ds64 chunk as written: the three sizes and an empty table.
constexpr quint32 ds64Size = 28;

} // namespace

qint64 wavSizeLimit()
{
    return sizeLimit.load();
}

QString wavSizeLimitText()
{
    const double bytes = double(wavSizeLimit());
    const double gib = double(qint64(1) << 30);
    const double mib = double(qint64(1) << 20);
    if (bytes >= gib)
        return QStringLiteral("%1 GiB").arg(localeNumber(bytes / gib, 3));
    if (bytes >= mib)
        return QStringLiteral("%1 MiB").arg(localeNumber(bytes / mib, 3));
    return QCoreApplication::translate("ToolMessages", "%1 bytes").arg(wavSizeLimit());
}

void setWavSizeLimitForTests(qint64 riffBytes)
{
    sizeLimit.store(riffBytes > 0 ? qMin(riffBytes, riffLimit) : riffLimit);
}

quint64 WavContainer::chunkSize(const QByteArray &id, quint32 declared, bool firstData) const
{
    if (!rf64 || declared != 0xFFFFFFFFu)
        return declared;
    if (firstData)
        return dataSize;
    for (const auto &entry : table) {
        if (entry.first == id)
            return entry.second;
    }
    return declared;
}

bool readWavContainer(QFile &in, WavContainer *container)
{
    char header[20];
    if (!in.seek(0) || in.read(header, 12) != 12 || qstrncmp(header + 8, "WAVE", 4) != 0)
        return false;
    WavContainer c;
    c.rf64 = qstrncmp(header, "RF64", 4) == 0 || qstrncmp(header, "BW64", 4) == 0;
    if (!c.rf64 && qstrncmp(header, "RIFF", 4) != 0)
        return false;
    c.riffSize = le32(header + 4);
    if (c.rf64) {
        // The ds64 chunk comes first: RIFF size, data size, sample count, then the table.
        if (in.read(header, 8) != 8 || qstrncmp(header, "ds64", 4) != 0)
            return false;
        const quint32 size = le32(header + 4);
        if (size < 24)
            return false;
        const QByteArray body = in.read(qMin<qint64>(size, 1 << 16));
        if (body.size() < 24)
            return false;
        c.riffSize = le64(body.constData());
        c.dataSize = le64(body.constData() + 8);
        const qint64 entries = body.size() >= 28 ? le32(body.constData() + 24) : 0;
        for (qint64 i = 0, at = 28; i < entries && at + 12 <= body.size(); ++i, at += 12)
            c.table.append({body.mid(int(at), 4), le64(body.constData() + at + 4)});
        c.firstChunk = 20 + qint64(size) + (size & 1);
    }
    *container = c;
    return true;
}

QByteArray WavFormat::toBytes() const
{
    QByteArray out;
    out.reserve(imageSize);
    appendLe32(out, quint32(audioFormat));
    appendLe32(out, quint32(numChannels));
    appendLe32(out, quint32(sampleRate));
    appendLe32(out, quint32(bitsPerSample));
    return out;
}

WavFormat WavFormat::fromBytes(const QByteArray &image)
{
    WavFormat f;
    if (image.size() < imageSize)
        return f;
    const char *p = image.constData();
    f.audioFormat = qint32(le32(p));
    f.numChannels = qint32(le32(p + 4));
    f.sampleRate = qint32(le32(p + 8));
    f.bitsPerSample = qint32(le32(p + 12));
    return f;
}

bool WavFormat::operator==(const WavFormat &other) const
{
    return audioFormat == other.audioFormat && numChannels == other.numChannels && sampleRate == other.sampleRate
           && bitsPerSample == other.bitsPerSample;
}

int frameBytes(int bitsPerSample, int numChannels)
{
    return (bitsPerSample / 8) * numChannels;
}

WavChunk::WavChunk(const QByteArray &id, quint32 size, const QByteArray &data)
    : m_id(id.left(4))
    , m_data(quint32(data.size()) > size ? data.left(int(size)) : data)
{
    m_id.append(QByteArray(4 - m_id.size(), '\0'));
}

WavChunk::WavChunk(const QByteArray &id, const QByteArray &data)
    : WavChunk(id, quint32(data.size()), data)
{
}

bool WavChunk::isDataChunk() const
{
    return idEquals(m_id, "data");
}

bool WavChunk::isListChunk() const
{
    return idEquals(m_id, "LIST");
}

WavFile::WavFile(quint32 riffSize, qint32 audioFormat, quint16 numChannels, qint32 sampleRate, qint32 byteRate,
                 quint16 blockAlign, quint16 bitsPerSample, const QList<WavChunk> &chunks, const QByteArray &fmtExtra)
    : m_riffSize(riffSize)
    , m_audioFormat(audioFormat)
    , m_numChannels(numChannels)
    , m_sampleRate(sampleRate)
    , m_byteRate(byteRate)
    , m_blockAlign(blockAlign)
    , m_bitsPerSample(bitsPerSample)
    , m_chunks(chunks)
    , m_fmtExtra(fmtExtra)
{
}

WavFormat WavFile::format() const
{
    WavFormat f;
    f.audioFormat = m_audioFormat;
    f.numChannels = m_numChannels;
    f.sampleRate = m_sampleRate;
    f.bitsPerSample = m_bitsPerSample;
    return f;
}

int WavFile::frameBytes() const
{
    return ::frameBytes(m_bitsPerSample, m_numChannels);
}

int WavFile::lengthMs() const
{
    const int fb = frameBytes();
    if (fb <= 0 || m_sampleRate <= 0)
        return 0;
    double total = 0.0;
    for (const WavChunk &chunk : m_chunks) {
        if (!chunk.isDataChunk())
            continue;
        const quint32 frames = chunk.size() / quint32(fb);
        total += double(qint64(double(frames) * (1000.0 / m_sampleRate)));
    }
    return total >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(total);
}

int WavFile::dataChunkIndex() const
{
    for (int i = 0; i < m_chunks.size(); ++i) {
        if (m_chunks.at(i).isDataChunk())
            return i;
    }
    return -1;
}

WavChunk WavFile::dataChunk() const
{
    const int i = dataChunkIndex();
    return i >= 0 ? m_chunks.at(i) : WavChunk(QByteArrayLiteral("data"), QByteArray());
}

bool WavFile::isFloat() const
{
    const quint16 tag = quint16(m_audioFormat);
    if (tag == formatFloat)
        return true;
    // The extension: cbSize, valid bits, channel mask, then the subformat
    // GUID, whose first two bytes are the format tag it stands for.
    if (tag == formatExtensible && m_fmtExtra.size() >= 10)
        return le16(m_fmtExtra.constData() + 8) == formatFloat;
    return false;
}

WavFile WavFile::withChunks(const QList<WavChunk> &chunks, quint32 riffSize) const
{
    WavFile copy(*this);
    copy.m_chunks = chunks;
    copy.m_riffSize = riffSize;
    return copy;
}

WavFile WavFile::withData(const QByteArray &data) const
{
    QList<WavChunk> chunks = m_chunks;
    const int i = dataChunkIndex();
    qint64 delta = data.size();
    if (i >= 0) {
        delta -= chunks.at(i).size();
        chunks[i] = WavChunk(chunks.at(i).id(), data);
    } else {
        delta += 8;
        chunks.append(WavChunk(QByteArrayLiteral("data"), data));
    }
    return withChunks(chunks, quint32(qint64(m_riffSize) + delta));
}

quint64 WavFile::writtenRiffSize() const
{
    quint64 n = 4 + 8 + 16 + quint64(m_fmtExtra.size()) + (m_fmtExtra.size() & 1);
    for (const WavChunk &chunk : m_chunks)
        n += 8 + quint64(chunk.size()) + (chunk.size() & 1);
    return n;
}

namespace {

// Which chunk bodies a walk reads into memory.
enum class Bodies { None, AllButData, All };

// What one pass over a RIFF/WAVE file's chunks found.
struct ChunkWalk
{
    quint64 declaredRiffSize = 0;
    bool haveFmt = false;
    QByteArray fmt;   // the first fmt chunk: whole, or its first 16 bytes when bodies are skipped
    qint64 fmtSize = 0;
    // With bodies: every other chunk in file order, the data chunks joined later.
    QList<WavChunk> chunks;
    int dataIndex = -1;
    QList<QByteArray> extraData; // data chunks after the first, to be joined to it
    bool haveData = false;
    qint64 dataTotal = 0;
    QVector<WavDataSpan> dataSpans; // where each data chunk's bytes lie in the file
    bool tooLarge = false;          // refused for chunks larger than memory takes
    quint64 otherBytes = 0; // header, body and pad of every chunk but the fmt and data chunks
};

// Walks the chunks of an open file. With all bodies, every chunk is read into memory; with
// none, only the first 16 bytes of the fmt chunk are, and everything else is measured and
// skipped, so a header can be judged before a file of any size is copied. The samples are
// held only with all bodies; the other chunks always are, so they must fit memory. False
// where the reader refuses the file during the walk.
bool walkChunks(QFile &in, Bodies mode, ChunkWalk *walk)
{
    const qint64 fileSize = in.size();
    WavContainer container;
    if (!readWavContainer(in, &container))
        return false;
    walk->declaredRiffSize = container.riffSize;

    qint64 pos = container.firstChunk;
    while (fileSize - pos >= 8) {
        char chunkHeader[8];
        if (!in.seek(pos) || in.read(chunkHeader, 8) != 8)
            return false;
        const QByteArray id(chunkHeader, 4);
        const bool isFmt = !walk->haveFmt && id == "fmt ";
        const bool isData = !isFmt && idEquals(id, "data");
        const quint64 declared = container.chunkSize(id, le32(chunkHeader + 4), isData && !walk->haveData);
        // A size past the end keeps only the bytes that are there.
        const qint64 take = qint64(qMin<quint64>(declared, quint64(fileSize - pos - 8)));
        const qint64 bodyStart = pos + 8;
        // The samples are held only with all bodies.
        if ((!isData || mode == Bodies::All) && take > maxChunkBytes) {
            walk->tooLarge = true;
            return false;
        }
        const bool bodies = mode == Bodies::All || (mode == Bodies::AllButData && !isData);
        // Without bodies, the fmt chunk's first 40 bytes: the extension's subformat included.
        const qint64 wanted = bodies ? take : isFmt ? qMin<qint64>(take, 40) : 0;
        QByteArray data;
        if (bodies || wanted > 0)
            data = largeByteArray(wanted);
        if (wanted > 0 && in.read(data.data(), wanted) != wanted)
            return false;
        pos += 8 + take;

        qint64 padded = take;
        if (take & 1) {
            // The pad byte, unless the writer left it out: then a plausible
            // chunk header starts right here and none one byte later.
            char peek[9] = {};
            if (!in.seek(pos))
                return false;
            const qint64 got = in.read(peek, 9);
            auto plausible = [&](int at) {
                return got >= at + 8 && isPrintableId(peek + at)
                       && le32(peek + at + 4) <= quint64(fileSize - pos - at - 8);
            };
            const bool padMissing = peek[0] != 0 && plausible(0) && !plausible(1);
            if (got > 0 && !padMissing)
                pos += 1;
            padded += 1;
        }

        if (isFmt) {
            if (take < 16)
                return false;
            walk->fmt = data;
            walk->fmtSize = take;
            walk->haveFmt = true;
        } else if (isData) {
            walk->dataSpans.append({bodyStart, take});
            walk->dataTotal += take;
            if (mode == Bodies::All && walk->dataTotal > maxChunkBytes) {
                walk->tooLarge = true;
                return false;
            }
            if (!walk->haveData) {
                walk->haveData = true;
                walk->dataIndex = walk->chunks.size();
                if (mode != Bodies::None)
                    walk->chunks.append(WavChunk(id, data));
            } else if (bodies) {
                walk->extraData.append(data);
            }
        } else {
            walk->otherBytes += 8 + quint64(padded);
            if (walk->otherBytes > quint64(maxChunkBytes)) {
                walk->tooLarge = true;
                return false;
            }
            if (bodies)
                walk->chunks.append(WavChunk(id, data));
        }
    }
    return walk->haveFmt;
}

bool usableFormat(const ChunkWalk &walk);

// The record a walk describes, its data chunks joined (or left empty when their bodies were
// not read). False where the reader refuses it.
bool recordOfWalk(ChunkWalk &walk, WavFile *file)
{
    QList<WavChunk> &chunks = walk.chunks;
    const int dataIndex = walk.dataIndex;
    if (!walk.extraData.isEmpty()) {
        QByteArray joined = largeByteArray(walk.dataTotal);
        char *out = joined.data();
        const QByteArray first = chunks.at(dataIndex).data();
        std::memcpy(out, first.constData(), size_t(first.size()));
        out += first.size();
        for (const QByteArray &piece : qAsConst(walk.extraData)) {
            std::memcpy(out, piece.constData(), size_t(piece.size()));
            out += piece.size();
        }
        walk.extraData.clear();
        chunks[dataIndex] = WavChunk(chunks.at(dataIndex).id(), joined);
    }

    if (!usableFormat(walk))
        return false;
    const char *f = walk.fmt.constData();
    WavFile result(quint32(qMin<quint64>(walk.declaredRiffSize, 0xFFFFFFFFu)), qint32(qint16(le16(f))), le16(f + 2), qint32(le32(f + 4)),
                   qint32(le32(f + 8)), le16(f + 12), le16(f + 14), chunks, walk.fmt.mid(16));

    // The stated size is kept when it describes the file; after a repair
    // (a cut-off chunk, a missing pad, joined data chunks, a stray tail) it
    // follows the real length, so that the file written from it is valid. An RF64
    // file's size counts its ds64 chunk, which the record does not hold.
    const quint64 real = result.writtenRiffSize();
    if (real > 0xFFFFFFFFu)
        return false;
    if (walk.declaredRiffSize != real)
        result = result.withChunks(chunks, quint32(real));

    *file = result;
    return true;
}

// The header fields of a walk's fmt chunk pass the reader's checks.
bool usableFormat(const ChunkWalk &walk)
{
    const char *f = walk.fmt.constData();
    return ::frameBytes(le16(f + 14), le16(f + 2)) > 0 && qint32(le32(f + 4)) > 0;
}

} // namespace

bool readWavFile(const QString &path, WavFile *file)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    ChunkWalk walk;
    return walkChunks(in, Bodies::All, &walk) && recordOfWalk(walk, file);
}

bool readWavHeaders(const QString &path, WavFile *headers, QVector<WavDataSpan> *data)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) && readWavHeaders(in, headers, data);
}

bool readWavHeaders(QFile &in, WavFile *headers, QVector<WavDataSpan> *data)
{
    ChunkWalk walk;
    if (!walkChunks(in, Bodies::AllButData, &walk) || !recordOfWalk(walk, headers))
        return false;
    *data = walk.dataSpans;
    return true;
}

bool probeWavFile(QFile &file)
{
    ChunkWalk walk;
    return walkChunks(file, Bodies::None, &walk) && usableFormat(walk);
}

qint64 wavDataBytes(const QVector<WavDataSpan> &spans)
{
    qint64 bytes = 0;
    for (const WavDataSpan &span : spans)
        bytes += span.size;
    return bytes;
}

bool readWavFrames(QFile &in, const QVector<WavDataSpan> &spans, int frameBytes, qint64 first, qint64 count,
                   QByteArray *out)
{
    out->resize(int(count * frameBytes));
    qint64 want = first * frameBytes;
    qint64 left = count * frameBytes;
    char *to = out->data();
    for (const WavDataSpan &span : spans) {
        if (left == 0)
            break;
        if (want >= span.size) {
            want -= span.size;
            continue;
        }
        const qint64 take = std::min(left, span.size - want);
        if (!in.seek(span.offset + want) || in.read(to, take) != take)
            return false;
        to += take;
        left -= take;
        want = 0;
    }
    return left == 0;
}

WavKind wavKind(QFile &file)
{
    ChunkWalk walk;
    if (!walkChunks(file, Bodies::None, &walk))
        return walk.tooLarge ? WavKind::TooLarge : WavKind::NotWav;
    if (!usableFormat(walk))
        return WavKind::NotWav;
    const char *f = walk.fmt.constData();
    quint16 tag = le16(f);
    if (tag == formatExtensible && walk.fmt.size() >= 26)
        tag = le16(f + 24);
    const quint16 bits = le16(f + 14);
    const bool integer = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = tag == formatFloat && (bits == 32 || bits == 64);
    return integer || floating ? WavKind::Plain : WavKind::Coded;
}

bool probeWavFile(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) && probeWavFile(in);
}

namespace {

// The bytes before the fmt chunk: RIFF, or RF64 with its ds64 chunk when riffSize (as
// RIFF) exceeds the limit.
QByteArray containerHeader(quint64 riffSize, qint64 dataSize, int frameBytes, bool rf64)
{
    QByteArray header;
    if (!rf64) {
        header.append("RIFF", 4);
        appendLe32(header, quint32(riffSize));
        header.append("WAVE", 4);
        return header;
    }
    header.append("RF64", 4);
    appendLe32(header, 0xFFFFFFFFu);
    header.append("WAVE", 4);
    header.append("ds64", 4);
    appendLe32(header, ds64Size);
    appendLe64(header, riffSize + 8 + ds64Size);
    appendLe64(header, quint64(dataSize));
    appendLe64(header, frameBytes > 0 ? quint64(dataSize / frameBytes) : 0);
    appendLe32(header, 0); // no table: no other chunk is that large
    return header;
}

// writeWavFile(), with the data chunk's bytes (when streamed) given by streamed->write
// instead of from the record.
bool writeWavRecord(const WavFile &file, const QString &path, const StreamedData *streamed)
{
    // The size field always describes the bytes that follow; for every file in
    // the standard layout, and every edit of one, this is riffSize as held.
    const qint64 held = file.dataChunk().size();
    const qint64 dataSize = streamed ? streamed->size : held;
    if (dataSize < 0) {
        errno = EINVAL;
        return false;
    }
    const quint64 riffSize = file.writtenRiffSize() + quint64(dataSize + (dataSize & 1)) - quint64(held + (held & 1));
    const bool rf64 = riffSize > quint64(wavSizeLimit());

    // Written beside the target and renamed over it once whole, like QSaveFile, but not
    // forced to disk: the program writes only its work files with this, which go when it
    // closes, and waiting for the disk would cost more than the edit itself.
    const QString partPath = path + QStringLiteral(".part");
    QFile out(partPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // errno stays the failed write's.
    auto abandon = [&out] {
        const int error = errno;
        out.close();
        out.remove();
        errno = error;
        return false;
    };

    const QByteArray fmtExtra = file.fmtExtra();
    QByteArray header = containerHeader(riffSize, dataSize, file.frameBytes(), rf64);
    header.append("fmt ", 4);
    appendLe32(header, quint32(16 + fmtExtra.size()));
    appendLe16(header, quint16(file.audioFormat()));
    appendLe16(header, file.numChannels());
    appendLe32(header, quint32(file.sampleRate()));
    appendLe32(header, quint32(file.byteRate()));
    appendLe16(header, file.blockAlign());
    appendLe16(header, file.bitsPerSample());
    header.append(fmtExtra);
    if (fmtExtra.size() & 1)
        header.append('\0');

    auto put = [&out](const QByteArray &bytes) { return out.write(bytes) == bytes.size(); };

    if (!put(header))
        return abandon();
    for (const WavChunk &chunk : file.chunks()) {
        const bool fromStream = streamed && chunk.isDataChunk();
        const qint64 size = fromStream ? streamed->size : chunk.size();
        QByteArray chunkHeader = chunk.id();
        // In RF64 the data chunk's size is ds64's.
        appendLe32(chunkHeader, rf64 && chunk.isDataChunk() ? 0xFFFFFFFFu : quint32(size));
        if (!put(chunkHeader))
            return abandon();
        if (fromStream) {
            const auto putBytes = [&out](const char *bytes, qint64 n) { return out.write(bytes, n) == n; };
            if (!streamed->write(putBytes))
                return abandon();
        } else if (!put(chunk.data())) {
            return abandon();
        }
        if ((size & 1) && !put(QByteArray(1, '\0')))
            return abandon();
    }
    if (!out.flush())
        return abandon();
    out.close();
    if (out.error() != QFileDevice::NoError)
        return abandon();
    if (!replaceWorkFile(partPath, path))
        return abandon();
    return true;
}

} // namespace

bool writeWavFile(const WavFile &file, const QString &path)
{
    return writeWavRecord(file, path, nullptr);
}

bool writeWavFile(const WavFile &headers, const QString &path, const StreamedData &data)
{
    // The streamed bytes go where the record's data chunk is, which it must have.
    if (headers.dataChunkIndex() < 0)
        return writeWavRecord(headers.withData(QByteArray()), path, &data);
    return writeWavRecord(headers, path, &data);
}
