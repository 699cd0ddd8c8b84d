#ifndef TARDIVOX_WAVFILE_H
#define TARDIVOX_WAVFILE_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

class QFile;

// The four fields that decide whether audio of one file fits another.
// byteRate and blockAlign take no part.
struct WavFormat
{
    qint32 audioFormat = 0;
    qint32 numChannels = 0;
    qint32 sampleRate = 0;
    qint32 bitsPerSample = 0;

    static constexpr int imageSize = 16;

    // 16 bytes: the four fields, each little-endian, in declaration order.
    QByteArray toBytes() const;
    // The fields from the first 16 bytes of image; all 0 when it is shorter.
    static WavFormat fromBytes(const QByteArray &image);

    bool operator==(const WavFormat &other) const;
    bool operator!=(const WavFormat &other) const { return !(*this == other); }
};

// Bytes of one frame: whole bytes per sample times channels.
int frameBytes(int bitsPerSample, int numChannels);

// One chunk of a RIFF file after the fmt chunk, kept as opaque bytes.
// The bytes never change once made; copies share them.
class WavChunk
{
public:
    WavChunk() = default;
    // id is padded with NUL bytes or cut to 4 bytes. The chunk keeps the
    // first size bytes of data (fewer when data is shorter).
    WavChunk(const QByteArray &id, quint32 size, const QByteArray &data);
    WavChunk(const QByteArray &id, const QByteArray &data);

    QByteArray id() const { return m_id; }
    quint32 size() const { return quint32(m_data.size()); }
    const QByteArray &data() const { return m_data; }

    // "data" ignoring case.
    bool isDataChunk() const;
    // "LIST" ignoring case: a list of tags, among others.
    bool isListChunk() const;

private:
    QByteArray m_id = QByteArray(4, '\0');
    QByteArray m_data;
};

// In-memory image of a WAV file: the fmt header fields and every other chunk
// in file order. Several data chunks in a file are joined into one on reading,
// so a record holds at most one data chunk.
class WavFile
{
public:
    WavFile() = default;
    // fmtExtra: the fmt chunk's bytes beyond the first 16 (the extension of
    // WAVE_FORMAT_EXTENSIBLE, for instance), written back as they are.
    WavFile(quint32 riffSize, qint32 audioFormat, quint16 numChannels, qint32 sampleRate, qint32 byteRate,
            quint16 blockAlign, quint16 bitsPerSample, const QList<WavChunk> &chunks,
            const QByteArray &fmtExtra = QByteArray());

    quint32 riffSize() const { return m_riffSize; }
    qint32 audioFormat() const { return m_audioFormat; }
    quint16 numChannels() const { return m_numChannels; }
    qint32 sampleRate() const { return m_sampleRate; }
    qint32 byteRate() const { return m_byteRate; }
    quint16 blockAlign() const { return m_blockAlign; }
    quint16 bitsPerSample() const { return m_bitsPerSample; }
    QList<WavChunk> chunks() const { return m_chunks; }
    QByteArray fmtExtra() const { return m_fmtExtra; }

    WavFormat format() const;
    int frameBytes() const;
    // Duration in whole milliseconds of all data chunks.
    int lengthMs() const;

    // Index of the data chunk in chunks(), -1 when there is none.
    int dataChunkIndex() const;
    // The data chunk; an empty "data" chunk when there is none.
    WavChunk dataChunk() const;

    // True for IEEE float samples: format tag 3, or WAVE_FORMAT_EXTENSIBLE
    // with the float subformat.
    bool isFloat() const;

    // Same header values (fmt extension included) with another chunk list.
    WavFile withChunks(const QList<WavChunk> &chunks, quint32 riffSize) const;
    // Same file with the data chunk's bytes replaced and riffSize changed by
    // the difference in size. A file without a data chunk gets one at the end.
    WavFile withData(const QByteArray &data) const;

    // The RIFF size of this record as written: everything after the first 8 bytes.
    quint64 writtenRiffSize() const;

private:
    quint32 m_riffSize = 0;
    qint32 m_audioFormat = 0;
    quint16 m_numChannels = 0;
    qint32 m_sampleRate = 0;
    qint32 m_byteRate = 0;
    quint16 m_blockAlign = 0;
    quint16 m_bitsPerSample = 0;
    QList<WavChunk> m_chunks;
    QByteArray m_fmtExtra;
};

