// Advanced SubStation Alpha and SubStation Alpha: in the [Events] section a Format line
// names the fields, each Dialogue line gives them, its Text last (commas and all).
#include "core/subtitles/subtitleparser.h"

#include <QStringList>

#include "core/subtitles/subtitleblocks.h"
#include "core/subtitles/subtitletext.h"

namespace {

// Places of the fields, counted from 0, and how many there are. The defaults are the usual
// ten-field order and serve Dialogue lines that come before a Format line.
struct EventFields {
    int start = 1;
    int end = 2;
    int text = 9;
    int count = 10;
};

// Names are matched without regard to case or surrounding spaces: "Start, End, Text" gives 0, 1, 2
// and a count of 3.
EventFields fieldsOf(const QString &format)
{
    // Only what this Format names: a field it lacks is no field at all.
    EventFields fields{-1, -1, -1, 0};
    const QStringList names = format.split(QLatin1Char(','));
    fields.count = names.size();
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i].trimmed().toLower();
        if (name == QLatin1String("start"))
            fields.start = i;
        else if (name == QLatin1String("end"))
            fields.end = i;
        else if (name == QLatin1String("text"))
            fields.text = i;
    }
    return fields;
}

// Writes to line after every check has passed, so a refused Dialogue leaves it untouched.
bool parseDialogue(const QString &value, const EventFields &fields, SubtitleLine *line)
{
    // The Text field is last and may itself hold commas.
    const QStringList parts = value.split(QLatin1Char(','));
    const auto has = [&parts](int field) { return field >= 0 && field < parts.size(); };
    // A field the Format did not name has index -1 and fails here, as does a line with fewer parts
    // than the Format has names.
    if (parts.size() < fields.count || !has(fields.start) || !has(fields.end) || !has(fields.text))
        return false;
    const double start = parseSubtitleTime(parts[fields.start]);
    const double end = parseSubtitleTime(parts[fields.end]);
    // An end before the start is refused, which rules out a negative end too; a cue of no length
    // is kept.
    if (start < 0.0 || end < start)
        return false;
    line->startMs = start;
    line->endMs = end;
    // With Text at 9, "Hello, you" was split into parts 9 and 10; joining from 9 on puts the comma
    // back.
    line->text = stripSubtitleTags(parts.mid(fields.text).join(QLatin1Char(',')));
    return true;
}

// Reads the text line by line, remembering whether it is inside [Events] and which field order
// holds. A broken Dialogue is noted and the lines after it are still read.
class AssParser : public SubtitleParser
{
public:
    QString name() const override { return QStringLiteral("SubStation Alpha"); }
    QStringList extensions() const override { return {QStringLiteral("ass"), QStringLiteral("ssa")}; }
    bool recognises(const QString &text) const override
    {
        return text.trimmed().startsWith(QLatin1String("[Script Info]"), Qt::CaseInsensitive);
    }

    SubtitleParse parse(const QString &text) const override
    {
        SubtitleParse result;
        const QStringList lines = text.split(QLatin1Char('\n'));
        bool inEvents = false;
        EventFields fields;
        for (int i = 0; i < lines.size(); ++i) {
            // Trimming also drops the carriage return that a Windows line ending leaves after the
            // split.
            const QString line = lines[i].trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                inEvents = line.compare(QLatin1String("[Events]"), Qt::CaseInsensitive) == 0;
                continue;
            }
            // The first colon ends the key; those inside the times stay in the value.
            const int colon = line.indexOf(QLatin1Char(':'));
            // The style sections have Format lines of their own, which must not replace the field
            // order of the events.
            if (!inEvents || colon < 0)
                continue;
            const QString key = line.left(colon).trimmed().toLower();
            const QString value = line.mid(colon + 1);
            if (key == QLatin1String("format")) {
                // Holds for the Dialogue lines that follow, until another Format replaces it.
                fields = fieldsOf(value);
            } else if (key == QLatin1String("dialogue")) {
                SubtitleLine cue;
                if (parseDialogue(value, fields, &cue))
                    result.lines << cue;
                else
                    noteBroken(&result, i + 1, QStringLiteral("a Dialogue line without its times"));
            }
        }
        return result;
    }
};

} // namespace

const SubtitleParser &assParser()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const AssParser parser;
    return parser;
}
