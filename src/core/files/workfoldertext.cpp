#include "core/files/workfoldertext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "core/files/folderproblem.h"

namespace {

QString hint(int error)
{
    return isFolderWriteError(error) ? QStringLiteral(" ") + QCoreApplication::translate("WorkFolder", "Set TMPDIR to use another folder.") : QString();
}

} // namespace

QString copyFailureText(const QString &path, const QString &folder, int error)
{
    return QCoreApplication::translate("WorkFolder", "Cannot copy \"%1\" into the working folder %2: %3.")
               .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(folder), systemErrorText(error))
        + hint(error);
}

QString decodeFailureText(const QString &path, const QString &folder, int error)
{
    return QCoreApplication::translate("WorkFolder", "Cannot decode \"%1\" into the working folder %2: %3.")
               .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(folder), systemErrorText(error))
        + hint(error);
}

QString editWriteFailureText(const QString &folder, int error)
{
    // Without a reason from the system, as it always was.
    if (error == 0)
        return QCoreApplication::translate("WorkFolder", "Error writing temp (wav) file.");
    return QCoreApplication::translate("WorkFolder", "Cannot write the edit into the working folder %1: %2.")
               .arg(QDir::toNativeSeparators(folder), systemErrorText(error))
        + hint(error);
}

int decodeFolderError(const QString &reason, const QString &folder)
{
    // ffmpeg says why its writes failed in the system's words; a folder that is not there or
    // is read-only it names only with its output file, so the folder itself is asked.
    for (const int error : {ENOSPC, EDQUOT, EROFS}) {
        if (reason.contains(systemErrorText(error)))
            return error;
    }
    return folderWriteProblem(folder);
}
