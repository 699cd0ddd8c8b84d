#ifndef TARDIVOX_LINEENDWATCH_H
#define TARDIVOX_LINEENDWATCH_H

#include "core/subtitles/transcript.h"

// Finds the line end playback has just passed, for Pause After Each Line and a line played on
// its own. It is told how far into the recording playback has been asked to go (the playhead
// plus what the output still holds), however irregular the looks: the stretches between looks
// join up, so an end is never skipped because the output's share changed between them.
class LineEndWatch
{
public:
    // A jump ahead further than this between two looks is a seek, not playing through.
    static constexpr double seekJumpMs = 750.0;
    // An end this near a run's start is the one it paused at, heard already.
    static constexpr double pausedAtMs = 25.0;

    // Not playing, or moved: the next look starts a new run.
    void reset() { m_lastMs = -1.0; }
    // The line (of onlyLine, else any) whose end lies past the last look and at most at aheadMs;
    // -1 for none. A run's first look passes no end, nor one at its start (the one paused at).
    int advance(double aheadMs, const Transcript &lines, int onlyLine = -1);

private:
    double m_lastMs = -1.0;
    double m_runFromMs = -1.0;
};

#endif // TARDIVOX_LINEENDWATCH_H
