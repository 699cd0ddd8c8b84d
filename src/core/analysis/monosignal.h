#ifndef TARDIVOX_MONOSIGNAL_H
#define TARDIVOX_MONOSIGNAL_H

#include <QString>

#include <atomic>
#include <vector>

// A recording's channels mixed to one, as the analyses read it.
struct MonoSignal {
    std::vector<float> samples;
    int sampleRate = 0;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Reads a WAV file of plain samples (a working copy) into signal, a block at a time so that a
// cancel is heard within one; above 32 kHz at half the rate. False, with the reason, when it cannot be read or was cancelled.
bool readMonoSignal(const QString &path, MonoSignal *signal, QString *reason,
                    const std::atomic_bool *cancelled = nullptr);

#endif // TARDIVOX_MONOSIGNAL_H
