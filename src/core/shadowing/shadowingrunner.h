#ifndef TARDIVOX_SHADOWINGRUNNER_H
#define TARDIVOX_SHADOWINGRUNNER_H

#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QTimer>
#include <QVector>

#include "core/shadowing/shadowingplan.h"

// Shadowing under way: the plan and the pass being played or repeated. Whoever plays calls
// passHeard() when a pass's line has been heard to its end; the runner then keeps the
// silence and asks for the next pass. Paused, the silence holds where it is.
class ShadowingRunner : public QObject
{
    Q_OBJECT

public:
    explicit ShadowingRunner(QObject *parent = nullptr);

    // Starts at the plan's first step (stepStarted tells it); an empty plan does not start.
    void start(const QVector<ShadowingStep> &plan);
    // Ends the run where it is; stopped() is emitted when it was running.
    void stop();
    // The pass being played has been heard to its end: its silence begins.
    void passHeard();
    // Holds the silence, or lets it go on for the time it had left.
    void setPaused(bool paused);

    bool isRunning() const { return m_index >= 0; }
    bool isPaused() const { return m_paused; }
    bool inSilence() const { return m_inSilence; }
    const QVector<ShadowingStep> &plan() const { return m_plan; }
    // The step being played or repeated; a default step when not running.
    ShadowingStep step() const { return isRunning() ? m_plan.at(m_index) : ShadowingStep(); }
    // The silence still to come of a held one.
    double silenceLeftMs() const { return m_silenceLeftMs; }

signals:
    // A pass begins: play its line at its speed.
    void stepStarted(const ShadowingStep &step);
    // The pass has been heard; the learner's turn, for silenceMs.
    void silenceStarted(double silenceMs);
    // The last silence has ended.
    void finished();
    // stop() ended the run before its end.
    void stopped();

private:
    void silenceEnded();
    void beginSilence(double ms);

    QVector<ShadowingStep> m_plan;
    int m_index = -1;
    bool m_paused = false;
    bool m_inSilence = false;
    double m_silenceLeftMs = 0.0;
    QTimer m_silence;
    QElapsedTimer m_silenceClock;
};

Q_DECLARE_METATYPE(ShadowingStep)

#endif // TARDIVOX_SHADOWINGRUNNER_H
