#ifndef TARDIVOX_CONVERTERRUN_H
#define TARDIVOX_CONVERTERRUN_H

#include <QString>
#include <QStringList>

#include <functional>

struct ToolResult;

// What a converter run that has ended came to.
struct ConversionVerdict {
    bool ok = false;
    // It ran to its end and failed by itself: the case its own error box is for.
    bool converterFailed = false;
    // It failed that way and not for a refused or failed write: the input holds no audio.
    bool undecodable = false;
    // Its standard error said "Permission denied".
    bool denied = false;
    // On failure, the cause in a few words ("No space left on device").
    QString reason;
};

// Judges a converter run of inputPath into outputPath ("-ss" start, "-t" length when above
// 0) that had the time limit limitMs. An output refused after exit code 0 is removed.
ConversionVerdict judgeConversion(const ToolResult &result, const QString &program, int limitMs,
                                  const QString &inputPath, const QString &outputPath, double start, double length);

// Why a run that did not end by itself failed; empty when it did.
QString toolInterruption(const ToolResult &result, const QString &program, int limitMs);

// Called with the fraction of the input converted so far, 0 to 1; returning false stops
// the converter, which then counts as cancelled.
using ConversionProgress = std::function<bool(double fraction)>;

// The whole of inputPath decoded into the WAV file outputPath, on the calling thread, which
// it blocks: for a worker thread. The converter tells how far it is (its -progress output,
// against the duration it reports) every tenth of a second or so.
ConversionVerdict decodeFollowing(const QString &inputPath, const QString &outputPath,
                                  const ConversionProgress &progress);
// The same, with the converter's outputOptions before the output (sampleLayoutOptions()).
ConversionVerdict decodeFollowingAs(const QString &inputPath, const QString &outputPath,
                                    const QStringList &outputOptions, const ConversionProgress &progress);

// The seconds converted that a block of the converter's -progress output reports last
// ("out_time_ms=" in microseconds, whatever the name says); -1 when it reports none.
double convertedSeconds(const QByteArray &progressText);

#endif // TARDIVOX_CONVERTERRUN_H
