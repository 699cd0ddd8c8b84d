#ifndef TARDIVOX_PRACTICEMARKSHISTORY_H
#define TARDIVOX_PRACTICEMARKSHISTORY_H

#include <QVector>

#include "core/practice/practicemarks.h"

// What an edit did to the timeline, in ms of the state it was made on.
struct MarksEdit
{
    enum class Kind { Delete, Crop, Insert };
    Kind kind = Kind::Delete;
    // Delete and Crop: the range removed or kept. Insert: at startMs, endMs - startMs long.
    qint64 startMs = 0;
    qint64 endMs = 0;

    PracticeMarks apply(const PracticeMarks &marks) const;
    // The marks of the state after the edit, placed back on the state before it. Marks inside
    // inserted audio go; a loop across the place of removed audio grows over it again.
    PracticeMarks revert(const PracticeMarks &marks) const;
};

// The marks of every edit state of the recording, beside the edit history: state i's marks
// are those shown while state i is. Marks set at a state stay with that state.
class PracticeMarksHistory
{
public:
    // A recording just opened: state 0 with these marks, no edits.
    void reset(const PracticeMarks &marks = PracticeMarks());
    // The marks of state, or none for a state there is not.
    PracticeMarks at(int state) const;
    // A change of state's marks by the user (a marker added, a loop renamed, ...).
    void set(int state, const PracticeMarks &marks);
    // The edit that led from state - 1 to state: the states after it go, and state gets
    // the marks of state - 1 moved by the edit.
    void recordEdit(int state, const MarksEdit &edit);
    // The marks of state placed on the recording as opened (state 0).
    PracticeMarks onRecording(int state) const;

private:
    QVector<PracticeMarks> states{PracticeMarks()};
    // edits[i] leads from state i to state i + 1.
    QVector<MarksEdit> edits;
};

#endif // TARDIVOX_PRACTICEMARKSHISTORY_H
