#ifndef TARDIVOX_KEYDETECT_H
#define TARDIVOX_KEYDETECT_H

#include <QString>

#include <memory>
#include <vector>

#include "core/analysis/recordinganalysis.h"

// A key: its tonic's pitch class (0 = C .. 11 = B) and its mode.
struct MusicalKey {
    int tonic = -1; // -1: not known
    bool minor = false;

    bool known() const { return tonic >= 0 && tonic < 12; }
    // The tonic spelled as the key signature is: "Eb" major, "G#" minor; empty when not known.
    QString tonicName() const;
    // qm-dsp's numbering: 1..12 the major keys from C, 13..24 the minor ones; else not known.
    static MusicalKey ofQmIndex(int index);
    bool operator==(const MusicalKey &other) const { return tonic == other.tonic && minor == other.minor; }
};

// The key of what was fed, from qm-dsp's key detector (GetKeyMode): its chroma averaged over
// all of it (up to the last hour) matched against the major and minor key profiles. Not known
// for silence, for sound with no tonal centre (noise, drums) and below 16 kHz, where the
// detector's chroma lacks its upper octaves.
class KeyDetect : public RecordingAnalysis
{
public:
    // tuningHz: the recording's A, so that a recording tuned off 440 Hz still falls on its notes.
    explicit KeyDetect(double tuningHz = 440.0);
    ~KeyDetect() override;
    void start(int sampleRate) override;
    void feed(const float *samples, size_t count) override;
    void finish() override;

    MusicalKey key() const { return m_key; }

private:
    struct Detector;
    // One block of the detector's length from the front of what is buffered.
    void detectBlock();

    double m_tuningHz;
    std::unique_ptr<Detector> m_detector;
    MusicalKey m_key;
};

#endif // TARDIVOX_KEYDETECT_H
