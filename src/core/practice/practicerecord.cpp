/*
 * Turns a practice record and the stamp of its recording file into a JSON object and back.
 * practiceRecordFromJson() sends the required fields through one FieldReader, which remembers the
 * first bad one, so the readers run on with substitute values and the error is checked before
 * anything reaches the caller. Filters, subtitles and line texts are read straight from the JSON
 * and fall back to defaults instead of failing the record. Numbers are bounded before they are
 * converted to integers, and caps limit how many markers, loops and lines are taken in.
 */
#include "core/practice/practicerecord.h"

#include <QCoreApplication>

#include <QJsonArray>
#include <QJsonValue>
#include <QPair>
#include <QVector>

#include <cmath>

#include "core/processing/processors.h"
#include "core/subtitles/subtitlefile.h"
#include "core/view/controlmapping.h"

namespace {

// JSON numbers are doubles: integers beyond this are not exact, and bounding a number to it
// before converting keeps the conversion defined.
constexpr double largestExactInteger = 9007199254740992.0; // 2^53

// Pitch is kept to two decimals: 1.006 becomes 1.01.
double inHundredths(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Reads the fields of one object, noting the first that is missing or of the wrong type;
// numbers are brought within the bounds asked for.
class FieldReader
{
public:
    // Keeps a reference, so the object must outlive the reader: callers give the result of
    // toObject() a named variable rather than pass the temporary.
    explicit FieldReader(const QJsonObject &json) : m_json(json) {}

    double number(const char *key, double lowest, double highest)
    {
        const QJsonValue value = field(key, QJsonValue::Double);
        // A bad field yields the lowest bound, which keeps the caller going until it looks at
        // badField().
        return value.isDouble() ? qBound(lowest, value.toDouble(), highest) : lowest;
    }
    qint64 integer(const char *key, double lowest, double highest)
    {
        // The bounds are applied before rounding, so a huge number cannot overflow the integer:
        // 1e300 read as a position becomes 2^53.
        return qRound64(number(key, lowest, highest));
    }
    qint64 position(const char *key) { return integer(key, 0, largestExactInteger); }
    QString string(const char *key) { return field(key, QJsonValue::String).toString(); }
    QJsonArray array(const char *key) { return field(key, QJsonValue::Array).toArray(); }
    // A field a record may lack (added after its version): false when absent.
    bool optionalFlag(const char *key)
    {
        // Only absence is forgiven: a field that is there but not a bool still counts as bad.
        if (!m_json.contains(QLatin1String(key)))
            return false;
        return field(key, QJsonValue::Bool).toBool();
    }

    // Empty while every field read so far was there with its type.
    QString badField() const { return m_badField; }

private:
    QJsonValue field(const char *key, QJsonValue::Type type)
    {
        const QJsonValue value = m_json.value(QLatin1String(key));
        // A missing key reads as Undefined, which matches none of the types asked for, so it is
        // noted just like a wrong type. Later bad fields leave the first name in place.
        if (value.type() != type && m_badField.isEmpty())
            m_badField = QLatin1String(key);
        return value;
    }

    const QJsonObject &m_json;
    QString m_badField;
};

QJsonObject markerJson(const PracticeMarker &marker)
{
    return {{"position", double(marker.positionMs)}, {"name", marker.name}};
}

QJsonObject loopJson(const PracticeLoop &loop)
{
    return {{"name", loop.name}, {"start", double(loop.startMs)}, {"end", double(loop.endMs)}};
}

QJsonObject marksJson(const PracticeMarks &marks, QJsonObject json)
{
    QJsonArray markers;
    for (const PracticeMarker &marker : marks.markers())
        markers.append(markerJson(marker));
    QJsonArray loops;
    for (const PracticeLoop &loop : marks.loops())
        loops.append(loopJson(loop));
    json.insert("markers", markers);
    json.insert("loops", loops);
    return json;
}

// The name of the first bad field, or an empty text when the items up to the cap were read
// into marks.
QString readMarkers(const QJsonArray &items, PracticeMarks *marks)
{
    // Gathered apart from marks, so that a bad item leaves marks untouched and the sort runs once.
    QVector<PracticeMarker> markers;
    // Items beyond the cap are neither read nor checked; practiceRecordFromJson() tells the caller
    // of them through capped.
    const int count = qMin(items.size(), practiceMarkerCap);
    markers.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QJsonValue item = items.at(i);
        const QJsonObject object = item.toObject();
        FieldReader in(object);
        const qint64 position = in.position("position");
        const QString name = in.string("name");
        if (!item.isObject() || !in.badField().isEmpty())
            return QStringLiteral("markers");
        markers.append({position, name});
    }
    marks->setMarkers(std::move(markers));
    return QString();
}

QString readLoops(const QJsonArray &items, PracticeMarks *marks)
{
    QVector<PracticeLoop> loops;
    const int count = qMin(items.size(), practiceLoopCap);
    loops.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QJsonValue item = items.at(i);
        const QJsonObject object = item.toObject();
        FieldReader in(object);
        const QString name = in.string("name");
        const qint64 start = in.position("start");
        const qint64 end = in.position("end");
        // One bad loop fails the whole list, and with it the record, unlike a bad subtitle line,
        // which readLines() skips.
        if (!item.isObject() || !in.badField().isEmpty())
            return QStringLiteral("loops");
        loops.append({name, start, end});
    }
    marks->setLoops(loops); // an empty loop is dropped
    return QString();
}

