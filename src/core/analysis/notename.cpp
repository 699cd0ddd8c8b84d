/*
 * Finds the equal-tempered note nearest a frequency and its distance in cents, and formats such a
 * distance as signed text.
 */
#include "core/analysis/notename.h"

#include <cmath>

NoteName nameNote(double hz, double referenceHz)
{
    NoteName note;
    // Written as negated comparisons so that NaN also ends here, with valid left false.
    if (!(hz > 0.0) || !(referenceHz > 0.0) || !std::isfinite(hz))
        return note;
    static const char *const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // 450 Hz against 440 gives 69.39: nearest 69, names[9] with octave 5 - 1, so "A4" at +39
    // cents.
    const double midi = 69.0 + 12.0 * std::log2(hz / referenceHz);
    const long nearest = std::lround(midi);
    if (nearest < 0 || nearest > 127)
        return note;
    note.valid = true;
    note.name = QString::fromLatin1(names[nearest % 12]) + QString::number(nearest / 12 - 1);
    note.cents = 100.0 * (midi - double(nearest));
    return note;
}

QString centsText(double cents)
{
    const long rounded = std::lround(cents);
    // The typographic minus, as the pitch is written elsewhere.
    const QString sign = rounded < 0 ? QStringLiteral("\u2212") : QStringLiteral("+");
    return sign + QString::number(std::labs(rounded)) + QStringLiteral(" \u00a2");
}
