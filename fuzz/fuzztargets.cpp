/*
 * Runs a fuzzer's raw input through the program's parsers and editing functions and checks what
 * must hold for the results. Each target takes the input bytes and returns an empty string on
 * success, or the text of the first check that failed. Targets share a pattern: decode the input,
 * stop early if the reader refuses it, check the ranges of what was read, then write it and read
 * it again to compare. The anonymous namespace holds the check macros and the helpers that the
 * targets share. The table at the end pairs each target with a name so that a caller can pick one.
 */
#include "fuzztargets.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <cmath>
#include <limits>

#include "core/files/audiofiletype.h"
#include "core/audio/infolines.h"
#include "core/view/plotdata.h"
#include "core/view/waveformsummary.h"
#include "core/processing/processorinput.h"
#include "core/files/settingsfile.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"
#include "core/practice/practicemerge.h"
#include "core/practice/practicerecord.h"
#include "core/view/controlmapping.h"
#include "core/subtitles/subtitlefile.h"
#include "core/subtitles/transcript.h"

namespace fuzz {
namespace {

// On failure this returns from the function it stands in, so it fits only functions that return
// QString. The do/while shell makes it one statement, which lets it follow an unbraced if that has
// an else.
#define FUZZ_CHECK(condition)                                                                        \
    do {                                                                                             \
        if (!(condition))                                                                            \
            return QStringLiteral("%1:%2: %3").arg(QLatin1String(__FILE__)).arg(__LINE__).arg(QLatin1String(#condition)); \
    } while (false)

// Passes on a helper's failure unchanged, so the message still names the line inside the helper.
// The call is evaluated once.
#define FUZZ_PASS(call)                                                                              \
    do {                                                                                             \
        const QString failed = (call);                                                               \
        if (!failed.isEmpty())                                                                       \
            return failed;                                                                           \
    } while (false)

// A file that can't be opened gives the same empty array as an empty file. The size check in
// wavRoundTrip tells them from a good write, as it expects at least 8 bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same paths are written again for every input, so the old content must go first or the tail
// of a longer earlier input would stay. A short write counts as failure.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Fields are compared one by one, not in a single expression, so that the message shows which one
// differs.
QString sameRecord(const WavFile &a, const WavFile &b)
{
    FUZZ_CHECK(a.riffSize() == b.riffSize());
    FUZZ_CHECK(a.audioFormat() == b.audioFormat());
    FUZZ_CHECK(a.numChannels() == b.numChannels());
    FUZZ_CHECK(a.sampleRate() == b.sampleRate());
    FUZZ_CHECK(a.byteRate() == b.byteRate());
    FUZZ_CHECK(a.blockAlign() == b.blockAlign());
    FUZZ_CHECK(a.bitsPerSample() == b.bitsPerSample());
    FUZZ_CHECK(a.fmtExtra() == b.fmtExtra());
    const QList<WavChunk> ca = a.chunks();
    const QList<WavChunk> cb = b.chunks();
    // Must come before the loop, which indexes both lists by the length of the first.
    FUZZ_CHECK(ca.size() == cb.size());
    for (int i = 0; i < ca.size(); ++i) {
        FUZZ_CHECK(ca.at(i).id() == cb.at(i).id());
        FUZZ_CHECK(ca.at(i).data() == cb.at(i).data());
    }
    return QString();
}

// Every chunk but the data chunk is carried over as it was, in its place.
QString sameOtherChunks(const WavFile &before, const WavFile &after)
{
    const QList<WavChunk> a = before.chunks();
    const QList<WavChunk> b = after.chunks();
    FUZZ_CHECK(a.size() == b.size());
    for (int i = 0; i < a.size(); ++i) {
        FUZZ_CHECK(a.at(i).id() == b.at(i).id());
        // Edits change the audio, so the data chunk's bytes are left out here and callers compare
        // them on their own. Its id has still been checked, so it can't move or be renamed.
        if (!a.at(i).isDataChunk())
            FUZZ_CHECK(a.at(i).data() == b.at(i).data());
    }
    return QString();
}

// Tells from the fmt fields alone whether samples are integer PCM, as a second opinion on
// wavSampleCoding. Tag 1 says so directly. Tag 0xFFFE is the extensible form, which holds the real
// tag in bytes 8 and 9 of the extra part, so at least 10 bytes are needed before reading it.
bool isIntegerPcm(const WavFile &file)
{
    const quint16 tag = quint16(file.audioFormat());
    if (tag == 1)
        return true;
    const QByteArray extra = file.fmtExtra();
    return tag == 0xFFFE && extra.size() >= 10
           && qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(extra.constData() + 8)) == 1;
}

// Computes the plot for one step and checks what drawing relies on: lists of equal length, finite
// values and keys that never go backwards. Equal neighbouring keys are allowed.
QString plotPoints(const WavFile &file, int step)
{
    double lo = 0.0;
    double hi = 0.0;
    const QByteArray data = file.dataChunk().data();
    const PlotPoints points = computePlotPoints(file, data, step, &lo, &hi);
    FUZZ_CHECK(points.keys.size() == points.left.size() && points.keys.size() == points.right.size());
    FUZZ_CHECK(points.frameCount >= 0 && points.keys.size() <= points.frameCount);
    for (int i = 0; i < points.keys.size(); ++i) {
        FUZZ_CHECK(std::isfinite(points.keys.at(i)) && std::isfinite(points.left.at(i))
                   && std::isfinite(points.right.at(i)));
        FUZZ_CHECK(i == 0 || points.keys.at(i) >= points.keys.at(i - 1));
    }
    // The value range must include zero, so silence may give 0 for both ends. The axis made from
    // it below must still have a height, while the key axis may have zero width.
    FUZZ_CHECK(lo <= 0.0 && hi >= 0.0);
    const AxisRange keys = keyRange(points, file.sampleRate());
    FUZZ_CHECK(keys.upper >= keys.lower);
    const AxisRange values = valueRange(lo, hi);
    FUZZ_CHECK(values.upper > values.lower);
    return QString();
}

// The summary streamed from the written file is the one made from the record in memory.
QString summaries(const WavFile &file, const QString &path)
{
    // The path must already hold this same record, so wavRoundTrip writes the file before it calls
    // here.
    const WaveformSummary inMemory = WaveformSummary::fromData(file, file.dataChunk().data());
    WaveformSummary streamed;
    FUZZ_CHECK(WaveformSummary::fromFile(path, &streamed));
    FUZZ_CHECK(streamed.frameCount() == inMemory.frameCount() && streamed.lengthMs() == file.lengthMs());
    FUZZ_CHECK(streamed.minValue() == inMemory.minValue() && streamed.maxValue() == inMemory.maxValue());
    FUZZ_CHECK(inMemory.minValue() <= 0.0 && inMemory.maxValue() >= 0.0);
    const qint64 frames = inMemory.frameCount();
    for (int channel = 0; channel < 2; ++channel) {
        // Samples the start, a third of the way in and the last frame. With no frames these become
        // 0, 0 and -1, so both summaries must also agree on a position outside the audio. Channel
        // 1 is asked for even when the file is mono.
        for (qint64 first : {qint64(0), frames / 3, frames - 1}) {
            const PeakSpan a = inMemory.peaks(channel, first, frames, 1);
            const PeakSpan b = streamed.peaks(channel, first, frames, 1);
            FUZZ_CHECK(a.min == b.min && a.max == b.max && a.min <= a.max);
        }
    }
    return QString();
}

// A double in [-0.25, 1.25] from two bytes, with the two highest values standing for
// NaN and infinity.
double fractionFrom(const char *p)
{
    const quint16 v = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
    if (v == 0xFFFF)
        return std::numeric_limits<double>::quiet_NaN();
    if (v == 0xFFFE)
        return std::numeric_limits<double>::infinity();
    // The highest value left is 65533, which gives 1.25, and 0 gives -0.25. The part outside 0 to
    // 1 makes callers face positions before the start and past the end.
    return v / 65533.0 * 1.5 - 0.25;
}

QString checkRange(const DataRange &range, quint64 size, int frame)
{
    FUZZ_CHECK(range.start <= range.end && range.end <= size);
    // A format can have a frame size of 0, and the remainder would then divide by zero. Only order
    // and bounds are checked in that case.
    if (frame > 0)
        FUZZ_CHECK(range.start % quint64(frame) == 0 && range.end % quint64(frame) == 0);
    return QString();
}

// Rebuilds the expected result of a paste by hand and compares it with insertAudio. The refusal
// for a frame size of 0 is handled first because the arithmetic after it divides by the frame
// size.
QString checkInsert(const WavFile &file, double fraction, const QByteArray &audio)
{
    const int frame = file.frameBytes();
    const QByteArray data = file.dataChunk().data();
    WavFile pasted;
    const bool ok = insertAudio(file, fraction, audio, &pasted);
    if (frame <= 0) {
        FUZZ_CHECK(!ok);
        return QString();
    }
    FUZZ_CHECK(ok);
    // Only whole frames go in: 10 bytes of audio with 4-byte frames insert 8, and the last 2 are
    // dropped. The RIFF size must grow by this same number.
    const int inserted = audio.size() - audio.size() % frame;
    const quint64 pos = frameAlignedOffset(quint64(data.size()), fraction, frame);
    FUZZ_CHECK(pos <= quint64(data.size()) && pos % quint64(frame) == 0);
    const QByteArray expected = data.left(int(pos)) + audio.left(inserted) + data.mid(int(pos));
    FUZZ_CHECK(pasted.dataChunk().data() == expected);
    FUZZ_CHECK(pasted.riffSize() == file.riffSize() + quint32(inserted));
    FUZZ_CHECK(pasted.format() == file.format());
    FUZZ_PASS(sameOtherChunks(file, pasted));
    return QString();
}

// Whether a file of that name could be there: it must survive the trip to a file name.
bool nameable(const QString &path)
{
    // Stands in for a look at the disk, so that the result depends on the input alone. Paths that
    // begin with x count as absent, which makes the reader meet entries it has to drop.
    return !path.isEmpty() && QFile::decodeName(QFile::encodeName(path)) == path
           && !path.startsWith(QLatin1Char('x'));
}

void readSettingsText(const QByteArray &bytes, SettingsValues *values)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    // Text mode turns CR LF into LF while reading, and writtenSettings uses the same mode, so line
    // ends match on each platform.
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream in(&buffer);
    readSettings(in, nameable, values);
}

QByteArray writtenSettings(const SettingsValues &values)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream out(&buffer);
    out << settingsText(values);
    // The stream holds text back in its own buffer. Without the flush the array could be returned
    // before the text has reached it.
    out.flush();
    return bytes;
}

// Upper and lower case swapped for ASCII letters only.
QString flipAsciiCase(QString s)
{
    for (QChar &c : s) {
        // The two cases lie 32 apart, as with 'A' at 65 and 'a' at 97. Other letters stay as they
        // are because full Unicode case mapping can change the length of a string or fail to map
        // back.
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 32);
        else if (u >= 'A' && u <= 'Z')
            c = QChar(u + 32);
    }
    return s;
}

} // namespace

