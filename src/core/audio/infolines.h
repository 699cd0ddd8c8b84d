#ifndef TARDIVOX_INFOLINES_H
#define TARDIVOX_INFOLINES_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Label shown for a tag id (its first four bytes, ignoring case); an unknown
// id is its own label, up to its first NUL byte.
QString infoTagLabel(const QByteArray &id);

// "label: " padded so that values start in the 19th column.
QString infoLine(const QString &label, const QString &value);

// One tag of a LIST chunk: its id as found and its text.
struct InfoTag {
    QByteArray id;
    QString text;
};

// The tags of one LIST chunk's bytes, in their order. The walk stops at a sub-chunk that is
// cut short or has a negative length.
QList<InfoTag> infoTagsFromList(const QByteArray &listData);

// The text of the first tag with that id (ignoring case) that has any; empty when none has.
QString infoTagText(const QList<InfoTag> &tags, const char *id);

// The lines of one LIST chunk's bytes, one per tag, software tags left out.
// The walk stops at a sub-chunk that is cut short or has a negative length.
QStringList infoLinesFromList(const QByteArray &listData);

#endif // TARDIVOX_INFOLINES_H
