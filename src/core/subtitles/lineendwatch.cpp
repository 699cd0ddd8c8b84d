#include "core/subtitles/lineendwatch.h"

#include <QtGlobal>

int LineEndWatch::advance(double aheadMs, const Transcript &lines, int onlyLine)
{
    const double last = m_lastMs;
    m_lastMs = aheadMs;
    if (last < 0.0 || aheadMs - last > seekJumpMs)
        m_runFromMs = aheadMs;
    // Wrapped back: every end after here is ahead again.
    m_runFromMs = qMin(m_runFromMs, aheadMs);
    // Back (a loop's wrap, the position's own jitter): the next look goes on from here.
    if (last < 0.0 || aheadMs <= last || aheadMs - last > seekJumpMs)
        return -1;
    for (int i = 0; i < lines.size(); ++i) {
        const double end = lines.line(i).endMs;
        if ((onlyLine < 0 || onlyLine == i) && last < end && end <= aheadMs && end > m_runFromMs + pausedAtMs)
            return i;
    }
    return -1;
}
