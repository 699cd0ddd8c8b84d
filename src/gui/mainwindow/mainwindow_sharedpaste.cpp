/*
 * Pastes audio that another program put on the clipboard. Sound data offered directly is first
 * written to a work file, while a file list is resolved to a path; both ways end in one insert
 * request handed to insertClipboardAudio(). The request notes whether its file is a work file,
 * since only such a file may be deleted here. Problems met on the way and those found in an
 * EditOutcome reach the user through the same message.
 */
#include "gui/mainwindow/mainwindow.h"

#include <QFile>
#include <QMimeData>

#include <cerrno>
#include <limits>

#include "core/audio/editjob.h"
#include "core/audio/sharedaudio.h"
#include "core/files/localfilename.h"
#include "core/files/sourcefile.h"
#include "core/files/recordingloader.h"
#include "core/files/workfoldertext.h"
#include "core/files/workspace.h"
#include "gui/panels/stepprogressview.h"

namespace {

// As much as Paste takes in from the private format.
constexpr qint64 maxPastedBytes = std::numeric_limits<int>::max() - 1024;

} // namespace

// The reason is a phrase without a full stop: it fills the end of a sentence that has its own.
void MainWindow::showPasteProblem(const QString &reason)
{
    showMessage(tr("Error"), tr("The audio on the clipboard cannot be pasted: %1.").arg(reason));
}

void MainWindow::pasteSharedAudio(const QMimeData &mime)
{
    // The first type present, in the order of sharedWavMimeTypes(), decides. If its data is empty
    // or cannot be written, the paste ends there and the file list is not tried.
    for (const QString &type : sharedWavMimeTypes()) {
        if (!mime.hasFormat(type))
            continue;
        const QByteArray wav = mime.data(type);
        if (wav.isEmpty()) {
            showPasteProblem(tr("the program that copied it gave no data"));
            return;
        }
        // Read as any file is, so that RF64, extensions and the converter all apply.
        const QString received = workspace.freshWorkFileName(QStringLiteral("_c_"), 0);
        QFile out(received);
        if (!out.open(QIODevice::WriteOnly) || out.write(wav) != wav.size() || !out.flush()) {
            // Taken before close() and removeWorkFile(), whose own system calls may overwrite
            // errno.
            const int error = errno;
            out.close();
            removeWorkFile(received);
            showMessage(tr("Error"), editWriteFailureText(workspace.folder(), error));
            return;
        }
        out.close();
        insertSharedFile(received, true);
        return;
    }
    if (!mime.hasFormat(sharedUriListMimeType()))
        return;
    QString problem;
    const QString path = sharedFilePath(mime.urls(), &problem);
    if (path.isEmpty()) {
        showPasteProblem(problem);
        return;
    }
    const SourceFile source(path);
    if (!source.isRegular()) {
        const QString why = source.isOpen() ? tr("it is a %1").arg(source.kind()) : source.errorString();
        showPasteProblem(QStringLiteral("\"%1\": %2").arg(displayedFileName(path), why));
        return;
    }
    insertSharedFile(nameForOtherPrograms(path, source.handle()), false);
}

void MainWindow::insertSharedFile(const QString &path, bool received)
{
    EditRequest request;
    request.kind = EditRequest::Kind::Insert;
    request.sharedPath = path;
    request.sharedIsWorkFile = received;
    request.convertedPath = workspace.freshWorkFileName(QStringLiteral("_c_"), 1);
    // 2,147,483,647 - 1,024 = 2,147,482,623 bytes, just within the range of an int.
    request.maxSharedBytes = maxPastedBytes;
    // A work file received stays only as long as the paste needs it.
    if (editJob || loader->busy()) {
        // The paste is dropped without a message. A path from the file list is the user's own file
        // and must stay.
        if (received)
            removeWorkFile(path);
        return;
    }
    insertClipboardAudio(request);
}

void MainWindow::showSharedPasteProblem(const EditOutcome &outcome)
{
    // There is no default: a case added to the enum shows no message until it is listed here.
    switch (outcome.shared) {
    case EditOutcome::Shared::Taken:
    case EditOutcome::Shared::NoAudio:
        return;
    case EditOutcome::Shared::Undecodable:
        showPasteProblem(tr("it holds no audio that can be read"));
        return;
    case EditOutcome::Shared::NotConverted:
        showPasteProblem(outcome.sharedReason);
        return;
    case EditOutcome::Shared::TooLarge:
        showPasteProblem(tr("it is too large to hold in memory"));
        return;
    case EditOutcome::Shared::Unreadable:
        showPasteProblem(tr("it could not be read"));
        return;
    }
}
