/*
 * Judges a tool's output after the run and words the reason when it cannot be used.
 * converterOutputProblem() and processorOutputProblem() work out how long the output should last,
 * then problemOf() checks the error text, the file's wholeness and its duration, in that order,
 * and returns the first problem found. An empty string means no problem.
 */
#include "core/processing/tooloutput.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "core/audio/writtenaudio.h"
#include "core/files/folderproblem.h"
#include "core/view/localenumber.h"

#include <cerrno>

namespace {

// The longest frame of the common encoders, in samples (MP3 1152, AAC 1024).
constexpr double encoderFrameSamples = 1152.0;

// At 44100 Hz this is 2304 / 44100 + 0.02, about 0.072 s. Rates below 8000, 0 included, count as
// 8000, which also keeps the division valid.
double converterTolerance(int sampleRate)
{
    return 2.0 * encoderFrameSamples / qMax(sampleRate, 8000) + 0.02;
}

// A tool that stops writing on a full disk may say nothing of it and end with code 0: a file
// cut short on a disk with less than this left is taken for one cut short by the disk.
constexpr qint64 fullDiskMargin = 1 << 20;

QString shortOutputProblem(const QString &problem, const QString &output)
{
    // Only the general "cut short" text is looked into further; a reason that already names its
    // cause is passed on.
    if (problem != cutShortProblem())
        return problem;
    const int error = folderWriteProblem(QFileInfo(output).absolutePath(), fullDiskMargin);
    return error == ENOSPC ? systemErrorText(ENOSPC) : problem;
}

QString problemOf(const QString &errorText, const QString &output, ExpectedDuration expected, bool converter)
{
    // The tool's own words come first because they name the cause, where the file would only show
    // the effect.
    const QString reported = writeFailureIn(errorText);
    if (!reported.isEmpty())
        return shortOutputProblem(reported, output);
    const WrittenAudio written = checkWrittenAudio(output);
    if (!written.whole)
        return shortOutputProblem(written.problem, output);
    // The tolerance depends on the output's sample rate, known only once the file has been read.
    // expected is a copy, so the caller's stays unchanged.
    if (converter)
        expected.tolerance = converterTolerance(written.sampleRate);
    // A negative duration means it could not be told; a whole file is then accepted without
    // comparing lengths.
    return written.seconds < 0.0 ? QString() : shortOutputProblem(durationProblem(written.seconds, expected), output);
}

} // namespace

QString writeFailureIn(const QString &errorText)
{
    // Searched for in this order anywhere in the text, so the first entry found wins, not the
    // first one printed.
    static const QStringList systemReasons = {QStringLiteral("No space left on device"),
                                              QStringLiteral("Disk quota exceeded"), QStringLiteral("File too large"),
                                              QStringLiteral("Input/output error"),
                                              QStringLiteral("Read-only file system")};
    for (const QString &reason : systemReasons) {
        if (errorText.contains(reason))
            return reason;
    }
    // ffmpeg's own words for a write that failed, with the system's reason after the last colon.
    static const QRegularExpression failedWrite(
        QStringLiteral("^.*(Error writing trailer|Error closing file|av_interleaved_write_frame\\(\\)).*$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = failedWrite.match(errorText);
    if (!match.hasMatch())
        return QString();
    // "Error writing trailer of out.mp3: Invalid argument" yields "Invalid argument".
    const QString line = match.captured(0).trimmed();
    const int colon = line.lastIndexOf(QStringLiteral(": "));
    const QString reason = colon >= 0 ? line.mid(colon + 2).trimmed() : QString();
    // A failed write without a stated reason must still give some text, since an empty result
    // would mean that nothing failed.
    return reason.isEmpty() ? cutShortProblem() : reason;
}

double reportedInputSeconds(const QString &errorText)
{
    if (errorText.contains(QStringLiteral("Estimating duration from bitrate")))
        return -1.0;
    // A cover picture in an MP3 is a video stream too, but it has no length of its own.
    static const QRegularExpression video(QStringLiteral("Stream #0:\\d+.*: Video: (?!.*\\(attached pic\\))"));
    if (video.match(errorText).hasMatch())
        return -1.0;
    static const QRegularExpression duration(QStringLiteral("Duration: (\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)"));
    const QRegularExpressionMatch m = duration.match(errorText);
    if (!m.hasMatch())
        return -1.0;
    // "00:01:02.50" gives 0 + 60 + 2.5 = 62.5. A report of "Duration: N/A" does not match and has
    // already returned -1.
    return m.captured(1).toDouble() * 3600.0 + m.captured(2).toDouble() * 60.0 + m.captured(3).toDouble();
}

double audioSecondsEstimate(const QString &path)
{
    const double wav = wavFileSeconds(path);
    if (wav >= 0.0)
        return wav;
    // A file of 5,000,000 bytes counts as 5000 s.
    return double(QFileInfo(path).size()) / 1000.0;
}

QString converterOutputProblem(const QString &errorText, const QString &input, const QString &output, double start,
                               double length)
{
    ExpectedDuration expected;
    // A WAV's own length is preferred; the report is consulted only when the input gives none, and
    // then an output longer than expected is accepted.
    double inputSeconds = wavFileSeconds(input);
    if (inputSeconds < 0.0) {
        inputSeconds = reportedInputSeconds(errorText);
        expected.onlyShorterFails = true;
    }
    if (inputSeconds >= 0.0) {
        // With 180 s of input, start 170 and length 20, 10 s remain and the smaller value, 10, is
        // expected. A negative start counts as 0, as converterCommand() leaves it out. If the
        // input's length is unknown, expected.seconds keeps its default.
        expected.seconds = qMax(0.0, inputSeconds - qMax(0.0, start));
        if (length > 0.0)
            expected.seconds = qMin(expected.seconds, length);
    }
    return problemOf(errorText, output, expected, true);
}

QString processorOutputProblem(const QString &errorText, double inputSeconds, double tempo, const QString &output)
{
    ExpectedDuration expected;
    if (inputSeconds >= 0.0 && tempo > 0.0) {
        // 60 s at tempo 80 should last 75 s, with a tolerance of 0.05 + 0.0375 = 0.0875 s. The
        // guard above also keeps a tempo of 0 out of the division.
        expected.seconds = inputSeconds * 100.0 / tempo;
        expected.tolerance = 0.05 + 0.0005 * expected.seconds;
    }
    return problemOf(errorText, output, expected, false);
}

QString timeLimitProblem(const QString &program, int timeLimitMs)
{
    return QCoreApplication::translate("ToolMessages", "%1 did not finish within %2 s and was stopped")
        .arg(program, localeNumber(timeLimitMs / 1000.0, 3));
}

QString processorInputProblem(double inputSeconds)
{
    // Only an exact 0 is refused; a negative length stands for an unknown one and lets the
    // recording through.
    return inputSeconds == 0.0 ? QCoreApplication::translate("ToolMessages", "the recording holds no audio")
                               : QString();
}
