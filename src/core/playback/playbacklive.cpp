/*
 * Runs the live side of a playback session, where a LiveEngine processes the sound as it plays.
 * Settings and loop changes of a recording are passed to the engine, and each settings change
 * restarts a timer whose end emits liveSettled(). The engine's state comes back through
 * liveStateChanged(), and a failure or lost output ends live mode before it is reported. liveOn
 * decides which side is in charge: while it is false, engine signals are ignored here.
 */
#include "core/playback/playbacksession.h"

#include <QMediaPlayer>
#include <QTimer>

#include "core/playback/liveengine.h"
#include "core/session/recordingsession.h"
#include "core/view/controlmapping.h"

namespace {

// How long the live settings stay unchanged before their render starts: a slider being
// dragged starts none, nor does a minute of practice that changes them every 5 s, and a
// render that would only be killed costs no battery.
constexpr int settleMs = 6000;

} // namespace

// Must run before the other methods, which use the engine and the timer without checking for null.
void PlaybackSession::setUpLive()
{
    engine = new LiveEngine(this);
    connect(engine, &LiveEngine::stateChanged, this, &PlaybackSession::liveStateChanged);
    connect(engine, &LiveEngine::failed, this, &PlaybackSession::liveEngineFailed);
    connect(engine, &LiveEngine::outputLost, this, &PlaybackSession::liveEngineLost);
    connect(engine, &LiveEngine::loopWrapped, this, [this] {
        if (liveOn)
            emit liveLoopWrapped();
    });
    liveSettleTimer = new QTimer(this);
    liveSettleTimer->setSingleShot(true);
    liveSettleTimer->setInterval(settleMs);
    connect(liveSettleTimer, &QTimer::timeout, this, &PlaybackSession::liveSettled);
}

bool PlaybackSession::setLive(bool on, QString *reason)
{
    if (on == liveOn)
        return true;
    // Checked before anything is stopped, so a refusal leaves the current playback as it was.
    if (on && !LiveEngine::outputAvailable(reason))
        return false;
    // Whatever played stops: the other path starts afresh at the next Play.
    if (liveOn) {
        engine->close();
        liveSettleTimer->stop();
    } else {
        cancelTakeOver();
        activePlayer()->stop();
        // Nothing processed is heard until the live settings have been rendered.
        now.snippet = false;
        now.renderReady = false;
    }
    // Set before refilter(), which reads it: when live, no filtered copy is wanted and running
    // filter renders are cancelled.
    liveOn = on;
    setState(State::Stopped);
    // The engine filters as it plays; the file player needs its copies again.
    refilter();
    return true;
}

void PlaybackSession::setLiveSource(const QString &path)
{
    liveSource = path;
    // The next play() opens the new one.
    if (engine->path() != path)
        engine->close();
}

// The engine is set even when live mode is off, but only live mode starts the timer. Starting it
// again begins the wait anew: with changes at 0 s and 5 s and a 6 s delay, it ends at 11 s.
void PlaybackSession::setLiveSettings(const SoundSettings &settings)
{
    engine->setSpeed(settings.speed);
    engine->setPitch(settings.pitch);
    engine->setProcessor(settings.method);
    engine->setFilters(settings.filters);
    engine->setFiner(settings.finer);
    engine->setFormants(settings.formants);
    if (liveOn)
        liveSettleTimer->start();
}

void PlaybackSession::setLiveLoop(double startMs, double endMs)
{
    // Every empty or reversed range becomes 0 to 0, so that going from one such range to another
    // counts as no change below.
    if (endMs <= startMs)
        startMs = endMs = 0.0;
    if (startMs == liveLoopStart && endMs == liveLoopEnd)
        return;
    liveLoopStart = startMs;
    liveLoopEnd = endMs;
    if (endMs > startMs)
        engine->setLoop(qint64(startMs), qint64(endMs));
    else
        engine->clearLoop();
}

