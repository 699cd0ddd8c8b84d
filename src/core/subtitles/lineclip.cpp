/*
 * Turns a line's times into fractions of the recording and has the WAV editor write that stretch
 * of the processed sound to a file of its own.
 */
#include "core/subtitles/lineclip.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"

bool cutLineClip(const QString &heard, const SubtitleLine &line, double lengthMs, const QString &cut, QString *why)
{
    const double startFraction = recordingFraction(line.startMs, lengthMs);
    // A line that runs past the recording is cut at its end: 10200 ms of a 10000 ms recording
    // counts as 10000.
    const double endFraction = recordingFraction(qMin(line.endMs, lengthMs), lengthMs);
    // The editor takes a sink, but nothing here needs the samples it is handed.
    const EditSink nowhere = [](const WavFile &, const char *, qint64) {};
    WavFile headers;
    const FileEdit edit = editWavFile(heard, cut, startFraction, endFraction, true, nowhere, &headers);
    if (edit == FileEdit::Done)
        return true;
    *why = edit == FileEdit::ReadFailed
        ? QCoreApplication::translate("LineClip", "The processed sound could not be read.")
        : QCoreApplication::translate("LineClip", "The line could not be written to the work folder.");
    return false;
}
