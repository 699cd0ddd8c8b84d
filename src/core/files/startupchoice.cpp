#include "core/files/startupchoice.h"

#include <sys/stat.h>

#include "core/files/localfilename.h"

StartupChoice chooseStartupFile(const QStringList &recentFiles, const QString &demoFile)
{
    if (recentFiles.isEmpty())
        return {demoFile, false};
    const QString &f = recentFiles.first();
    const qint64 limit = f.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) ? startupLimitMp3
                                                                                  : startupLimitOther;
    // The size of anything but a regular file says nothing about what reading it gives.
    struct stat st;
    if (statFileName(f, &st) && S_ISREG(st.st_mode) && st.st_size < limit)
        return {f, false};
    return {demoFile, true};
}
