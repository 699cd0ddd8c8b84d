#include "core/files/droppedfile.h"

#include <sys/stat.h>

#include "core/files/localfilename.h"

QString droppedFilePath(const QList<QUrl> &urls)
{
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return QString();
    // QUrl::toLocalFile() decodes the name as UTF-8, which loses any other byte; the
    // encoded URL still has them all.
    const QString path = fileNameFromBytes(localFileOfUrl(urls.first().toEncoded()));
    struct stat st;
    const bool folder = statFileName(path, &st) && S_ISDIR(st.st_mode);
    return path.isEmpty() || folder ? QString() : path;
}
