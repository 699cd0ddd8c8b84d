/*
 * Checks typed decimal numbers on a copy, by the rules of the C locale.
 */
#include "gui/dialogs/decimalvalidator.h"

DecimalValidator::DecimalValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    QLocale c = QLocale::c();
    // Otherwise "1,000.5" would pass, its comma taken for a group separator.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(c);
}

QValidator::State DecimalValidator::validate(QString &input, int &pos) const
{
    QString pointed = input;
    if (!pointed.contains(QLatin1Char('.')))
        pointed.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleValidator::validate(pointed, pos);
}
