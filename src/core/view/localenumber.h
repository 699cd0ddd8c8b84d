#ifndef TARDIVOX_LOCALENUMBER_H
#define TARDIVOX_LOCALENUMBER_H

#include <QString>

// A number as the default locale writes it (a decimal comma in German), with at most
// `significant` digits and no group separator: the fields are narrow and read it back.
QString localeNumber(double value, int significant = 6);
// With exactly `decimals` digits after the locale's decimal separator.
QString localeFixed(double value, int decimals);
// The locale's decimal separator, for texts put together from parts (times).
QChar localeDecimalPoint();

// A number typed in a field, with either a point or a comma as the decimal separator
// whatever the locale ("75,5" and "75.5" are both 75.5). False, with 0, when it is none
// or not finite.
bool numberFromText(const QString &text, double *value);

#endif // TARDIVOX_LOCALENUMBER_H
