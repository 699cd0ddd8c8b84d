#ifndef TARDIVOX_PRACTICESCHEDULE_H
#define TARDIVOX_PRACTICESCHEDULE_H

#include <QVector>

// One pass of the practice loop: the speed it plays at and which of that speed's passes it is.
struct PracticeStep
{
    int speedPercent = 100;
    int pass = 0; // from 0
    // Past the last pass: nothing more to play (speed and pass are those of the last pass).
    bool finished = false;

    bool operator==(const PracticeStep &other) const
    {
        return speedPercent == other.speedPercent && pass == other.pass && finished == other.finished;
    }
};

// A selection played passesPerSpeed times at each speed, from the start speed in steps toward
// the target; the last step stops at the target (60 to 100 by 15: 60, 75, 90, 100). Speeds are
// kept within the program's range, 25 % to 200 %. A step that does not lead from the start to
// the target (0, or away from it) plays the start speed's passes only; a negative step leads
// down to a target below the start.
struct PracticeSchedule
{
    static constexpr int maxPassesPerSpeed = 99;

    int startPercent = 60;
    int stepPercent = 5;
    int passesPerSpeed = 2;  // brought within 1 to maxPassesPerSpeed
    int targetPercent = 100;
    int countInClicks = 0;   // clicks before each pass; 0 (or less) for none

    PracticeStep first() const;
    // The pass after step has ended, or a finished step after the last one.
    PracticeStep next(const PracticeStep &step) const;
    // Every pass in order.
    QVector<PracticeStep> steps() const;

    // The values in use, once brought within their ranges.
    int start() const;
    int target() const;
    int passes() const;
    int countIn() const;

private:
    bool leadsToTarget() const;
    bool reachedTarget(int speedPercent) const;
};

#endif // TARDIVOX_PRACTICESCHEDULE_H