// The modes by name: a record stays readable whatever order the menus list them in.
const QVector<QPair<ChannelMode, QString>> &channelNames()
{
    // The first entry is what nameOf() and modeNamed() fall back to, so the neutral mode has to
    // stay in front. Renaming an entry would make records that hold the old text read as that mode
    // too.
    static const QVector<QPair<ChannelMode, QString>> names = {
        {ChannelMode::Stereo, "stereo"}, {ChannelMode::LeftOnly, "left"}, {ChannelMode::RightOnly, "right"},
        {ChannelMode::Mono, "mono"},     {ChannelMode::Swap, "swap"},
    };
    return names;
}

const QVector<QPair<CentreMode, QString>> &centreNames()
{
    static const QVector<QPair<CentreMode, QString>> names = {
        {CentreMode::Normal, "normal"}, {CentreMode::RemoveCentre, "remove"}, {CentreMode::CentreOnly, "only"}};
    return names;
}

template <typename Mode>
QString nameOf(const QVector<QPair<Mode, QString>> &names, Mode mode)
{
    for (const auto &name : names) {
        if (name.first == mode)
            return name.second;
    }
    return names.first().second;
}

// An unknown name (a later program's mode) is the first, neutral one.
template <typename Mode>
Mode modeNamed(const QVector<QPair<Mode, QString>> &names, const QJsonValue &value)
{
    for (const auto &name : names) {
        if (name.second == value.toString())
            return name.first;
    }
    return names.first().first;
}

QJsonObject filtersJson(const FilterSettings &filters)
{
    return {
        {"channels", nameOf(channelNames(), filters.channels)},
        {"centre", nameOf(centreNames(), filters.centre)},
        {"centreAmount", filters.centreAmount},
        {"keepBassBelow", filters.keepBassBelowHz},
        {"lowCut", filters.lowCutHz},
        {"highCut", filters.highCutHz},
    };
}

// Filters are a later field: a record without them, or with them unreadable, has none. A
// number missing keeps its default.
FilterSettings filtersFromJson(const QJsonValue &value)
{
    const QJsonObject json = value.toObject();
    FilterSettings filters;
    filters.channels = modeNamed(channelNames(), json.value("channels"));
    filters.centre = modeNamed(centreNames(), json.value("centre"));
    const auto number = [&json](const char *key, double fallback) {
        const double read = json.value(QLatin1String(key)).toDouble(fallback);
        return qIsFinite(read) ? read : fallback;
    };
    // Bounded here because the conversion to int needs a number in range; the frequencies are
    // passed on as read and left to validated().
    filters.centreAmount = int(qBound(0.0, number("centreAmount", filters.centreAmount), 100.0));
    filters.keepBassBelowHz = number("keepBassBelow", filters.keepBassBelowHz);
    filters.lowCutHz = number("lowCut", filters.lowCutHz);
    filters.highCutHz = number("highCut", filters.highCutHz);
    return filters.validated();
}

