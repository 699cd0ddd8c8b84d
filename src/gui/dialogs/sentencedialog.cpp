/*
 * Shows two number fields, filled with the default sentence settings, and hands their values back
 * through settings(). The constructor lays out the explanation, the form and the buttons in that
 * order, and addField() puts each field into the form. The pause is shown in seconds but kept in
 * milliseconds, so it is converted on the way in and on the way out.
 */
#include "gui/dialogs/sentencedialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SentenceDialog::SentenceDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Find Sentences"));
    auto *layout = new QVBoxLayout(this);
    auto *about = new QLabel(tr("The recording is split into lines at its pauses: where it stays quieter than the "
                                "level for at least the shortest pause."),
                             this);
    about->setWordWrap(true);
    layout->addWidget(about);
    // The form must be the layout's second item and be there before the first addField(), which
    // fetches it as item 1.
    layout->addLayout(new QFormLayout);
    const SentenceSettings defaults;
    level = addField("spinSentenceLevel", tr("Pause &level, below the loudness:"), tr(" dB"), -60.0, -6.0, 1.0, 0);
    level->setValue(defaults.levelDb);
    pause = addField("spinSentencePause", tr("&Shortest pause:"), tr(" s"), 0.05, 5.0, 0.05, 2);
    // 250 ms is shown as 0.25 s, and settings() turns it back into 250.
    pause->setValue(defaults.shortestPauseMs / 1000.0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QDoubleSpinBox *SentenceDialog::addField(const char *name, const QString &label, const QString &suffix, double min,
                                         double max, double step, int decimals)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    // The box rounds its range and value to its decimals, so these are set first.
    box->setDecimals(decimals);
    box->setRange(min, max);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    auto *text = new QLabel(label, this);
    text->setBuddy(box);
    // The mnemonic and the colon are for the eye only: "&Shortest pause:" is announced as
    // "Shortest pause".
    box->setAccessibleName(QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    static_cast<QFormLayout *>(this->layout()->itemAt(1)->layout())->addRow(text, box);
    return box;
}

SentenceSettings SentenceDialog::settings() const
{
    SentenceSettings settings;
    settings.levelDb = level->value();
    settings.shortestPauseMs = pause->value() * 1000.0;
    return settings;
}
