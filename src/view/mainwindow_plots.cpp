#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::plotRecording(const WavFile &file, const WavChunk &dataChunk, bool newSource, bool keepZoom,
                               const QString &openedPath, int oldPlotWidth, int oldDurationMs)
{
    Q_UNUSED(file)
    Q_UNUSED(dataChunk)
    Q_UNUSED(newSource)
    Q_UNUSED(keepZoom)
    Q_UNUSED(openedPath)
    Q_UNUSED(oldPlotWidth)
    Q_UNUSED(oldDurationMs)
}
