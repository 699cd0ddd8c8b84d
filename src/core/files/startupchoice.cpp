#include "core/files/startupchoice.h"

#include <sys/stat.h>

#include "core/files/localfilename.h"

qint64 startupLimit(const QString &path)
{
    return path.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) ? startupLimitMp3 : startupLimitOther;
}

StartupChoice chooseStartupFile(const QStringList &recentFiles, const QString &demoFile)
{
    if (recentFiles.isEmpty())
        return {demoFile, false};
    const QString &f = recentFiles.first();
    // The size of anything but a regular file says nothing about what reading it gives.
    struct stat st;
    if (!statFileName(f, &st) || !S_ISREG(st.st_mode))
        return {demoFile, true};
    if (st.st_size < startupLimit(f))
        return {f, false};
    return {demoFile, true, true};
}