// Nothing is taken over at the time of the call, only at later changes. A change made while held()
// is true is passed over, and takeSettings() picks up the current values later.
void PlaybackSession::followSettings(const RecordingSession *recording, std::function<bool()> held)
{
    settingsSource = recording;
    settingsHeld = std::move(held);
    connect(recording, &RecordingSession::settingsChanged, this,
            [this](const SoundSettings &settings, const SoundSettings &before) {
                if (!liveOn || (settingsHeld && settingsHeld()))
                    return;
                if (!settings.sameProcessing(before) || settings.filters != before.filters)
                    takeSettings();
                if (settings.volume != before.volume)
                    setVolume(settings.volume);
            });
}

// Does not ask settingsHeld, so a direct call applies the settings even while they are held. The
// speed is raised to the minimum first, so that the engine and the check for a coming render see
// the same value. A render for other settings is killed.
void PlaybackSession::takeSettings()
{
    if (!liveOn || !settingsSource)
        return;
    SoundSettings settings = settingsSource->settings();
    settings.speed = qMax(settings.speed, minSpeedPercent);
    setLiveSettings(settings);
    if (!renderComingFor(settings))
        killRender();
}

void PlaybackSession::followLoop(const RecordingSession *recording, std::function<bool()> held)
{
    loopSource = recording;
    loopHeld = std::move(held);
    connect(recording, &RecordingSession::loopChanged, this, &PlaybackSession::takeLoop);
}

// Unlike takeSettings(), this respects the hold on direct calls too.
void PlaybackSession::takeLoop()
{
    if (!liveOn || !loopSource || (loopHeld && loopHeld()))
        return;
    setLiveLoop(loopSource->loopStartMs(), loopSource->loopEndMs());
}

void PlaybackSession::setLiveCountIn(int clicks) { engine->setCountIn(clicks); }

// A negative delay brings back the default.
void PlaybackSession::setLiveSettleDelay(int ms) { liveSettleTimer->setInterval(ms < 0 ? settleMs : ms); }

// Ends the wait early, as if the timer had run out; false when no wait was under way.
bool PlaybackSession::takeLiveSettle()
{
    if (!liveSettleTimer->isActive())
        return false;
    liveSettleTimer->stop();
    emit liveSettled();
    return true;
}

bool PlaybackSession::playLive(double recordingMs)
{
    QString reason;
    // The file is opened only when the engine does not have it yet, so a replay skips this. A
    // failed open also leaves live mode.
    if (engine->path() != liveSource && !engine->open(liveSource, &reason)) {
        liveEngineFailed(reason);
        return false;
    }
    engine->setVolume(volumeSource());
    // A failed start is reported through failed().
    return engine->play(qint64(recordingMs));
}

void PlaybackSession::liveStateChanged()
{
    if (!liveOn)
        return;
    switch (engine->state()) {
    case LiveEngine::State::Playing:
        setState(State::PlayingLive);
        break;
    case LiveEngine::State::Paused:
        setState(State::Paused);
        break;
    case LiveEngine::State::Stopped:
        setState(State::Stopped);
        break;
    }
}

// liveOn is cleared before the engine closes, so a state change or failure it signals meanwhile is
// ignored. The result tells the caller whether live mode was on, which keeps one breakdown from
// being reported twice.
bool PlaybackSession::leaveLive()
{
    if (!liveOn)
        return false;
    liveOn = false;
    liveSettleTimer->stop();
    engine->close();
    setState(State::Stopped);
    return true;
}

void PlaybackSession::liveEngineFailed(const QString &reason)
{
    if (!leaveLive())
        return;
    // A start that found no output (gone while paused) is an output lost too.
    QString missing;
    if (!LiveEngine::outputAvailable(&missing))
        emit liveOutputLost(reason);
    else
        emit liveFailed(reason);
}

void PlaybackSession::liveEngineLost(const QString &reason)
{
    if (leaveLive())
        emit liveOutputLost(reason);
}
