#include "core/files/recordingloader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include "core/files/audiofiletype.h"
#include "core/files/openjob.h"
#include "core/files/startupchoice.h"
#include "core/files/workfoldertext.h"
#include "core/files/workspace.h"

RecordingLoader::RecordingLoader(WorkFileNames *names, QObject *parent)
    : QObject(parent)
    , names(names)
{
}

RecordingLoader::~RecordingLoader()
{
    stop();
}

void RecordingLoader::start(const QString &path, const QString &fallback)
{
    // A new open takes the place of one under way, which leaves nothing behind.
    stop();
    emit aboutToOpen();
    fallbackPath = fallback;
    // One open at a time: the one before has gone with what it staged.
    job = new OpenJob(path, names->workFileName(QStringLiteral("_o_"), 0), this);
    for (auto end : {&OpenJob::finished, &OpenJob::failed, &OpenJob::cancelled})
        connect(job, end, this, &RecordingLoader::jobEnded);
    emit stepStarted(tr("Opening \"%1\"…").arg(QFileInfo(path).fileName()), job);
    job->start();
}

void RecordingLoader::stop()
{
    if (!job)
        return;
    job->disconnect(this);
    // Waits for the work to stop, and removes what it staged.
    delete std::exchange(job, nullptr);
    emit stepEnded();
}

void RecordingLoader::cancel()
{
    if (!job || job->isCancelled())
        return;
    // The previous recording is back at once; the job stops on its own and says so.
    job->cancel();
    emit stepEnded();
}

void RecordingLoader::jobEnded()
{
    OpenJob *ended = std::exchange(job, nullptr);
    emit stepEnded();
    if (!ended)
        return;
    // Not deleted within its own signal: others may be told of its end after the loader.
    ended->deleteLater();
    if (ended->result().ok()) {
        finished = ended;
        emit staged(ended->path());
        finished = nullptr;
        return;
    }
    emit failed(stagingProblem(ended->path(), ended->result()));
}

bool RecordingLoader::load(const QString &path, bool newSource, int state, bool keepZoom,
                           std::shared_ptr<const WaveformSummary> written, Loaded *loaded, Problem *problem)
{
    if (newSource)
        return makeStateZero(path, loaded, problem);
    loaded->workingPath = path;
    const bool convert = needsConversion(audioFileType(path));
    if (convert) {
        if (releaseMedia)
            releaseMedia();
        const QString target = names->editStateFileName(state);
        removeWorkFile(target);
        QString reason;
        if (!convertNow(path, target, &reason)) {
            *problem = conversionError(path, reason);
            return false;
        }
        loaded->workingPath = target;
    }
    if (!keepZoom)
        return true;
    if (written && !convert) {
        // An edit has just written the file and made its summary as it did.
        loaded->summary = std::move(written);
        return true;
    }
    auto made = std::make_shared<WaveformSummary>();
    if (!WaveformSummary::fromFile(loaded->workingPath, made.get())) {
        *problem = {tr("Error"), tr("Error reading temp (wav) file.")};
        return false;
    }
    loaded->summary = std::move(made);
    return true;
}

bool RecordingLoader::makeStateZero(const QString &path, Loaded *loaded, Problem *problem)
{
    // Made beside the open recording's edit state 0, so that a failed open leaves the
    // recording and its history as they were. An open that ran off the window's thread has
    // made it already.
    QString staged;
    StagedSource made;
    if (OpenJob *ended = std::exchange(finished, nullptr)) {
        staged = ended->stagedPath();
        made = ended->result();
        ended->takeResult();
    } else {
        staged = names->workFileName(QStringLiteral("_o_"), 0);
        made = stageSource(path, staged, decodeNow);
        if (!made.ok()) {
            *problem = stagingProblem(path, made);
            return false;
        }
    }
    if (releaseMedia)
        releaseMedia();
    // The old state 0 stays until the new one is in its place; a link there goes as a link.
    if (!replaceWorkFile(staged, names->editStateFileName(0))) {
        const int error = errno;
        removeWorkFile(staged);
        *problem = {tr("Error"), copyFailureText(path, names->folder(), error)};
        return false;
    }
    loaded->workingPath = names->editStateFileName(0);
    loaded->headers = made.headers;
    loaded->summary = std::move(made.summary);
    return true;
}

RecordingLoader::Problem RecordingLoader::stagingProblem(const QString &path, const StagedSource &staged) const
{
    switch (staged.problem) {
    case StagedSource::Problem::None:
    case StagedSource::Problem::Cancelled:
        return {};
    case StagedSource::Problem::NotRegular:
        return {tr("Error"), tr("\"%1\" is a %2, not a regular file, and cannot be opened.").arg(path, staged.kind)};
    case StagedSource::Problem::NotOpened:
        return {tr("Error"), tr("\"%1\" cannot be opened: %2.").arg(QDir::toNativeSeparators(path), staged.reason)};
    case StagedSource::Problem::Unreadable:
        return {tr("Error"), tr("Error reading temp (wav) file.")};
    case StagedSource::Problem::CopyFailed:
        return {tr("Error"), copyFailureText(path, names->folder(), staged.error)};
    case StagedSource::Problem::DecodeFailed:
        return decodeFailure(path, staged.verdict);
    }
    return {};
}

RecordingLoader::Problem RecordingLoader::decodeFailure(const QString &path, const ConversionVerdict &verdict) const
{
    const int folderError = decodeFolderError(verdict.reason, names->folder());
    if (folderError != 0)
        return {tr("Error"), decodeFailureText(path, names->folder(), folderError)};
    if (verdict.undecodable)
        return {tr("Error"), tr("\"%1\" holds no audio that can be read.").arg(QDir::toNativeSeparators(path))};
    return conversionError(path, verdict.reason);
}

RecordingLoader::Problem RecordingLoader::conversionError(const QString &path, const QString &reason)
{
    // The first line as it always was; then which file, and why, as far as it is known.
    QString text = tr("Error converting input file.\n") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason + (reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    return {tr("FFmpeg Error"), text};
}

QString RecordingLoader::startupFile(const QStringList &recentFiles, const QString &demo, bool *passedOver)
{
    // What instances that were killed left behind.
    removeLeftWorkFiles(names->folder(), names->processId(), QDateTime::currentDateTime());

    const StartupChoice choice = chooseStartupFile(recentFiles, demo);
    *passedOver = choice.recentNotOpened;
    if (choice.recentTooLarge) {
        const QString recent = recentFiles.first();
        startupNote = tr("\"%1\" was not reopened at start: it is %2 MiB or larger. Open it from the File menu.")
                          .arg(QFileInfo(recent).fileName())
                          .arg(startupLimit(recent) / (1024 * 1024));
    }
    return choice.path;
}
