/*
 * Finds the text subtitles inside a recording and reads one of them as lines timed to the decoded
 * audio. ffprobe lists the streams and start times, from which a time offset is worked out; a
 * second probe of the first audio frame refines it. The caller picks a track from that list and
 * passes it, with the offset, to the reading function, which has the converter write a SubRip file
 * and shifts its times. Tool output goes through files in the work folder that are removed after
 * use.
 */
#include "core/subtitles/embeddedsubtitles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/processing/toolrunner.h"
#include "core/subtitles/subtitlesibling.h"

namespace {

// The match is exact, on the names ffprobe gives its codecs. Picture formats such as dvd_subtitle
// are not in the list and so are left out.
bool isTextCodec(const QString &codec)
{
    static const QStringList text{"subrip", "srt", "webvtt", "ass", "ssa", "mov_text", "text"};
    return text.contains(codec);
}

// ffprobe writes times as JSON strings. A missing value, a JSON number or text such as "N/A" comes
// out as 0.
double seconds(const QJsonValue &value)
{
    bool ok = false;
    const double s = value.toString().toDouble(&ok);
    return ok ? s : 0.0;
}

// Unique per run, so that two recordings open one after the other never share a file.
QString workFile(const QString &workFolder, const QString &name)
{
    static int run = 0;
    return QStringLiteral("%1/%2_sub%3_%4").arg(workFolder).arg(QCoreApplication::applicationPid()).arg(++run).arg(name);
}

// A subtitle extraction reads the whole file; a long film takes a while.
constexpr int extractTimeLimitMs = 5 * 60 * 1000;


// Runs one probe and returns what it wrote; false with *error set when it failed.
bool runProbe(const ToolCommand &command, const QString &output, QByteArray *json, QString *error)
{
    // The file is opened only after the tool succeeded, so *json keeps its old content on failure.
    const ToolResult result = runTool(command.program, command.arguments, toolTimeLimitMs(0));
    QFile file(output);
    const bool read = result.succeeded() && file.open(QIODevice::ReadOnly);
    if (read)
        *json = file.readAll();
    else
        *error =
            result.ran ? result.errorText.trimmed() : QCoreApplication::translate("Subtitles", "ffprobe did not run.");
    file.close();
    // Removed whether or not the probe worked, which also lets the caller use the same path for
    // its next probe.
    file.remove();
    return read;
}

} // namespace

QString subtitleProbeProgram()
{
    return QStringLiteral("ffprobe");
}

ToolCommand subtitleProbeCommand(const QString &recordingPath, const QString &outputPath)
{
    // Asks for just the entries parseSubtitleProbe() looks up; a field it is to read in future
    // must be added here as well.
    return {subtitleProbeProgram(),
            {"-v", "error", "-show_entries",
             "stream=index,codec_type,codec_name,start_time:stream_tags=language,title:format=start_time", "-of",
             "json", "-o", toolPath(outputPath), toolPath(recordingPath)}};
}

SubtitleProbe parseSubtitleProbe(const QByteArray &json)
{
    SubtitleProbe probe;
    QJsonParseError problem;
    const QJsonDocument document = QJsonDocument::fromJson(json, &problem);
    // Text that does not parse gives a null document, which is no object either, so both cases end
    // here.
    if (!document.isObject()) {
        probe.error = QCoreApplication::translate("Subtitles", "The streams of the recording could not be read (%1).")
                          .arg(problem.errorString());
        return probe;
    }
    const double fileStart = seconds(document[QStringLiteral("format")][QStringLiteral("start_time")]);
    probe.fileStartMs = fileStart * 1000.0;
    bool audioSeen = false;
    // Counts picture subtitles too, because the converter's "0:s:N" does. With a picture stream
    // first and a SubRip one second, the SubRip stream is track 1 although it is the first in the
    // list.
    int track = 0;
    for (const QJsonValue &value : document[QStringLiteral("streams")].toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream[QStringLiteral("codec_type")].toString();
        // The first audio stream alone sets the offset, matching the "a:0" of the frame probe.
        // Without audio the offset stays 0.
        if (type == QLatin1String("audio") && !audioSeen) {
            audioSeen = true;
            // A file starting at 0 s whose audio starts at 0.5 s gives -500: a cue at 2000 ms
            // belongs at 1500 ms of the decoded audio.
            probe.offsetMs = (fileStart - seconds(stream[QStringLiteral("start_time")])) * 1000.0;
        }
        if (type != QLatin1String("subtitle"))
            continue;
        const QString codec = stream[QStringLiteral("codec_name")].toString();
        const QJsonObject tags = stream[QStringLiteral("tags")].toObject();
        if (isTextCodec(codec))
            probe.streams << SubtitleStream{track, codec, tags[QStringLiteral("language")].toString(),
                                            tags[QStringLiteral("title")].toString()};
        ++track;
    }
    return probe;
}

