#ifndef TARDIVOX_SHADOWINGDIALOG_H
#define TARDIVOX_SHADOWINGDIALOG_H

#include <QDialog>

#include "core/shadowing/shadowingplan.h"

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

// Asks how to shadow the lines; OK (or Return) starts with what is shown.
class ShadowingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShadowingDialog(const ShadowingOptions &initial, QWidget *parent = nullptr);

    ShadowingOptions options() const;

private:
    QSpinBox *passes = nullptr;
    QCheckBox *slowerFirst = nullptr;
    QDoubleSpinBox *silence = nullptr;
};

#endif // TARDIVOX_SHADOWINGDIALOG_H
