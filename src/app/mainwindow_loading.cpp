#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QFileDialog>

bool MainWindow::loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom)
{
    Q_UNUSED(path)
    Q_UNUSED(newSource)
    Q_UNUSED(asProcessed)
    Q_UNUSED(keepZoom)
    return false;
}

void MainWindow::openFile(const QString &path)
{
    Q_UNUSED(path)
}

void MainWindow::openFromDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(),
                                                      tr("Media Files (*.wav *.aiff *.mp3 *.mp4)"));
    if (!path.isEmpty())
        openFile(path);
}
