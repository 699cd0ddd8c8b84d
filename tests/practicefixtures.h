#ifndef TARDIVOX_PRACTICEFIXTURES_H
#define TARDIVOX_PRACTICEFIXTURES_H

// Marks written as text, so that tables read as they print on failure: "a@500" is the marker
// a at 500 ms, "x:0-3000" the loop x over [0, 3000); markers first, then loops, by spaces.

#include <QStringList>

#include "core/practice/practicemarks.h"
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
