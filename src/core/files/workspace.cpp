#include "core/files/workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QThreadPool>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/sourcefile.h"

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

QString WorkFileNames::folder() const
{
    return prepareWorkspaceFolder();
}

QString WorkFileNames::workFileName(const QString &infix, int n) const
{
    return folder() + QLatin1Char('/') + workFileBaseName(pid, infix, n);
}

QString WorkFileNames::editStateFileName(int n) const
{
    return workFileName(QStringLiteral("_"), n);
}

QString WorkFileNames::freshWorkFileName(const QString &infix, int n)
{
    QString name = workFileName(infix, n);
    name.chop(4); // ".wav"
    return name + QStringLiteral("-%1.wav").arg(++run);
}

namespace {

bool ownFile(const QString &name, qint64 processId)
{
    return name.startsWith(QString::number(processId) + QLatin1Char('_'));
}

} // namespace

bool processAlive(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // EPERM: it exists but belongs to someone else.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

qint64 workFileOwner(const QString &name)
{
    const int underscore = name.indexOf(QLatin1Char('_'));
    if (underscore <= 0 || underscore > 10)
        return 0;
    qint64 pid = 0;
    for (int i = 0; i < underscore; ++i) {
        const QChar c = name.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        pid = pid * 10 + (c.unicode() - '0');
    }
    return pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
}

bool removedAtClose(const QString &name, qint64 processId, const QDateTime &created, const QDateTime &now,
                    const ProcessAliveCheck &alive)
{
    if (ownFile(name, processId))
        return true;
    if (name.startsWith(QLatin1Char('.')))
        return false;
    // Another instance's files are in use while it runs; once it is gone, nothing will
    // use them again, however recent they are.
    const qint64 owner = workFileOwner(name);
    if (owner > 0)
        return !alive(owner);
    // A file no instance named: stale from the next calendar day on.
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

namespace {

// Every entry of the flat folder that is not a folder, by path and name.
void forEachWorkFile(const QString &folder, const std::function<void(const QString &, const QString &)> &visit)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        visit(path, it.fileName());
    }
}

void cleanFolder(const QString &folder, qint64 processId, const QDateTime &now, const CreationTimeSource &creationTime,
                 const ProcessAliveCheck &alive, bool withOwn)
{
    forEachWorkFile(folder, [&](const QString &path, const QString &name) {
        if (ownFile(name, processId)) {
            if (withOwn)
                removeWorkFile(path);
            return;
        }
        // Only a file that no instance named is judged by its age.
        const QDateTime created = workFileOwner(name) > 0 ? QDateTime() : creationTime(path);
        if (removedAtClose(name, processId, created, now, alive))
            removeWorkFile(path);
    });
}

} // namespace

void cleanWorkspace(const QString &folder, qint64 processId, const QDateTime &now,
                    const CreationTimeSource &creationTime, const ProcessAliveCheck &alive)
{
    cleanFolder(folder, processId, now, creationTime, alive, true);
}

void removeLeftWorkFiles(const QString &folder, qint64 processId, const QDateTime &now,
                         const CreationTimeSource &creationTime, const ProcessAliveCheck &alive)
{
    cleanFolder(folder, processId, now, creationTime, alive, false);
}

bool removeWorkspaceFolderIfEmpty(const QString &folder)
{
    return ::rmdir(QFile::encodeName(folder).constData()) == 0;
}

void removeOwnWorkFilesExcept(const QString &folder, qint64 processId, const QString &kept)
{
    forEachWorkFile(folder, [&](const QString &path, const QString &name) {
        if (ownFile(name, processId) && name != kept)
            removeWorkFileSoon(path);
    });
}

bool removeWorkFile(const QString &path)
{
    // unlink() removes a link itself and never what it points to.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

WorkFileRelease::WorkFileRelease(const QString &path)
    : handle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
{
    struct stat st;
    if (handle >= 0 && (::fstat(handle, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(handle);
        handle = -1;
    }
}

WorkFileRelease::~WorkFileRelease()
{
    if (handle < 0)
        return;
    // The global pool waits for its tasks when the program ends.
    const int held = handle;
    QThreadPool::globalInstance()->start([held] { ::close(held); });
}

bool removeWorkFileSoon(const QString &path)
{
    const WorkFileRelease release(path);
    return removeWorkFile(path);
}

bool replaceWorkFile(const QString &from, const QString &to)
{
    const QByteArray fromName = QFile::encodeName(from), toName = QFile::encodeName(to);
    const QString aside = to + QStringLiteral(".replaced");
    const QByteArray asideName = QFile::encodeName(aside);
    // rename() would not put a file in place of a folder either.
    struct stat st;
    if (::lstat(toName.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    removeWorkFile(aside);
    const bool moved = ::rename(toName.constData(), asideName.constData()) == 0;
    if (!moved && errno != ENOENT)
        return false;
    if (::rename(fromName.constData(), toName.constData()) != 0) {
        const int error = errno;
        if (moved)
            ::rename(asideName.constData(), toName.constData());
        errno = error;
        return false;
    }
    if (moved)
        removeWorkFileSoon(aside);
    return true;
}

bool copyToWorkFile(const QString &source, const QString &target, const CopyProgress &progress)
{
    const SourceFile in(source);
    return in.isRegular() && copyToWorkFile(in.handle(), target, progress);
}

namespace {

// Told after each piece; false once the copy is to stop.
bool goOn(const CopyProgress &progress, qint64 copied)
{
    if (!progress || progress(copied))
        return true;
    errno = ECANCELED;
    return false;
}

// The kernel's copy of the file from offset on, in pieces small enough to be stopped
// between; false, with errno, when it stopped before the end. ENOSYS and EXDEV leave the
// rest to the buffer loop, as any other failure before the first byte does.
bool copyInKernel(int in, int out, off64_t *offset, const CopyProgress &progress, bool *fallBack)
{
    const size_t piece = progress ? size_t(8) << 20 : size_t(1) << 30;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, offset, out, nullptr, piece, 0);
        if (n > 0) {
            if (!goOn(progress, *offset))
                return false;
            continue;
        }
        if (n == 0)
            return true;
        if (errno != EINTR) {
            *fallBack = true;
            return false;
        }
    }
}

bool copyThroughBuffer(int in, int out, off64_t offset, const CopyProgress &progress)
{
    std::vector<char> buffer(size_t(1) << 20);
    for (;;) {
        const ssize_t got = ::pread(in, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        offset += got;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
        if (!goOn(progress, offset))
            return false;
    }
}

} // namespace

bool copyToWorkFile(int sourceHandle, const QString &target, const CopyProgress &progress)
{
    const QByteArray targetName = QFile::encodeName(target);
    const int out = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return false;

    // The source is read from explicit offsets, so whoever read it before (a header check)
    // does not matter. The buffer loop takes over where the kernel's copy stopped (another
    // file system, or a kernel without it).
    off64_t offset = 0;
    bool fallBack = false;
    bool ok = copyInKernel(sourceHandle, out, &offset, progress, &fallBack);
    if (!ok && fallBack)
        ok = copyThroughBuffer(sourceHandle, out, offset, progress);

    int error = ok ? 0 : errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(targetName.constData());
        errno = error;
    }
    return ok;
}
