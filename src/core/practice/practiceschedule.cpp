/*
 * Works out the passes of a practice loop without storing progress: next() derives a step from the
 * one before it, and steps() follows that chain from first() to the finished step. The public
 * fields may hold any number, so the code reads the speeds and the pass count through the clamping
 * methods.
 */
#include "core/practice/practiceschedule.h"

#include "core/view/controlmapping.h"

int PracticeSchedule::start() const
{
    return clampSpeedPercent(startPercent);
}

int PracticeSchedule::target() const
{
    return clampSpeedPercent(targetPercent);
}

int PracticeSchedule::passes() const
{
    return qBound(1, passesPerSpeed, maxPassesPerSpeed);
}

int PracticeSchedule::countIn() const
{
    return qMax(0, countInClicks);
}

bool PracticeSchedule::leadsToTarget() const
{
    // Strict comparisons: a start equal to the target leads nowhere, whatever the step.
    return (stepPercent > 0 && target() > start()) || (stepPercent < 0 && target() < start());
}

bool PracticeSchedule::reachedTarget(int speedPercent) const
{
    return stepPercent > 0 ? speedPercent >= target() : speedPercent <= target();
}

PracticeStep PracticeSchedule::first() const
{
    return {start(), 0, false};
}

PracticeStep PracticeSchedule::next(const PracticeStep &step) const
{
    if (step.finished)
        return step;
    if (step.pass + 1 < passes())
        return {step.speedPercent, step.pass + 1, false};
    if (!leadsToTarget() || reachedTarget(step.speedPercent))
        return {step.speedPercent, step.pass, true};
    // Bounded so that a huge step cannot overflow: it reaches the target at once anyway.
    const int stride = qBound(-maxSpeedPercent, stepPercent, maxSpeedPercent);
    const int speed = step.speedPercent + stride;
    // From 90 by 15 toward 100, 105 is cut to 100, and counting restarts at pass 0.
    return {stepPercent > 0 ? qMin(speed, target()) : qMax(speed, target()), 0, false};
}

QVector<PracticeStep> PracticeSchedule::steps() const
{
    QVector<PracticeStep> all;
    for (PracticeStep step = first(); !step.finished; step = next(step))
        all.append(step);
    return all;
}
