#ifndef TARDIVOX_STAGEDSOURCE_H
#define TARDIVOX_STAGEDSOURCE_H

#include <QString>

#include <functional>
#include <memory>

#include "core/audio/wavfile.h"
#include "core/processing/converterrun.h"
#include "core/view/waveformsummary.h"

// A recording's own file made ready as a work file: copied when it is a WAV file of plain
// samples, decoded otherwise, and summarised for the plots.
struct StagedSource {
    enum class Problem {
        None,
        NotRegular,  // kind says what it is
        NotOpened,   // reason says why, as the system says it
        Unreadable,  // its samples cannot be read
        CopyFailed,  // error is the errno
        DecodeFailed, // verdict says why
        Cancelled,
    };
    Problem problem = Problem::None;
    QString kind;
    QString reason;
    int error = 0;
    ConversionVerdict verdict;
    std::shared_ptr<WaveformSummary> summary;
    WavFile headers;

    bool ok() const { return problem == Problem::None; }
};

// Decodes readable into the work file staged, telling how far it is when it can.
using SourceDecoder = std::function<ConversionVerdict(const QString &readable, const QString &staged,
                                                      const ConversionProgress &progress)>;

// Told the fraction of the work done, 0 to 1; returning false stops it as cancelled.
using StageProgress = std::function<bool(double fraction)>;

// Makes path the work file staged (which is replaced), on the calling thread. A named pipe
// would hold the program (or the converter) up for good, and a device fill the workspace:
// only regular files are taken. On any failure, and when stopped, staged is not left behind.
StagedSource stageSource(const QString &path, const QString &staged, const SourceDecoder &decode,
                         const StageProgress &progress = StageProgress());

#endif // TARDIVOX_STAGEDSOURCE_H
