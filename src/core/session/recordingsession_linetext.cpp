// What is shown of each line's text: the translation under it, and Hide Text with the
// lines revealed.
#include "core/session/recordingsession.h"

#include <QtMath>

#include "core/subtitles/translationmatch.h"

namespace {

// Playback ticks move the playhead a few tens of ms of the recording at most, at double
// speed too; a longer step was a seek or a loop's wrap.
constexpr double longestPlayedStepMs = 750.0;

} // namespace

void RecordingSession::setTranslation(const Transcript &translation)
{
    if (translation == m_translation)
        return;
    m_translation = translation;
    m_translatedTexts = matchTranslation(m_transcript.lines(), m_translation.lines());
    emit translationChanged();
}

void RecordingSession::setHideText(bool on)
{
    if (on == m_hideText)
        return;
    m_hideText = on;
    m_revealed.clear();
    emit hideTextChanged(on);
}

void RecordingSession::setRevealMode(RevealMode mode)
{
    if (mode == m_revealMode)
        return;
    m_revealMode = mode;
    emit revealModeChanged();
}

bool RecordingSession::revealLine(int index)
{
    if (index < 0 || index >= m_transcript.size() || lineTextShown(index))
        return false;
    m_revealed.insert(index);
    emit lineRevealed(index);
    return true;
}

void RecordingSession::linePlayed(int index)
{
    if (m_revealMode == RevealMode::AfterPlayed)
        revealLine(index);
}

void RecordingSession::playedThrough(double fromMs, double toMs)
{
    if (!m_hideText || m_revealMode != RevealMode::AfterPlayed || !qIsFinite(fromMs) || !qIsFinite(toMs)
        || toMs <= fromMs || toMs - fromMs > longestPlayedStepMs)
        return;
    for (int i = 0; i < m_transcript.size() && m_transcript.line(i).startMs < toMs; ++i) {
        const double end = m_transcript.line(i).endMs;
        if (fromMs < end && end <= toMs)
            revealLine(i);
    }
}
