/*
 * Asks whether a failed save should be tried again; the answer comes from exec() or from a runner
 * that all boxes share.
 */
#include "gui/dialogs/practicesavefailurebox.h"

#include <QAbstractButton>
#include <QDir>

namespace {

// The static is made on the first call, and the reference lets setRunner() replace it; an empty
// function means exec().
std::function<int(QMessageBox *)> &failureRunner()
{
    static std::function<int(QMessageBox *)> runner;
    return runner;
}

} // namespace

PracticeSaveFailureBox::PracticeSaveFailureBox(const QString &recordingName, const QString &folder,
                                               const QString &reason, QWidget *parent)
    : QMessageBox(QMessageBox::Warning, tr("Practice Record Not Saved"),
                  tr("The loops, markers and settings of \"%1\" could not be saved in %2: %3.")
                      .arg(recordingName, QDir::toNativeSeparators(folder), reason),
                  QMessageBox::Retry | QMessageBox::Discard, parent)
{
    button(QMessageBox::Discard)->setText(tr("Close Anyway"));
    setDefaultButton(QMessageBox::Retry);
    // Escape or closing the box counts as Discard, so retry() then returns false.
    setEscapeButton(QMessageBox::Discard);
}

bool PracticeSaveFailureBox::retry()
{
    const int answer = failureRunner() ? failureRunner()(this) : exec();
    return answer == QMessageBox::Retry;
}

void PracticeSaveFailureBox::setRunner(std::function<int(QMessageBox *)> runner)
{
    failureRunner() = std::move(runner);
}
