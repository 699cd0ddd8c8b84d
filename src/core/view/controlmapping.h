#ifndef TARDIVOX_CONTROLMAPPING_H
#define TARDIVOX_CONTROLMAPPING_H

#include <QString>

// Speed: slider 0..35 in steps of 5 %, from 25 % to 200 %.
constexpr int minSpeedPercent = 25;
constexpr int maxSpeedPercent = 200;
constexpr int neutralSpeedSlider = 15;

// Pitch: slider -24..24 in half semitones, from -12 to +12 semitones.
constexpr double maxPitchSemitones = 12.0;

QString speedTextForSlider(int value);
// Integer division toward zero: a percent between two positions belongs to the lower one.
int speedSliderForPercent(int percent);
int clampSpeedPercent(int percent);
// The speed field's text as a whole percent: a fraction, typed with a point or a comma
// whatever the locale, rounded to the nearest ("75,5" is 76). 0 when it is no number.
int speedPercentFromText(const QString &text);

// At most 6 significant digits in the locale's format, as the field shows it: -12, -0.5, 1.5
// (-0,5 and 1,5 in German).
QString pitchTextForSlider(int value);
// Twice the semitones, truncated toward zero.
int pitchSliderForSemitones(double semitones);
double clampPitchSemitones(double semitones);
// The pitch field's text as a number, with either a point or a comma as the decimal
// separator whatever the locale ("1,5" is 1.5). False, with 0, when it is no number.
bool pitchSemitonesFromText(const QString &text, double *semitones);
double pitchSemitonesFromText(const QString &text);

#endif // TARDIVOX_CONTROLMAPPING_H
