#ifndef TARDIVOX_SOUNDSETTINGS_H
#define TARDIVOX_SOUNDSETTINGS_H

#include <QtGlobal>

#include "core/filters/filtersettings.h"

// The volume of a window just opened, and so of a practice record never changed.
constexpr int defaultVolumePercent = 75;

// The speed, pitch and processor that a processed file is made with, or that the
// controls show, with the volume it is heard at.
struct SoundSettings {
    int speed = 100;     // percent
    double pitch = 0.0;  // semitones
    int method = 1;      // 1 phase vocoder (rubberband), 2 SOLA (soundstretch)
    // Of the phase vocoder: Rubber Band's finer engine (R3, short window) rather than R2,
    // and the voice's formants kept through a pitch shift.
    bool finer = false;
    bool formants = false;
    // Heard at, not processed with: no processed file depends on it.
    int volume = defaultVolumePercent; // 0 to 100
    // Applied after the processor, live and to what is saved: no processed file depends on it.
    FilterSettings filters;

    // Sounds like the recording itself, whatever the processor.
    bool isNeutral() const { return qAbs(100.0 / speed - 1.0) < 0.001 && qAbs(pitch) < 0.001; }

    bool soundsLike(const SoundSettings &other) const
    {
        if (isNeutral() || other.isNeutral())
            return isNeutral() && other.isNeutral();
        return speed == other.speed && qAbs(pitch - other.pitch) < 1e-9 && method == other.method
               && sameEngine(other);
    }

    // The same speed, pitch and processor exactly: what a processor is run with.
    bool sameProcessing(const SoundSettings &other) const
    {
        return speed == other.speed && pitch == other.pitch && method == other.method && sameEngine(other);
    }
    bool sameEngine(const SoundSettings &other) const { return finer == other.finer && formants == other.formants; }
    bool operator==(const SoundSettings &other) const
    {
        return sameProcessing(other) && volume == other.volume && filters == other.filters;
    }
    bool operator!=(const SoundSettings &other) const { return !(*this == other); }
};

#endif // TARDIVOX_SOUNDSETTINGS_H
