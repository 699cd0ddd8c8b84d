#ifndef TARDIVOX_TOOLDIALOGS_H
#define TARDIVOX_TOOLDIALOGS_H

#include <QString>

// Converts, cuts or encodes with ffmpeg on the calling (GUI) thread. "-ss" start and "-t"
// length are passed only when above 0. True when the converter ended with exit code 0.
// A converter that ran and failed shows an "FFmpeg Error" box of its own; one that could
// not be run shows nothing: the caller says what failed. On failure, reason (when given)
// gets the cause in a few words for the caller's message, for example "No space left on device".
bool runFfmpeg(const QString &inputPath, const QString &outputPath, double start, double length,
               QString *reason = nullptr);

// Runs the time-stretch processor (method 1 rubberband, else soundstretch) on the calling
// thread. True when it ran to its end, whatever its exit code, which is then written to
// exitCode (and shown in a box of its own when non-zero). False when it could not be run;
// exitCode is then left alone.
bool runProcessor(int method, double tempo, double pitch, const QString &inputPath, const QString &outputPath,
                  int &exitCode);

#endif // TARDIVOX_TOOLDIALOGS_H
