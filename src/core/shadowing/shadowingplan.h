#ifndef TARDIVOX_SHADOWINGPLAN_H
#define TARDIVOX_SHADOWINGPLAN_H

#include <QVector>

#include "core/subtitles/subtitleline.h"

// Shadowing: each line in turn played a few times, each pass followed by a silence in which
// the learner says it aloud.

// What the user chose in the Shadowing dialog.
struct ShadowingOptions
{
    static constexpr int minPasses = 1;
    static constexpr int maxPasses = 10;
    static constexpr double maxSilenceFactor = 2.0;

    int passes = 3;             // brought within minPasses to maxPasses
    bool slowerFirst = false;
    double silenceFactor = 1.0; // of the line's length; brought within 0 to maxSilenceFactor

    bool operator==(const ShadowingOptions &o) const
    {
        return passes == o.passes && slowerFirst == o.slowerFirst && silenceFactor == o.silenceFactor;
    }
};

// One pass of one line: played from playFromMs to toMs of the recording at speedPercent,
// then silenceMs of silence.
struct ShadowingStep
{
    int line = 0;
    int pass = 0; // from 0
    int speedPercent = 100;
    double playFromMs = 0.0;
    double toMs = 0.0;
    double silenceMs = 0.0;

    bool operator==(const ShadowingStep &o) const
    {
        return line == o.line && pass == o.pass && speedPercent == o.speedPercent && playFromMs == o.playFromMs
               && toMs == o.toMs && silenceMs == o.silenceMs;
    }
};

// The passes of lines from firstLine to the last, in order. The last pass of each line is at
// speedPercent; with slowerFirst the ones before take the slower speeds in turn (the practice
// loop's steps), each at most speedPercent, and any passes beyond them are at speedPercent.
// The silence is the line's own length (in the recording, not as slowed) times the factor:
// the learner says it at its natural pace.
QVector<ShadowingStep> shadowingPlan(const SubtitleLines &lines, int firstLine, const ShadowingOptions &options,
                                     int speedPercent, const QVector<int> &slowerSpeeds);

// The options within their ranges (a factor that is no number counts as 1).
ShadowingOptions boundedShadowingOptions(const ShadowingOptions &options);

#endif // TARDIVOX_SHADOWINGPLAN_H
