/*
 * Edits a set of shadowing options: the constructor copies the given ones into three controls, and
 * options() builds a new set from what the controls hold. The caller's options are not changed, so
 * a cancelled dialog leaves nothing to undo. The limits of the number fields come from
 * ShadowingOptions, apart from the lowest silence, which is 0.
 */
#include "gui/dialogs/shadowingdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

ShadowingDialog::ShadowingDialog(const ShadowingOptions &initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Shadowing"));
    // The options are bounded before any control is filled, so that the check box and both number
    // fields show one consistent set.
    const ShadowingOptions shown = boundedShadowingOptions(initial);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    passes = new QSpinBox(this);
    passes->setObjectName(QStringLiteral("spinShadowingPasses"));
    passes->setRange(ShadowingOptions::minPasses, ShadowingOptions::maxPasses);
    passes->setValue(shown.passes);
    passes->setAccessibleName(tr("Passes of each line"));
    // Given a text and a widget, addRow() makes the label the field's buddy, so its mnemonic moves
    // the focus there.
    form->addRow(tr("&Passes of each line:"), passes);

    slowerFirst = new QCheckBox(tr("&Slower first passes (the practice loop's speeds)"), this);
    slowerFirst->setObjectName(QStringLiteral("checkShadowingSlowerFirst"));
    slowerFirst->setChecked(shown.slowerFirst);
    form->addRow(slowerFirst);

    silence = new QDoubleSpinBox(this);
    silence->setObjectName(QStringLiteral("spinShadowingSilence"));
    silence->setRange(0.0, ShadowingOptions::maxSilenceFactor);
    // One decimal is kept: a factor of 1.24 within the range is shown as 1.2, and options()
    // returns 1.2.
    silence->setDecimals(1);
    silence->setSingleStep(0.1);
    silence->setValue(shown.silenceFactor);
    silence->setSuffix(tr(" \u00d7 the line"));
    silence->setAccessibleName(tr("Silence after each pass, times the line's length"));
    form->addRow(tr("S&ilence after each pass:"), silence);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ShadowingOptions ShadowingDialog::options() const
{
    ShadowingOptions o;
    o.passes = passes->value();
    o.slowerFirst = slowerFirst->isChecked();
    o.silenceFactor = silence->value();
    return o;
}
