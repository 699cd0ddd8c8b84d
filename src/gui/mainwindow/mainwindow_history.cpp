#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/audio/edithistory.h"

void MainWindow::pushHistory(const QString &label)
{
    historyLabels = labelsAfterEdit(historyLabels, historyIndex, label);
    historyIndex = historyLabels.size();
    updateActions();
    clearSelection();
}

void MainWindow::undoEdit()
{
    const int playheadX = prepareForEdit();
    const int target = undoTarget(historyIndex);
    // The history moves only once the state's file has been loaded, so that it always
    // names the recording shown.
    if (!loadAudioFile(editStateFileName(target), false, false, true))
        return;
    historyIndex = target;
    updateActions();
    cursorX = playheadX;
}

void MainWindow::redoEdit()
{
    const int playheadX = prepareForEdit();
    const int target = redoTarget(historyIndex, historyLabels.size());
    if (!loadAudioFile(editStateFileName(target), false, false, true))
        return;
    historyIndex = target;
    updateActions();
    cursorX = playheadX;
}
