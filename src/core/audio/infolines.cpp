/*
 * Parses the tags out of a LIST chunk's bytes and turns them into labelled text.
 * infoTagsFromList() does the walk, and infoLinesFromList() formats its result through
 * infoTagLabel() and infoLine(). infoTagText() instead searches a list that is already parsed, so
 * a caller can walk the bytes once and ask for several tags. Nothing is kept between calls.
 */
#include "core/audio/infolines.h"

#include <QCoreApplication>

#include <QTextCodec>
#include <QtEndian>

namespace {

struct TagLabel
{
    const char *id;
    const char *label;
};

// The labels are only marked for translation here; infoTagLabel() translates them at each lookup,
// so the context "InfoLines" must be the same in both places. Each id needs four characters, since
// idIs() compares that many.
const TagLabel tagLabels[] = {
    {"IART", QT_TRANSLATE_NOOP("InfoLines", "Artist")},
    {"IARL", QT_TRANSLATE_NOOP("InfoLines", "Archive Location")},
    {"ICMS", QT_TRANSLATE_NOOP("InfoLines", "Commissioned by")},
    {"ICMT", QT_TRANSLATE_NOOP("InfoLines", "Comments")},
    {"ICOP", QT_TRANSLATE_NOOP("InfoLines", "Copyright")},
    {"ICRD", QT_TRANSLATE_NOOP("InfoLines", "Creation date")},
    {"IENG", QT_TRANSLATE_NOOP("InfoLines", "Engineer")},
    {"IGNR", QT_TRANSLATE_NOOP("InfoLines", "Genre")},
    {"IKEY", QT_TRANSLATE_NOOP("InfoLines", "Keywords")},
    {"IMED", QT_TRANSLATE_NOOP("InfoLines", "Medium")},
    {"INAM", QT_TRANSLATE_NOOP("InfoLines", "Title")},
    {"IPRD", QT_TRANSLATE_NOOP("InfoLines", "Album")},
    {"ISBJ", QT_TRANSLATE_NOOP("InfoLines", "Subject")},
    {"ISFT", QT_TRANSLATE_NOOP("InfoLines", "Software")},
    {"ISRC", QT_TRANSLATE_NOOP("InfoLines", "Source")},
    {"ISRF", QT_TRANSLATE_NOOP("InfoLines", "Source Form")},
    {"ITCH", QT_TRANSLATE_NOOP("InfoLines", "Technician")},
    {"IPRT", QT_TRANSLATE_NOOP("InfoLines", "Track")},
    {"ITRK", QT_TRANSLATE_NOOP("InfoLines", "Track")},
};

constexpr int labelWidth = 16;

bool idIs(const QByteArray &id, const char *name)
{
    // The size test comes first because a shorter id could be read past its end.
    return id.size() >= 4 && qstrnicmp(id.constData(), name, 4) == 0;
}

// Tags are ASCII or Latin-1 by tradition, but ffmpeg, which makes the
// working copy of every MP3, MP4 and AIFF, writes UTF-8.
QString tagText(const QByteArray &bytes)
{
    // 106 is the MIB number of UTF-8. Invalid bytes or a sequence cut off at the end mean the text
    // is not UTF-8: a lone 0xE9 leaves the state waiting for more, and is then read as Latin-1
    // "é".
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
            return QCoreApplication::translate("InfoLines", tag.label);
    }
    const QByteArray own = id.left(4);
    const int nul = own.indexOf('\0');
    return QString::fromLatin1(nul >= 0 ? own.left(nul) : own);
}

QString infoLine(const QString &label, const QString &value)
{
    // "Artist" gets 10 spaces (6 + 2 + 10 = 18). A label longer than labelWidth gets none, and its
    // value starts further right.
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
        // Subtracting from size, rather than adding to n, keeps a huge length from overflowing.
        if (n < 0 || n > size - g - 8)
            break;
        QByteArray value(p + g + 8, n);
        const int nul = value.indexOf('\0');
        if (nul >= 0)
            value.truncate(nul);
        g += 8 + qint64(n);
        // Sub-chunks start at even offsets: from g = 4, a 5-byte value ends at 17 and the next
        // header is at 18. The step uses the stated length, not the text cut at its NUL.
        if (g & 1)
            ++g;
        tags.append({id, tagText(value)});
    }
    return tags;
}

QString infoTagText(const QList<InfoTag> &tags, const char *id)
{
    for (const InfoTag &tag : tags) {
        // A tag of blanks alone is passed over, so a later duplicate can still answer.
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