ToolCommand firstAudioFrameCommand(const QString &recordingPath, const QString &outputPath)
{
    // The read interval stops after one packet, so the probe need not go through the whole
    // recording.
    return {subtitleProbeProgram(),
            {"-v", "error", "-select_streams", "a:0", "-show_entries", "frame=pts_time", "-read_intervals", "%+#1",
             "-of", "json", "-o", toolPath(outputPath), toolPath(recordingPath)}};
}

// Replaces the offset taken from the stream's start time rather than adding to it. JSON that
// cannot be read yields no frames and leaves the probe as it was.
void alignToFirstFrame(SubtitleProbe *probe, const QByteArray &frameJson)
{
    const QJsonArray frames = QJsonDocument::fromJson(frameJson)[QStringLiteral("frames")].toArray();
    if (frames.isEmpty() || !frames[0].toObject().contains(QStringLiteral("pts_time")))
        return;
    // A file start of 0 and a first frame at 0.0065 s give -6.5 ms.
    probe->offsetMs = probe->fileStartMs - seconds(frames[0][QStringLiteral("pts_time")]) * 1000.0;
}

ToolCommand subtitleExtractCommand(const QString &recordingPath, int track, const QString &outputPath)
{
    // The converter must not wait for an answer: -nostdin keeps it off the console and -y
    // overwrites without asking.
    return {converterProgram(),
            {"-v", "error", "-nostdin", "-y", "-i", toolPath(recordingPath), "-map",
             QStringLiteral("0:s:%1").arg(track), "-c:s", "srt", "-f", "srt", toolPath(outputPath)}};
}

// A tag missing from the table comes back as localeLanguage() gives it, so two-letter codes pass
// through and rare languages can still be compared with each other.
QString twoLetterLanguage(const QString &tag)
{
    // ISO 639-2 codes (both the B and T forms) of the languages learners most often meet.
    static const QHash<QString, QString> codes{
        {"eng", "en"}, {"ger", "de"}, {"deu", "de"}, {"fre", "fr"}, {"fra", "fr"}, {"spa", "es"}, {"ita", "it"},
        {"por", "pt"}, {"dut", "nl"}, {"nld", "nl"}, {"rus", "ru"}, {"jpn", "ja"}, {"chi", "zh"}, {"zho", "zh"},
        {"kor", "ko"}, {"pol", "pl"}, {"swe", "sv"}, {"tur", "tr"}, {"ara", "ar"}, {"cze", "cs"}, {"ces", "cs"},
        {"gre", "el"}, {"ell", "el"}, {"hun", "hu"}, {"fin", "fi"}, {"dan", "da"}, {"nor", "no"}, {"nob", "nb"},
        {"heb", "he"}, {"hin", "hi"}, {"ukr", "uk"}, {"vie", "vi"}, {"tha", "th"}, {"ind", "id"}, {"rum", "ro"},
        {"ron", "ro"}, {"cat", "ca"}, {"per", "fa"}, {"fas", "fa"}, {"bul", "bg"}, {"hrv", "hr"}, {"srp", "sr"}};
    const QString lower = localeLanguage(tag);
    return codes.value(lower, lower);
}

