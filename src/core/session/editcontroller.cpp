#include "core/session/editcontroller.h"

#include <QFileInfo>

#include <cerrno>
#include <utility>

#include "core/audio/edithistory.h"
#include "core/files/workspace.h"
#include "core/session/markseditor.h"
#include "core/session/recordingsession.h"

namespace {

// An edit of a state this small ends in a few hundredths of a second: it is done here, so
// that the state it makes is shown when the action returns.
constexpr qint64 backgroundEditBytes = 16 << 20;

} // namespace

EditController::EditController(RecordingSession *session, WorkFileNames *workspace, Hooks hooks, QObject *parent)
    : QObject(parent), m_session(session), m_workspace(workspace), m_hooks(std::move(hooks)),
      m_marks(new MarksEditor(session, this))
{
}

EditController::~EditController()
{
    // A job's work is waited for before the files it writes go with the owner.
    if (m_job)
        m_job->disconnect(this);
    delete std::exchange(m_job, nullptr);
}

void EditController::editSelection(bool crop, bool cut)
{
    // The actions are only enabled with a selection; a stray trigger without one edits nothing.
    if (!m_session->hasSelection())
        return;
    EditRequest request;
    request.kind = crop ? EditRequest::Kind::Crop : EditRequest::Kind::Delete;
    request.startFraction = recordingFraction(m_session->selectionStartMs(), m_session->lengthMs());
    request.endFraction = recordingFraction(m_session->selectionEndMs(), m_session->lengthMs());
    const double startMs = qMin(m_session->selectionStartMs(), m_session->selectionEndMs());
    const int oldDurationMs = m_session->lengthMs();

    // The kept samples go from the state file to the next one a block at a time, and are
    // summarised on the way: the recording is never held in memory.
    Step step;
    step.label = selectionEditLabel(crop, cut);
    // The lengths as written, whole frames, rather than the selection as drawn.
    step.marksEdit = [this, crop, startMs, oldDurationMs] {
        if (crop)
            return marksEditOf(MarksEdit::Kind::Crop, startMs, startMs + m_session->lengthMs());
        return marksEditOf(MarksEdit::Kind::Delete, startMs, startMs + (oldDurationMs - m_session->lengthMs()));
    };
    // After a crop the cursor is at time 0, where the selection now begins; after a delete
    // or cut it keeps its time.
    step.cursorToStart = crop;
    start(request, step);
}

MarksEdit EditController::marksEditOf(MarksEdit::Kind kind, double startMs, double endMs)
{
    return MarksEdit{kind, qRound64(startMs), qRound64(endMs)};
}

void EditController::undo()
{
    showState(m_session->undoTarget());
}

void EditController::redo()
{
    showState(m_session->redoTarget());
}

void EditController::showState(int target)
{
    // The stack moves only once the state's file has been read and loaded, so that it always
    // names the recording shown.
    EditRequest request;
    request.kind = EditRequest::Kind::Show;
    Step step;
    step.target = target;
    start(request, step);
}

void EditController::start(EditRequest request, Step step)
{
    // One step at a time; the actions are off meanwhile, so this is only a stray trigger.
    if (m_job || m_hooks.otherStepRunning())
        return;
    const bool show = request.kind == EditRequest::Kind::Show;
    request.source = show ? m_workspace->editStateFileName(step.target) : m_hooks.shownFile();
    // Written beside the states, and put in the next one's place only once whole: a redo
    // state of that number stays until then.
    if (!show)
        request.target = m_workspace->freshWorkFileName(QStringLiteral("_e_"), m_session->editState() + 1);
    m_pending = std::move(step);
    m_job = new EditJob(request, this);
    connect(m_job, &EditJob::progress, this, &EditController::progress);
    for (auto end : {&EditJob::finished, &EditJob::failed, &EditJob::cancelled})
        connect(m_job, end, this, &EditController::jobEnded);
    emit busyChanged();
    // All that is read: another program's file may be far larger than the recording.
    const qint64 bytes = QFileInfo(request.source).size() + request.audio.size()
                         + (request.sharedPath.isEmpty() ? 0 : QFileInfo(request.sharedPath).size());
    if (bytes < backgroundEditBytes) {
        m_job->runHere();
        return;
    }
    emit progressStarted(progressText(request));
    m_job->start();
}

QString EditController::progressText(const EditRequest &request) const
{
    if (request.kind != EditRequest::Kind::Show)
        return tr("%1 in progress…").arg(m_pending.label);
    if (m_pending.target < m_session->editState())
        return tr("Undoing…");
    return tr("Redoing…");
}

void EditController::jobEnded()
{
    EditJob *job = std::exchange(m_job, nullptr);
    emit progressEnded();
    if (!job)
        return;
    // Not deleted within its own signal: others may be told of its end after the controller.
    job->deleteLater();
    if (job->outcome().ok())
        commit(job);
    else if (job->outcome().result != FileEdit::Cancelled)
        showFailure(job->outcome());
    emit busyChanged();
}

bool EditController::commit(EditJob *job)
{
    const Step step = std::exchange(m_pending, Step());
    const bool show = step.label.isEmpty();
    const QString path = m_workspace->editStateFileName(show ? step.target : m_session->editState() + 1);
    emit aboutToLoad();
    // The cursor keeps its time through the edit.
    const double cursorMs = m_session->cursorMs();
    if (!show) {
        // The redo state of that number, if any, goes only now.
        if (!replaceWorkFile(job->request().target, path)) {
            emit failed(m_hooks.writeFailureText(errno));
            return false;
        }
        job->takeResult();
    }
    if (!m_hooks.load(path, job->outcome().summary)) {
        // The redo tail's file of that number has been replaced, so that tail is gone.
        if (!show)
            m_session->dropRedoTail();
        return false;
    }
    if (show) {
        m_session->showEditState(step.target);
    } else {
        m_session->recordEdit(step.label, step.marksEdit());
        emit editRecorded();
    }
    m_session->setCursorMs(step.cursorToStart ? 0.0 : qMin(cursorMs, m_session->lengthMs()));
    emit stateShown();
    return true;
}

void EditController::showFailure(const EditOutcome &outcome)
{
    // Not one frame of another program's audio: nothing to say.
    if (outcome.shared == EditOutcome::Shared::NoAudio)
        return;
    if (outcome.shared != EditOutcome::Shared::Taken)
        failPaste(sharedProblem(outcome));
    else if (outcome.result == FileEdit::WriteFailed)
        emit failed(m_hooks.writeFailureText(outcome.error));
    else
        emit failed(tr("Error reading temp (wav) file."));
}

void EditController::cancel()
{
    if (!m_job || m_job->isCancelled())
        return;
    // The state shown stays; the job stops on its own and says so.
    m_job->cancel();
    emit progressEnded();
}

void EditController::stop()
{
    if (!m_job)
        return;
    m_job->disconnect(this);
    // Waits for the work to stop, and removes what it wrote.
    delete std::exchange(m_job, nullptr);
    m_pending = Step();
    emit progressEnded();
    emit busyChanged();
}
