#include "gui/mainwindow/mainwindow.h"

#include <QDir>
#include <QFileInfo>

void MainWindow::updateWindowTitle()
{
    // "[*]" is where Qt shows the mark of a modified window; one in the name is doubled to stay text.
    QString name = titleFileName;
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    const QString title = name.isEmpty() ? QStringLiteral("Tardivox[*]") : tr("%1[*] \u2014 Tardivox").arg(name);
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(editsUnsaved());
}

bool MainWindow::editsUnsaved() const
{
    return recordingLoaded() && !recordingSession->savedShown();
}

void MainWindow::editsSaved()
{
    recordingSession->markSaved();
    updateWindowTitle();
}

QString MainWindow::dialogFolder() const
{
    if (!config.lastFolder.isEmpty() && QFileInfo(config.lastFolder).isDir())
        return config.lastFolder;
    return startDirectory;
}

void MainWindow::rememberFolder(const QString &file)
{
    config.lastFolder = QFileInfo(file).absolutePath();
}
