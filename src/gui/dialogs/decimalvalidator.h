#ifndef TARDIVOX_DECIMALVALIDATOR_H
#define TARDIVOX_DECIMALVALIDATOR_H

#include <QDoubleValidator>

// A number field's validator, taking a point or a comma as the decimal separator in any
// locale and no group separator, so that what it lets through is what numberFromText()
// reads the field's value as.
class DecimalValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    DecimalValidator(double bottom, double top, int decimals, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

#endif // TARDIVOX_DECIMALVALIDATOR_H
