#ifndef TARDIVOX_PRACTICEFIXTURES_H
#define TARDIVOX_PRACTICEFIXTURES_H

// Marks written as text, so that tables read as they print on failure: "a@500" is the marker
// a at 500 ms, "x:0-3000" the loop x over [0, 3000); markers first, then loops, by spaces.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "core/practice/practicemarks.h"
#include "core/practice/practicerecord.h"
#include "core/practice/practiceschedule.h"

inline QString describeMarks(const PracticeMarks &marks)
{
    QStringList parts;
    for (const PracticeMarker &marker : marks.markers())
        parts << QStringLiteral("%1@%2").arg(marker.name).arg(marker.positionMs);
    for (const PracticeLoop &loop : marks.loops())
        parts << QStringLiteral("%1:%2-%3").arg(loop.name).arg(loop.startMs).arg(loop.endMs);
    return parts.join(QLatin1Char(' '));
}

inline PracticeMarks marksFromText(const QString &text)
{
    PracticeMarks marks;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.contains(QLatin1Char('@'))) {
            const QStringList fields = part.split(QLatin1Char('@'));
            marks.addMarker(fields.at(1).toLongLong(), fields.at(0));
        } else {
            const QStringList fields = part.split(QLatin1Char(':'));
            const QStringList range = fields.at(1).split(QLatin1Char('-'));
            marks.addLoop(fields.at(0), range.at(0).toLongLong(), range.at(1).toLongLong());
        }
    }
    return marks;
}

// A record of stamp with the settings of record and as many markers and loops as given, in
// no order: marker i is at (i * 7919 % 300000) * 10 ms (no two of the first 300,000 at one
// place), named i; loop i is [10 i, 10 i + 5).
inline QByteArray bigRecordBytes(const PracticeRecord &record, const PracticeFileStamp &stamp, int markers, int loops)
{
    QJsonObject json = practiceRecordJson(record, stamp);
    QJsonArray markerItems;
    for (int i = 0; i < markers; ++i)
        markerItems.append(QJsonObject{{"position", double(qint64(i) * 7919 % 300000 * 10)}, {"name", QString::number(i)}});
    QJsonArray loopItems;
    for (int i = 0; i < loops; ++i)
        loopItems.append(QJsonObject{{"name", QString::number(i)}, {"start", i * 10.0}, {"end", i * 10.0 + 5}});
    json.insert("markers", markerItems);
    json.insert("loops", loopItems);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// A practice loop's schedule, without count-in.
inline PracticeSchedule practiceSchedule(int start, int step, int passes, int target)
{
    PracticeSchedule schedule;
    schedule.startPercent = start;
    schedule.stepPercent = step;
    schedule.passesPerSpeed = passes;
    schedule.targetPercent = target;
    return schedule;
}

#endif // TARDIVOX_PRACTICEFIXTURES_H
