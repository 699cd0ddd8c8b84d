/*
 * Edits a practice schedule in five spin boxes. The constructor builds the form and fills it from
 * the initial schedule, run() shows it or hands it to a runner, and schedule() reads the boxes
 * back. The runner is one for the whole program, not one per dialog.
 */
#include "gui/dialogs/practicedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/view/controlmapping.h"

namespace {

constexpr int maxCountInClicks = 8;

// Empty until setRunner() is called; run() then uses exec().
std::function<int(PracticeDialog *)> &practiceDialogRunner()
{
    static std::function<int(PracticeDialog *)> runner;
    return runner;
}

} // namespace

PracticeDialog::PracticeDialog(const PracticeSchedule &initial, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Practice Loop"));
    auto *layout = new QVBoxLayout(this);
    // The form has to stay the first item of the layout: addField() finds it there by index.
    layout->addLayout(new QFormLayout);
    start = addField("spinPracticeStart", tr("Start speed (%)"), minSpeedPercent, maxSpeedPercent);
    // Negative: from a faster start down to a slower target.
    const int widest = maxSpeedPercent - minSpeedPercent;
    step = addField("spinPracticeStep", tr("Step (%)"), -widest, widest);
    passes = addField("spinPracticePasses", tr("Every N passes"), 1, PracticeSchedule::maxPassesPerSpeed);
    target = addField("spinPracticeTarget", tr("Target speed (%)"), minSpeedPercent, maxSpeedPercent);
    countIn = addField("spinPracticeCountIn", tr("Count-in clicks"), 0, maxCountInClicks);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last because the boxes must exist and have their ranges, to which setValue() clamps.
    setSchedule(initial);
}

int PracticeDialog::run()
{
    return practiceDialogRunner() ? practiceDialogRunner()(this) : exec();
}

void PracticeDialog::setRunner(std::function<int(PracticeDialog *)> runner)
{
    practiceDialogRunner() = std::move(runner);
}

QSpinBox *PracticeDialog::addField(const char *name, const QString &label, int min, int max)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    static_cast<QFormLayout *>(layout()->itemAt(0)->layout())->addRow(label, box);
    return box;
}

// Reads the boxes whether the dialog was accepted or not, so the caller has to look at the result
// of run() first.
PracticeSchedule PracticeDialog::schedule() const
{
    PracticeSchedule s;
    s.startPercent = start->value();
    s.stepPercent = step->value();
    s.passesPerSpeed = passes->value();
    s.targetPercent = target->value();
    s.countInClicks = countIn->value();
    return s;
}

void PracticeDialog::setSchedule(const PracticeSchedule &schedule)
{
    start->setValue(schedule.start());
    // The step is passed on as stored, and its box limits it; the other values come through the
    // schedule's own functions.
    step->setValue(schedule.stepPercent);
    passes->setValue(schedule.passes());
    target->setValue(schedule.target());
    countIn->setValue(schedule.countIn());
}
