/*
 * Checks a typed pitch on a copy, so the field keeps the user's comma.
 */
#include "gui/dialogs/pitchvalidator.h"

PitchValidator::PitchValidator(QObject *parent)
    : QDoubleValidator(-999.0, 999.0, 2, parent)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(c);
}

QValidator::State PitchValidator::validate(QString &input, int &pos) const
{
    QString pointed = input;
    // Beside a point a comma stays and is refused, as in "1,2.5".
    if (!pointed.contains(QLatin1Char('.')))
        pointed.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleValidator::validate(pointed, pos);
}
