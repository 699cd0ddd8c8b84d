#ifndef TARDIVOX_EDITCONTROLLER_H
#define TARDIVOX_EDITCONTROLLER_H

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/audio/editjob.h"
#include "core/practice/practicemarkshistory.h"

class QMimeData;
class MarksEditor;
class RecordingSession;
class WaveformSummary;
class WorkFileNames;

// The edits of the recording shown: Delete, Crop, Cut, Copy, Paste, Undo and Redo. Each step
// of the edit stack is a job that writes or reads a whole state file, off the caller's thread
// unless the state is small; once its state is loaded it is recorded in the session, with
// the marks moved as the edit moved the time. One step at a time.
class EditController : public QObject
{
    Q_OBJECT

public:
    // What the controller takes from the recording's owner.
    struct Hooks {
        // The state file shown, which edits start from.
        std::function<QString()> shownFile;
        // Loads a state file, with the summary written of it; false with the message shown.
        std::function<bool(const QString &path, std::shared_ptr<const WaveformSummary> written)> load;
        // Another long step (an open) is under way: no edit starts.
        std::function<bool()> otherStepRunning;
        // The message for a work file that could not be written (errno, 0 for none).
        std::function<QString(int error)> writeFailureText;
    };

    EditController(RecordingSession *session, WorkFileNames *workspace, Hooks hooks, QObject *parent = nullptr);
    ~EditController() override;

    MarksEditor *marks() const { return m_marks; }
    // The step under way, if any.
    EditJob *job() const { return m_job; }
    bool busy() const { return m_job != nullptr; }

    // Delete (crop false) or Crop of the selection; cut names a Delete as Cut.
    void editSelection(bool crop, bool cut);
    void undo();
    void redo();
    // The recording's frames from startMs to endMs as Copy puts them on the clipboard; null,
    // with failed() told, when they cannot be.
    QMimeData *copySpan(double startMs, double endMs);
    // The same frames put on the clipboard, as Copy and Copy Line do.
    void copyToClipboard(double startMs, double endMs);
    // Inserts at the cursor the audio of mime: another instance's, or another program's WAV
    // file or file list.
    void paste(const QMimeData *mime);
    // The clipboard lists audio Paste takes. The list is enough: the audio may be large,
    // and another program serves it only when asked for.
    static bool offersAudio(const QMimeData *mime);

    // Stops the step under way; the state shown stays as it was.
    void cancel();
    // The same, waiting for its work to stop (for an open, and when the window goes).
    void stop();

signals:
    // A step started or ended: the actions wait while one is under way.
    void busyChanged();
    // A step that takes a while started, and its share done, 0 to 1; the progress goes
    // once the step ends or is cancelled.
    void progressStarted(const QString &text);
    void progress(double fraction);
    void progressEnded();
    // A state is about to be loaded (or a paste refused): what plays the state shown lets go.
    void aboutToLoad();
    // A new edit is recorded: the selection it was made of goes.
    void editRecorded();
    // The new state is shown, its cursor set: heard at the present settings.
    void stateShown();
    // Why a step did not happen, for the user.
    void failed(const QString &message);

private:
    // What is done with a step once its job has done the work: a new edit recorded as label
    // (marksEdit asked once its state is loaded, the cursor to the start with cursorToStart),
    // or with an empty label Undo or Redo to state target.
    struct Step {
        QString label;
        std::function<MarksEdit()> marksEdit;
        bool cursorToStart = false;
        int target = 0;
    };
    void showState(int target);
    void start(EditRequest request, Step step);
    QString progressText(const EditRequest &request) const;
    void jobEnded();
    bool commit(EditJob *job);
    void showFailure(const EditOutcome &outcome);
    void pastePrivate(const QByteArray &payload);
    void pasteShared(const QMimeData &mime);
    // path: a file of another program, or received: a work file of the paste's own.
    void insertShared(const QString &path, bool received);
    void insert(EditRequest request);
    void failPaste(const QString &reason);
    QString sharedProblem(const EditOutcome &outcome) const;
    static MarksEdit marksEditOf(MarksEdit::Kind kind, double startMs, double endMs);

    RecordingSession *m_session;
    WorkFileNames *m_workspace;
    Hooks m_hooks;
    MarksEditor *m_marks;
    EditJob *m_job = nullptr;
    Step m_pending;
};

#endif // TARDIVOX_EDITCONTROLLER_H