// Follows the input through two generations: in.wav is read into first, written to once.wav, read
// into second and written to twice.wav. Input the reader refuses ends the run without a failure,
// provided the probe refused it too.
QString wavRoundTrip(const QByteArray &input)
{
    // Made once per process and used by all inputs, which overwrite the same three files. Two
    // calls at the same time in one process would disturb each other.
    static QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.wav"));
    const QString once = dir.filePath(QStringLiteral("once.wav"));
    const QString twice = dir.filePath(QStringLiteral("twice.wav"));
    FUZZ_CHECK(writeAll(in, input));

    // The probe that decides whether SOLA needs an integer copy reads the file first.
    const WavSampleCoding coding = wavSampleCoding(in);

    // The header check made before a file is copied agrees with the reader.
    const bool probed = probeWavFile(in);
    WavFile first;
    const bool read = readWavFile(in, &first);
    FUZZ_CHECK(probed == read);
    if (!read)
        return QString();
    FUZZ_CHECK(first.frameBytes() > 0 && first.sampleRate() > 0);
    FUZZ_CHECK(first.lengthMs() >= 0);
    int dataChunks = 0;
    for (const WavChunk &chunk : first.chunks())
        dataChunks += chunk.isDataChunk() ? 1 : 0;
    // A record without a data chunk is accepted, but two would leave it open which one holds the
    // audio.
    FUZZ_CHECK(dataChunks <= 1);
    FUZZ_CHECK(first.riffSize() == first.writtenRiffSize());
    // Checked in one direction only, as the probe may answer unknown for a raw input. For the file
    // written below, the answer has to match both ways.
    if (coding == WavSampleCoding::IntegerPcm)
        FUZZ_CHECK(isIntegerPcm(first));

    FUZZ_CHECK(writeWavFile(first, once));
    const QByteArray written = readAll(once);
    // The RIFF size leaves out the 8 bytes of the RIFF id and the size field itself, so a size of
    // 36 means a file of 44 bytes.
    FUZZ_CHECK(quint64(written.size()) == quint64(first.riffSize()) + 8);
    // What was read is written whole and reads back the same.
    WavFile second;
    FUZZ_CHECK(readWavFile(once, &second));
    FUZZ_PASS(sameRecord(first, second));
    FUZZ_CHECK(second.lengthMs() == first.lengthMs());
    FUZZ_CHECK(writeWavFile(second, twice));
    FUZZ_CHECK(readAll(twice) == written);
    // SOLA reads a file as it is only when the probe says integer PCM; a header it cannot
    // place (an extensible fmt without its extension) may count as unknown.
    FUZZ_CHECK((wavSampleCoding(once) == WavSampleCoding::IntegerPcm) == isIntegerPcm(first));

    FUZZ_PASS(plotPoints(first, 1));
    FUZZ_PASS(plotPoints(first, 20));
    FUZZ_PASS(summaries(first, once));
    return QString();
}

