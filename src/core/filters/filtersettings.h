#ifndef TARDIVOX_FILTERSETTINGS_H
#define TARDIVOX_FILTERSETTINGS_H

#include <QVector>

// Which channels reach the speakers.
enum class ChannelMode { Stereo, LeftOnly, RightOnly, Mono, Swap };

// What is panned to the middle (usually the lead voice): kept, taken out, or kept alone.
enum class CentreMode { Normal, RemoveCentre, CentreOnly };

// How the sound is filtered after it is stretched: one value, passed whole.
struct FilterSettings {
    ChannelMode channels = ChannelMode::Stereo;
    CentreMode centre = CentreMode::Normal;
    int centreAmount = 100;        // percent of the centre's change, blended with the original
    double keepBassBelowHz = 150.0; // Remove Centre keeps the full mix below this
    double lowCutHz = 0.0;          // 0: no low cut
    double highCutHz = 0.0;         // 0: no high cut

    bool hasCentre() const { return centre != CentreMode::Normal && centreAmount > 0; }
    bool hasBand() const { return lowCutHz > 0.0 || highCutHz > 0.0; }
    bool isNeutral() const { return channels == ChannelMode::Stereo && !hasCentre() && !hasBand(); }

    bool operator==(const FilterSettings &o) const
    {
        return channels == o.channels && centre == o.centre && centreAmount == o.centreAmount
            && keepBassBelowHz == o.keepBassBelowHz && lowCutHz == o.lowCutHz && highCutHz == o.highCutHz;
    }
    bool operator!=(const FilterSettings &o) const { return !(*this == o); }

    // Within what the filters can do: frequencies 20 Hz to 20 kHz (or off), amount 0 to 100.
    FilterSettings validated() const;
};

// The band filter's presets, Off first.
struct BandPreset {
    const char *name; // source text, translated by the window
    double lowCutHz;
    double highCutHz;
};
const QVector<BandPreset> &bandPresets();

#endif // TARDIVOX_FILTERSETTINGS_H