void readSound(FieldReader &in, PracticeRecord *record)
{
    // A missing speed gives minSpeedPercent here, but the record is refused later because the
    // reader has noted the field.
    record->speedPercent = int(in.integer("speed", minSpeedPercent, maxSpeedPercent));
    record->pitchSemitones = inHundredths(in.number("pitch", -maxPitchSemitones, maxPitchSemitones));
    const int method = int(in.integer("processor", 0, 1000));
    // A method number that findProcessor() does not know falls back to a fresh record's method
    // instead of refusing the record.
    record->processingMethod = findProcessor(method) ? method : PracticeRecord().processingMethod;
    record->volume = int(in.integer("volume", 0, 100));
    record->finerEngine = in.optionalFlag("finer");
    record->keepFormants = in.optionalFlag("formants");
    record->pauseAfterEachLine = in.optionalFlag("pauseAfterEachLine");
    record->cursorMs = in.position("cursor");
}

QJsonArray linesJson(const SubtitleLines &lines)
{
    QJsonArray items;
    for (const SubtitleLine &line : lines)
        items.append(QJsonObject{{"start", double(qRound64(line.startMs))}, {"end", double(qRound64(line.endMs))},
                                 {"text", line.text}});
    return items;
}

// Lines kept are the user's work: one that is not a line is left out, not the rest with it.
SubtitleLines readLines(const QJsonArray &items)
{
    SubtitleLines lines;
    // The cap counts items, bad ones too, so skipped lines are not made up for by later ones.
    const int count = qMin(items.size(), practiceLineCap);
    for (int i = 0; i < count; ++i) {
        const QJsonObject object = items.at(i).toObject();
        // Each line has a reader of its own, so its bad field is not carried over to the next one
        // or to the record.
        FieldReader in(object);
        const double start = double(in.position("start"));
        const double end = double(in.position("end"));
        const QString text = in.string("text");
        if (!in.badField().isEmpty())
            continue;
        // Swapped times are put in order: start 900 and end 400 become 400 to 900.
        lines.append({qMin(start, end), qMax(start, end), text});
    }
    return lines;
}

// Written only when there are subtitles, read only when there: records made before they
// were kept stay valid.
void writeSubtitles(const PracticeRecord &record, QJsonObject *json)
{
    if (record.subtitlePath.isEmpty() && record.lines.isEmpty())
        return;
    // Lines can be there without a file; the path is then written empty, since readSubtitles()
    // reads nothing unless the key holds a string.
    json->insert("subtitles", record.subtitlePath);
    json->insert("subtitleTrack", record.subtitleTrack);
    json->insert("line", record.line);
    if (!record.lines.isEmpty())
        json->insert("lines", linesJson(record.lines));
}

// A count of streams, never more than a file holds; -1 for none.
int trackFrom(const QJsonValue &value)
{
    const double track = value.toDouble(-1.0);
    // Anything but a number has become -1 by now. The range is tested before the cast, as a double
    // outside int has no defined conversion.
    return track >= 0.0 && track < 1000.0 ? int(track) : -1;
}

// Written only when set, as the subtitles are.
void writeLineText(const PracticeRecord &record, QJsonObject *json)
{
    if (!record.translationPath.isEmpty()) {
        json->insert("translation", record.translationPath);
        json->insert("translationTrack", record.translationTrack);
    }
    // Left out when false, which is what readLineText() takes a missing flag for.
    if (record.hideText)
        json->insert("hideText", true);
    if (record.revealAfterPlayed)
        json->insert("revealAfterPlayed", true);
}

void readLineText(const QJsonObject &json, PracticeRecord *record)
{
    const QJsonValue path = json.value("translation");
    // Without a path the track number means nothing, so both keep the defaults of a fresh record.
    if (path.isString()) {
        record->translationPath = path.toString();
        record->translationTrack = trackFrom(json.value("translationTrack"));
    }
    record->hideText = json.value("hideText").toBool(false);
    record->revealAfterPlayed = json.value("revealAfterPlayed").toBool(false);
}

void readSubtitles(const QJsonObject &json, PracticeRecord *record)
{
    const QJsonValue path = json.value("subtitles");
    if (!path.isString())
        return;
    record->subtitlePath = path.toString();
    const double line = json.value("line").toDouble(-1.0);
    // A count of lines, never more than a file holds.
    record->subtitleTrack = trackFrom(json.value("subtitleTrack"));
    // A line of 12 is taken; -3, 1e9 or a text all give -1.
    record->line = line >= 0.0 && line < 10000000.0 ? int(line) : -1;
    record->lines = readLines(json.value("lines").toArray());
    sortSubtitleLines(&record->lines);
}

