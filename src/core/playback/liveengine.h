#ifndef TARDIVOX_LIVEENGINE_H
#define TARDIVOX_LIVEENGINE_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>

#include "core/playback/liveproducer.h"

class QAudioOutput;
class QTimer;
class LiveOutput;

// Plays a WAV file and changes its speed and pitch while it plays, with the library of
// the chosen processor (Rubber Band for PV, SoundTouch for SOLA). At 100 % and no pitch
// change the samples play as they are. Positions are in ms (or frames) of the source.
// Every failure is reported once, by failed() (the calls that fail also return false), or
// by outputLost() for an output that went away while it played.
class LiveEngine : public QObject
{
    Q_OBJECT

public:
    enum class State { Stopped, Playing, Paused };
    Q_ENUM(State)

    explicit LiveEngine(QObject *parent = nullptr);
    ~LiveEngine() override;

    // An audio output is there to play through (a sound server, a device); false with the
    // reason when not.
    static bool outputAvailable(QString *reason);

    // False with a reason naming the file when it cannot be played (reported by the caller).
    bool open(const QString &path, QString *reason);
    void close();
    bool isOpen() const { return m_rate > 0; }
    QString path() const { return m_path; }
    int sampleRate() const { return m_rate; }
    qint64 lengthMs() const;

    // Sound queued ahead of the output (by the engine, by the audio output); applies from
    // the next play(). The defaults keep a change heard within 100 ms.
    void setBuffering(int queueMs, int outputMs);

    bool play(qint64 fromMs);
    void pause();
    void resume();
    void stop();
    // Plays on from sourceMs; paused, resume() starts there; stopped, play() will.
    bool seek(qint64 sourceMs);
    // The source wraps from endMs to startMs, seamlessly, at any speed.
    void setLoop(qint64 startMs, qint64 endMs);
    void clearLoop();
    // The loop as last set; both 0 for none.
    qint64 loopStartMs() const { return m_loopStart; }
    qint64 loopEndMs() const { return m_loopEnd; }

    void setSpeed(double percent);
    void setPitch(double semitones);
    // A method of the processor table (1 PV, 2 SOLA).
    void setProcessor(int method);
    void setVolume(int percent);
    void setFilters(const FilterSettings &filters);
    // Rubber Band's finer engine for PV (joined at a crossfade), and formants kept.
    void setFiner(bool on);
    void setFormants(bool on);
    // Clicks before each pass of the loop, also before a play() from the loop's start; 0
    // for none (no gap at the wrap).
    void setCountIn(int clicks);
    // What the engine makes of the source now.
    double speed() const { return m_controls.speed; }
    double pitch() const { return m_controls.pitch; }
    LiveBackend backend() const { return LiveBackend(m_controls.backend.load()); }
    int volume() const { return qRound(m_controls.gain * 100.0f); }

    State state() const { return m_state; }
    // The source frame being heard now, the stretchers' and outputs' delays taken off.
    double positionFrames() const;
    double positionMs() const;
    // How long what is written to the output plays before it is heard: a pause (which fades
    // what is written next) is heard that much later.
    double outputLatencyMs() const;

signals:
    void stateChanged(LiveEngine::State state);
    void failed(const QString &reason);
    // The loop's end has just been heard going back to its start (the count-in begins).
    void loopWrapped();
    // The audio output died or stopped taking sound while playing (a device unplugged, the
    // sound server gone): the engine has let go of it and stopped where it was heard.
    void outputLost(const QString &reason);

private:
    void onOutputState();
    void tick();
    void checkOutput();
    void loseOutput(const QString &reason);
    void checkWraps();
    void checkEnd();
    // The producer's frame being heard now.
    qint64 heardProduced() const;
    void ended();
    bool fail(const QString &reason);
    void setState(State state);
    void release();
    // Pause and Stop: the output fades out from what it hands over next and is let go once
    // that has been heard (tick()); the position kept is the fade's middle.
    void fadeOut();
    void checkFadedOut();
    void watchOutput();
    // The producer takes a change up at once.
    void controlsChanged();
    bool fadingStreamDead() const;
    qint64 msToFrame(qint64 ms) const;

    QString m_path;
    int m_rate = 0;
    qint64 m_frames = 0;
    // Measured on a PulseAudio null sink: with less in the output, its stream runs dry.
    int m_queueMs = 25;
    int m_outputMs = 40;
    LiveControls m_controls;
    qint64 m_loopStart = 0, m_loopEnd = 0;
    std::unique_ptr<LiveProducer> m_producer;
    LiveOutput *m_output = nullptr;
    QAudioOutput *m_audio = nullptr;
    double m_stoppedAt = 0.0;
    QTimer *m_endCheck = nullptr;
    QElapsedTimer m_endClock;
    // The output's watchdog: its processed time when last seen moving, and since when.
    qint64 m_lastProcessed = 0;
    bool m_outputMoved = false;
    int m_stillTicks = 0;
    QElapsedTimer m_stillClock;
    QElapsedTimer m_tickClock;
    State m_state = State::Stopped;
    // The output frame where a fade-out ends; -1 for none under way.
    qint64 m_fadeEndsAt = -1;
    QElapsedTimer m_fadeClock;
    bool m_changeTold = false; // a change is on its way to the producer
};

#endif // TARDIVOX_LIVEENGINE_H
