/*
 * Steps a looped selection through the passes of a practice schedule. start() sets the count-in
 * and the cursor, starts the run and asks for playback by signal; after that each passEnded() call
 * moves the run on, and the run's signals carry the wanted speed and the note texts outward. Both
 * ways out, a finished schedule and stop(), go through finish(), which clears the count-in.
 */
#include "core/practice/practicelooprunner.h"

#include "core/playback/playbacksession.h"
#include "core/practice/practicerun.h"
#include "core/session/recordingsession.h"

PracticeLoopRunner::PracticeLoopRunner(RecordingSession *recording, PlaybackSession *playback, QObject *parent)
    : QObject(parent), recording(recording), playback(playback), run(new PracticeRun(this))
{
    connect(run, &PracticeRun::speedChanged, this, &PracticeLoopRunner::speedWanted);
    connect(run, &PracticeRun::stepChanged, this, [this](const PracticeStep &step) {
        // step.pass counts from 0, so the first pass is noted as pass 1.
        emit note(tr("Practice: pass %1 of %2 at %3 %")
                      .arg(step.pass + 1)
                      .arg(run->schedule().passes())
                      .arg(step.speedPercent));
    });
    connect(run, &PracticeRun::finished, this,
            [this] { finish(tr("Practice loop finished at %1 %.").arg(run->step().speedPercent)); });
    // Live, the engine loops in the recording itself and says when it wraps.
    connect(playback, &PlaybackSession::liveLoopWrapped, this, &PracticeLoopRunner::passEnded);
}

bool PracticeLoopRunner::isRunning() const
{
    return run->isRunning();
}

void PracticeLoopRunner::start(const PracticeSchedule &schedule)
{
    last = schedule;
    // The passes are the selection's loop.
    if (!recording->loopSelection())
        emit loopWanted();
    // Set before playWanted goes out, so that the first pass already has its count-in.
    playback->setLiveCountIn(schedule.countIn());
    emit runningChanged(true);
    recording->setCursorMs(recording->selectionStartMs());
    run->start(schedule);
    // The first pass from the loop's start (after its count-in, live).
    if (run->isRunning())
        emit playWanted();
}

bool PracticeLoopRunner::passEnded()
{
    if (!run->isRunning())
        return false;
    // Noted before the run moves on: comparing it with the sound after the step tells whether the
    // next pass needs processing first. Live playback never asks for that.
    const SoundSettings heard = playback->heardSettings();
    run->passEnded();
    return !playback->isLive() && !playback->heardSettings().soundsLike(heard);
}

void PracticeLoopRunner::speedTouched()
{
    if (run->isRunning() && recording->settings().speed != run->step().speedPercent)
        stop(tr("Practice loop stopped: the speed was changed by hand."));
}

void PracticeLoopRunner::stop(const QString &message)
{
    if (run->isRunning())
        finish(message);
}

void PracticeLoopRunner::finish(const QString &message)
{
    run->stop();
    playback->setLiveCountIn(0);
    emit runningChanged(false);
    emit note(message);
}
