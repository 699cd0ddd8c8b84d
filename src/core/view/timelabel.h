#ifndef TARDIVOX_TIMELABEL_H
#define TARDIVOX_TIMELABEL_H

#include <QString>

// "mm:ss.t" below an hour, else "hh:mm:ss.t"; tenths cut, not rounded, so that the label
// never shows a time the cursor has not reached. Negative times count as 0.
QString timeWithTenths(double ms);

// The window's time label: "01:23.4 / 04:00.0", the cursor and the recording's length, and
// with a selection a second line "Selection 00:10.0–00:12.5 (2.5 s)", its ends in either
// order given.
QString timeLabelText(double cursorMs, double durationMs, bool hasSelection, double startMs, double endMs);

#endif // TARDIVOX_TIMELABEL_H
