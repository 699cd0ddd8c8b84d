#include "core/subtitles/subtitlesibling.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "core/subtitles/subtitleparser.h"

QString localeLanguage(const QString &localeName)
{
    QString language = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    language = language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (language == QLatin1String("c") || language == QLatin1String("posix"))
        return {};
    return language;
}

QString chooseSiblingSubtitle(const QString &recordingName, const QStringList &folderNames,
                              const QString &localeName)
{
    const QString base = QFileInfo(recordingName).completeBaseName();
    const QStringList extensions = subtitleExtensions();
    // The formats in the order the user would pick them: SubRip first.
    for (const QString &extension : extensions) {
        const QString exact = base + QLatin1Char('.') + extension;
        if (folderNames.contains(exact))
            return exact;
    }
    QStringList tagged;
    const QString prefix = base + QLatin1Char('.');
    for (const QString &name : folderNames) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (name.startsWith(prefix) && extensions.contains(suffix) && name.size() > prefix.size() + suffix.size() + 1)
            tagged << name;
    }
    if (tagged.isEmpty())
        return {};
    std::sort(tagged.begin(), tagged.end());
    const QString language = localeLanguage(localeName);
    for (const QString &name : tagged) {
        const QString tag = name.mid(prefix.size()).section(QLatin1Char('.'), 0, 0);
        if (!language.isEmpty() && localeLanguage(tag) == language)
            return name;
    }
    return tagged.first();
}

QString findSiblingSubtitle(const QString &recordingPath, const QString &localeName)
{
    const QFileInfo recording(recordingPath);
    const QDir folder = recording.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Readable);
    const QString chosen = chooseSiblingSubtitle(recording.fileName(), names, localeName);
    return chosen.isEmpty() ? QString() : folder.filePath(chosen);
}
