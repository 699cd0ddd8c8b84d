#include "core/practice/practicestore.h"

#include <QCoreApplication>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/localfilename.h"
#include "core/practice/practicemerge.h"

namespace {

// A record of the caps is well under a megabyte; a huge file in its place is not read into memory.
constexpr qint64 largestRecordBytes = 16 * 1024 * 1024;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What lstat says the path is, with errno kept when it fails.
enum class Kind { None, Regular, Other, Failed };

Kind kindOf(const QByteArray &path, QString *reason)
{
    struct stat status;
    if (::lstat(path.constData(), &status) != 0) {
        if (errno == ENOENT)
            return Kind::None;
        *reason = systemText(errno);
        return Kind::Failed;
    }
    if (S_ISREG(status.st_mode))
        return Kind::Regular;
    *reason = S_ISLNK(status.st_mode) ? QCoreApplication::translate("PracticeRecord", "a symbolic link")
                                      : QCoreApplication::translate("PracticeRecord", "not a regular file");
    return Kind::Other;
}

bool readDescriptor(int fd, QByteArray *bytes, QString *reason)
{
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        *reason = systemText(errno);
        return false;
    }
    if (status.st_size > largestRecordBytes) {
        *reason = QCoreApplication::translate("PracticeRecord", "larger than a record can be");
        return false;
    }
    QByteArray read(int(status.st_size) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == read.size()) {
            if (read.size() > largestRecordBytes) {
                *reason = QCoreApplication::translate("PracticeRecord", "larger than a record can be");
                return false;
            }
            read.resize(read.size() * 2);
        }
        const ssize_t n = ::read(fd, read.data() + filled, size_t(read.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = systemText(errno);
            return false;
        }
        if (n == 0)
            break;
        filled += n;
    }
    read.truncate(int(filled));
    *bytes = read;
    return true;
}

// The bytes of the file at path when it is a regular file; a link is not followed and a
// named pipe not waited on. Ignored with the reason when it cannot be read.
PracticeRecordFile readFileAt(const QString &path)
{
    PracticeRecordFile file;
    const QByteArray name = QFile::encodeName(path);
    switch (kindOf(name, &file.reason)) {
    case Kind::None:
        return file;
    case Kind::Other:
        file.state = PracticeRecordFile::State::NotAFile;
        return file;
    case Kind::Failed:
        file.state = PracticeRecordFile::State::Ignored;
        return file;
    case Kind::Regular:
        break;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        file.state = error == ENOENT ? PracticeRecordFile::State::Missing
                   : error == ELOOP  ? PracticeRecordFile::State::NotAFile
                                     : PracticeRecordFile::State::Ignored;
        file.reason =
            error == ELOOP ? QCoreApplication::translate("PracticeRecord", "a symbolic link") : systemText(error);
        return file;
    }
    // What was looked at may have been swapped since: the descriptor is what counts.
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        file.state = PracticeRecordFile::State::NotAFile;
        file.reason = QCoreApplication::translate("PracticeRecord", "not a regular file");
    } else if (readDescriptor(fd, &file.bytes, &file.reason)) {
        file.state = PracticeRecordFile::State::Valid; // for now: what the bytes hold is read next
    } else {
        file.state = PracticeRecordFile::State::Ignored;
    }
    ::close(fd);
    return file;
}

// Empty when bytes hold a record of the recording as stamped now, else why not.
QString readRecord(const QByteArray &bytes, const PracticeFileStamp &now, PracticeRecord *record, bool *capped)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isNull())
        return QCoreApplication::translate("PracticeRecord", "not JSON (%1)").arg(parseError.errorString());
    if (!document.isObject())
        return QCoreApplication::translate("PracticeRecord", "not a JSON object");
    PracticeRecord read;
    PracticeFileStamp stamp;
    QString error;
    if (!practiceRecordFromJson(document.object(), &read, &stamp, &error, capped))
        return error;
    if (stamp != now)
        return QCoreApplication::translate("PracticeRecord", "made for %1 as it was before a change").arg(stamp.path);
    *record = read;
    return QString();
}

// The file at path, and the record it holds; bytes the same as those known for the recording
// as it is now are not read again.
PracticeRecordFile readRecordFile(const QString &path, const PracticeFileStamp &now,
    const PracticeRecordFile &known = PracticeRecordFile())
{
    PracticeRecordFile file = readFileAt(path);
    if (file.state != PracticeRecordFile::State::Valid)
        return file;
    if (known.state == PracticeRecordFile::State::Valid && known.stamp == now && file.bytes == known.bytes)
        return known;
    file.stamp = now;
    file.reason = readRecord(file.bytes, now, &file.record, &file.capped);
    if (!file.reason.isEmpty()) {
        file.state = PracticeRecordFile::State::Ignored;
        file.capped = false;
    }
    return file;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// The rename is kept once the folder itself is on the disk.
void syncFolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes bytes to a new file beside path, then renames it over path: whatever was at path
// (a link included) is replaced, never written through; a failure leaves it as it was.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // mkostemp creates it with O_CREAT | O_EXCL under a name of its own.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        *reason = systemText(errno);
        return false;
    }
    bool done = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.constData());
        *reason = systemText(error);
        return false;
    }
    syncFolderOf(path);
    return true;
}

