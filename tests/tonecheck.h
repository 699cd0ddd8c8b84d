// Measures a processed tone: its length, pitch (from rising zero crossings) and level,
// read from the WAV file the program made, whatever its sample coding.
#ifndef TARDIVOX_TESTS_TONECHECK_H
#define TARDIVOX_TESTS_TONECHECK_H

#include <QVector>
#include <QtEndian>

#include <cmath>

#include "core/audio/wavfile.h"

namespace tone {

struct Measure {
    bool ok = false;
    double seconds = 0.0;
    double frequency = 0.0; // of the middle half, where no processor ramps in or out
    double rms = 0.0;       // full scale = 1
};

// The first channel as numbers in [-1, 1].
inline QVector<double> firstChannel(const WavFile &file)
{
    QVector<double> out;
    const QByteArray data = file.dataChunk().data();
    const int bytes = file.bitsPerSample() / 8;
    const int frame = file.frameBytes();
    if (bytes < 1 || frame < 1)
        return out;
    const bool isFloat = file.isFloat();
    const char *p = data.constData();
    for (int i = 0; i + frame <= data.size(); i += frame) {
        const char *s = p + i;
        double v = 0.0;
        if (isFloat && bytes == 4)
            v = double(qFromLittleEndian<float>(s));
        else if (isFloat && bytes == 8)
            v = qFromLittleEndian<double>(s);
        else if (bytes == 1)
            v = (quint8(*s) - 128) / 128.0;
        else if (bytes == 2)
            v = qFromLittleEndian<qint16>(s) / 32768.0;
        else if (bytes == 3)
            v = (qint32(quint32(quint8(s[0])) << 8 | quint32(quint8(s[1])) << 16 | quint32(quint8(s[2])) << 24) >> 8)
                / 8388608.0;
        else if (bytes == 4)
            v = qFromLittleEndian<qint32>(s) / 2147483648.0;
        out.append(v);
    }
    return out;
}

inline Measure measure(const QString &path)
{
    Measure m;
    WavFile file;
    if (!readWavFile(path, &file) || file.sampleRate() <= 0)
        return m;
    const QVector<double> x = firstChannel(file);
    if (x.size() < 100)
        return m;
    const double rate = file.sampleRate();
    m.seconds = x.size() / rate;

    const int from = x.size() / 4;
    const int to = 3 * x.size() / 4;
    double sum = 0.0;
    int firstCrossing = -1, lastCrossing = -1, crossings = 0;
    double firstAt = 0.0, lastAt = 0.0;
    for (int i = from; i < to; ++i) {
        sum += x[i] * x[i];
        if (i > from && x[i - 1] < 0.0 && x[i] >= 0.0) {
            // Linear interpolation between the two samples for the crossing time.
            const double at = i - 1 + (-x[i - 1]) / (x[i] - x[i - 1]);
            if (firstCrossing < 0) {
                firstCrossing = i;
                firstAt = at;
            }
            lastCrossing = i;
            lastAt = at;
            ++crossings;
        }
    }
    m.rms = std::sqrt(sum / (to - from));
    if (crossings >= 2)
        m.frequency = (crossings - 1) / ((lastAt - firstAt) / rate);
    m.ok = true;
    return m;
}

} // namespace tone

#endif // TARDIVOX_TESTS_TONECHECK_H
