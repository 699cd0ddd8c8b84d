#ifndef TARDIVOX_WORKFOLDERTEXT_H
#define TARDIVOX_WORKFOLDERTEXT_H

#include <QString>

// Why a work file could not be made in the working folder: the file, the folder and the
// system's reason (an errno value), and for a reason that is the folder's (full, read-only,
// missing) how to choose another.
QString copyFailureText(const QString &path, const QString &folder, int error);
QString decodeFailureText(const QString &path, const QString &folder, int error);
// For error 0, the message without a reason.
QString editWriteFailureText(const QString &folder, int error);
// The errno value of a decode into folder that failed there, from ffmpeg's reason; 0 otherwise.
int decodeFolderError(const QString &reason, const QString &folder);

#endif // TARDIVOX_WORKFOLDERTEXT_H