// Returns the stream's track number, not its place in the vector; the two differ when picture
// subtitles were left out.
int chooseSubtitleTrack(const QVector<SubtitleStream> &streams, const QString &localeName)
{
    if (streams.isEmpty())
        return -1;
    const QString language = localeLanguage(localeName);
    for (const SubtitleStream &stream : streams) {
        if (!language.isEmpty() && twoLetterLanguage(stream.language) == language)
            return stream.track;
    }
    return streams.first().track;
}

// With "eng" shown from track 0, "ger" on 1 and "fre" on 2, a French locale gets 2. An English one
// gets 1: its own language is the one shown, so the first of the others is taken.
int chooseTranslationTrack(const QVector<SubtitleStream> &streams, int subtitleTrack, const QString &localeName)
{
    QString shown;
    for (const SubtitleStream &stream : streams) {
        // An untagged stream leaves this empty, and then every other stream with a language tag
        // qualifies.
        if (stream.track == subtitleTrack)
            shown = twoLetterLanguage(stream.language);
    }
    QVector<int> others;
    const QString own = localeLanguage(localeName);
    for (const SubtitleStream &stream : streams) {
        const QString language = twoLetterLanguage(stream.language);
        if (stream.track == subtitleTrack || language.isEmpty() || language == shown)
            continue;
        // Returns at once, so the locale's language wins over streams already collected in others.
        if (!own.isEmpty() && language == own)
            return stream.track;
        others << stream.track;
    }
    return others.isEmpty() ? -1 : others.first();
}

SubtitleProbe probeSubtitleStreams(const QString &recordingPath, const QString &workFolder)
{
    const QString output = workFile(workFolder, QStringLiteral("streams.json"));
    QByteArray json;
    QString error;
    if (!runProbe(subtitleProbeCommand(recordingPath, output), output, &json, &error)) {
        SubtitleProbe probe;
        probe.error = QCoreApplication::translate("Subtitles", "The streams of %1 could not be read: %2")
                          .arg(QFileInfo(recordingPath).fileName(), error);
        return probe;
    }
    SubtitleProbe probe = parseSubtitleProbe(json);
    // The second probe is skipped when there are no text streams to shift. If it fails, the offset
    // from the stream's start time stands and no error is reported.
    if (probe.ok() && !probe.streams.isEmpty() &&
        runProbe(firstAudioFrameCommand(recordingPath, output), output, &json, &error))
        alignToFirstFrame(&probe, json);
    return probe;
}

SubtitleLoad readSubtitleStream(const QString &recordingPath, int track, double offsetMs, const QString &workFolder)
{
    const QString output = workFile(workFolder, QStringLiteral("track.srt"));
    const ToolCommand command = subtitleExtractCommand(recordingPath, track, output);
    const ToolResult result = runTool(command.program, command.arguments, extractTimeLimitMs);
    SubtitleLoad load;
    if (!result.succeeded()) {
        load.error = QCoreApplication::translate("Subtitles", "The subtitles of %1 could not be read: %2")
                         .arg(QFileInfo(recordingPath).fileName(),
                              result.ran ? result.errorText.trimmed()
                                         : QCoreApplication::translate("Subtitles", "ffmpeg did not run."));
        // A converter that failed or ran out of time may have left part of a file.
        QFile::remove(output);
        return load;
    }
    load = readSubtitleFile(output);
    QFile::remove(output);
    // The work file's name means nothing to the user; the recording's and track's do.
    load.notice.replace(QFileInfo(output).fileName(),
                        QCoreApplication::translate("Subtitles", "%1 (subtitle track %2)")
                            .arg(QFileInfo(recordingPath).fileName())
                            .arg(track + 1));
    for (SubtitleLine &line : load.lines) {
        // Clamped so that no line starts before 0 or ends before it starts. With an offset of
        // -500, a cue from 200 to 900 becomes 0 to 400, and one from 200 to 400 becomes 0 to 0 but
        // stays in the list.
        line.startMs = qMax(0.0, line.startMs + offsetMs);
        line.endMs = qMax(line.startMs, line.endMs + offsetMs);
    }
    return load;
}
