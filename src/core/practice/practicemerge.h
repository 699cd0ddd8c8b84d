#ifndef TARDIVOX_PRACTICEMERGE_H
#define TARDIVOX_PRACTICEMERGE_H

#include "core/practice/practicerecord.h"

// The record of a recording two windows have open, each saving its own: base is the record
// both sides went on from (as this window last read or wrote it), ours this window's now,
// theirs what the other wrote since. Markers and loops merge as sets: what either side added
// is kept and what either removed goes. A setting is ours where we changed it from base, else
// theirs: of two changes, the later writer's wins.
PracticeRecord mergePracticeRecords(const PracticeRecord &base, const PracticeRecord &ours,
    const PracticeRecord &theirs);

#endif // TARDIVOX_PRACTICEMERGE_H
