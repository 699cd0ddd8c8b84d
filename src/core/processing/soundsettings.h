#ifndef TARDIVOX_SOUNDSETTINGS_H
#define TARDIVOX_SOUNDSETTINGS_H

#include <QtGlobal>

// The speed, pitch and processor that a processed file is made with, or that the
// controls show.
struct SoundSettings {
    int speed = 100;     // percent
    double pitch = 0.0;  // semitones
    int method = 1;      // 1 phase vocoder (rubberband), 2 SOLA (soundstretch)

    // Sounds like the recording itself, whatever the processor.
    bool isNeutral() const { return qAbs(100.0 / speed - 1.0) < 0.001 && qAbs(pitch) < 0.001; }

    bool soundsLike(const SoundSettings &other) const
    {
        if (isNeutral() || other.isNeutral())
            return isNeutral() && other.isNeutral();
        return speed == other.speed && qAbs(pitch - other.pitch) < 1e-9 && method == other.method;
    }
};

#endif // TARDIVOX_SOUNDSETTINGS_H
