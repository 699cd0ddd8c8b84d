// The watch for a line's end while playing: each look at the playhead says how far playback
// has written (where it is, and what the output holds ahead of it); an end written through
// since the look before is paused at, however long the window was held up between them. A
// seek is known from the seek itself, never guessed from the size of a step.
#include "core/session/linepractice.h"

#include <QTimer>

#include "core/session/recordingsession.h"

namespace {

// The playhead this near where a seek went is there (a player counts whole ms).
constexpr double seekReachMs = 5.0;
// Play started this far before the end it paused at (the cursor shows where the pause was
// asked, ahead of the output) goes on from that pause; from further back, it plays the end again.
constexpr double pausedReachMs = 500.0;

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

void LinePractice::playLine(int line)
{
    if (line < 0 || line >= m_session->transcript().size())
        return;
    m_session->goToLine(line);
    emit seekWanted(m_session->transcript().line(line).startMs);
    playOnly(line);
    emit playWanted();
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
        if (fromMs < m_pausedEndMs - pausedReachMs)
            m_pausedEndMs = -1.0;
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

void LinePractice::startRun(double fromMs, double writtenMs)
{
    m_lastMs = fromMs;
    m_writtenMs = writtenMs;
}

void LinePractice::seeked(double ms)
{
    m_pausedEndMs = -1.0;
    // Before the first look of a run, the run starts wherever the first look finds it.
    if (m_lastMs < 0.0)
        return;
    if (qAbs(ms - m_lastMs) <= seekReachMs) {
        startRun(ms, ms);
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
    startRun(m_seekToMs, m_seekToMs);
    return true;
}

void LinePractice::observe(double ms, double leadMs)
{
    if (!watching())
        return;
    if (m_lastMs < 0.0) {
        // Held up since the start, the ends played meanwhile are heard, but the one paused at.
        if (m_playFromMs >= 0.0 && m_playFromMs < ms + leadMs)
            checkEnds(m_playFromMs, ms + leadMs, m_pausedEndMs);
        m_playFromMs = -1.0;
        startRun(ms, ms + leadMs);
        return;
    }
    if (m_seekPending && !takeSeek(ms))
        return;
    if (ms < m_lastMs) {
        // A loop's wrap: what follows is played anew.
        m_pausedEndMs = -1.0;
        startRun(ms, ms + leadMs);
        return;
    }
    m_lastMs = ms;
    // Written on as far as this: an end in between is heard once what the output holds is.
    const double written = ms + leadMs;
    if (written > m_writtenMs) {
        const double from = m_writtenMs;
        m_writtenMs = written;
        checkEnds(from, written, m_pausedEndMs);
    }
}

void LinePractice::checkEnds(double fromMs, double toMs, double skipMs)
{
    const Transcript &transcript = m_session->transcript();
    for (int i = 0; i < transcript.size(); ++i) {
        const double end = transcript.line(i).endMs;
        const bool stopHere = (m_playOnlyLine < 0 || m_playOnlyLine == i) && end != skipMs;
        if (stopHere && fromMs < end && end <= toMs) {
            m_playOnlyLine = -1;
            m_pausedEndMs = end;
            // Heard to its end, a little before the playhead is there.
            m_session->linePlayed(i);
            emit lineEndHeard(i);
            return;
        }
    }
}

int LinePractice::lineToClip(QString *why) const
{
    const int line = m_session->loopedLine() >= 0 ? m_session->loopedLine() : m_session->currentLine();
    if (line < 0)
        *why = m_session->transcript().isEmpty()
            ? tr("The recording has no subtitles: open them with File > Open Subtitles.")
            : tr("The cursor is before the first line: go to a line first.");
    return line;
}
