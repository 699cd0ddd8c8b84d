/*
 * Changes the session's markers and loops by taking a copy of its marks, editing that and handing
 * it back with setMarks(), so an edit that fails leaves the session as it was. When the session
 * reports changed marks, followMarks() fits the chosen indexes to the new lists and tells the
 * views. Choosing an entry leaves the marks alone: it moves playback, the cursor or the selection
 * and remembers the index. The hooks must be set before markers are added or entries chosen, since
 * an empty std::function throws when called.
 */
#include "core/session/markseditor.h"

#include "core/session/recordingsession.h"

MarksEditor::MarksEditor(RecordingSession *session, QObject *parent) : QObject(parent), m_session(session)
{
    connect(session, &RecordingSession::marksChanged, this, &MarksEditor::followMarks);
    // The session may hold marks already, for which no signal will come.
    followMarks();
}

PracticeMarks MarksEditor::marks() const
{
    return m_session->marks();
}

void MarksEditor::followMarks()
{
    const PracticeMarks shown = m_session->marks();
    const int loops = shown.loops().size();
    const int markers = shown.markers().size();
    // With the last of three loops chosen (index 2) and one removed, the choice becomes 1; with
    // the first loop added, -1 becomes 0. The empty list is handled apart because qBound() needs a
    // maximum no lower than its minimum.
    m_loop = loops > 0 ? qBound(0, m_loop, loops - 1) : -1;
    m_marker = markers > 0 ? qBound(0, m_marker, markers - 1) : -1;
    emit marksShown();
}

void MarksEditor::setChosen(bool loop, int index)
{
    const PracticeMarks shown = m_session->marks();
    const int count = loop ? shown.loops().size() : shown.markers().size();
    if (index < 0 || index >= count)
        return;
    (loop ? m_loop : m_marker) = index;
}

bool MarksEditor::askName(const QString &title, const QString &suggested, QString *name) const
{
    // With no asker set this is the same as a name not given, and the callers change nothing.
    return m_askName && m_askName(title, suggested, name);
}

void MarksEditor::addMarker()
{
    if (!m_hooks.loaded())
        return;
    PracticeMarks shown = m_session->marks();
    shown.addMarker(qRound64(m_session->cursorMs()), tr("Marker %1").arg(shown.markers().size() + 1));
    m_session->setMarks(shown);
}

void MarksEditor::moveToMarker(bool next)
{
    const PracticeMarks shown = m_session->marks();
    // Rounded as addMarker() rounds: a marker added at 1234.6 ms is kept at 1235, and the cursor
    // still there counts as on it, not before it.
    const qint64 at = qRound64(m_session->cursorMs());
    const int index = next ? shown.nextMarker(at) : shown.previousMarker(at);
    if (index >= 0)
        chooseMarker(index);
}

void MarksEditor::chooseMarker(int index)
{
    const PracticeMarks shown = m_session->marks();
    if (index < 0 || index >= shown.markers().size())
        return;
    m_hooks.seek(double(shown.markers().at(index).positionMs));
    m_marker = index;
    emit chosen();
}

void MarksEditor::saveLoop()
{
    if (!m_session->hasSelection()) {
        emit note(tr("Select the part to loop first."));
        return;
    }
    PracticeMarks shown = m_session->marks();
    QString name;
    if (!askName(tr("Save Loop"), tr("Loop %1").arg(shown.loops().size() + 1), &name))
        return;
    // The selection's ends may come in either order: 5000.4 and 2000.6 make a loop from 2001 to
    // 5000.
    const qint64 start = qRound64(qMin(m_session->selectionStartMs(), m_session->selectionEndMs()));
    const qint64 end = qRound64(qMax(m_session->selectionStartMs(), m_session->selectionEndMs()));
    const int index = shown.addLoop(name, start, end);
    if (index < 0)
        return;
    // Set before setMarks(), so that followMarks() checks the new index against the longer list
    // and marksShown() finds the new loop chosen.
    m_loop = index;
    m_session->setMarks(shown);
}

void MarksEditor::chooseLoop(int index)
{
    const PracticeMarks shown = m_session->marks();
    if (index < 0 || index >= shown.loops().size())
        return;
    const PracticeLoop &loop = shown.loops().at(index);
    m_loop = index;
    emit chosen();
    // A loop may reach past the recording's end: one from 8000 to 12000 ms in a recording of 10000
    // selects 8000 to 10000.
    m_session->setSelection(double(loop.startMs), qMin(double(loop.endMs), m_session->lengthMs()));
    // While playing it loops at once; else play starts at its start.
    if (m_hooks.playing())
        m_hooks.seek(m_session->selectionStartMs());
    else
        m_session->setCursorMs(m_session->selectionStartMs());
    emit loopChosen(index);
}

void MarksEditor::stepLoop(int by)
{
    const int count = m_session->marks().loops().size();
    if (count == 0)
        return;
    // Adding count keeps a step back from going negative, as % keeps the sign in C++: of three
    // loops, -1 from index 0 gives 2, and +1 from index 2 gives 0.
    chooseLoop((m_loop + by + count) % count);
}

void MarksEditor::renameMark(bool loop, int index)
{
    PracticeMarks shown = m_session->marks();
    // value() gives an empty entry for an index out of range, so the check for an empty name also
    // catches a bad index.
    const QString old = loop ? shown.loops().value(index).name : shown.markers().value(index).name;
    if (old.isEmpty())
        return;
    QString name;
    if (!askName(loop ? tr("Rename Loop") : tr("Rename Marker"), old, &name))
        return;
    if (loop ? shown.renameLoop(index, name) : shown.renameMarker(index, name))
        m_session->setMarks(shown);
}

void MarksEditor::removeMark(bool loop, int index)
{
    PracticeMarks shown = m_session->marks();
    if (loop ? shown.removeLoop(index) : shown.removeMarker(index))
        m_session->setMarks(shown);
}
