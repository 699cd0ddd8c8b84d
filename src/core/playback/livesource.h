#ifndef TARDIVOX_LIVESOURCE_H
#define TARDIVOX_LIVESOURCE_H

#include <QFile>
#include <QString>
#include <QtGlobal>

// A WAV file read in blocks from disk, as float stereo frames: the first two channels,
// a mono recording on both sides. Never holds more than one block of the file.
class LiveSource
{
public:
    // False with a reason that names the file when it cannot be played.
    bool open(const QString &path, QString *reason);
    void close();

    int sampleRate() const { return m_rate; }
    qint64 frames() const { return m_frames; }

    void seek(qint64 frame);
    qint64 position() const { return m_position; }
    // Reads up to n frames into out (2 * n floats); the number read (0 at the end or on a
    // read error).
    int read(float *out, int n);

private:
    bool readHeader(QString *why);
    float sampleAt(const uchar *p) const;

    QFile m_file;
    qint64 m_dataStart = 0;
    qint64 m_frames = 0;
    qint64 m_position = 0;
    int m_rate = 0;
    int m_channels = 0;
    int m_bits = 0;
    int m_bytesPerSample = 0;
    bool m_float = false;
    QByteArray m_block;
};

#endif // TARDIVOX_LIVESOURCE_H
