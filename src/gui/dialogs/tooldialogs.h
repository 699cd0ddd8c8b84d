#ifndef TARDIVOX_TOOLDIALOGS_H
#define TARDIVOX_TOOLDIALOGS_H

#include <QString>
#include <QStringList>

#include "core/processing/soundsettings.h"

// The foreground tool runs, on the GUI thread. The windows take no input while a tool runs
// but go on repainting; a close request stops the tool (ForegroundTools). Each run has a
// time limit that grows with the audio it works on (toolTimeLimitMs).

// Converts, cuts or encodes with ffmpeg. "-ss" start and "-t" length are passed only when
// above 0. True when the converter ended with exit code 0, reported no failed write, and its
// output is whole and as long as asked. A converter that ran and failed shows an "FFmpeg
// Error" box of its own; any other failure shows nothing: the caller says what failed. On
// failure, reason (when given) gets the cause in a few words for the caller's message, for
// example "No space left on device" or "the written file is cut short". An output refused
// after exit code 0 is removed.
bool runFfmpeg(const QString &inputPath, const QString &outputPath, double start, double length,
               QString *reason = nullptr);

// The whole of a file decoded by ffmpeg into a WAV file, as runFfmpeg() does, but showing
// nothing: undecodable is set when ffmpeg ran and could not decode it (it holds no audio that
// can be read); any other failure (ffmpeg missing, stopped, its output unusable) leaves it
// false. reason as for runFfmpeg(). outputOptions go before the output's name
// (sampleLayoutOptions(), for instance).
bool decodeWithFfmpeg(const QString &inputPath, const QString &outputPath, QString *reason, bool *undecodable,
                      const QStringList &outputOptions = QStringList());

// Runs the time-stretch processor of method (processors.h). True when it
// ran to its end: with exit code 0 only when its output is whole and as long as the speed
// asks; a non-zero code (a crash gives the signal's number, or -1) is written to exitCode
// and shown in a box of its own. False, with exitCode left alone and reason (when given)
// set, when it could not be run, was stopped or hit its time limit, when its output cannot
// be used (that output is removed), and for a recording without frames, which is never
// handed to a processor.
bool runProcessor(int method, double tempo, double pitch, const QString &inputPath, const QString &outputPath,
                  int &exitCode, QString *reason = nullptr);
// The same with the settings' processor, speed, pitch and engine.
bool runProcessor(const SoundSettings &settings, const QString &inputPath, const QString &outputPath,
                  int &exitCode, QString *reason = nullptr);

#endif // TARDIVOX_TOOLDIALOGS_H
