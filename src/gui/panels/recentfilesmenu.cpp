#include "gui/panels/recentfilesmenu.h"

#include <QAction>

#include "core/files/appsettings.h"
#include "core/files/audiofiletype.h"
#include "core/files/localfilename.h"

RecentFilesMenu::RecentFilesMenu(AppSettings *settings, const QList<QAction *> &actions, QObject *parent)
    : QObject(parent)
    , settings(settings)
    , actions(actions)
{
    for (QAction *action : actions)
        connect(action, &QAction::triggered, this, [this, action] { emit chosen(action->data().toString()); });
    connect(settings, &AppSettings::recentFilesChanged, this, &RecentFilesMenu::refresh);
    refresh();
}

void RecentFilesMenu::refresh()
{
    const QStringList &files = settings->recentFiles;
    for (int i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        if (i >= files.size()) {
            action->setVisible(false);
            continue;
        }
        // The name to open, which may hold bytes that are not text, and the name as shown:
        // numbered for a mnemonic of its own, a "&" of the name shown, not taken for one.
        const QString &name = files.at(i);
        QString shown = fileNameOf(displayedFileName(name));
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        action->setData(name);
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setToolTip(displayedFileName(name));
        action->setVisible(true);
    }
}