void readStamp(FieldReader &in, PracticeFileStamp *stamp)
{
    stamp->path = in.string("path");
    stamp->size = in.integer("size", 0, largestExactInteger);
    stamp->modifiedMs = in.integer("modified", -largestExactInteger, largestExactInteger);
}

} // namespace

bool PracticeRecord::operator==(const PracticeRecord &other) const
{
    // Pitch is compared at the precision it is stored with, so 1.004 and 1.0 are equal and
    // rounding on saving makes no difference. A field added to the record needs a place here, in
    // both JSON directions and in mergePracticeRecords().
    return marks == other.marks && speedPercent == other.speedPercent
        && inHundredths(pitchSemitones) == inHundredths(other.pitchSemitones) && processingMethod == other.processingMethod
        && volume == other.volume && cursorMs == other.cursorMs && finerEngine == other.finerEngine
        && keepFormants == other.keepFormants && filters == other.filters && subtitlePath == other.subtitlePath
        && subtitleTrack == other.subtitleTrack && line == other.line && lines == other.lines
        && translationPath == other.translationPath && translationTrack == other.translationTrack
        && hideText == other.hideText && revealAfterPlayed == other.revealAfterPlayed
        && pauseAfterEachLine == other.pauseAfterEachLine;
}

QJsonObject practiceRecordJson(const PracticeRecord &record, const PracticeFileStamp &stamp)
{
    QJsonObject json{
        {"version", practiceRecordVersion},
        {"path", stamp.path},
        {"size", double(stamp.size)},
        {"modified", double(stamp.modifiedMs)},
        {"speed", record.speedPercent},
        {"pitch", inHundredths(record.pitchSemitones)},
        {"processor", record.processingMethod},
        {"volume", record.volume},
        {"finer", record.finerEngine},
        {"formants", record.keepFormants},
        {"filters", filtersJson(record.filters)},
        {"pauseAfterEachLine", record.pauseAfterEachLine},
        {"cursor", double(record.cursorMs)},
    };
    writeSubtitles(record, &json);
    writeLineText(record, &json);
    return marksJson(record.marks, json);
}

bool practiceRecordFromJson(const QJsonObject &json, PracticeRecord *record, PracticeFileStamp *stamp,
    QString *error, bool *capped)
{
    const QJsonValue version = json.value("version");
    // The version must match exactly: an older or newer record is refused before any other field
    // is read.
    if (!version.isDouble() || version.toDouble() != practiceRecordVersion) {
        *error = QCoreApplication::translate("PracticeRecord", "not a record of version %1").arg(practiceRecordVersion);
        return false;
    }
    FieldReader in(json);
    // Read into locals: record and stamp are written only once everything has passed, so a failed
    // read leaves the caller's values alone.
    PracticeFileStamp readStampValue;
    readStamp(in, &readStampValue);
    PracticeRecord read;
    readSound(in, &read);
    // The next three take the JSON itself and not the reader, so they cannot make the record fail.
    readSubtitles(json, &read);
    readLineText(json, &read);
    read.filters = filtersFromJson(json.value("filters"));
    const QJsonArray markers = in.array("markers");
    const QJsonArray loops = in.array("loops");
    // Asked only after the last read through in, since it holds the first bad field of the stamp,
    // the sound and both arrays. When there is one, the items of the arrays are not read at all.
    QString bad = in.badField();
    if (bad.isEmpty())
        bad = readMarkers(markers, &read.marks);
    if (bad.isEmpty())
        bad = readLoops(loops, &read.marks);
    if (!bad.isEmpty()) {
        *error = QCoreApplication::translate("PracticeRecord", "no valid \"%1\"").arg(bad);
        return false;
    }
    *record = read;
    *stamp = readStampValue;
    // capped may be null. It tells of markers and loops beyond their caps, not of subtitle lines,
    // and is set only on success.
    if (capped)
        *capped = markers.size() > practiceMarkerCap || loops.size() > practiceLoopCap;
    return true;
}
