#include "core/practice/practicestore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <sys/stat.h>

#include "core/files/localfilename.h"

namespace {

// A record is a few kilobytes; a huge file in its place is not read into memory.
constexpr qint64 largestRecordBytes = 16 * 1024 * 1024;

// Empty when bytes hold a record of the recording as stamped now, else why not.
QString readRecord(const QByteArray &bytes, const PracticeFileStamp &now, PracticeRecord *record)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isNull())
        return QStringLiteral("not JSON (%1)").arg(parseError.errorString());
    if (!document.isObject())
        return QStringLiteral("not a JSON object");
    PracticeRecord read;
    PracticeFileStamp stamp;
    QString error;
    if (!practiceRecordFromJson(document.object(), &read, &stamp, &error))
        return error;
    if (stamp != now)
        return QStringLiteral("made for %1 as it was before a change").arg(stamp.path);
    *record = read;
    return QString();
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

QString practiceRecordPath(const QString &dataFolder, const QString &recordingPath)
{
    const QByteArray key = fileNameBytes(absoluteFileName(recordingPath, QDir::currentPath()));
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex();
    return QDir(dataFolder).filePath(QStringLiteral("practice/") + QString::fromLatin1(hash) + QStringLiteral(".json"));
}

bool loadPracticeRecord(const QString &dataFolder, const QString &recordingPath, PracticeRecord *record)
{
    PracticeFileStamp now;
    if (!practiceFileStamp(recordingPath, &now))
        return false;
    QFile file(practiceRecordPath(dataFolder, recordingPath));
    // None yet is no news; opening a named pipe in its place would wait for a writer.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QString error = QStringLiteral("larger than a record can be");
    if (file.size() <= largestRecordBytes)
        error = readRecord(file.readAll(), now, record);
    if (error.isEmpty())
        return true;
    qDebug("Practice record %s ignored: %s", qUtf8Printable(file.fileName()), qUtf8Printable(error));
    return false;
}

bool savePracticeRecord(const QString &dataFolder, const QString &recordingPath, const PracticeRecord &record)
{
    PracticeFileStamp stamp;
    if (!practiceFileStamp(recordingPath, &stamp))
        return false;
    const QString path = practiceRecordPath(dataFolder, recordingPath);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(practiceRecordJson(record, stamp)).toJson();
    // A write that fails only once the buffer is flushed must not be committed either.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
