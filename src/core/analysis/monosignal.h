#ifndef TARDIVOX_MONOSIGNAL_H
#define TARDIVOX_MONOSIGNAL_H

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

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

#endif // TARDIVOX_MONOSIGNAL_H
