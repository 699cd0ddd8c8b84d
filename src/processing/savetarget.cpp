/*
 * Turns the choice made in the save dialog into the names a save uses: filter to extension,
 * extension to final name, final name to a hidden temporary beside it. The dialog's replace
 * question and the write in saveAs() must both use saveTargetName(), or the user would be asked
 * about a different file.
 */
#include "savetarget.h"

#include <QFileInfo>

QStringList saveNameFilters()
{
    return {QStringLiteral("MP3 files (*.mp3)"), QStringLiteral("Wave files (*.wav)"),
            QStringLiteral("AIFF files (*.aiff)")};
}

QString saveExtensionForFilter(const QString &filter)
{
    const QStringList filters = saveNameFilters();
    // Matched to saveNameFilters() by position, so a filter added or moved there needs the same
    // change here.
    static const QStringList extensions = {QStringLiteral(".mp3"), QStringLiteral(".wav"), QStringLiteral(".aiff")};
    const int i = filters.indexOf(filter);
    return i >= 0 ? extensions.at(i) : QString();
}

QString saveSuggestion(const QStringList &recentFiles, const QString &currentPath)
{
    if (recentFiles.isEmpty())
        return currentPath;
    const QString &recent = recentFiles.first();
    const int dot = recent.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? recent.left(dot) : QString()) + QStringLiteral("(TRDVX)");
}

QString saveTargetName(const QString &chosen, const QString &filter)
{
    // An unknown filter gives an empty extension, which every name ends with, so chosen comes back
    // unchanged. With the MP3 filter, "a.MP3" stays and "a.wav" becomes "a.wav.mp3".
    const QString extension = saveExtensionForFilter(filter);
    if (chosen.endsWith(extension, Qt::CaseInsensitive))
        return chosen;
    return chosen + extension;
}

bool isWavTarget(const QString &target)
{
    return target.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
}

QString saveTempTemplate(const QString &target)
{
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    // "/m/take.1.wav" gives "/m/.take.1-XXXXXX.wav"; staying in one folder lets rename() work
    // without crossing file systems.
    return info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("-XXXXXX")
           + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}
