#include "gui/mainwindow/mainwindow.h"

#include <QFileInfo>

#include <cerrno>
#include <utility>

#include "core/audio/editjob.h"
#include "core/files/recordingloader.h"
#include "core/files/workfoldertext.h"
#include "core/files/workspace.h"
#include "gui/panels/stepprogressview.h"

namespace {

// An edit of a state this small ends in a few hundredths of a second: it is done here, so
// that the state it makes is shown when the action returns.
constexpr qint64 backgroundEditBytes = 16 << 20;

} // namespace

void MainWindow::startEdit(EditRequest request, EditStep step)
{
    // One step at a time; the actions are off meanwhile, so this is only a stray trigger.
    if (editJob || loader->busy())
        return;
    const bool show = request.kind == EditRequest::Kind::Show;
    request.source = show ? workspace.editStateFileName(step.target) : currentWavPath;
    // Written beside the states, and put in the next one's place only once whole: a redo
    // state of that number stays until then.
    if (!show)
        request.target = workspace.freshWorkFileName(QStringLiteral("_e_"), recordingSession->editState() + 1);
    pendingEdit = std::move(step);
    editJob = new EditJob(request, this);
    connect(editJob, &EditJob::progress, stepProgress, &StepProgressView::setFraction);
    for (auto end : {&EditJob::finished, &EditJob::failed, &EditJob::cancelled})
        connect(editJob, end, this, &MainWindow::editJobEnded);
    updateActions();
    // All that is read: another program's file may be far larger than the recording.
    const qint64 bytes = QFileInfo(request.source).size() + request.audio.size()
                         + (request.sharedPath.isEmpty() ? 0 : QFileInfo(request.sharedPath).size());
    if (bytes < backgroundEditBytes) {
        editJob->runHere();
        return;
    }
    QString text;
    if (!show)
        text = tr("%1 in progress…").arg(pendingEdit.label);
    else if (pendingEdit.target < recordingSession->editState())
        text = tr("Undoing…");
    else
        text = tr("Redoing…");
    stepProgress->begin(text);
    editJob->start();
}

void MainWindow::editJobEnded()
{
    EditJob *job = std::exchange(editJob, nullptr);
    stepProgress->end();
    if (!job)
        return;
    // Not deleted within its own signal: others may be told of its end after the window.
    job->deleteLater();
    if (job->outcome().ok())
        commitEdit(job);
    else if (job->outcome().result != FileEdit::Cancelled)
        showEditFailure(job->outcome());
    updateActions();
}

bool MainWindow::commitEdit(EditJob *job)
{
    const EditStep step = std::exchange(pendingEdit, EditStep());
    const bool show = step.label.isEmpty();
    const QString path = workspace.editStateFileName(show ? step.target : recordingSession->editState() + 1);
    const double cursorMs = prepareForEdit();
    if (!show) {
        // The redo state of that number, if any, goes only now.
        if (!replaceWorkFile(job->request().target, path)) {
            // Before the folder is asked for, which may set errno again.
            const int error = errno;
            showMessage(tr("Error"), editWriteFailureText(workspace.folder(), error));
            return false;
        }
        job->takeResult();
    }
    if (!loadAudioFile(path, false, false, true, job->outcome().summary)) {
        // The redo tail's file of that number has been replaced, so that tail is gone.
        if (!show)
            recordingSession->dropRedoTail();
        return false;
    }
    if (show) {
        recordingSession->showEditState(step.target);
    } else {
        recordingSession->recordEdit(step.label, step.marksEdit());
        clearSelection();
    }
    recordingSession->setCursorMs(step.cursorToStart ? 0.0 : qMin(cursorMs, recordingSession->lengthMs()));
    soundEditedState();
    return true;
}

void MainWindow::showEditFailure(const EditOutcome &outcome)
{
    if (outcome.shared != EditOutcome::Shared::Taken)
        showSharedPasteProblem(outcome);
    else if (outcome.result == FileEdit::WriteFailed)
        showMessage(tr("Error"), editWriteFailureText(workspace.folder(), outcome.error));
    else
        showMessage(tr("Error"), tr("Error reading temp (wav) file."));
}

void MainWindow::cancelEdit()
{
    if (!editJob || editJob->isCancelled())
        return;
    // The state shown stays; the job stops on its own and says so.
    editJob->cancel();
    stepProgress->end();
}

void MainWindow::stopEdit()
{
    if (!editJob)
        return;
    editJob->disconnect(this);
    // Waits for the work to stop, and removes what it wrote.
    delete std::exchange(editJob, nullptr);
    pendingEdit = EditStep();
    stepProgress->end();
    updateActions();
}
