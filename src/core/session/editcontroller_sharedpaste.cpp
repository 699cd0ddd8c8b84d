/*
 * Takes in audio that another program put on the clipboard and turns it into an Insert edit. WAV
 * data is preferred and first written to a work file; otherwise a file named in the URI list is
 * used where it lies. Both ways meet in insertShared(), which hands the request to insert() and so
 * to the job. When the job fails over the shared audio, showFailure() comes back here for the
 * reason to show.
 */
#include "core/session/editcontroller.h"

#include <QFile>
#include <QMimeData>

#include <cerrno>
#include <limits>

#include "core/audio/sharedaudio.h"
#include "core/files/localfilename.h"
#include "core/files/sourcefile.h"
#include "core/files/workspace.h"

namespace {

// As much as Paste takes in from the private format.
constexpr qint64 maxPastedBytes = std::numeric_limits<int>::max() - 1024;

} // namespace

void EditController::pasteShared(const QMimeData &mime)
{
    for (const QString &type : sharedWavMimeTypes()) {
        if (!mime.hasFormat(type))
            continue;
        const QByteArray wav = mime.data(type);
        // Empty data ends the paste here: neither the remaining WAV types nor the file list is
        // tried.
        if (wav.isEmpty()) {
            failPaste(tr("the program that copied it gave no data"));
            return;
        }
        // Read as any file is, so that RF64, extensions and the converter all apply.
        const QString received = m_workspace->freshWorkFileName(QStringLiteral("_c_"), 0);
        QFile out(received);
        // The flush brings out a write error, such as a full disk, while it can still be reported.
        if (!out.open(QIODevice::WriteOnly) || out.write(wav) != wav.size() || !out.flush()) {
            // Kept before the close and the removal, which may overwrite errno.
            const int error = errno;
            out.close();
            removeWorkFile(received);
            emit failed(m_hooks.writeFailureText(error));
            return;
        }
        out.close();
        insertShared(received, true);
        return;
    }
    if (!mime.hasFormat(sharedUriListMimeType()))
        return;
    QString problem;
    const QString path = sharedFilePath(mime.urls(), &problem);
    if (path.isEmpty()) {
        failPaste(problem);
        return;
    }
    const SourceFile source(path);
    if (!source.isRegular()) {
        const QString why = source.isOpen() ? tr("it is a %1").arg(source.kind()) : source.errorString();
        failPaste(QStringLiteral("\"%1\": %2").arg(displayedFileName(path), why));
        return;
    }
    insertShared(nameForOtherPrograms(path, source.handle()), false);
}

void EditController::insertShared(const QString &path, bool received)
{
    EditRequest request;
    request.kind = EditRequest::Kind::Insert;
    request.sharedPath = path;
    request.sharedIsWorkFile = received;
    request.convertedPath = m_workspace->freshWorkFileName(QStringLiteral("_c_"), 1);
    request.maxSharedBytes = maxPastedBytes;
    // A work file received stays only as long as the paste needs it.
    if (m_job || m_hooks.otherStepRunning()) {
        // start() makes the same test but knows nothing of this file, which would be left behind.
        if (received)
            removeWorkFile(path);
        return;
    }
    insert(request);
}

QString EditController::sharedProblem(const EditOutcome &outcome) const
{
    switch (outcome.shared) {
    case EditOutcome::Shared::Taken:
    // showFailure() returns before asking about either of these, so the empty text below is not
    // shown.
    case EditOutcome::Shared::NoAudio:
        break;
    case EditOutcome::Shared::Undecodable:
        return tr("it holds no audio that can be read");
    case EditOutcome::Shared::NotConverted:
        return outcome.sharedReason;
    case EditOutcome::Shared::TooLarge:
        return tr("it is too large to hold in memory");
    case EditOutcome::Shared::Unreadable:
        return tr("it could not be read");
    }
    return QString();
}
