/*
 * MainWindow's members for file information; they change no state.
 */
#include "mainwindow.h"

void MainWindow::collectInfoLines(const WavChunk &chunk)
{
    Q_UNUSED(chunk)
}

void MainWindow::showFileInfo()
{
}
