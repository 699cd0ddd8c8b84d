/*
 * Brings filter settings into the range the stages work with, and holds the table of band presets.
 */
#include "core/filters/filtersettings.h"

#include <QtGlobal>

namespace {

// Zero or less stays off, while 10 Hz is raised to 20.
double audibleOrOff(double hz)
{
    return hz <= 0.0 ? 0.0 : qBound(20.0, hz, 20000.0);
}

} // namespace

FilterSettings FilterSettings::validated() const
{
    FilterSettings v = *this;
    v.centreAmount = qBound(0, centreAmount, 100);
    v.keepBassBelowHz = qBound(0.0, keepBassBelowHz, 1000.0);
    // Bounded before they are compared: cuts of 5 and 10 Hz both become 20, and the high cut is
    // then dropped.
    v.lowCutHz = audibleOrOff(lowCutHz);
    v.highCutHz = audibleOrOff(highCutHz);
    // A band that lets nothing through is no band the user meant: the high cut goes.
    if (v.lowCutHz > 0.0 && v.highCutHz > 0.0 && v.highCutHz <= v.lowCutHz)
        v.highCutHz = 0.0;
    return v;
}

const QVector<BandPreset> &bandPresets()
{
    static const QVector<BandPreset> presets = {
        {QT_TRANSLATE_NOOP("SoundDialog", "Off"), 0.0, 0.0},
        {QT_TRANSLATE_NOOP("SoundDialog", "Bass"), 30.0, 300.0},
        {QT_TRANSLATE_NOOP("SoundDialog", "Guitar"), 80.0, 5000.0},
        {QT_TRANSLATE_NOOP("SoundDialog", "Voice"), 150.0, 4000.0},
    };
    return presets;
}
