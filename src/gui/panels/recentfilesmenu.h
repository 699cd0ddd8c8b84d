#ifndef TARDIVOX_RECENTFILESMENU_H
#define TARDIVOX_RECENTFILESMENU_H

#include <QList>
#include <QObject>

class AppSettings;
class QAction;

// The File menu's recent entries: a view of the settings' recent list, one action a file.
class RecentFilesMenu : public QObject
{
    Q_OBJECT

public:
    RecentFilesMenu(AppSettings *settings, const QList<QAction *> &actions, QObject *parent = nullptr);

signals:
    void chosen(const QString &path);

private:
    void refresh();

    AppSettings *settings;
    QList<QAction *> actions;
};

#endif // TARDIVOX_RECENTFILESMENU_H
