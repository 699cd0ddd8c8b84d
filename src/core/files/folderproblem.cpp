#include "core/files/folderproblem.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>
#include <unistd.h>

int folderWriteProblem(const QString &folder, qint64 minimumFreeBytes)
{
    const QByteArray name = QFile::encodeName(folder);
    // access() answers for the effective user, root included, and says EROFS on a read-only mount.
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return errno;
    struct statvfs fs;
    if (::statvfs(name.constData(), &fs) != 0)
        return errno;
    if (fs.f_flag & ST_RDONLY)
        return EROFS;
    // Root may also write into the blocks reserved for it.
    const fsblkcnt_t blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    if (qint64(blocks) * qint64(fs.f_frsize) < minimumFreeBytes)
        return ENOSPC;
    return 0;
}

bool isFolderWriteError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
        return true;
    default:
        return false;
    }
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
