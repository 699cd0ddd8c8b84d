#include "core/view/controlmapping.h"

#include <QtGlobal>

#include "core/view/localenumber.h"

QString speedTextForSlider(int value)
{
    return QString::number(minSpeedPercent + 5 * value);
}

int speedSliderForPercent(int percent)
{
    return (percent - minSpeedPercent) / 5;
}

int clampSpeedPercent(int percent)
{
    return qBound(minSpeedPercent, percent, maxSpeedPercent);
}

int speedPercentFromText(const QString &text)
{
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok, 10);
    return ok ? percent : 0;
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
    pitchSemitonesFromText(text, &semitones);
    return semitones;
}
