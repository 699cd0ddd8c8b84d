#include "core/audio/infolines.h"

#include <QTextCodec>
#include <QtEndian>

namespace {

struct TagLabel
{
    const char *id;
    const char *label;
};

const TagLabel tagLabels[] = {
    {"IART", "Artist"},      {"IARL", "Archive Location"}, {"ICMS", "Commissioned by"}, {"ICMT", "Comments"},
    {"ICOP", "Copyright"},   {"ICRD", "Creation date"},    {"IENG", "Engineer"},        {"IGNR", "Genre"},
    {"IKEY", "Keywords"},    {"IMED", "Medium"},           {"INAM", "Title"},           {"IPRD", "Album"},
    {"ISBJ", "Subject"},     {"ISFT", "Software"},         {"ISRC", "Source"},          {"ISRF", "Source Form"},
    {"ITCH", "Technician"},  {"IPRT", "Track"},            {"ITRK", "Track"},
};

constexpr int labelWidth = 16;

bool idIs(const QByteArray &id, const char *name)
{
    return id.size() >= 4 && qstrnicmp(id.constData(), name, 4) == 0;
}

// Tags are ASCII or Latin-1 by tradition, but ffmpeg, which makes the
// working copy of every MP3, MP4 and AIFF, writes UTF-8.
QString tagText(const QByteArray &bytes)
{
    QTextCodec *utf8 = QTextCodec::codecForMib(106);
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

QString infoTagLabel(const QByteArray &id)
{
    for (const TagLabel &tag : tagLabels) {
        if (idIs(id, tag.id))
            return QString::fromLatin1(tag.label);
    }
    const QByteArray own = id.left(4);
    const int nul = own.indexOf('\0');
    return QString::fromLatin1(nul >= 0 ? own.left(nul) : own);
}

QString infoLine(const QString &label, const QString &value)
{
    return label + QStringLiteral(": ") + QString(qMax(0, labelWidth - label.size()), QLatin1Char(' ')) + value;
}

QList<InfoTag> infoTagsFromList(const QByteArray &listData)
{
    QList<InfoTag> tags;
    const qint64 size = listData.size();
    if (size <= 4)
        return tags;
    const char *p = listData.constData();
    qint64 g = 4; // past the list type, INFO for tags
    while (g < size) {
        if (size - g < 8)
            break;
        const QByteArray id(p + g, 4);
        const qint32 n = qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(p + g + 4));
        if (n < 0 || n > size - g - 8)
            break;
        QByteArray value(p + g + 8, n);
        const int nul = value.indexOf('\0');
        if (nul >= 0)
            value.truncate(nul);
        g += 8 + qint64(n);
        if (g & 1)
            ++g;
        tags.append({id, tagText(value)});
    }
    return tags;
}

QString infoTagText(const QList<InfoTag> &tags, const char *id)
{
    for (const InfoTag &tag : tags) {
        const QString text = tag.text.trimmed();
        if (idIs(tag.id, id) && !text.isEmpty())
            return text;
    }
    return QString();
}

QStringList infoLinesFromList(const QByteArray &listData)
{
    QStringList lines;
    for (const InfoTag &tag : infoTagsFromList(listData)) {
        if (!idIs(tag.id, "ISFT"))
            lines.append(infoLine(infoTagLabel(tag.id), tag.text));
    }
    return lines;
}
