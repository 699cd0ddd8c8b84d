#ifndef TARDIVOX_EMBEDDEDSUBTITLES_H
#define TARDIVOX_EMBEDDEDSUBTITLES_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include "core/processing/toolcommands.h"
#include "core/subtitles/subtitlefile.h"

// One text subtitle stream of a recording (SubRip, WebVTT, ASS/SSA, mov_text).
struct SubtitleStream {
    int track = 0; // among the recording's subtitle streams, from 0, as "-map 0:s:N" counts
    QString codec;
    QString language; // as the file tags it ("eng", "ger"), may be empty
    QString title;
};

// What the probe of a recording says about its subtitles.
struct SubtitleProbe {
    QVector<SubtitleStream> streams; // text streams only; picture subtitles cannot be read
    // Added to a cue's time as the converter writes it to put it on the decoded audio:
    // the audio is decoded from its first sample, which need not be the file's start.
    double offsetMs = 0.0;
    double fileStartMs = 0.0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

QString subtitleProbeProgram(); // "ffprobe"

// ffprobe of the streams and start times as JSON, written to outputPath.
ToolCommand subtitleProbeCommand(const QString &recordingPath, const QString &outputPath);
SubtitleProbe parseSubtitleProbe(const QByteArray &json);

// ffprobe of the first decoded audio frame, whose time counts the priming a decoder drops
// (Opus pre-skip), as JSON written to outputPath.
ToolCommand firstAudioFrameCommand(const QString &recordingPath, const QString &outputPath);
// The probe's offset from the first decoded audio frame's time; unchanged without one.
void alignToFirstFrame(SubtitleProbe *probe, const QByteArray &frameJson);

// The converter writing subtitle stream `track` as SubRip to outputPath.
ToolCommand subtitleExtractCommand(const QString &recordingPath, int track, const QString &outputPath);

// The stream opened first: the first one whose language is the locale's, else the first;
// -1 for none.
int chooseSubtitleTrack(const QVector<SubtitleStream> &streams, const QString &localeName);

// The stream shown as the translation of stream subtitleTrack: another one tagged with a
// language other than that one's (any, for an untagged one); the locale's first, else the
// first. -1 for none.
int chooseTranslationTrack(const QVector<SubtitleStream> &streams, int subtitleTrack, const QString &localeName);

// The ISO 639-1 code of a language tag as files write it: "de" for "ger", "deu" or "de".
QString twoLetterLanguage(const QString &tag);

// Runs the probe on a recording, its output kept in workFolder.
SubtitleProbe probeSubtitleStreams(const QString &recordingPath, const QString &workFolder);

// The lines of one stream, read through a SubRip file in workFolder, moved by offsetMs.
SubtitleLoad readSubtitleStream(const QString &recordingPath, int track, double offsetMs, const QString &workFolder);

#endif // TARDIVOX_EMBEDDEDSUBTITLES_H
