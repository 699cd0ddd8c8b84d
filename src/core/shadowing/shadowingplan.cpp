/*
 * Turns the chosen options and the lines into a flat list of steps, line by line and pass by pass,
 * after bringing the options within their ranges.
 */
#include "core/shadowing/shadowingplan.h"

#include <QtMath>

ShadowingOptions boundedShadowingOptions(const ShadowingOptions &options)
{
    ShadowingOptions bounded = options;
    bounded.passes = qBound(ShadowingOptions::minPasses, options.passes, ShadowingOptions::maxPasses);
    // Infinity counts as 1.0 here too, not as the maximum.
    bounded.silenceFactor = qIsFinite(options.silenceFactor)
                                ? qBound(0.0, options.silenceFactor, ShadowingOptions::maxSilenceFactor)
                                : 1.0;
    return bounded;
}

namespace {

// With three passes, slower speeds 50 and 75 and a speed of 100, the passes run at 50, 75 and 100.
// With two passes they run at 50 and 100, as the last one takes the full speed before the list is
// looked at.
int passSpeed(int pass, int passes, bool slowerFirst, int speedPercent, const QVector<int> &slowerSpeeds)
{
    if (!slowerFirst || pass == passes - 1 || pass >= slowerSpeeds.size())
        return speedPercent;
    return qMin(slowerSpeeds.at(pass), speedPercent);
}

} // namespace

QVector<ShadowingStep> shadowingPlan(const SubtitleLines &lines, int firstLine, const ShadowingOptions &options,
                                     int speedPercent, const QVector<int> &slowerSpeeds)
{
    const ShadowingOptions o = boundedShadowingOptions(options);
    QVector<ShadowingStep> steps;
    for (int line = qMax(0, firstLine); line < lines.size(); ++line) {
        const SubtitleLine &l = lines.at(line);
        // A line that ends before it starts still gets its steps, with no silence after them.
        const double length = qMax(0.0, l.endMs - l.startMs);
        for (int pass = 0; pass < o.passes; ++pass) {
            ShadowingStep step;
            step.line = line;
            step.pass = pass;
            step.speedPercent = passSpeed(pass, o.passes, o.slowerFirst, speedPercent, slowerSpeeds);
            step.playFromMs = l.startMs;
            step.toMs = l.endMs;
            step.silenceMs = length * o.silenceFactor;
            steps.append(step);
        }
    }
    return steps;
}
