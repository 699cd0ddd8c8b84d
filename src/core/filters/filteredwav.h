#ifndef TARDIVOX_FILTEREDWAV_H
#define TARDIVOX_FILTEREDWAV_H

#include <QString>

#include <atomic>
#include <functional>

#include "core/filters/filtersettings.h"

// A WAV file through the filters, as the live engine plays it, into a new stereo WAV file of
// the same rate and length: 16-bit where the source has 16 bits or fewer, else 32-bit float.
// Read and written a block at a time. progress (0 to 1) is called now and then; cancel, when
// set, stops the work. False with a reason naming the file on failure or cancel, and
// destination is then not left behind.
struct FilteredWavJob {
    QString source;
    QString destination;
    FilterSettings filters;
    std::function<void(double)> progress;
    const std::atomic_bool *cancel = nullptr;
};
bool writeFilteredWav(const FilteredWavJob &job, QString *reason);

#endif // TARDIVOX_FILTEREDWAV_H
