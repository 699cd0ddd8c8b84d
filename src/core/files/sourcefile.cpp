/*
 * Tells whether a path leads to a regular file and holds such a file open for reading.
 * nonRegularFileKind() asks by name without opening; SourceFile opens first and then judges what
 * it got, both through kindOf(), where an empty text means regular.
 */
#include "core/files/sourcefile.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/localfilename.h"

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QCoreApplication::translate("MainWindow", "folder");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("MainWindow", "named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("MainWindow", "device");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("MainWindow", "socket");
    return QCoreApplication::translate("MainWindow", "special file");
}

} // namespace

QString nonRegularFileKind(const QString &path)
{
    struct stat st;
    if (!statFileName(path, &st))
        return QString();
    return kindOf(st.st_mode);
}

SourceFile::SourceFile(const QString &path)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    fd = ::open(fileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // errno is kept at once, before a later call can change it; errorString() turns it into text.
    if (fd < 0) {
        openError = errno;
        return;
    }
    struct stat st;
    // Asked of the descriptor, not the name, so the answer holds for the file actually opened. If
    // it fails, the non-empty kind makes isRegular() false.
    if (::fstat(fd, &st) != 0) {
        fileKind = QCoreApplication::translate("MainWindow", "special file");
        return;
    }
    fileKind = kindOf(st.st_mode);
    // Reads of a regular file never wait anyway; the flag is only cleared for tidiness.
    if (fileKind.isEmpty())
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

QString SourceFile::errorString() const
{
    return isOpen() ? QString() : qt_error_string(openError);
}

SourceFile::~SourceFile()
{
    // Whoever uses handle() only borrows it: it is closed here.
    if (fd >= 0)
        ::close(fd);
}