// The input is the content of a LIST chunk, beginning with its list type. An input of 20 bytes can
// give at most (20 - 4) / 8 = 2 lines.
QString infoLines(const QByteArray &input)
{
    const QStringList lines = infoLinesFromList(input);
    // Every line needs an 8-byte sub-chunk header after the 4-byte list type.
    FUZZ_CHECK(lines.size() <= qMax(0, (input.size() - 4) / 8));
    for (const QString &line : lines) {
        FUZZ_CHECK(line.contains(QLatin1String(": ")));
        FUZZ_CHECK(!line.startsWith(QLatin1String("Software")));
    }
    // An input under 4 bytes gives a shorter tag here, so the label lookup also meets incomplete
    // and empty tags.
    const QString label = infoTagLabel(input.left(4));
    FUZZ_CHECK(label.size() <= 16);
    return QString();
}

// Builds a WAV record and a clipboard payload from one input, then checks copy, delete, crop and
// paste against plain byte slicing. The first 12 bytes hold the settings: channels, bits, three
// positions, a mode byte and a rate byte. Shorter inputs are skipped, as these reads would run
// past the end.
QString clipboardEdit(const QByteArray &input)
{
    if (input.size() < 12)
        return QString();
    const char *p = input.constData();
    const quint16 channels = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p));
    const quint16 bits = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p + 2));
    const double startFraction = fractionFrom(p + 4);
    const double endFraction = fractionFrom(p + 6);
    const double cursorFraction = fractionFrom(p + 8);
    const uchar mode = uchar(p[10]);
    const qint32 rate = 8000 + uchar(p[11]);

    const QByteArray rest = input.mid(12);
    // The rest is split between the record's audio and the payload. Of 7 bytes, 3 become audio and
    // 4 payload.
    const QByteArray data = rest.left(rest.size() / 2);
    QByteArray payload = rest.mid(rest.size() / 2);

    const quint16 align = quint16(frameBytes(bits, channels));
    QList<WavChunk> chunks;
    // The mode bits vary the chunks around the audio: 2 puts a LIST before it, 4 writes its id in
    // capitals, 8 puts a chunk after it. The LIST entry has an odd length of 3, so it carries a
    // padding byte.
    if (mode & 2)
        chunks.append(WavChunk(QByteArrayLiteral("LIST"), QByteArrayLiteral("INFOINAM\x03\0\0\0abc\0")));
    chunks.append(WavChunk(mode & 4 ? QByteArrayLiteral("DATA") : QByteArrayLiteral("data"), data));
    if (mode & 8)
        chunks.append(WavChunk(QByteArrayLiteral("id3 "), QByteArrayLiteral("tail")));
    // The RIFF size depends on the chunks, so the record is first made with 0 and then given the
    // size it would be written with.
    WavFile file(0, 1, channels, rate, rate * align, align, bits, chunks);
    file = file.withChunks(chunks, quint32(file.writtenRiffSize()));
    // Bit 1 puts the record's own format in front, so the paste with matching formats further down
    // is reached without the fuzzer having to guess those bytes.
    if (mode & 1)
        payload.prepend(file.format().toBytes());

    const int frame = file.frameBytes();
    const quint32 size = quint32(data.size());

    // Copy: the payload holds the format and the selected frames.
    const DataRange range = selectionRange(size, startFraction, endFraction, frame);
    // The two fractions may be reversed, out of range, infinite or NaN, yet the range must come
    // out ordered. The slices below depend on that.
    FUZZ_PASS(checkRange(range, size, frame));
    const QByteArray copied = clipboardPayload(file, range);
    FUZZ_CHECK(copied.size() == WavFormat::imageSize + int(range.length()));
    FUZZ_CHECK(copied.left(WavFormat::imageSize) == file.format().toBytes());
    FUZZ_CHECK(copied.mid(WavFormat::imageSize) == data.mid(int(range.start), int(range.length())));
    const ClipboardAudio own = parseClipboardPayload(copied);
    FUZZ_CHECK(own.hasHeader && own.format == file.format());
    FUZZ_CHECK(own.audio == data.mid(int(range.start), int(range.length())));

    // Delete and crop.
    const WavFile deleted = deleteRange(file, range);
    // With 12 bytes of audio and the range 4 to 8, delete keeps bytes 0 to 4 and 8 to 12, while
    // crop keeps 4 to 8. The end is exclusive.
    FUZZ_CHECK(deleted.dataChunk().data() == data.left(int(range.start)) + data.mid(int(range.end)));
    FUZZ_CHECK(deleted.riffSize() == file.riffSize() - range.length());
    FUZZ_PASS(sameOtherChunks(file, deleted));
    const WavFile cropped = cropToRange(file, range);
    FUZZ_CHECK(cropped.dataChunk().data() == data.mid(int(range.start), int(range.length())));
    FUZZ_CHECK(cropped.riffSize() == file.riffSize() - (size - range.length()));
    FUZZ_PASS(sameOtherChunks(file, cropped));

    // Paste of a payload that anyone may have put on the clipboard.
    const ClipboardAudio clip = parseClipboardPayload(payload);
    if (payload.size() < WavFormat::imageSize) {
        FUZZ_CHECK(!clip.hasHeader && clip.audio.isEmpty());
    } else {
        FUZZ_CHECK(clip.hasHeader);
        FUZZ_CHECK(clip.format == WavFormat::fromBytes(payload.left(WavFormat::imageSize)));
        const QByteArray after = payload.mid(WavFormat::imageSize);
        FUZZ_CHECK(after.startsWith(clip.audio));
        // The division drops odd bits, so 12 bits count as one byte. Under 8 bits or with no
        // channels the result is 0, and as there is no frame to cut to, the audio must be kept
        // whole.
        const qint64 clipFrame = qint64(clip.format.bitsPerSample / 8) * clip.format.numChannels;
        if (clipFrame > 0)
            FUZZ_CHECK(clip.audio.size() % clipFrame == 0 && after.size() - clip.audio.size() < clipFrame);
        else
            FUZZ_CHECK(clip.audio == after);
        if (clip.format == file.format())
            FUZZ_PASS(checkInsert(file, cursorFraction, clip.audio));
        // The insertion on its own also cuts audio of any length to whole frames.
        FUZZ_PASS(checkInsert(file, cursorFraction, after));
    }
    // Channels and bits come straight from the input, so this also asks for the length of a record
    // whose frame size is 0.
    FUZZ_CHECK(file.lengthMs() >= 0);
    return QString();
}

