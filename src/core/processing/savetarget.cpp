/*
 * Works out the name a save goes to and puts a finished file there. The naming functions deal in
 * text, while writeTargetSafely() and copyFileReporting() work on the disk through system calls.
 * writeTargetSafely() reserves a random name beside the target, lets a callback fill it, and has
 * replaceTarget() set the mode, flush and rename. Failures come back as false with a text in
 * reason, made from errno, which is therefore saved before a later call can change it.
 */
#include "core/processing/savetarget.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/localfilename.h"

namespace {

// Kept in the order of saveNameFilters(): saveExtensionForFilter() uses an index found in that
// list to read this one, so both must change together.
const QStringList &saveExtensions()
{
    static const QStringList extensions = {QStringLiteral(".mp3"), QStringLiteral(".wav"), QStringLiteral(".aiff")};
    return extensions;
}

// The bytes are those Qt's own file classes use for the name. A pointer from constData() on the
// result lasts only to the end of the calling expression.
QByteArray localName(const QString &path)
{
    return QFile::encodeName(path);
}

// Returns false in every case, so that a caller can set the reason and leave in one statement;
// reason may be null.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

bool failWithError(QString *reason, int error)
{
    return fail(reason, qt_error_string(error));
}

// Creates a new, empty file from a template ending in XXXXXX plus an extension. The
// file gets the mode the system gives any new file (0666 less the umask).
int createFromTemplate(const QString &pattern, QString *path, QString *reason)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The last run of X's is the one replaced, so the same letters in a folder's name stay as they
    // are.
    const int at = pattern.lastIndexOf(QStringLiteral("XXXXXX"));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = pattern;
        for (int i = 0; i < 6; ++i)
            name[at + i] = QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
        // O_EXCL makes the call fail with EEXIST when the name is taken, even by a dangling link,
        // so a descriptor always means a new file.
        const int fd = ::open(localName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *path = name;
            return fd;
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail the same way for the next name.
        if (errno != EEXIST) {
            failWithError(reason, errno);
            return -1;
        }
    }
    failWithError(reason, EEXIST);
    return -1;
}

