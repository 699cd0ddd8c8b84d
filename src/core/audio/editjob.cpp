#include "core/audio/editjob.h"

#include <QFile>
#include <QThread>

#include <cerrno>

#include "core/audio/sharedaudio.h"
#include "core/files/workspace.h"
#include "core/processing/converterrun.h"
#include "core/processing/toolcommands.h"

namespace {

// Undo and Redo: the state's samples are only read, for the plots.
EditOutcome summariseState(const EditRequest &request, const EditJobProgress &progress)
{
    EditOutcome outcome;
    bool stopped = false;
    QFile in(request.source);
    auto summary = std::make_shared<WaveformSummary>();
    const auto tell = [&](qint64 read, qint64 total) {
        stopped = progress && !progress(total > 0 ? double(read) / double(total) : 1.0);
        return !stopped;
    };
    if (!in.open(QIODevice::ReadOnly) || !WaveformSummary::fromFile(in, summary.get(), &outcome.headers, tell)) {
        outcome.result = stopped ? FileEdit::Cancelled : FileEdit::ReadFailed;
        return outcome;
    }
    outcome.summary = std::move(summary);
    return outcome;
}

// Another program's audio for an Insert, in the source's layout: the first half of the
// work when it is converted. False, with why in outcome, when there is none to insert.
bool takeShared(const EditRequest &request, const EditJobProgress &progress, QByteArray *audio,
                EditOutcome *outcome)
{
    const auto fail = [outcome](EditOutcome::Shared why, FileEdit result = FileEdit::ReadFailed) {
        outcome->shared = why;
        outcome->result = result;
        return false;
    };
    WavFile recording;
    QVector<WavDataSpan> spans;
    if (!readWavHeaders(request.source, &recording, &spans))
        return fail(EditOutcome::Shared::Taken);
    SharedWav read = readSharedWav(request.sharedPath, recording, request.maxSharedBytes, audio);
    if (read == SharedWav::OtherKind) {
        bool stopped = false;
        const ConversionVerdict verdict =
            decodeFollowingAs(request.sharedPath, request.convertedPath, sampleLayoutOptions(recording),
                              [&](double fraction) {
                                  stopped = progress && !progress(fraction / 2.0);
                                  return !stopped;
                              });
        if (verdict.ok)
            read = readSharedWav(request.convertedPath, recording, request.maxSharedBytes, audio);
        removeWorkFile(request.convertedPath);
        if (stopped)
            return fail(EditOutcome::Shared::Taken, FileEdit::Cancelled);
        if (!verdict.ok) {
            outcome->sharedReason = verdict.reason;
            return fail(verdict.undecodable ? EditOutcome::Shared::Undecodable : EditOutcome::Shared::NotConverted);
        }
    }
    switch (read) {
    case SharedWav::Fits:
        return !audio->isEmpty() || fail(EditOutcome::Shared::NoAudio);
    case SharedWav::TooLarge:
        return fail(EditOutcome::Shared::TooLarge);
    case SharedWav::OtherKind:
    case SharedWav::ReadFailed:
        break;
    }
    return fail(EditOutcome::Shared::Unreadable);
}

// The edits that write the next state.
EditOutcome writeState(const EditRequest &request, const EditJobProgress &progress)
{
    EditOutcome outcome;
    QByteArray shared;
    EditJobProgress told = progress;
    if (!request.sharedPath.isEmpty()) {
        if (!takeShared(request, progress, &shared, &outcome))
            return outcome;
        // The insert is the second half.
        if (progress)
            told = [&progress](double fraction) { return progress(0.5 + fraction / 2.0); };
    }
    const QByteArray &audio = request.sharedPath.isEmpty() ? request.audio : shared;
    std::unique_ptr<WaveformSummary::Builder> builder;
    const EditSink sink = [&builder](const WavFile &format, const char *bytes, qint64 n) {
        if (!builder)
            builder = std::make_unique<WaveformSummary::Builder>(format);
        builder->add(bytes, n);
    };
    errno = 0;
    if (request.kind == EditRequest::Kind::Insert) {
        outcome.result = insertIntoWavFile(request.source, request.target, request.startFraction, audio, sink,
                                           &outcome.headers, told);
    } else {
        outcome.result = editWavFile(request.source, request.target, request.startFraction, request.endFraction,
                                     request.kind == EditRequest::Kind::Crop, sink, &outcome.headers, told);
    }
    // errno is this thread's: taken before anything else can set it.
    outcome.error = errno;
    if (!outcome.ok())
        return outcome;
    // A state without samples gave the sink nothing.
    if (!builder)
        builder = std::make_unique<WaveformSummary::Builder>(outcome.headers);
    outcome.summary = std::make_shared<WaveformSummary>(builder->finish());
    return outcome;
}

} // namespace

EditOutcome runEdit(const EditRequest &request, const EditJobProgress &progress)
{
    if (request.kind == EditRequest::Kind::Show)
        return summariseState(request, progress);
    EditOutcome outcome = writeState(request, progress);
    if (request.sharedIsWorkFile)
        removeWorkFile(request.sharedPath);
    return outcome;
}

EditJob::EditJob(const EditRequest &request, QObject *parent)
    : BackgroundJob(parent)
    , job(request)
{
}

EditJob::~EditJob()
{
    if (worker) {
        cancel();
        worker->wait();
        delete worker;
    }
    dropTarget();
}

void EditJob::dropTarget()
{
    if (!taken && job.kind != EditRequest::Kind::Show && !job.target.isEmpty())
        removeWorkFile(job.target);
    taken = true;
}

void EditJob::start()
{
    if (worker || running)
        return;
    running = true;
    worker = QThread::create([this] { result = runEdit(job, [this](double fraction) { return tell(fraction); }); });
    // Queued to this job's thread, which the outcome then belongs to.
    connect(worker, &QThread::finished, this, &EditJob::ended);
    tell(0.0);
    worker->start();
}

void EditJob::runHere()
{
    if (worker || running)
        return;
    running = true;
    result = runEdit(job, [this](double) { return !stopRequested.load(); });
    ended();
}

void EditJob::ended()
{
    if (stopRequested && result.ok()) {
        // Finished just as it was cancelled: the cancel wins, as the user was told.
        result = EditOutcome();
        result.result = FileEdit::Cancelled;
    }
    // Gone now, not when the job goes: by then another job may write under the same name.
    if (!result.ok())
        dropTarget();
    announce(result.ok() ? End::Done : result.result == FileEdit::Cancelled ? End::Cancelled : End::Failed);
}
