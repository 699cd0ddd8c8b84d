// How soon the note, the tuning, the beats and the key of a recording are there, on one core.
#ifndef TARDIVOX_BENCH_ANALYSISBENCH_H
#define TARDIVOX_BENCH_ANALYSISBENCH_H

#include <QString>

// analysis_5min: a 5-minute stereo recording (a melody over a beat) written into scratch,
// analysed runs times with the process held to one core.
void analysisFigure(const QString &scratch, int runs);

#endif // TARDIVOX_BENCH_ANALYSISBENCH_H
