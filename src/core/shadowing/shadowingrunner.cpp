/*
 * Walks through a plan one step at a time, driven from two sides: the player reports the end of a
 * pass through passHeard(), and a single-shot timer reports the end of the silence. An index of -1
 * means that nothing runs. The flag for silence decides which of the two reports counts, so one
 * that comes at the wrong time is ignored.
 */
#include "core/shadowing/shadowingrunner.h"

#include <QtMath>

ShadowingRunner::ShadowingRunner(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ShadowingStep>();
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &ShadowingRunner::silenceEnded);
}

void ShadowingRunner::start(const QVector<ShadowingStep> &plan)
{
    m_silence.stop();
    m_plan = plan;
    m_paused = false;
    m_inSilence = false;
    m_silenceLeftMs = 0.0;
    m_index = plan.isEmpty() ? -1 : 0;
    if (isRunning())
        emit stepStarted(m_plan.at(0));
}

void ShadowingRunner::stop()
{
    if (!isRunning())
        return;
    m_silence.stop();
    m_index = -1;
    m_paused = false;
    m_inSilence = false;
    m_silenceLeftMs = 0.0;
    emit stopped();
}

void ShadowingRunner::passHeard()
{
    if (!isRunning() || m_inSilence)
        return;
    // Set before the signal, so a listener that calls passHeard() again changes nothing.
    m_inSilence = true;
    emit silenceStarted(m_plan.at(m_index).silenceMs);
    // A listener may have stopped the run.
    if (isRunning())
        beginSilence(m_plan.at(m_index).silenceMs);
}

// While paused it just notes the time; setPaused(false) then starts the timer with it.
void ShadowingRunner::beginSilence(double ms)
{
    m_silenceLeftMs = qMax(0.0, ms);
    if (m_paused)
        return;
    m_silenceClock.start();
    // Rounded up so that the silence is not cut short: 1500.2 ms runs as 1501.
    m_silence.start(int(qCeil(m_silenceLeftMs)));
}

void ShadowingRunner::setPaused(bool paused)
{
    if (!isRunning() || paused == m_paused)
        return;
    m_paused = paused;
    if (!m_inSilence)
        return;
    if (paused) {
        m_silence.stop();
        // A silence of 2000 ms paused after 500 keeps 1500; going on restarts the clock, so the
        // next pause subtracts from those 1500.
        m_silenceLeftMs = qMax(0.0, m_silenceLeftMs - double(m_silenceClock.elapsed()));
    } else {
        beginSilence(m_silenceLeftMs);
    }
}

void ShadowingRunner::silenceEnded()
{
    if (!isRunning() || !m_inSilence || m_paused)
        return;
    m_inSilence = false;
    m_silenceLeftMs = 0.0;
    if (m_index + 1 >= m_plan.size()) {
        // Cleared before the signal, so a listener finds the run over and may start a new one.
        m_index = -1;
        emit finished();
        return;
    }
    ++m_index;
    emit stepStarted(m_plan.at(m_index));
}