// Keeps the file at path as path.bak, replacing an older one: a second name for it under a
// name of its own, renamed into place. The file itself is neither read nor written.
bool keepBackup(const QString &path, QString *reason)
{
    const QByteArray from = QFile::encodeName(path);
    const QByteArray backup = from + ".bak";
    for (int attempt = 0;; ++attempt) {
        const QByteArray temporary = backup + '.' + QByteArray::number(qint64(::getpid())) + '.'
            + QByteArray::number(QDateTime::currentMSecsSinceEpoch() + attempt);
        if (::link(from.constData(), temporary.constData()) == 0) {
            if (::rename(temporary.constData(), backup.constData()) == 0)
                return true;
            *reason = systemText(errno);
            ::unlink(temporary.constData());
            return false;
        }
        // A file system without hard links (FAT, some network and FUSE ones): the old record
        // is moved to the backup's name instead, and the new one written after it.
        if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK) {
            if (::rename(from.constData(), backup.constData()) == 0)
                return true;
            *reason = systemText(errno);
            return false;
        }
        if (errno != EEXIST || attempt == 10) {
            *reason = systemText(errno);
            return false;
        }
    }
}

} // namespace

bool practiceFileStamp(const QString &recordingPath, PracticeFileStamp *stamp)
{
    // By the name's bytes: Qt's file functions miss a name that is not UTF-8.
    struct stat st;
    if (!statFileName(recordingPath, &st) || !S_ISREG(st.st_mode))
        return false;
    stamp->path = absoluteFileName(recordingPath, QDir::currentPath());
    stamp->size = st.st_size;
    stamp->modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

QString practiceFolder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("practice"));
}

QString practiceRecordPath(const QString &dataFolder, const QString &recordingPath)
{
    const QByteArray key = fileNameBytes(absoluteFileName(recordingPath, QDir::currentPath()));
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
    return QDir(practiceFolder(dataFolder)).filePath(QString::fromLatin1(hash) + QStringLiteral(".json"));
}

PracticeRecordFile readPracticeRecord(const QString &dataFolder, const QString &recordingPath)
{
    PracticeFileStamp now;
    if (!practiceFileStamp(recordingPath, &now))
        return PracticeRecordFile();
    const QString path = practiceRecordPath(dataFolder, recordingPath);
    const PracticeRecordFile file = readRecordFile(path, now);
    if (file.state == PracticeRecordFile::State::Ignored || file.state == PracticeRecordFile::State::NotAFile)
        qDebug("Practice record %s ignored: %s", qUtf8Printable(path), qUtf8Printable(file.reason));
    return file;
}

PracticeSaveResult storePracticeRecord(const QString &dataFolder, const QString &recordingPath,
    const PracticeSave &save)
{
    PracticeSaveResult result;
    PracticeFileStamp now;
    if (!practiceFileStamp(recordingPath, &now)) {
        result.state = PracticeSaveResult::State::NoRecording;
        return result;
    }
    // A failure here shows as the reason of the write below.
    QDir().mkpath(practiceFolder(dataFolder));
    const QString path = practiceRecordPath(dataFolder, recordingPath);
    const PracticeRecordFile disk = readRecordFile(path, now, save.known);
    if (disk.state == PracticeRecordFile::State::NotAFile) {
        result.state = PracticeSaveResult::State::NotAFile;
        result.reason = disk.reason;
        return result;
    }
    PracticeRecord record = save.ours;
    if (disk.state == PracticeRecordFile::State::Valid)
        record = mergePracticeRecords(save.base, save.ours, disk.record);
    // What the write would lose for good is kept beside it.
    const bool keepOld = disk.state == PracticeRecordFile::State::Ignored || disk.capped;
    PracticeRecordFile written;
    written.state = PracticeRecordFile::State::Valid;
    written.stamp = now;
    written.record = record;
    written.bytes = QJsonDocument(practiceRecordJson(record, now)).toJson();
    if ((keepOld && !keepBackup(path, &result.reason)) || !replaceFile(path, written.bytes, &result.reason))
        return result;
    result.state = PracticeSaveResult::State::Saved;
    result.file = written;
    return result;
}

bool loadPracticeRecord(const QString &dataFolder, const QString &recordingPath, PracticeRecord *record)
{
    const PracticeRecordFile file = readPracticeRecord(dataFolder, recordingPath);
    if (file.state != PracticeRecordFile::State::Valid)
        return false;
    *record = file.record;
    return true;
}

bool savePracticeRecord(const QString &dataFolder, const QString &recordingPath, const PracticeRecord &record)
{
    PracticeFileStamp now;
    if (!practiceFileStamp(recordingPath, &now))
        return false;
    // Known as it is, the file's record is the base: the merge leaves ours as it is.
    PracticeSave save;
    save.ours = record;
    save.known = readRecordFile(practiceRecordPath(dataFolder, recordingPath), now);
    save.base = save.known.state == PracticeRecordFile::State::Valid ? save.known.record : record;
    return storePracticeRecord(dataFolder, recordingPath, save).state == PracticeSaveResult::State::Saved;
}
