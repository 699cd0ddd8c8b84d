/*
 * Carries marks forward through the edits of a recording and back again. Recording an edit
 * computes the new state's marks from the state before it and keeps the edit, so that later marks
 * can be taken back to the opened recording. There is always one state more than there are edits.
 */
#include "core/practice/practicemarkshistory.h"

namespace {

// Marks after a Delete of [startMs, startMs + lengthMs), placed back: what lies at or after
// the place moves right, except a loop's start on it, which may have been cut there.
PracticeMarks beforeDelete(const PracticeMarks &marks, qint64 startMs, qint64 lengthMs)
{
    // With [1000, 3000) removed, a loop end at 2000 goes back to 4000. A marker at 1000 goes to
    // 3000, since markers inside the range were dropped; a loop end at 1000 stays.
    const auto moved = [&](qint64 ms, bool strictly) {
        return ms > startMs || (!strictly && ms == startMs) ? ms + lengthMs : ms;
    };
    PracticeMarks out;
    for (const PracticeMarker &marker : marks.markers())
        out.addMarker(moved(marker.positionMs, false), marker.name);
    for (const PracticeLoop &loop : marks.loops())
        out.addLoop(loop.name, moved(loop.startMs, true), moved(loop.endMs, true));
    return out;
}

} // namespace

PracticeMarks MarksEdit::apply(const PracticeMarks &marks) const
{
    switch (kind) {
    case Kind::Delete:
        return marks.afterDelete(startMs, endMs);
    case Kind::Crop:
        return marks.afterCrop(startMs, endMs);
    case Kind::Insert:
        return marks.afterInsert(startMs, endMs - startMs);
    }
    return marks;
}

PracticeMarks MarksEdit::revert(const PracticeMarks &marks) const
{
    switch (kind) {
    case Kind::Delete:
        return beforeDelete(marks, startMs, endMs - startMs);
    case Kind::Crop:
        // Undoes only the shift; marks the crop cut off do not come back.
        return marks.afterInsert(0, startMs);
    case Kind::Insert:
        return marks.afterDelete(startMs, endMs);
    }
    return marks;
}

void PracticeMarksHistory::reset(const PracticeMarks &marks)
{
    states = {marks};
    edits.clear();
}

PracticeMarks PracticeMarksHistory::at(int state) const
{
    return state >= 0 && state < states.size() ? states[state] : PracticeMarks();
}

void PracticeMarksHistory::set(int state, const PracticeMarks &marks)
{
    if (state >= 0 && state < states.size())
        states[state] = marks;
}

void PracticeMarksHistory::recordEdit(int state, const MarksEdit &edit)
{
    if (state < 1 || state > states.size())
        return;
    // Both lists are cut together: recording state 2 over four states leaves two states and one
    // edit, then adds one of each.
    states.resize(state);
    edits.resize(state - 1);
    states.append(edit.apply(states.last()));
    edits.append(edit);
}

PracticeMarks PracticeMarksHistory::onRecording(int state) const
{
    PracticeMarks marks = at(state);
    // Newest edit first, since each edit's times belong to the state before it.
    for (int i = qMin(state, int(edits.size())) - 1; i >= 0; --i)
        marks = edits[i].revert(marks);
    return marks;
}
