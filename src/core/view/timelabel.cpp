/*
 * Formats cursor, length and selection times for the label. Each time is first cut to whole tenths
 * by tenthsOf(), and the text is built from that integer.
 */
#include "core/view/timelabel.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "core/view/localenumber.h"

#include <cmath>

namespace {

qint64 tenthsOf(double ms)
{
    // A hair over the tenth: 2500 ms stored as 2499.9999 still reads 2.5.
    return ms > 0.0 ? qint64(std::floor(ms / 100.0 + 1e-6)) : 0;
}

} // namespace

QString timeWithTenths(double ms)
{
    // The fields come from one count, so they agree: 3661250 ms is 36612 tenths, shown as
    // 01:01:01.2.
    const qint64 tenths = tenthsOf(ms);
    const qint64 seconds = tenths / 10;
    const int hours = int(seconds / 3600);
    const int minutes = int(seconds % 3600 / 60);
    const int secs = int(seconds % 60);
    const int tenth = int(tenths % 10);
    if (hours < 1)
        return QString::asprintf("%02d:%02d", minutes, secs) + localeDecimalPoint() + QString::number(tenth);
    return QString::asprintf("%02d:%02d:%02d", hours, minutes, secs) + localeDecimalPoint() + QString::number(tenth);
}

QString timeLabelText(double cursorMs, double durationMs, bool hasSelection, double startMs, double endMs)
{
    QString text = timeWithTenths(cursorMs) + QStringLiteral(" / ") + timeWithTenths(durationMs);
    if (!hasSelection)
        return text;
    const double from = qMin(startMs, endMs);
    const double to = qMax(startMs, endMs);
    // Subtracting the cut ends makes the length match the times shown: 10090 to 12510 ms reads
    // 10.0 to 12.5, so 2.5 s, although the exact difference is 2.42 s.
    const qint64 length = tenthsOf(to) - tenthsOf(from);
    text += QLatin1Char('\n')
        + QCoreApplication::translate("TimeLabel", "Selection %1–%2 (%3 s)")
              .arg(timeWithTenths(from), timeWithTenths(to), localeFixed(length / 10.0, 1));
    return text;
}
