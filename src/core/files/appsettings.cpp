#include "core/files/appsettings.h"

#include <QFileInfo>
#include <QStandardPaths>

QString AppSettings::path() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/config.ini");
}

void AppSettings::load()
{
    SettingsValues values;
    values.graphQuality = graphQuality;
    if (!loadSettingsFile(path(), &values))
        return;
    static_cast<SettingsValues &>(*this) = values;
    emit recentFilesChanged();
}

void AppSettings::save() const
{
    saveSettingsFile(path(), *this);
}

void AppSettings::addRecentFile(const QString &path)
{
    recentFiles = withRecentFile(recentFiles, path);
    emit recentFilesChanged();
}

QString AppSettings::mostRecentOr(const QString &other) const
{
    return recentFiles.isEmpty() ? other : recentFiles.first();
}

QString AppSettings::dialogFolder(const QString &startDirectory) const
{
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    return startDirectory;
}

void AppSettings::rememberFolder(const QString &file)
{
    lastFolder = QFileInfo(file).absolutePath();
}