// The raw input can't be compared with the written text, since the reader drops entries. The
// values from the first read are therefore compared with those from a second read of the written
// text.
QString settings(const QByteArray &input)
{
    SettingsValues values;
    readSettingsText(input, &values);
    FUZZ_CHECK(values.recentFiles.size() <= maxRecentFiles);
    for (const QString &path : qAsConst(values.recentFiles)) {
        FUZZ_CHECK(nameable(path));
        FUZZ_CHECK(!path.contains(QLatin1Char('\n')));
    }
    // What is written at close reads back as the same settings at the next start.
    SettingsValues again;
    readSettingsText(writtenSettings(values), &again);
    FUZZ_CHECK(again.graphQuality == values.graphQuality);
    FUZZ_CHECK(again.recentFiles == values.recentFiles);
    // After opening one more recording the list still holds at most five, newest first.
    const QStringList opened = withRecentFile(values.recentFiles, QStringLiteral("/new.wav"));
    FUZZ_CHECK(opened.size() <= maxRecentFiles && opened.first() == QLatin1String("/new.wav"));
    return QString();
}

QString audioFileType(const QByteArray &input)
{
    if (input.isEmpty())
        return QString();
    const QByteArray bytes = input.mid(1);
    // Latin-1 turns each byte into one character, while UTF-8 decoding also gives wider characters
    // and replacements for broken sequences. The lowest bit of the first byte picks between them.
    const QString path = (input.at(0) & 1) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    // The leading :: is needed because the target itself has the same name inside this namespace
    // and would be found first.
    const AudioFileType type = ::audioFileType(path);
    FUZZ_CHECK(type == AudioFileType::Unsupported || type == AudioFileType::Wav || type == AudioFileType::Aiff
               || type == AudioFileType::Mp3 || type == AudioFileType::Mp4);
    if (!path.contains(QLatin1Char('.')))
        FUZZ_CHECK(type == AudioFileType::Unsupported);
    // Case does not count, and only the text after the last full stop does.
    FUZZ_CHECK(::audioFileType(flipAsciiCase(path)) == type);
    // The prefix has a full stop of its own. If the path has none, the last one is now in the
    // folder name, so the result isn't compared in that case.
    FUZZ_CHECK(::audioFileType(QStringLiteral("/some.dir/x") + path) == type || !path.contains(QLatin1Char('.')));

    const QString name = fileNameOf(path);
    FUZZ_CHECK(!name.contains(QLatin1Char('/')));
    FUZZ_CHECK(path.endsWith(name));
    // The name is either the whole path or follows a slash. For "a/b.wav" the sizes are 7 and 5,
    // so the character at index 1 must be the slash.
    FUZZ_CHECK(name.size() == path.size() || path.at(path.size() - name.size() - 1) == QLatin1Char('/'));
    return QString();
}

