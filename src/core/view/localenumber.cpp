#include "core/view/localenumber.h"

#include <QLocale>

namespace {

QLocale shownLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString localeNumber(double value, int significant)
{
    return shownLocale().toString(value, 'g', significant);
}

QString localeFixed(double value, int decimals)
{
    return shownLocale().toString(value, 'f', decimals);
}

QChar localeDecimalPoint()
{
    return QLocale().decimalPoint();
}

bool numberFromText(const QString &text, double *value)
{
    // Group separators are refused: "1.500" in German is no pitch a field would take,
    // and with both separators allowed, one would be read as the other.
    QString number = text.trimmed();
    if (!number.contains(QLatin1Char('.')))
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double read = c.toDouble(number, &ok);
    ok = ok && qIsFinite(read);
    *value = ok ? read : 0.0;
    return ok;
}
