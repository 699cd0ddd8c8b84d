#include "gui/mainwindow/mainwindow.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "core/files/folderproblem.h"

QString MainWindow::workFolderText() const
{
    return QDir::toNativeSeparators(workspace.folder());
}

QString MainWindow::workFolderHint(int error) const
{
    return isFolderWriteError(error) ? QStringLiteral(" ") + tr("Set TMPDIR to use another folder.") : QString();
}

QString MainWindow::copyFailureText(const QString &path, int error) const
{
    return tr("Cannot copy \"%1\" into the working folder %2: %3.")
               .arg(QFileInfo(path).fileName(), workFolderText(), systemErrorText(error))
        + workFolderHint(error);
}

int MainWindow::decodeFolderError(const QString &reason) const
{
    // ffmpeg says why its writes failed in the system's words; a folder that is not there or
    // is read-only it names only with its output file, so the folder itself is asked.
    for (const int error : {ENOSPC, EDQUOT, EROFS}) {
        if (reason.contains(systemErrorText(error)))
            return error;
    }
    return folderWriteProblem(workspace.folder());
}

QString MainWindow::decodeFailureText(const QString &path, int error) const
{
    return tr("Cannot decode \"%1\" into the working folder %2: %3.")
               .arg(QFileInfo(path).fileName(), workFolderText(), systemErrorText(error))
        + workFolderHint(error);
}

QString MainWindow::editWriteFailureText(int error) const
{
    // Without a reason from the system, as it always was.
    if (error == 0)
        return tr("Error writing temp (wav) file.");
    return tr("Cannot write the edit into the working folder %1: %2.").arg(workFolderText(), systemErrorText(error))
        + workFolderHint(error);
}
