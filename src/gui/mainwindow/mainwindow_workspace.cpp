#include "gui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QMessageBox>

#include "core/files/workspace.h"

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (closeAfterForegroundRun(event))
        return;
    // Nothing is staged or edited into the workspace once it is cleaned.
    stopOpen();
    stopEdit();
    savePracticeRecordAtClose();
    config.windowGeometry = saveGeometry();
    saveSettings();
    // A render must not write on once the workspace is cleaned.
    session->killRender();
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = workspace.folder();
    cleanWorkspace(folder, workspace.processId(), now);
    // Another instance's files keep it; that instance makes it again if it is gone.
    removeWorkspaceFolderIfEmpty(folder);
    event->accept();
    // Message boxes go with the window; one left open would keep the program running.
    // This one's own box is its child; the tools' boxes are windows of their own.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<QMessageBox *>(window) && window->isVisible())
            window->close();
    }
}
