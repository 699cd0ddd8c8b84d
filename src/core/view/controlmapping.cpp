/*
 * Converts between slider positions, field texts and the speed and pitch values behind them. The
 * slider conversions do not limit their input; keeping a value in range is left to the two clamp
 * functions.
 */
#include "core/view/controlmapping.h"

#include <QtGlobal>

QString speedTextForSlider(int value)
{
    return QString::number(minSpeedPercent + 5 * value);
}

int speedSliderForPercent(int percent)
{
    // 103 gives 78 / 5 = 15, the position of 100 %.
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
    // "12.5" is no integer and gives 0, the same as a typed "0".
    return ok ? percent : 0;
}

QString pitchTextForSlider(int value)
{
    return QString::number(value * 0.5, 'g', 6);
}

int pitchSliderForSemitones(double semitones)
{
    // 1.3 gives 2 and -1.3 gives -2, both toward the centre.
    return int(semitones * 2.0);
}

double clampPitchSemitones(double semitones)
{
    return qBound(-maxPitchSemitones, semitones, maxPitchSemitones);
}

bool pitchSemitonesFromText(const QString &text, double *semitones)
{
    QString number = text.trimmed();
    // A comma locale's validator lets "1,5" through; it means the same as "1.5".
    if (!number.contains(QLatin1Char('.')))
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    *semitones = ok && qIsFinite(value) ? value : 0.0;
    return ok && qIsFinite(value);
}

double pitchSemitonesFromText(const QString &text)
{
    double semitones = 0.0;
    pitchSemitonesFromText(text, &semitones);
    return semitones;
}
