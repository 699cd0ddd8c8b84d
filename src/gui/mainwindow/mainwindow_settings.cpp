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
    // Read into a copy: a file that cannot be read leaves the settings as they are.
    SettingsValues values;
    values.graphQuality = config.graphQuality;
    if (!loadSettingsFile(settingsFilePath(), &values))
        return;
    config = values;
}

void MainWindow::saveSettings()
{
    // A folder or file that cannot be written is skipped without a word.
    saveSettingsFile(settingsFilePath(), config);
}

void MainWindow::addRecentFile(const QString &path)
{
    config.recentFiles = withRecentFile(config.recentFiles, path);
    refreshRecentMenu();
    actionState.offerFirstRecent = false;
    updateActions();
}

void MainWindow::refreshRecentMenu()
{
    QAction *const actions[] = {ui->actionRecent1, ui->actionRecent2, ui->actionRecent3, ui->actionRecent4,
                                ui->actionRecent5};
    for (int i = 0; i < 5; ++i) {
        if (i < config.recentFiles.size()) {
            // Numbered for a mnemonic of its own; a "&" of the name is shown, not taken for one.
            QString name = QFileInfo(config.recentFiles.at(i)).fileName();
            name.replace(QLatin1Char('&'), QLatin1String("&&"));
            actions[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
            actions[i]->setToolTip(config.recentFiles.at(i));
            actions[i]->setVisible(true);
        } else {
            actions[i]->setVisible(false);
        }
    }
}
