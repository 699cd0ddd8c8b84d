// The session's lines: the transcript, the current line, Loop Line, Next and Previous
// Line, Pause After Each Line.
#include "core/session/recordingsession.h"

#include <QtMath>

#include "core/subtitles/translationmatch.h"

void RecordingSession::setTranscript(const Transcript &transcript)
{
    if (transcript == m_transcript)
        return;
    // The looped number counts in the old lines, so the loop ends before they are replaced.
    setLoopedLine(-1);
    // The translation taken as the subtitles: the subtitles until now go under them.
    const bool swapped = !m_translation.sourcePath().isEmpty() && transcript.sourcePath() == m_translation.sourcePath()
        && transcript.track() == m_translation.track();
    // Done while m_transcript still holds the old lines, which would otherwise be lost.
    if (swapped)
        m_translation = m_transcript;
    m_transcript = transcript;
    // Other lines: none of them heard yet, the translation matched to them anew.
    m_revealed.clear();
    // Matched once both transcripts are in place, and before the signal, so listeners find texts
    // that fit the new lines.
    m_translatedTexts = matchTranslation(m_transcript.lines(), m_translation.lines());
    emit transcriptChanged();
    if (swapped)
        emit translationChanged();
    // Announced even when the number is the same: it is another line now.
    m_currentLine = m_transcript.lineAt(m_cursorMs);
    emit currentLineChanged(m_currentLine);
}

// loopedAfter is the looped line's number among the edited lines. Without a line loop it is not
// used, so callers may pass the -1 they hold.
void RecordingSession::showEditedLines(const Transcript &edited, int loopedAfter)
{
    const bool looped = m_loopedLine >= 0;
    m_transcript = edited;
    emit transcriptChanged();
    m_currentLine = m_transcript.lineAt(m_cursorMs);
    emit currentLineChanged(m_currentLine);
    if (looped)
        selectLine(qBound(0, loopedAfter, m_transcript.size() - 1));
}

bool RecordingSession::setLineText(int index, const QString &text)
{
    // Edited as a copy, so a refused edit leaves the lines shown untouched and announces nothing.
    Transcript edited = m_transcript;
    if (!edited.setText(index, text))
        return false;
    showEditedLines(edited, m_loopedLine);
    return true;
}

bool RecordingSession::mergeLines(int index)
{
    Transcript edited = m_transcript;
    if (!edited.merge(index))
        return false;
    showEditedLines(edited, m_loopedLine > index ? m_loopedLine - 1 : m_loopedLine);
    return true;
}

bool RecordingSession::splitLine(int index, double atMs)
{
    Transcript edited = m_transcript;
    if (!edited.split(index, atMs))
        return false;
    showEditedLines(edited, m_loopedLine > index ? m_loopedLine + 1 : m_loopedLine);
    return true;
}

bool RecordingSession::moveLineEdge(int index, LineEdge edge, double ms)
{
    Transcript edited = m_transcript;
    if (!edited.moveEdge(index, edge, bounded(ms)))
        return false;
    showEditedLines(edited, m_loopedLine);
    return true;
}

void RecordingSession::followCurrentLine()
{
    const int line = m_transcript.lineAt(m_cursorMs);
    if (line == m_currentLine)
        return;
    m_currentLine = line;
    emit currentLineChanged(line);
}

int RecordingSession::lineTarget(int step) const
{
    if (m_transcript.isEmpty())
        return -1;
    // The playhead in a loop's padding may be in the next line already; the loop's line is
    // the one the user is at.
    const int from = m_loopedLine >= 0 ? m_loopedLine : m_currentLine;
    if (from < 0)
        return 0;
    return qBound(0, from + step, m_transcript.size() - 1);
}

bool RecordingSession::goToLine(int index)
{
    if (index < 0 || index >= m_transcript.size())
        return false;
    if (m_loopedLine >= 0)
        selectLine(index);
    // The cursor goes to the line itself, not to the padding: for a line at 5000 with 200 of
    // padding, the loop starts at 4800 and the cursor is at 5000.
    setCursorMs(m_transcript.line(index).startMs);
    return true;
}

void RecordingSession::setLinePaddingMs(double ms)
{
    m_linePaddingMs = qIsFinite(ms) ? qBound(0.0, ms, 5000.0) : 200.0;
    // A running line loop is selected again to take the new padding at once.
    if (m_loopedLine >= 0)
        selectLine(m_loopedLine);
}

double RecordingSession::lineLoopStartMs(int index) const
{
    // A line at 120 with 200 of padding would start at -80, which setSelection reads as not set;
    // bounded makes it 0.
    return bounded(m_transcript.line(index).startMs - m_linePaddingMs);
}

double RecordingSession::lineLoopEndMs(int index) const
{
    return bounded(m_transcript.line(index).endMs + m_linePaddingMs);
}

bool RecordingSession::toggleLineLoop()
{
    if (m_loopedLine >= 0) {
        // Switching the loop off also ends the line loop, through setLoopedLine(-1).
        setLoopSelection(false);
        return true;
    }
    if (m_currentLine < 0)
        return false;
    selectLine(m_currentLine);
    return true;
}

void RecordingSession::selectLine(int index)
{
    // While this is set, setSelection does not end the line loop, so moving from one line to
    // another announces no -1 in between.
    m_selectingLine = true;
    setSelection(lineLoopStartMs(index), lineLoopEndMs(index));
    setLoopSelection(true);
    m_selectingLine = false;
    // Comes last, so the selection and the loop are in place when the line is announced.
    setLoopedLine(index);
}

void RecordingSession::setLoopedLine(int line)
{
    if (line == m_loopedLine)
        return;
    m_loopedLine = line;
    emit loopedLineChanged(line);
}

void RecordingSession::setPauseAfterEachLine(bool on)
{
    if (on == m_pauseAfterEachLine)
        return;
    m_pauseAfterEachLine = on;
    emit pauseAfterEachLineChanged(on);
}
