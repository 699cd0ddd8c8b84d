#include "core/files/localfilename.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr ushort keptByteBase = 0xDC00;

bool isKeptByte(const QString &name, int i)
{
    const ushort c = name.at(i).unicode();
    // A low surrogate after a high one is half of a real character.
    return c >= keptByteBase + 0x80 && c <= keptByteBase + 0xFF && !(i > 0 && name.at(i - 1).isHighSurrogate());
}

// The length of the character Qt decodes at bytes[at] and encodes back to the same bytes;
// 0 when there is none.
int decodableLength(const QByteArray &bytes, int at)
{
    for (int length = 1; length <= 4 && at + length <= bytes.size(); ++length) {
        const QByteArray part = bytes.mid(at, length);
        if (QFile::encodeName(QFile::decodeName(part)) == part)
            return length;
    }
    return 0;
}

} // namespace

QString fileNameFromBytes(const QByteArray &bytes)
{
    const QString decoded = QFile::decodeName(bytes);
    if (QFile::encodeName(decoded) == bytes)
        return decoded;
    QString name;
    for (int i = 0; i < bytes.size();) {
        const int length = decodableLength(bytes, i);
        if (length > 0) {
            name += QFile::decodeName(bytes.mid(i, length));
            i += length;
        } else {
            name += QChar(ushort(keptByteBase + uchar(bytes.at(i))));
            ++i;
        }
    }
    return name;
}

QByteArray fileNameBytes(const QString &name)
{
    QByteArray bytes;
    int start = 0;
    for (int i = 0; i < name.size(); ++i) {
        if (!isKeptByte(name, i))
            continue;
        bytes += QFile::encodeName(name.mid(start, i - start));
        bytes += char(name.at(i).unicode() - keptByteBase);
        start = i + 1;
    }
    return bytes + QFile::encodeName(name.mid(start));
}

bool keepsUndecodedBytes(const QString &name)
{
    for (int i = 0; i < name.size(); ++i) {
        if (isKeptByte(name, i))
            return true;
    }
    return false;
}

QString displayedFileName(const QString &name)
{
    QString shown = name;
    for (int i = 0; i < shown.size(); ++i) {
        if (isKeptByte(name, i))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString absoluteFileName(const QString &name, const QString &folder)
{
    if (name.isEmpty())
        return name;
    return QDir::cleanPath(name.startsWith(QLatin1Char('/')) ? name : folder + QLatin1Char('/') + name);
}

bool statFileName(const QString &name, struct stat *st)
{
    return !name.isEmpty() && ::stat(fileNameBytes(name).constData(), st) == 0;
}

bool fileNameExists(const QString &name)
{
    struct stat st;
    return statFileName(name, &st);
}

QByteArray localFileOfUrl(const QByteArray &encodedUrl)
{
    if (!encodedUrl.left(5).toLower().startsWith("file:"))
        return QByteArray();
    QByteArray path = encodedUrl.mid(5);
    if (path.startsWith("//")) {
        const int slash = path.indexOf('/', 2);
        const QByteArray host = path.mid(2, slash < 0 ? -1 : slash - 2).toLower();
        if (!host.isEmpty() && host != "localhost")
            return QByteArray();
        path = slash < 0 ? QByteArray() : path.mid(slash);
    }
    // A query or a fragment is no part of the file's name.
    for (const char end : {'?', '#'}) {
        const int at = path.indexOf(end);
        if (at >= 0)
            path.truncate(at);
    }
    return QByteArray::fromPercentEncoding(path);
}

QByteArray fileUrlOfName(const QString &name)
{
    return "file://" + fileNameBytes(name).toPercentEncoding("/");
}

QString nameForOtherPrograms(const QString &name, int handle)
{
    if (!keepsUndecodedBytes(name) || handle < 0)
        return name;
    return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(handle);
}
