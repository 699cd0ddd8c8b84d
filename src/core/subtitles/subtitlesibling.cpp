/*
 * Finds the subtitles, and a translation of them, that lie beside a recording. The two choose
 * functions decide from names alone, without touching the disk; the two find functions list the
 * folder, ask them and turn the chosen name into a path. Names match as the recording's base name
 * with an extension, or with a tag between the two, and the tag is compared with the locale's
 * language. The subtitles are chosen first, since the choice of a translation starts from their
 * name.
 */
#include "core/subtitles/subtitlesibling.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "core/subtitles/embeddedsubtitles.h"
#include "core/subtitles/subtitleparser.h"

QString localeLanguage(const QString &localeName)
{
    // Each section() keeps what is before its separator, or everything when there is none:
    // "de_AT.UTF-8" becomes "de_AT", then "de", and a plain "de" passes through unchanged.
    QString language = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    language = language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    // Tested after the cuts and in lower case, so "C.UTF-8" is caught as well.
    if (language == QLatin1String("c") || language == QLatin1String("posix"))
        return {};
    return language;
}

namespace {

// "talk.<tag>.<ext>" of the names, sorted.
QStringList taggedSiblings(const QString &base, const QStringList &folderNames)
{
    const QStringList extensions = subtitleExtensions();
    QStringList tagged;
    const QString prefix = base + QLatin1Char('.');
    for (const QString &name : folderNames) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        // The size test asks for at least one character of tag. For the prefix "talk." and "srt"
        // the name must be longer than 9: "talk.de.srt" has 11 and passes, "talk.srt" has 8 and
        // does not.
        if (name.startsWith(prefix) && extensions.contains(suffix) && name.size() > prefix.size() + suffix.size() + 1)
            tagged << name;
    }
    // Sorted so that the choice does not hang on the order in which the folder was listed.
    std::sort(tagged.begin(), tagged.end());
    return tagged;
}

QString tagOf(const QString &base, const QString &name)
{
    // Only the first part after the base name is the tag: "talk.de.forced.srt" gives "de".
    return name.mid(base.size() + 1).section(QLatin1Char('.'), 0, 0);
}

// The two-letter language a tag names ("de" of "de-AT", "ger"); empty for a tag that names
// none ("forced", "sdh").
QString tagLanguage(const QString &tag)
{
    const QString language = localeLanguage(tag);
    static const QRegularExpression letters(QStringLiteral("^[a-z]{2,3}$"));
    // Tags of a kind of subtitles, short as a language's.
    static const QStringList kinds{"sdh", "cc", "hoh"};
    // localeLanguage() has already lowered the case, so "DE" fits the pattern. "forced" fails it
    // by its length, but "sdh" would fit, hence the list.
    if (!letters.match(language).hasMatch() || kinds.contains(language))
        return {};
    return twoLetterLanguage(language);
}

} // namespace

QString chooseSiblingSubtitle(const QString &recordingName, const QStringList &folderNames,
                              const QString &localeName)
{
    // Cut at the last dot only, so "talk.part1.mp3" looks for "talk.part1.srt".
    const QString base = QFileInfo(recordingName).completeBaseName();
    // The formats in the order the user would pick them: SubRip first.
    for (const QString &extension : subtitleExtensions()) {
        const QString exact = base + QLatin1Char('.') + extension;
        if (folderNames.contains(exact))
            return exact;
    }
    const QStringList tagged = taggedSiblings(base, folderNames);
    if (tagged.isEmpty())
        return {};
    const QString language = localeLanguage(localeName);
    for (const QString &name : tagged) {
        // A locale without a language, such as "C", matches no tag here, and the first name is
        // taken below.
        if (!language.isEmpty() && localeLanguage(tagOf(base, name)) == language)
            return name;
    }
    return tagged.first();
}

QString chooseSiblingTranslation(const QString &recordingName, const QStringList &folderNames,
                                 const QString &subtitleName, const QString &localeName)
{
    const QString base = QFileInfo(recordingName).completeBaseName();
    // Untagged, the subtitles' language is not known: any language named is another.
    const QString shown = subtitleName.startsWith(base + QLatin1Char('.')) ? tagLanguage(tagOf(base, subtitleName))
                                                                           : QString();
    QStringList others;
    for (const QString &name : taggedSiblings(base, folderNames)) {
        const QString language = tagLanguage(tagOf(base, name));
        // Beside "talk.de.srt" as the subtitles, "talk.en.srt" is kept, while "talk.forced.srt"
        // names no language and a second German file has the same one.
        if (name != subtitleName && !language.isEmpty() && language != shown)
            others << name;
    }
    const QString own = localeLanguage(localeName);
    for (const QString &name : others) {
        if (!own.isEmpty() && tagLanguage(tagOf(base, name)) == own)
            return name;
    }
    // value(0) gives an empty string when there are no others, where first() needs a list that is
    // not empty.
    return others.value(0);
}

QString findSiblingSubtitle(const QString &recordingPath, const QString &localeName)
{
    const QFileInfo recording(recordingPath);
    const QDir folder = recording.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Readable);
    const QString chosen = chooseSiblingSubtitle(recording.fileName(), names, localeName);
    // An empty choice has to stay empty: filePath() of an empty name would give the folder itself.
    return chosen.isEmpty() ? QString() : folder.filePath(chosen);
}

QString findSiblingTranslation(const QString &recordingPath, const QString &subtitlePath, const QString &localeName)
{
    const QFileInfo recording(recordingPath);
    const QDir folder = recording.absoluteDir();
    // The names are compared within the recording's folder alone, so subtitles opened from another
    // folder get no translation.
    if (QFileInfo(subtitlePath).absoluteDir() != folder)
        return {};
    const QStringList names = folder.entryList(QDir::Files | QDir::Readable);
    const QString chosen =
        chooseSiblingTranslation(recording.fileName(), names, QFileInfo(subtitlePath).fileName(), localeName);
    return chosen.isEmpty() ? QString() : folder.filePath(chosen);
}