// What holds for any record read: values in range, marks as the program makes them.
QString checkRecord(const PracticeRecord &record)
{
    FUZZ_CHECK(record.speedPercent >= minSpeedPercent && record.speedPercent <= maxSpeedPercent);
    FUZZ_CHECK(std::abs(record.pitchSemitones) <= maxPitchSemitones);
    FUZZ_CHECK(record.volume >= 0 && record.volume <= 100 && record.cursorMs >= 0);
    const QVector<PracticeMarker> &markers = record.marks.markers();
    FUZZ_CHECK(markers.size() <= practiceMarkerCap && record.marks.loops().size() <= practiceLoopCap);
    // Markers must be in order of position, though two may share one.
    for (int i = 0; i < markers.size(); ++i)
        FUZZ_CHECK(markers.at(i).positionMs >= 0 && (i == 0 || markers.at(i - 1).positionMs <= markers.at(i).positionMs));
    // A loop must have a length above zero, so an equal start and end fails.
    for (const PracticeLoop &loop : record.marks.loops())
        FUZZ_CHECK(loop.startMs >= 0 && loop.endMs > loop.startMs);
    return QString();
}

QString practiceRecord(const QByteArray &input)
{
    const QJsonDocument document = QJsonDocument::fromJson(input);
    if (!document.isObject())
        return QString();
    PracticeRecord record;
    PracticeFileStamp stamp;
    QString error;
    // A refusal is a valid outcome, but it has to come with a reason.
    if (!practiceRecordFromJson(document.object(), &record, &stamp, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return QString();
    }
    FUZZ_PASS(checkRecord(record));
    // What is written reads back as the same record of the same recording.
    PracticeRecord again;
    PracticeFileStamp againStamp;
    FUZZ_CHECK(practiceRecordFromJson(practiceRecordJson(record, stamp), &again, &againStamp, &error));
    FUZZ_CHECK(again == record && againStamp == stamp);
    // A side that changed nothing takes the other's record whole.
    FUZZ_CHECK(mergePracticeRecords(record, record, record) == record);
    // With a default record as the first argument, whichever of the other two differs from it must
    // win whole, on either side.
    const PracticeRecord neutral;
    FUZZ_CHECK(mergePracticeRecords(neutral, neutral, record) == record);
    FUZZ_CHECK(mergePracticeRecords(neutral, record, neutral) == record);
    // Here one side has gone back to the defaults. The merged record is only checked for valid
    // values, not compared with an expected one.
    FUZZ_PASS(checkRecord(mergePracticeRecords(record, neutral, record)));
    return QString();
}

QString subtitles(const QByteArray &input)
{
    if (input.isEmpty())
        return QString();
    static const char *const names[] = {"talk.srt", "talk.vtt", "talk.ass", "talk.ssa", "talk.txt"};
    // The first byte picks the file name, and with it the extension the parser sees: 7 % 5 = 2
    // gives talk.ass. The cast to uchar keeps bytes above 127 from giving a negative index.
    const QString name = QLatin1String(names[uchar(input[0]) % 5]);
    const SubtitleLoad load = parseSubtitleBytes(input.mid(1), name);
    if (!load.ok()) {
        FUZZ_CHECK(load.lines.isEmpty());
        return QString();
    }
    FUZZ_CHECK(!load.brokenCue || !load.notice.isEmpty());
    for (int i = 0; i < load.lines.size(); ++i) {
        const SubtitleLine &line = load.lines.at(i);
        FUZZ_CHECK(std::isfinite(line.startMs) && std::isfinite(line.endMs));
        FUZZ_CHECK(line.startMs >= 0.0 && line.endMs >= line.startMs);
        FUZZ_CHECK(i == 0 || load.lines.at(i - 1).startMs <= line.startMs);
    }
    const Transcript transcript(load.lines, name);
    // Tries times before, inside and far past usual subtitles. The result is a line's index, or -1
    // for none.
    for (const double ms : {-1.0, 0.0, 1000.0, 1e9}) {
        const int at = transcript.lineAt(ms);
        FUZZ_CHECK(at >= -1 && at < transcript.size());
    }
    for (const SubtitleLine &line : load.lines) {
        // At a line's own start some line must be found, and it can't start later. It needn't be
        // the same line, as several may overlap or start together.
        const int at = transcript.lineAt(line.startMs);
        FUZZ_CHECK(at >= 0 && transcript.line(at).startMs <= line.startMs);
    }
    return QString();
}

// The table is static, so the returned pointer stays valid after the call. The count follows from
// the array's size, so a new target needs only its own entry here.
const Target *targets(int *count)
{
    static const Target all[] = {
        {"wavfile", wavRoundTrip},  {"infolines", infoLines},         {"clipboard", clipboardEdit},
        {"settings", settings},     {"audiofiletype", audioFileType}, {"practicerecord", practiceRecord},
        {"subtitles", subtitles},
    };
    *count = int(sizeof all / sizeof all[0]);
    return all;
}

} // namespace fuzz
