#ifndef TARDIVOX_FOLDERPROBLEM_H
#define TARDIVOX_FOLDERPROBLEM_H

#include <QString>

// Why no file can be written in folder now, as an errno value: ENOENT or ENOTDIR when it is
// not there, EROFS on a read-only file system, EACCES when it may not be written, ENOSPC when
// fewer than minimumFreeBytes are free to this user; 0 when none of these holds.
int folderWriteProblem(const QString &folder, qint64 minimumFreeBytes = 1);

// The write errors that belong to the folder written in rather than to the file copied into
// it: a full, read-only, missing or forbidden folder, where another one would do.
bool isFolderWriteError(int error);

// The system's words for an errno value ("No space left on device").
QString systemErrorText(int error);

#endif // TARDIVOX_FOLDERPROBLEM_H
