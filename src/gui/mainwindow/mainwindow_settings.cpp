#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "core/files/settingsfile.h"

QString MainWindow::settingsFilePath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation) + QStringLiteral("/config.ini");
}

void MainWindow::loadSettings()
{
    SettingsValues values;
    values.graphQuality = graphQuality;
    if (!loadSettingsFile(settingsFilePath(), &values))
        return;
    graphQuality = values.graphQuality;
    recentFiles = values.recentFiles;
}

void MainWindow::saveSettings()
{
    SettingsValues values;
    values.graphQuality = graphQuality;
    values.recentFiles = recentFiles;
    // A folder or file that cannot be written is skipped without a word.
    saveSettingsFile(settingsFilePath(), values);
}

void MainWindow::addRecentFile(const QString &path)
{
    recentFiles = withRecentFile(recentFiles, path);
    refreshRecentMenu();
    actionState.offerFirstRecent = false;
    updateActions();
}

void MainWindow::refreshRecentMenu()
{
    QAction *const actions[] = {ui->actionRecent1, ui->actionRecent2, ui->actionRecent3, ui->actionRecent4,
                                ui->actionRecent5};
    for (int i = 0; i < 5; ++i) {
        if (i < recentFiles.size()) {
            actions[i]->setText(QFileInfo(recentFiles.at(i)).fileName());
            actions[i]->setToolTip(recentFiles.at(i));
            actions[i]->setVisible(true);
        } else {
            actions[i]->setVisible(false);
        }
    }
}
