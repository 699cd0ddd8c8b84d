#ifndef TARDIVOX_PRACTICERUN_H
#define TARDIVOX_PRACTICERUN_H

#include <QMetaType>
#include <QObject>

#include "core/practice/practiceschedule.h"

// A practice loop under way: the schedule and the pass being played. Whoever plays the loop
// calls passEnded() at each of its ends (as heard) and follows the speed it asks for.
class PracticeRun : public QObject
{
    Q_OBJECT

public:
    explicit PracticeRun(QObject *parent = nullptr);

    // Starts at the schedule's first pass: speedChanged and stepChanged tell it.
    void start(const PracticeSchedule &schedule);
    // Ends the run where it is; nothing is emitted.
    void stop();
    // The pass heard has ended: the next one begins, or the run finishes.
    void passEnded();

    bool isRunning() const { return m_running; }
    const PracticeSchedule &schedule() const { return m_schedule; }
    PracticeStep step() const { return m_step; }

signals:
    // The speed of the passes from now on (also at the start).
    void speedChanged(int percent);
    // A new pass begins (also the first).
    void stepChanged(const PracticeStep &step);
    // The last pass has ended; the run is over.
    void finished();

private:
    PracticeSchedule m_schedule;
    PracticeStep m_step;
    bool m_running = false;
};

Q_DECLARE_METATYPE(PracticeStep)

#endif // TARDIVOX_PRACTICERUN_H
