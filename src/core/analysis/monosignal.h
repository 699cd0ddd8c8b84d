#ifndef TARDIVOX_MONOSIGNAL_H
#define TARDIVOX_MONOSIGNAL_H

#include <QFile>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "core/audio/wavfile.h"
#include "core/view/plotdata.h"

// A recording's channels mixed to one, as the analyses read it.
struct MonoSignal {
    std::vector<float> samples;
    int sampleRate = 0;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Reads a WAV file of plain samples (a working copy) mixed to one channel and, above 32 kHz,
// at half its rate: sampleRate is told first, then sink gets the samples a block at a time,
// so that a cancel is heard within one. False, with the reason, when it cannot be read or
// was cancelled.
using MonoSink = std::function<void(const float *samples, size_t count)>;
bool streamMonoSignal(const QString &path, const std::function<void(int sampleRate)> &sampleRate,
                      const MonoSink &sink, QString *reason, const std::atomic_bool *cancelled = nullptr);
// The same for the part from startMs to endMs (-1: to the end) of the file's time.
bool streamMonoSpan(const QString &path, double startMs, double endMs,
                    const std::function<void(int sampleRate)> &sampleRate, const MonoSink &sink, QString *reason,
                    const std::atomic_bool *cancelled = nullptr);
// The same, all of it into signal.
bool readMonoSignal(const QString &path, MonoSignal *signal, QString *reason,
                    const std::atomic_bool *cancelled = nullptr);

// Any stretch of a WAV file of plain samples, mixed to one channel and halved above 32 kHz as
// streamMonoSignal() does: for work that reads the part in view first.
class MonoReader
{
public:
    // False, with the reason, when path cannot be read as such a file.
    bool open(const QString &path, QString *reason);
    // After the halving.
    int sampleRate() const { return m_rate; }
    qint64 sampleCount() const { return m_count; }
    // Samples [first, first + count) into out; those before 0 or past the end are 0.
    bool read(qint64 first, qint64 count, std::vector<float> *out, QString *reason);

private:
    QString m_path;
    QFile m_in;
    QVector<WavDataSpan> m_spans;
    SampleKind m_kind = SampleKind::Unsupported;
    int m_frameBytes = 0;
    int m_channels = 0;
    int m_sampleBytes = 0;
    bool m_halved = false;
    int m_rate = 0;
    qint64 m_frames = 0;
    qint64 m_count = 0;
    QByteArray m_bytes;
    std::vector<float> m_mixed;
};

#endif // TARDIVOX_MONOSIGNAL_H
