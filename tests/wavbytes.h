// Builds WAV file images byte by byte, so tests can make any layout,
// standard or broken.
#ifndef TARDIVOX_TESTS_WAVBYTES_H
#define TARDIVOX_TESTS_WAVBYTES_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdio>

namespace wavbytes {

inline QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}

inline QByteArray le64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian<quint64>(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}

inline QByteArray le24(qint32 v)
{
    return le32(quint32(v)).left(3);
}

// The 16 bytes of a plain fmt chunk, followed by extra.
inline QByteArray fmtData(quint16 tag, quint16 channels, quint32 rate, quint16 bits,
                          const QByteArray &extra = QByteArray())
{
    const quint16 align = quint16(channels * (bits / 8));
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits) + extra;
}

// The 40-byte fmt of WAVE_FORMAT_EXTENSIBLE with subformat 1 (PCM) or 3 (float).
inline QByteArray extensibleFmtData(quint16 channels, quint32 rate, quint16 bits, quint16 subFormat)
{
    const QByteArray guidTail = QByteArray::fromHex("000000001000800000aa00389b71");
    const QByteArray extra = le16(22) + le16(bits) + le32(channels == 1 ? 4 : 3) + le16(subFormat) + guidTail;
    return fmtData(0xFFFE, channels, rate, bits, extra);
}

// id, size and data; the pad byte after odd data unless pad is false.
inline QByteArray chunk(const QByteArray &id, const QByteArray &data, bool pad = true)
{
    QByteArray out = id + le32(quint32(data.size())) + data;
    if (pad && (data.size() & 1))
        out.append('\0');
    return out;
}

// A chunk whose size field says declared, whatever data holds.
inline QByteArray chunkDeclared(const QByteArray &id, quint32 declared, const QByteArray &data)
{
    return id + le32(declared) + data;
}

// RIFF header around body (the chunks after "WAVE"); riffSize from the body
// unless given.
inline QByteArray riff(const QByteArray &body, qint64 riffSize = -1)
{
    return "RIFF" + le32(quint32(riffSize < 0 ? 4 + body.size() : riffSize)) + "WAVE" + body;
}

// RF64 (EBU Tech 3306) around body, the chunks after ds64: the ds64 chunk holds the RIFF size
// from the body, dataSize and frames, then the table entries (id and 64-bit size).
inline QByteArray rf64(const QByteArray &body, quint64 dataSize, quint64 frames,
                       const QList<QPair<QByteArray, quint64>> &table = {}, const QByteArray &id = "RF64")
{
    QByteArray ds64 = le64(0) + le64(dataSize) + le64(frames) + le32(quint32(table.size()));
    for (const auto &entry : table)
        ds64 += entry.first + le64(entry.second);
    const QByteArray rest = "WAVE" + chunk("ds64", ds64) + body;
    QByteArray out = id + le32(0xFFFFFFFFu) + rest;
    out.replace(20, 8, le64(quint64(rest.size())));
    return out;
}

// A data chunk as RF64 writes it: the size field says 0xFFFFFFFF, ds64 holds the size.
inline QByteArray rf64DataChunk(const QByteArray &data)
{
    QByteArray out = "data" + le32(0xFFFFFFFFu) + data;
    if (data.size() & 1)
        out.append('\0');
    return out;
}

// A standard file: 16-byte fmt, then data.
inline QByteArray simpleWav(quint16 channels, quint32 rate, quint16 bits, const QByteArray &data)
{
    return riff(chunk("fmt ", fmtData(1, channels, rate, bits)) + chunk("data", data));
}

// One LIST/INFO chunk's data from (id, value) pairs; value is taken as is.
inline QByteArray infoList(const QList<QPair<QByteArray, QByteArray>> &tags)
{
    QByteArray out = "INFO";
    for (const auto &tag : tags)
        out += chunk(tag.first, tag.second);
    return out;
}

// Bytes 0, 1, 2, ... (from seed) wrapping at 251, so every offset is recognisable.
inline QByteArray pattern(int size, int seed = 0)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i + seed) % 251);
    return b;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Moves the file at path to a name given as the file system's bytes, which need not be
// UTF-8: no Qt file function reaches such a name.
inline bool renameToBytes(const QString &path, const QByteArray &name)
{
    return std::rename(QFile::encodeName(path).constData(), name.constData()) == 0;
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace wavbytes

#endif // TARDIVOX_TESTS_WAVBYTES_H
