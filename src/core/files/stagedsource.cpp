#include "core/files/stagedsource.h"

#include <QCoreApplication>

#include <QFile>

#include <atomic>
#include <cerrno>
#include <thread>
#include <utility>

#include "core/files/localfilename.h"
#include "core/files/sourcefile.h"
#include "core/files/workspace.h"

namespace {

// The share of the work that decoding takes; reading the decoded file for its summary is the rest.
constexpr double decodeShare = 0.9;

bool tell(const StageProgress &progress, double fraction)
{
    return !progress || progress(qBound(0.0, fraction, 1.0));
}

StagedSource failure(StagedSource::Problem problem)
{
    StagedSource result;
    result.problem = problem;
    return result;
}

// Copies a WAV file of plain samples into staged while this thread reads the same file for
// its summary, so a long recording opens in the time of the longer of the two. The copy
// reads at offsets of its own and never moves the file's position, which the summary's
// reads use. What is done is what the slower of the two has done; either may tell it.
StagedSource copySummarising(const SourceFile &source, QFile &sourceFile, const QString &staged,
                             const StageProgress &progress)
{
    const double size = double(qMax<qint64>(1, sourceFile.size()));
    std::atomic<qint64> copiedBytes{0};
    std::atomic<double> readShare{0.0};
    std::atomic<bool> stopped{false};
    auto report = [&] {
        if (!tell(progress, qMin(double(copiedBytes.load()) / size, readShare.load())))
            stopped = true;
        return !stopped.load();
    };
    bool copied = false;
    int copyError = 0;
    std::thread copier([&] {
        copied = copyToWorkFile(source.handle(), staged, [&](qint64 bytes) {
            copiedBytes = bytes;
            return report();
        });
        copyError = errno;
    });
    StagedSource result;
    result.summary = std::make_shared<WaveformSummary>();
    const bool read = WaveformSummary::fromFile(sourceFile, result.summary.get(), &result.headers,
                                                [&](qint64 done, qint64 total) {
                                                    readShare = double(done) / double(qMax<qint64>(1, total));
                                                    return report();
                                                });
    // The copy, if it goes on, tells the rest.
    readShare = 1.0;
    copier.join();
    if (stopped) {
        removeWorkFile(staged);
        return failure(StagedSource::Problem::Cancelled);
    }
    if (!copied) {
        result = failure(StagedSource::Problem::CopyFailed);
        result.error = copyError;
        return result;
    }
    // A copy whose source could not be summarised is read once more, as a decoded file is.
    if (!read)
        result.summary.reset();
    return result;
}

StagedSource decodeSource(const QString &path, const SourceFile &source, const QString &staged,
                          const SourceDecoder &decode, const StageProgress &progress)
{
    bool stopped = false;
    StagedSource result;
    // The converter reads the file by a name it can be given.
    result.verdict = decode(nameForOtherPrograms(path, source.handle()), staged, [&](double fraction) {
        stopped = !tell(progress, fraction * decodeShare);
        return !stopped;
    });
    if (result.verdict.ok && !stopped)
        return result;
    removeWorkFile(staged);
    result.problem = stopped ? StagedSource::Problem::Cancelled : StagedSource::Problem::DecodeFailed;
    return result;
}

StagedSource stageOpened(const QString &path, const SourceFile &source, const QString &staged,
                         const SourceDecoder &decode, const StageProgress &progress)
{
    // A WAV file of plain samples is copied, so that the user's file is never the one worked
    // on; its headers are judged before the copy, so that one too large is never copied.
    // Anything else, whatever its name, is decoded.
    QFile sourceFile;
    if (!sourceFile.open(source.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return failure(StagedSource::Problem::Unreadable);
    switch (wavKind(sourceFile)) {
    case WavKind::Plain:
        return copySummarising(source, sourceFile, staged, progress);
    case WavKind::TooLarge:
        return failure(StagedSource::Problem::Unreadable);
    case WavKind::Coded:
    case WavKind::NotWav:
        break;
    }
    return decodeSource(path, source, staged, decode, progress);
}

// Reads the staged file for its summary and headers, the work done so far being done.
StagedSource summariseStaged(StagedSource result, const QString &staged, double done, const StageProgress &progress)
{
    result.summary = std::make_shared<WaveformSummary>();
    QFile stagedFile(staged);
    bool stopped = false;
    const auto told = [&](qint64 read, qint64 total) {
        const double own = double(read) / double(qMax<qint64>(1, total));
        stopped = !tell(progress, done + (1.0 - done) * own);
        return !stopped;
    };
    if (stagedFile.open(QIODevice::ReadOnly)
        && WaveformSummary::fromFile(stagedFile, result.summary.get(), &result.headers, told))
        return result;
    removeWorkFile(staged);
    return failure(stopped ? StagedSource::Problem::Cancelled : StagedSource::Problem::Unreadable);
}

} // namespace

StagedSource stageSource(const QString &path, const QString &staged, const SourceDecoder &decode,
                         const StageProgress &progress)
{
    StagedSource result;
    result.kind = nonRegularFileKind(path);
    if (!result.kind.isEmpty()) {
        result.problem = StagedSource::Problem::NotRegular;
        return result;
    }
    removeWorkFile(staged);

    const SourceFile source(path);
    if (!source.isOpen()) {
        // Asked again, by the name's bytes, only for the reason.
        const SourceFile again(path);
        result.problem = StagedSource::Problem::NotOpened;
        result.reason =
            again.isOpen() ? QCoreApplication::translate("MainWindow", "it could not be read") : again.errorString();
        return result;
    }
    if (!source.isRegular()) {
        result.problem = StagedSource::Problem::NotRegular;
        result.kind = source.kind();
        return result;
    }
    result = stageOpened(path, source, staged, decode, progress);
    if (!result.ok() || result.summary)
        return result;

    // A decoded file, or a copy whose source could not be summarised, is read once more.
    const double done = result.verdict.ok ? decodeShare : 0.0;
    return summariseStaged(std::move(result), staged, done, progress);
}
