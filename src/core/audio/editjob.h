#ifndef TARDIVOX_EDITJOB_H
#define TARDIVOX_EDITJOB_H

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"
#include "core/files/backgroundjob.h"
#include "core/view/waveformsummary.h"

class QThread;

// One step of the edit stack that goes through a whole state file: an edit that writes the
// next state from the one shown (Delete, Crop, Paste), or Undo and Redo, which read another
// state to draw it. Either way the plots' summary is made on the way.
struct EditRequest
{
    enum class Kind { Delete, Crop, Insert, Show };
    Kind kind = Kind::Delete;
    // The state file read, and for an edit a new work file written, which the caller then
    // puts in the next state's place.
    QString source;
    QString target;
    // Delete and Crop: the selection's ends; Insert: where audio goes.
    double startFraction = 0.0;
    double endFraction = 0.0;
    QByteArray audio;
    // Insert of another program's audio instead of audio: the samples of the file
    // sharedPath, at most maxSharedBytes of them, decoded into convertedPath first unless
    // they are laid out as the source's. sharedPath is removed at the end when it is a work
    // file received for the paste.
    QString sharedPath;
    QString convertedPath;
    qint64 maxSharedBytes = 0;
    bool sharedIsWorkFile = false;
};

struct EditOutcome
{
    FileEdit result = FileEdit::Done;
    // The errno of a write that failed; 0 when the system gave none.
    int error = 0;
    // The state's record, its data chunk empty, and the plots' summary of its samples.
    WavFile headers;
    std::shared_ptr<WaveformSummary> summary;
    // Why another program's audio was not taken (result ReadFailed); NoAudio: there was not
    // one frame of it, and nothing to say.
    enum class Shared { Taken, NoAudio, Undecodable, NotConverted, TooLarge, Unreadable };
    Shared shared = Shared::Taken;
    // NotConverted: the converter's reason.
    QString sharedReason;

    bool ok() const { return result == FileEdit::Done; }
};

// Told the share of the work done, 0 to 1; returning false stops it as cancelled.
using EditJobProgress = std::function<bool(double fraction)>;

// Does request on the calling thread. A step that fails or is stopped leaves every state
// file as it was.
EditOutcome runEdit(const EditRequest &request, const EditJobProgress &progress = EditJobProgress());

// Runs an edit request on a thread of its own, so that the window answers its user
// meanwhile, telling how far it is and stopping when told to; or, for a small file, at
// once on the caller's thread; once it has ended, outcome() says what became of it. A job that is
// cancelled, fails, or goes before its result is taken leaves no file behind.
class EditJob : public BackgroundJob
{
    Q_OBJECT

public:
    explicit EditJob(const EditRequest &request, QObject *parent = nullptr);
    ~EditJob() override;

    const EditRequest &request() const { return job; }

    void start();
    // The same, on this thread: the end has been told when it returns.
    void runHere();

    const EditOutcome &outcome() const { return result; }
    // The file written is the caller's from now on: the job no longer removes it.
    void takeResult() { taken = true; }

private:
    void ended();
    void dropTarget();

    EditRequest job;
    QThread *worker = nullptr;
    EditOutcome result;
    bool taken = false;
};

#endif // TARDIVOX_EDITJOB_H
