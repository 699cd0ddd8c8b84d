#ifndef TARDIVOX_TOOLOUTPUT_H
#define TARDIVOX_TOOLOUTPUT_H

#include <QString>

// Whether what a tool wrote can be used. A tool's exit code 0 is not enough: ffmpeg ends
// with 0 when only its last writes failed, and a processor may stop writing on a full
// disk and still end with 0. A file is used only when it is whole and as long as asked.

// The write failure a tool reported on standard error, in the system's words ("No space
// left on device"); empty when it reported none.
QString writeFailureIn(const QString &errorText);

// The duration of the converter's input as it reports it ("Duration: 00:01:02.50"); -1
// when it gives none, estimates it from the bit rate, or the input holds video, whose
// length may exceed the audio's.
double reportedInputSeconds(const QString &errorText);

// The seconds of audio in a file: exact for a WAV; else at most one second in each
// kilobyte, so a generous estimate for the time limit of a conversion.
double audioSecondsEstimate(const QString &path);

// Why the converter's output cannot be used, although the converter ended with code 0;
// empty when it can. The output must be whole and, where the input's duration is known,
// last from start to the input's end, cut to length when above 0, within two frames
// (encoders add delay and padding). An input known only from the report may yield more.
QString converterOutputProblem(const QString &errorText, const QString &input, const QString &output, double start,
                               double length);

// The same for a time-stretch processor: the output lasts inputSeconds * 100 / tempo, to
// within 50 ms plus 0.05 %: the real tools are exact to a sample or two at every speed.
QString processorOutputProblem(const QString &errorText, double inputSeconds, double tempo, const QString &output);

// Why a tool that was killed at its time limit failed.
QString timeLimitProblem(const QString &program, int timeLimitMs);

// Why a recording is not handed to a processor: rubberband never ends on a recording
// without frames. Empty when it can be processed.
QString processorInputProblem(double inputSeconds);

#endif // TARDIVOX_TOOLOUTPUT_H
