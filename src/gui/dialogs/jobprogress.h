#ifndef TARDIVOX_JOBPROGRESS_H
#define TARDIVOX_JOBPROGRESS_H

#include <QString>

#include <atomic>
#include <functional>

class QProgressDialog;
class QWidget;

// Work of the core run off the window's thread, with a progress bar and Cancel (Escape
// too). work gets a progress function (0 to 1, called from its thread) and the cancel flag.
using ProgressJob = std::function<bool(const std::function<void(double)> &progress,
                                       const std::atomic_bool &cancel, QString *reason)>;

// True when the work succeeded; false with its reason, or when cancelled. runner, when set,
// runs the dialog instead of exec() (for tests).
bool runJobWithProgress(QWidget *parent, const QString &title, const QString &label, const ProgressJob &work,
                        const std::function<int(QProgressDialog *)> &runner, QString *reason);

// Runs Save As's and Save Line As's progress dialogs (the wait for a render, the filtering,
// the cut) when set; tests answer them here instead of a modal loop.
std::function<int(QProgressDialog *)> &saveProgressRunner();

#endif // TARDIVOX_JOBPROGRESS_H
