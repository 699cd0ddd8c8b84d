#ifndef TARDIVOX_INFOLINES_H
#define TARDIVOX_INFOLINES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Label shown for a tag id (its first four bytes, ignoring case); an unknown
// id is its own label, up to its first NUL byte.
QString infoTagLabel(const QByteArray &id);

// "label: " padded so that values start in the 19th column.
QString infoLine(const QString &label, const QString &value);

// The lines of one LIST chunk's bytes, one per tag, software tags left out.
// The walk stops at a sub-chunk that is cut short or has a negative length.
QStringList infoLinesFromList(const QByteArray &listData);

#endif // TARDIVOX_INFOLINES_H
