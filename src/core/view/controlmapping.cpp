/*
 * Converts speed and pitch between slider positions, numbers and field texts, keeping no state.
 * The slider conversions do not limit their input; the two clamp functions do that separately.
 */
#include "core/view/controlmapping.h"

#include <QtGlobal>

#include "core/view/localenumber.h"

QString speedTextForSlider(int value)
{
    return QString::number(minSpeedPercent + 5 * value);
}

int speedSliderForPercent(int percent)
{
    // 100 % gives (100 - 25) / 5 = 15, the neutral position; 103 % gives 15 too.
    return (percent - minSpeedPercent) / 5;
}

int clampSpeedPercent(int percent)
{
    return qBound(minSpeedPercent, percent, maxSpeedPercent);
}

int speedPercentFromText(const QString &text)
{
    double percent = 0.0;
    // Bounded first: a huge number would overflow the rounding.
    if (!numberFromText(text, &percent) || qAbs(percent) > 1e6)
        return 0;
    return qRound(percent);
}

QString pitchTextForSlider(int value)
{
    return localeNumber(value * 0.5);
}

int pitchSliderForSemitones(double semitones)
{
    return int(semitones * 2.0);
}

double clampPitchSemitones(double semitones)
{
    return qBound(-maxPitchSemitones, semitones, maxPitchSemitones);
}

bool pitchSemitonesFromText(const QString &text, double *semitones)
{
    return numberFromText(text, semitones);
}

double pitchSemitonesFromText(const QString &text)
{
    double semitones = 0.0;
    // The result can be ignored: text that is no number leaves 0.0.
    pitchSemitonesFromText(text, &semitones);
    return semitones;
}
