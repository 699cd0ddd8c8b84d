#include "core/view/timeaxis.h"

#include <QtGlobal>

int plotAxisSpan(int plotWidth, int leftMargin)
{
    return (plotWidth - 1) - leftMargin;
}

double timeMsAtX(double x, int leftMargin, int plotWidth, int durationMs)
{
    const int span = plotAxisSpan(plotWidth, leftMargin);
    if (span <= 0)
        return 0.0;
    return double(durationMs) * ((x - leftMargin) / span);
}

int wholeSecondsAtX(double x, int leftMargin, int plotWidth, int durationMs)
{
    const double seconds = timeMsAtX(x, leftMargin, plotWidth, durationMs) / 1000.0;
    return seconds > 0.0 ? int(seconds) : 0;
}

QString timeLabelText(int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    if (hours < 1)
        return QString::asprintf("%02d:%02d", minutes, secs);
    return QString::asprintf("%02d:%02d:%02d", hours, minutes, secs);
}

int maxPlotWidth(int devicePixelRatio)
{
    return devicePixelRatio <= 1 ? 32767 : 32767 / devicePixelRatio;
}

int minPlotWidth(int windowMinimumWidth)
{
    return windowMinimumWidth - 40;
}

double rescaleX(double x, int leftMargin, int oldWidth, int newWidth)
{
    const int oldSpan = oldWidth - leftMargin;
    if (oldSpan <= 0)
        return x;
    const double k = double(newWidth - leftMargin) / oldSpan;
    return (x - leftMargin) * k + leftMargin;
}
