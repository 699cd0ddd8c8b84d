#ifndef TARDIVOX_PRACTICELOOPRUNNER_H
#define TARDIVOX_PRACTICELOOPRUNNER_H

#include <QObject>
#include <QString>

#include "core/practice/practiceschedule.h"

class PlaybackSession;
class PracticeRun;
class RecordingSession;

// The practice loop of a recording: the selection's passes at speeds that step toward a
// target (a PracticeRun), played by the session's player, which the loop hears wrap.
// What only the window can do (loop the selection through its action, process a speed, play)
// it asks for by signal.
class PracticeLoopRunner : public QObject
{
    Q_OBJECT

public:
    PracticeLoopRunner(RecordingSession *recording, PlaybackSession *playback, QObject *parent = nullptr);

    bool isRunning() const;
    // The first pass from the selection's start: the run must loop the selection.
    void start(const PracticeSchedule &schedule);
    // The schedule of the run started last in this session (the dialog offers it again).
    const PracticeSchedule &lastSchedule() const { return last; }
    // The loop's pass has been heard to its end: the next one begins. True when its speed
    // has to be processed and played from the loop's start first (without live playback).
    bool passEnded();
    // The speed was set: one other than the run's, set by hand, ends it.
    void speedTouched();
    // Ends a run under way, message said.
    void stop(const QString &message);

signals:
    // Loop Selection is to be on.
    void loopWanted();
    // The first pass is to be played from the cursor, the loop's start.
    void playWanted();
    // The passes' speed from now on (also at the start).
    void speedWanted(int percent);
    void runningChanged(bool running);
    void note(const QString &text);

private:
    void finish(const QString &message);

    RecordingSession *recording = nullptr;
    PlaybackSession *playback = nullptr;
    PracticeRun *run = nullptr;
    PracticeSchedule last;
};

#endif // TARDIVOX_PRACTICELOOPRUNNER_H
