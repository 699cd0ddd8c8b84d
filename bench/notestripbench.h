// How soon the note strip of a recording is there, on one core, and what it holds in memory.
#ifndef TARDIVOX_BENCH_NOTESTRIPBENCH_H
#define TARDIVOX_BENCH_NOTESTRIPBENCH_H

#include <QString>

// note_strip_5min: a 5-minute stereo 44.1 kHz recording written into scratch, its whole
// strip made runs times with the process held to one core; the strip's bytes against the
// file's. note_strip_60min_view: the 20 s in view of a 60-minute one, mid-way, until shown.
void noteStripFigures(const QString &scratch, int runs, bool hour);

#endif // TARDIVOX_BENCH_NOTESTRIPBENCH_H