// The largest RIFF size a WAV file is written with: a larger one is written as RF64 (EBU
// Tech 3306), whose ds64 chunk holds the sizes that do not fit 32 bits.
qint64 wavSizeLimit();
// The limit in words, as messages name it: "4 GiB".
QString wavSizeLimitText();
// Sets the limit, so that tests meet RF64 with small files; 0 or less restores it.
void setWavSizeLimitForTests(qint64 riffBytes);

// The first chunks of a WAV file: "RIFF", or "RF64" (also "BW64") and its ds64 chunk, whose
// 64-bit sizes stand for the 32-bit fields that say 0xFFFFFFFF.
struct WavContainer
{
    bool rf64 = false;
    quint64 riffSize = 0;   // the bytes after the first 8, as declared
    qint64 firstChunk = 12; // where the chunks after "WAVE" (and ds64) begin
    quint64 dataSize = 0;   // ds64's size of the data chunk
    QVector<QPair<QByteArray, quint64>> table; // ds64's sizes of other chunks

    // The size of a chunk whose field says declared: in an RF64 file 0xFFFFFFFF stands for
    // ds64's size, of the data chunk for the first one, else from the table.
    quint64 chunkSize(const QByteArray &id, quint32 declared, bool firstData) const;
};
// False when the file does not start as a WAV file, or as RF64 without a ds64 chunk.
bool readWavContainer(QFile &in, WavContainer *container);

// Reads a RIFF/WAVE (or RF64) file with a fmt chunk. False when the file cannot be
// opened or read, is not RIFF/WAVE, has no usable fmt chunk, has a frame size
// or sample rate of 0, or holds a chunk too large for memory.
bool readWavFile(const QString &path, WavFile *file);

// Whether readWavFile() would accept the file, judged from its headers alone: nothing
// beyond the first 16 bytes of the fmt chunk is read, so a file of any size is judged at
// once. A file that passes may still fail to be read (memory, or a change in between).
// The open file's position is left anywhere.
bool probeWavFile(QFile &file);
bool probeWavFile(const QString &path);

// What a file is to the reader, judged from its headers as probeWavFile() judges it: one it
// reads with plain samples (integer PCM of 8, 16, 24 or 32 bits, or 32- or 64-bit float),
// one it reads whose samples are coded otherwise (ADPCM, A-law, 4-bit...), one it refuses
// only for chunks besides the samples too large for memory, or anything else.
enum class WavKind { Plain, Coded, TooLarge, NotWav };
WavKind wavKind(QFile &file);

// Bytes [offset, offset + size) of a file.
struct WavDataSpan
{
    qint64 offset = 0;
    qint64 size = 0;
};

// The bytes of all data chunks that spans place.
qint64 wavDataBytes(const QVector<WavDataSpan> &spans);

// Frames [first, first + count) of the data that spans place in the open file in (as
// readWavHeaders() gives them), into out. False when they are not all there.
bool readWavFrames(QFile &in, const QVector<WavDataSpan> &spans, int frameBytes, qint64 first, qint64 count,
                   QByteArray *out);

// What readWavFile() would read, without the samples: headers gets every chunk with its
// bytes but the data chunk, which is empty; data gets where the data chunks' bytes lie, in
// order. Refuses what readWavFile() refuses, but for memory to hold the samples: the data
// may be of any size.
bool readWavHeaders(const QString &path, WavFile *headers, QVector<WavDataSpan> *data);
// The same from a file open for reading; its position is left anywhere.
bool readWavHeaders(QFile &in, WavFile *headers, QVector<WavDataSpan> *data);

// Writes file to path, replacing any file there only when every byte was
// written (through path + ".part", renamed over it). The file is not forced to
// disk: it is meant for work files. It is RF64 when its RIFF size would exceed
// wavSizeLimit(), else RIFF. False, with errno saying why, on any failure.
bool writeWavFile(const WavFile &file, const QString &path);

// The bytes of a data chunk written a piece at a time: write calls put(bytes, n) for each
// piece, size bytes in all, and is false when a piece could not be had or put.
struct StreamedData
{
    qint64 size = 0;
    std::function<bool(const std::function<bool(const char *, qint64)> &put)> write;
};

// The same, with the data chunk's bytes from data instead of from headers, whose data chunk
// (empty, as readWavHeaders() leaves it) only marks where they go.
bool writeWavFile(const WavFile &headers, const QString &path, const StreamedData &data);

#endif // TARDIVOX_WAVFILE_H
