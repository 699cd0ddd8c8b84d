#ifndef TARDIVOX_PITCHVALIDATOR_H
#define TARDIVOX_PITCHVALIDATOR_H

#include <QDoubleValidator>

// The pitch field's validator: -999 to 999 to the hundredth, taking a point or a comma as
// the decimal separator in any locale, so that what it lets through is what the field's
// value is read as.
class PitchValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    explicit PitchValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

#endif // TARDIVOX_PITCHVALIDATOR_H
