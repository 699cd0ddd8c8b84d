#include "core/practice/practicerecord.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

#include "core/processing/processors.h"
#include "core/view/controlmapping.h"

namespace {

// JSON numbers are doubles: integers beyond this are not exact, and bounding a number to it
// before converting keeps the conversion defined.
constexpr double largestExactInteger = 9007199254740992.0; // 2^53

double inHundredths(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Reads the fields of one object, noting the first that is missing or of the wrong type;
// numbers are brought within the bounds asked for.
class FieldReader
{
public:
    explicit FieldReader(const QJsonObject &json) : m_json(json) {}

    double number(const char *key, double lowest, double highest)
    {
        const QJsonValue value = field(key, QJsonValue::Double);
        return value.isDouble() ? qBound(lowest, value.toDouble(), highest) : lowest;
    }
    qint64 integer(const char *key, double lowest, double highest)
    {
        return qRound64(number(key, lowest, highest));
    }
    qint64 position(const char *key) { return integer(key, 0, largestExactInteger); }
    QString string(const char *key) { return field(key, QJsonValue::String).toString(); }
    QJsonArray array(const char *key) { return field(key, QJsonValue::Array).toArray(); }
    // A field a record may lack (added after its version): false when absent.
    bool optionalFlag(const char *key)
    {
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
    QVector<PracticeMarker> markers;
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
        if (!item.isObject() || !in.badField().isEmpty())
            return QStringLiteral("loops");
        loops.append({name, start, end});
    }
    marks->setLoops(loops); // an empty loop is dropped
    return QString();
}

void readSound(FieldReader &in, PracticeRecord *record)
{
    record->speedPercent = int(in.integer("speed", minSpeedPercent, maxSpeedPercent));
    record->pitchSemitones = inHundredths(in.number("pitch", -maxPitchSemitones, maxPitchSemitones));
    const int method = int(in.integer("processor", 0, 1000));
    record->processingMethod = findProcessor(method) ? method : PracticeRecord().processingMethod;
    record->volume = int(in.integer("volume", 0, 100));
    record->finerEngine = in.optionalFlag("finer");
    record->keepFormants = in.optionalFlag("formants");
    record->pauseAfterEachLine = in.optionalFlag("pauseAfterEachLine");
    record->cursorMs = in.position("cursor");
}

// Written only when there are subtitles, read only when there: records made before they
// were kept stay valid.
void writeSubtitles(const PracticeRecord &record, QJsonObject *json)
{
    if (record.subtitlePath.isEmpty())
        return;
    json->insert("subtitles", record.subtitlePath);
    json->insert("subtitleTrack", record.subtitleTrack);
    json->insert("line", record.line);
}

void readSubtitles(const QJsonObject &json, PracticeRecord *record)
{
    const QJsonValue path = json.value("subtitles");
    if (!path.isString())
        return;
    record->subtitlePath = path.toString();
    const double track = json.value("subtitleTrack").toDouble(-1.0);
    const double line = json.value("line").toDouble(-1.0);
    // A count of streams or lines, never more than a file holds.
    record->subtitleTrack = track >= 0.0 && track < 1000.0 ? int(track) : -1;
    record->line = line >= 0.0 && line < 10000000.0 ? int(line) : -1;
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
    return marks == other.marks && speedPercent == other.speedPercent
        && inHundredths(pitchSemitones) == inHundredths(other.pitchSemitones) && processingMethod == other.processingMethod
        && volume == other.volume && cursorMs == other.cursorMs && finerEngine == other.finerEngine
        && keepFormants == other.keepFormants && subtitlePath == other.subtitlePath
        && subtitleTrack == other.subtitleTrack && line == other.line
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
        {"pauseAfterEachLine", record.pauseAfterEachLine},
        {"cursor", double(record.cursorMs)},
    };
    writeSubtitles(record, &json);
    return marksJson(record.marks, json);
}

bool practiceRecordFromJson(const QJsonObject &json, PracticeRecord *record, PracticeFileStamp *stamp,
    QString *error, bool *capped)
{
    const QJsonValue version = json.value("version");
    if (!version.isDouble() || version.toDouble() != practiceRecordVersion) {
        *error = QStringLiteral("not a record of version %1").arg(practiceRecordVersion);
        return false;
    }
    FieldReader in(json);
    PracticeFileStamp readStampValue;
    readStamp(in, &readStampValue);
    PracticeRecord read;
    readSound(in, &read);
    readSubtitles(json, &read);
    const QJsonArray markers = in.array("markers");
    const QJsonArray loops = in.array("loops");
    QString bad = in.badField();
    if (bad.isEmpty())
        bad = readMarkers(markers, &read.marks);
    if (bad.isEmpty())
        bad = readLoops(loops, &read.marks);
    if (!bad.isEmpty()) {
        *error = QStringLiteral("no valid \"%1\"").arg(bad);
        return false;
    }
    *record = read;
    *stamp = readStampValue;
    if (capped)
        *capped = markers.size() > practiceMarkerCap || loops.size() > practiceLoopCap;
    return true;
}
