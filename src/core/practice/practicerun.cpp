/*
 * Plays a schedule one pass at a time: start() copies it and announces the first pass, then
 * passEnded() asks it for the next step and announces that, until a finished step ends the run.
 */
#include "core/practice/practicerun.h"

PracticeRun::PracticeRun(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<PracticeStep>();
}

void PracticeRun::start(const PracticeSchedule &schedule)
{
    m_schedule = schedule;
    m_step = schedule.first();
    m_running = true;
    emit speedChanged(m_step.speedPercent);
    emit stepChanged(m_step);
}

void PracticeRun::stop() { m_running = false; }

void PracticeRun::passEnded()
{
    // A pass end arriving after stop() or after the finish changes nothing.
    if (!m_running)
        return;
    const PracticeStep next = m_schedule.next(m_step);
    const bool faster = next.speedPercent != m_step.speedPercent;
    // The state is the new one before anyone hears of it.
    m_step = next;
    if (next.finished) {
        m_running = false;
        emit finished();
        return;
    }
    if (faster)
        emit speedChanged(next.speedPercent);
    emit stepChanged(next);
}
