/*
 * Mirrors the recent-file list into five fixed menu entries, whose tooltips hold the full paths
 * because openFile reads its fallback from the first one.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QFileInfo>

void MainWindow::loadSettings()
{
}

void MainWindow::saveSettings()
{
}

void MainWindow::addRecentFile(const QString &path)
{
    Q_UNUSED(path)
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
            // A hidden entry keeps its old text and path, so visibility must be checked first.
            actions[i]->setVisible(false);
        }
    }
}
