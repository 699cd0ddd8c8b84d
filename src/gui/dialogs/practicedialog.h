#ifndef TARDIVOX_PRACTICEDIALOG_H
#define TARDIVOX_PRACTICEDIALOG_H

#include <QDialog>

#include <functional>

#include "core/practice/practiceschedule.h"

class QSpinBox;

// Asks for a practice loop's schedule; OK starts it.
class PracticeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PracticeDialog(const PracticeSchedule &initial, QWidget *parent = nullptr);

    PracticeSchedule schedule() const;
    void setSchedule(const PracticeSchedule &schedule);
    // exec(), or the runner set for tests, which answer it instead of a modal loop.
    int run();
    static void setRunner(std::function<int(PracticeDialog *)> runner);

private:
    QSpinBox *addField(const char *name, const QString &label, int min, int max);

    // Created in the constructor as children of the dialog, which deletes them.
    QSpinBox *start = nullptr;
    QSpinBox *step = nullptr;
    QSpinBox *passes = nullptr;
    QSpinBox *target = nullptr;
    QSpinBox *countIn = nullptr;
};

#endif // TARDIVOX_PRACTICEDIALOG_H
