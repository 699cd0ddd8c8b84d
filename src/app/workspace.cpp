#include "workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class FolderState { Usable, Missing, Unusable };

// A usable workspace is a real folder (not a link to one) of the owner. One the owner
// made earlier with looser permissions is closed to others now.
FolderState checkFolder(const QByteArray &path, uid_t owner)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 && errno == ENOENT)
            return FolderState::Missing;
        return FolderState::Unusable;
    }
    struct stat st;
    FolderState state = FolderState::Unusable;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == owner) {
        state = FolderState::Usable;
        if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
            state = FolderState::Unusable;
    }
    ::close(fd);
    return state;
}

bool makeUsableFolder(const QString &path, uid_t owner)
{
    const QByteArray native = QFile::encodeName(path);
    FolderState state = checkFolder(native, owner);
    if (state == FolderState::Missing) {
        // A folder made by another instance at the same moment is just as good.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        state = checkFolder(native, owner);
    }
    return state == FolderState::Usable;
}

// Both names are predictable, so someone may have taken both: then a folder of this
// process with an unguessable name serves, made once and reused.
QString privateFolder(const QString &tempLocation, uid_t owner)
{
    static QMutex mutex;
    static QHash<QString, QString> made;
    QMutexLocker locker(&mutex);
    const QString key = tempLocation + QLatin1Char('\n') + QString::number(owner);
    const QString known = made.value(key);
    if (!known.isEmpty() && checkFolder(QFile::encodeName(known), owner) == FolderState::Usable)
        return known;
    QByteArray pattern = QFile::encodeName(tempLocation + QStringLiteral("/TRDVX-")
                                           + QString::number(owner) + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return QString();
    const QString path = QFile::decodeName(pattern);
    made.insert(key, path);
    return path;
}

} // namespace

QString workspaceFolderName()
{
    return QStringLiteral("TRDVX");
}

QString prepareWorkspaceFolder(const QString &tempLocation, uid_t owner)
{
    const QString shared = tempLocation + QLatin1Char('/') + workspaceFolderName();
    if (makeUsableFolder(shared, owner))
        return shared;
    const QString personal = shared + QLatin1Char('-') + QString::number(owner);
    if (makeUsableFolder(personal, owner))
        return personal;
    const QString fallback = privateFolder(tempLocation, owner);
    return fallback.isEmpty() ? shared : fallback;
}

QString prepareWorkspaceFolder()
{
    // Qt gives an empty temp location when the folder named by TMPDIR does not exist. The
    // workspace must then fail to be made there, with the writers' messages, and never
    // land in the root folder.
    QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (temp.isEmpty()) {
        temp = QFile::decodeName(qgetenv("TMPDIR"));
        temp = QDir::cleanPath(temp.isEmpty() ? QStringLiteral("/tmp") : temp);
    }
    return prepareWorkspaceFolder(temp, ::geteuid());
}

QString workFileBaseName(qint64 processId, const QString &infix, int n)
{
    return QString::number(processId) + infix + QString::number(n) + QStringLiteral(".wav");
}

bool removedAtClose(const QString &name, qint64 processId, const QDateTime &created, const QDateTime &now)
{
    if (name.startsWith(QString::number(processId) + QLatin1Char('_')))
        return true;
    if (name.startsWith(QLatin1Char('.')))
        return false;
    // Another instance may still use its files of today; from the next calendar day on they are stale.
    return created.isValid() && created.daysTo(now) >= 1;
}

QDateTime fileCreationTime(const QString &path)
{
    struct statx st;
    const QByteArray native = QFile::encodeName(path);
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0)
        return QDateTime();
    const struct statx_timestamp *stamp = nullptr;
    if (st.stx_mask & STATX_BTIME)
        stamp = &st.stx_btime;
    else if (st.stx_mask & STATX_MTIME)
        stamp = &st.stx_mtime;
    if (!stamp)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp->tv_sec) * 1000 + stamp->tv_nsec / 1000000);
}

void cleanWorkspace(const QString &folder, qint64 processId, const QDateTime &now,
                    const CreationTimeSource &creationTime)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (removedAtClose(name, processId, creationTime(path), now))
            removeWorkFile(path);
    }
}

bool removeWorkFile(const QString &path)
{
    // unlink() removes a link itself and never what it points to.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

bool copyToWorkFile(const QString &source, const QString &target)
{
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const QByteArray targetName = QFile::encodeName(target);
    const int out = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }

    bool ok = false;
    // Both offsets move with what was copied, so the buffer loop takes over where the
    // kernel's copy stopped (another file system, or a kernel without it).
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            ok = true;
        if (n == 0 || errno != EINTR)
            break;
    }
    if (!ok) {
        std::vector<char> buffer(size_t(1) << 20);
        for (;;) {
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            ssize_t done = 0;
            while (done < got) {
                const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
                if (put < 0 && errno == EINTR)
                    continue;
                if (put <= 0)
                    break;
                done += put;
            }
            if (done < got)
                break;
        }
    }

    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(targetName.constData());
    return ok;
}
