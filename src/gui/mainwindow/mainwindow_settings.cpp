#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QStandardPaths>

#include "core/files/audiofiletype.h"
#include "core/files/localfilename.h"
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
            // The name to open, which may hold bytes that are not text, and the name as shown:
            // numbered for a mnemonic of its own, a "&" of the name shown, not taken for one.
            const QString &name = config.recentFiles.at(i);
            QString shown = fileNameOf(displayedFileName(name));
            shown.replace(QLatin1Char('&'), QLatin1String("&&"));
            actions[i]->setData(name);
            actions[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
            actions[i]->setToolTip(displayedFileName(name));
            actions[i]->setVisible(true);
        } else {
            actions[i]->setVisible(false);
        }
    }
}
