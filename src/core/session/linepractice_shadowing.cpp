// Shadowing: each line in turn played a few times, a silence after each pass for the learner
// to say it aloud. The runner keeps the plan; each pass is a line played on its own, and
// the window tells the runner when its end is heard, once playback has paused.
#include "core/session/linepractice.h"

#include "core/session/recordingsession.h"
#include "core/shadowing/shadowingrunner.h"

void LinePractice::setUpShadowing()
{
    m_shadowing = new ShadowingRunner(this);
    // Other lines, or none: the plan is of lines no longer shown.
    connect(m_session, &RecordingSession::transcriptChanged, m_shadowing, &ShadowingRunner::stop);
    connect(m_shadowing, &ShadowingRunner::stepStarted, this, [this] { emit note(shadowingStatus()); });
    // The pass played alone ends with the run.
    connect(m_shadowing, &ShadowingRunner::finished, this, [this] { playOnly(-1); });
    connect(m_shadowing, &ShadowingRunner::stopped, this, [this] { playOnly(-1); });
}

bool LinePractice::startShadowing(const ShadowingOptions &options, const QVector<int> &practiceSpeeds)
{
    const Transcript &transcript = m_session->transcript();
    if (transcript.isEmpty() || m_shadowing->isRunning())
        return false;
    m_shadowingOptions = boundedShadowingOptions(options);
    m_speedBeforeShadowing = m_session->settings().speed;
    m_shadowing->start(shadowingPlan(transcript.lines(), qMax(0, m_session->lineTarget(0)), m_shadowingOptions,
                                     m_speedBeforeShadowing, practiceSpeeds));
    return m_shadowing->isRunning();
}

void LinePractice::dropShadowing()
{
    if (!m_shadowing->isRunning())
        return;
    SoundSettings wanted = m_session->settings();
    wanted.speed = m_speedBeforeShadowing;
    m_session->setSound(wanted);
    m_shadowing->stop();
}

QString LinePractice::shadowingStatus() const
{
    const ShadowingStep step = m_shadowing->step();
    QString text = tr("Line %1 of %2, pass %3 of %4")
                       .arg(step.line + 1)
                       .arg(m_session->transcript().size())
                       .arg(step.pass + 1)
                       .arg(m_shadowingOptions.passes);
    if (m_shadowing->isPaused())
        text = tr("%1 (paused: Space goes on)").arg(text);
    return text;
}

bool LinePractice::holdShadowingSilence()
{
    // Between passes nothing plays: Space holds the silence, or lets it go on.
    if (!m_shadowing->inSilence())
        return false;
    m_shadowing->setPaused(!m_shadowing->isPaused());
    emit note(shadowingStatus());
    return true;
}
