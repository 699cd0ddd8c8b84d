/*
 * Builds the paths of the WAV work files, which share one temp folder and start with processId.
 */
#include "mainwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QStandardPaths>

QString MainWindow::tempFolder() const
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/TRDVX");
    QDir dir(path);
    // Asking for "." makes the folder itself, with its missing parents.
    if (!dir.exists())
        dir.mkpath(QStringLiteral("."));
    return path;
}

QString MainWindow::workFileName(const QString &infix, int n) const
{
    return tempFolder() + QLatin1Char('/') + QString::number(processId) + infix + QString::number(n)
        + QStringLiteral(".wav");
}

// With processId 4321, state 0 is 4321_0.wav; removedAtClose recognises an instance's own files by
// that number and underscore.
QString MainWindow::editStateFileName(int n) const
{
    return workFileName(QStringLiteral("_"), n);
}

void MainWindow::stopRenderThreadIfRunning()
{
}

void MainWindow::waitForRenderThreads()
{
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    saveSettings();
    stopRenderThreadIfRunning();
    event->accept();
}
