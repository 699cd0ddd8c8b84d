/*
 * Turns the first dropped URL into a path to open, or an empty string.
 */
#include "core/files/droppedfile.h"

#include <QFileInfo>

QString droppedFilePath(const QList<QUrl> &urls)
{
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    return path.isEmpty() || QFileInfo(path).isDir() ? QString() : path;
}
