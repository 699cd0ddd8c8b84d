// The watch for a line's end while playing: each look at the playhead is compared with the
// one before, so an end played through between two looks is found however long the window
// was held up between them. A seek is known from the seek itself, never guessed from the
// size of a step.
#include "core/session/linepractice.h"

#include <QTimer>

#include "core/session/recordingsession.h"

namespace {

// The playhead this near where a seek went is there (a player counts whole ms).
constexpr double seekReachMs = 5.0;

} // namespace

LinePractice::LinePractice(RecordingSession *session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    m_lineEnds = new QTimer(this);
    m_lineEnds->setInterval(10);
    connect(m_lineEnds, &QTimer::timeout, this, &LinePractice::lookAtPlayback);
    // Other subtitles chosen are kept in the practice record.
    connect(session, &RecordingSession::transcriptChanged, session->practice(), &PracticeKeeper::changed);
    connect(session, &RecordingSession::pauseAfterEachLineChanged, this, [this](bool on) {
        stopped();
        if (on)
            m_lineEnds->start();
    });
    setUpShadowing();
}

void LinePractice::playOnly(int line)
{
    m_playOnlyLine = line;
    if (line >= 0)
        m_lineEnds->start();
}

bool LinePractice::watching() const
{
    return (m_session->pauseAfterEachLine() || m_playOnlyLine >= 0) && !m_session->transcript().isEmpty();
}

void LinePractice::lookAtPlayback()
{
    if (!watching() || !m_look) {
        m_lineEnds->stop();
        return;
    }
    const Look look = m_look();
    if (!look.playing)
        stopped();
    else if (!look.settling)
        observe(look.ms, look.leadMs);
}

void LinePractice::setPlaying(bool playing, double fromMs)
{
    if (playing && !m_playing) {
        stopped();
        m_playFromMs = fromMs;
    } else if (!playing) {
        stopped();
    }
    m_playing = playing;
}

void LinePractice::stopped()
{
    m_lastMs = -1.0;
    m_seekPending = false;
    m_playFromMs = -1.0;
}

void LinePractice::startRun(double fromMs)
{
    m_lastMs = fromMs;
    m_runFromMs = fromMs;
}

void LinePractice::seeked(double ms)
{
    m_pausedEndMs = -1.0;
    // Before the first look of a run, the run starts wherever the first look finds it.
    if (m_lastMs < 0.0)
        return;
    if (qAbs(ms - m_lastMs) <= seekReachMs) {
        startRun(ms);
        return;
    }
    m_seekPending = true;
    m_seekToMs = ms;
}

bool LinePractice::takeSeek(double ms)
{
    const bool forward = m_seekToMs > m_lastMs;
    // Forward, the old place plays on below the seek's; back, the playhead drops below it.
    const bool there = forward ? ms >= m_seekToMs - seekReachMs : ms < m_lastMs - seekReachMs;
    if (!there) {
        if (!forward)
            m_lastMs = qMax(m_lastMs, ms);
        return false;
    }
    m_seekPending = false;
    startRun(m_seekToMs);
    return true;
}

void LinePractice::observe(double ms, double leadMs)
{
    if (!watching())
        return;
    if (m_lastMs < 0.0) {
        startRun(ms);
        // Held up since the start, the ends played meanwhile are heard.
        if (m_playFromMs >= 0.0 && m_playFromMs < ms) {
            m_runFromMs = m_playFromMs;
            checkEnds(m_playFromMs, ms, 0.0, m_pausedEndMs);
            m_runFromMs = ms;
        }
        m_playFromMs = -1.0;
        return;
    }
    if (m_seekPending && !takeSeek(ms))
        return;
    const double last = m_lastMs;
    m_lastMs = ms;
    // Back (a loop's wrap) or still: nothing was played through.
    if (ms > last)
        checkEnds(last, ms, leadMs);
}

void LinePractice::checkEnds(double fromMs, double toMs, double leadMs, double skipMs)
{
    const Transcript &transcript = m_session->transcript();
    for (int i = 0; i < transcript.size(); ++i) {
        const double end = transcript.line(i).endMs;
        const bool stopHere = (m_playOnlyLine < 0 || m_playOnlyLine == i) && end != skipMs;
        if (stopHere && fromMs + leadMs < end && end <= toMs + leadMs && end > m_runFromMs + leadMs) {
            m_playOnlyLine = -1;
            m_pausedEndMs = end;
            // Heard to its end, a little before the playhead is there.
            m_session->linePlayed(i);
            emit lineEndHeard(i);
            return;
        }
    }
}