// A single write() may take fewer bytes than offered, so the rest is offered again: of 1000 bytes
// with 600 taken, 400 remain. On false, errno is still that of the failed write, and
// copyFileReporting() reads it.
bool writeAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Serves files and, with O_DIRECTORY, folders. The caller reads errno after a failure, so it is
// restored after close().
bool syncFile(const QString &path, int flags)
{
    const int fd = ::open(localName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// Gives temporary its mode, puts it on disk and renames it over target.
bool replaceTarget(const QString &temporary, const QString &target, mode_t newFileMode, QString *reason)
{
    // Replacing a file keeps its mode; a new file gets the ordinary one.
    mode_t mode = newFileMode;
    struct stat existing;
    // The mask keeps the permission bits alone: 0100640 gives 0640. When there is no regular file
    // at target, newFileMode stands.
    if (::stat(localName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode = existing.st_mode & 0777;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (::chmod(localName(temporary).constData(), mode) != 0 || !syncFile(temporary, O_RDONLY))
        return failWithError(reason, errno);
    // rename() replaces the target in one step, and only a file, never a folder.
    if (std::rename(localName(temporary).constData(), localName(target).constData()) != 0)
        return failWithError(reason, errno);
    // Flushing the folder makes the rename itself last. The target is already replaced here, so a
    // failure is not reported as a failed save.
    syncFile(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace

QStringList saveNameFilters()
{
    return {QCoreApplication::translate("MainWindow", "MP3 files (*.mp3)"),
            QCoreApplication::translate("MainWindow", "Wave files (*.wav)"),
            QCoreApplication::translate("MainWindow", "AIFF files (*.aiff)")};
}

QString saveExtensionForFilter(const QString &filter)
{
    // The filter is compared with its translated text, so it must come from the language in use
    // now.
    const int i = saveNameFilters().indexOf(filter);
    return i >= 0 ? saveExtensions().at(i) : QString();
}

QString saveSuggestion(const QString &recording, const QString &folder)
{
    if (recording.isEmpty())
        return folder;
    // Bytes that are not text are shown as U+FFFD, in a name that the dialog and the
    // checks before writing all read alike.
    const QString shown = displayedFileName(absoluteFileName(recording, folder));
    // The extension is cut from the file's name, never from a folder's.
    const int dot = shown.lastIndexOf(QLatin1Char('.'));
    // In "/m/live.2019/take" the last dot is at 7 and the last slash at 12, so nothing is cut;
    // "/m/take.mp3" becomes "/m/take(TRDVX)".
    const bool inName = dot > shown.lastIndexOf(QLatin1Char('/'));
    return (inName ? shown.left(dot) : shown) + QStringLiteral("(TRDVX)");
}

QString typedSavePath(const QString &directory, const QString &typed, const QString &home)
{
    QString name = typed;
    // With home "/home/u", "~/a.wav" becomes "/home/u/a.wav"; "~x/a.wav" is an ordinary relative
    // name.
    if (name == QLatin1String("~") || name.startsWith(QLatin1String("~/")))
        name = home + name.mid(1);
    // cleanPath() resolves ".." in the text alone, without following links on the disk.
    return QDir::cleanPath(QDir(directory).absoluteFilePath(name));
}

QString saveTargetName(const QString &chosen, const QString &filter)
{
    // "take.MP3" stays as it is, while "take.ogg" with the Wave filter becomes "take.ogg.wav".
    for (const QString &extension : saveExtensions()) {
        if (chosen.endsWith(extension, Qt::CaseInsensitive))
            return chosen;
    }
    return chosen + saveExtensionForFilter(filter);
}

bool isWavTarget(const QString &target)
{
    return target.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
}

QString saveTempTemplate(const QString &target)
{
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    // The same folder means the same file system, which rename() needs to move the file in one
    // step.
    return info.absolutePath() + QStringLiteral("/.trdvx-XXXXXX")
           + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

bool writeTargetSafely(const QString &target, const SaveProducer &produce, QString *reason)
{
    QString temporary;
    const int fd = createFromTemplate(saveTempTemplate(target), &temporary, reason);
    if (fd < 0)
        return false;
    // The new file's mode shows what the umask leaves of 0666, for instance 0644 with 022, without
    // touching the umask, which all threads share.
    struct stat created;
    const bool known = ::fstat(fd, &created) == 0;
    const int error = errno;
    ::close(fd);
    // The converter will not write over a file: the name was only reserved.
    ::unlink(localName(temporary).constData());
    if (!known)
        return failWithError(reason, error);

    // replaceTarget() runs only after produce succeeded. When either fails, the temporary name has
    // not been renamed, so removing it leaves the target untouched.
    if (produce(temporary, reason) && replaceTarget(temporary, target, created.st_mode & 0777, reason))
        return true;
    ::unlink(localName(temporary).constData());
    return false;
}

bool copyFileReporting(const QString &source, const QString &destination, QString *reason)
{
    const int in = ::open(localName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(reason, source + QStringLiteral(": ") + qt_error_string(errno));
    // An existing destination is refused, so the removal after a failed copy can only hit the file
    // created here.
    const int out = ::open(localName(destination).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return failWithError(reason, error);
    }

    QByteArray buffer(1 << 20, Qt::Uninitialized);
    int readError = 0;
    int writeError = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError = errno;
        // Zero is the end of the file and leaves readError at 0; a negative count has just set it.
        if (n <= 0)
            break;
        if (!writeAll(out, buffer.constData(), n)) {
            writeError = errno;
            break;
        }
    }
    ::close(in);
    // A full disk may show only when the file is closed.
    if (::close(out) != 0 && !writeError)
        writeError = errno;
    if (!readError && !writeError)
        return true;
    ::unlink(localName(destination).constData());
    // A read failure is reported ahead of a write one, and carries the source's path to tell it
    // from trouble at the destination.
    if (readError)
        return fail(reason, source + QStringLiteral(": ") + qt_error_string(readError));
    return failWithError(reason, writeError);
}
