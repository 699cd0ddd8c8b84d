#ifndef TARDIVOX_LIVESOURCE_H
#define TARDIVOX_LIVESOURCE_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include "core/audio/wavfile.h"
#include "core/view/plotdata.h"

// A WAV file read in blocks from disk, as float stereo frames: the first two channels,
// a mono recording on both sides, its data chunks one after another as the reader joins
// them. Never holds more than one block of the file.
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
    QFile m_file;
    WavFile m_headers;
    QVector<WavDataSpan> m_spans;
    PlotLayout m_layout;
    qint64 m_frames = 0;
    qint64 m_position = 0;
    int m_rate = 0;
    QByteArray m_block;
};

#endif // TARDIVOX_LIVESOURCE_H
