#ifndef TARDIVOX_DROPPEDFILE_H
#define TARDIVOX_DROPPEDFILE_H

#include <QList>
#include <QString>
#include <QUrl>

// The file that URLs dropped on the window ask to open: the first of them, when it names a
// local file that is not a folder. Empty otherwise: a folder or a URL of another kind is not
// looked past. The name keeps bytes that are not UTF-8 (localfilename.h).
QString droppedFilePath(const QList<QUrl> &urls);

#endif // TARDIVOX_DROPPEDFILE_H
