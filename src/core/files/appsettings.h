#ifndef TARDIVOX_APPSETTINGS_H
#define TARDIVOX_APPSETTINGS_H

#include <QObject>
#include <QString>

#include "core/files/settingsfile.h"

// What config.ini remembers (the values themselves are SettingsValues' fields), where it is
// kept, and the news of the recent list, which the File menu shows.
class AppSettings : public QObject, public SettingsValues
{
    Q_OBJECT

public:
    using QObject::QObject;

    // config.ini in the user's data folder.
    QString path() const;
    // Read into a copy: a file that cannot be read leaves the settings as they are.
    void load();
    // A folder or file that cannot be written is skipped without a word.
    void save() const;
    // path opened: it goes first in the recent list.
    void addRecentFile(const QString &path);
    // The most recent file, else other.
    QString mostRecentOr(const QString &other) const;
    // Where Open and Save As start: the folder last used, else startDirectory.
    QString dialogFolder(const QString &startDirectory) const;
    void rememberFolder(const QString &file);

    // Not kept in config.ini: the current folder when the program started, for a relative
    // file on the command line and for the dialogs before a folder is remembered.
    QString startFolder;

signals:
    void recentFilesChanged();
};

#endif // TARDIVOX_APPSETTINGS_H
