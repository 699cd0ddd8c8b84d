#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/audio/edithistory.h"

void MainWindow::pushHistory(const QString &label)
{
    historyLabels = labelsAfterEdit(historyLabels, historyIndex, label);
    historyIndex = historyLabels.size();
    updateHistoryActions();
    clearSelection();
}

void MainWindow::undoEdit()
{
    const double cursorMs = prepareForEdit();
    const int target = undoTarget(historyIndex);
    // The history moves only once the state's file has been loaded, so that it always
    // names the recording shown.
    if (!loadAudioFile(editStateFileName(target), false, false, true))
        return;
    historyIndex = target;
    updateHistoryActions();
    view.cursorMs = qMin(cursorMs, double(durationMs));
}

void MainWindow::redoEdit()
{
    const double cursorMs = prepareForEdit();
    const int target = redoTarget(historyIndex, historyLabels.size());
    if (!loadAudioFile(editStateFileName(target), false, false, true))
        return;
    historyIndex = target;
    updateHistoryActions();
    view.cursorMs = qMin(cursorMs, double(durationMs));
}

void MainWindow::updateHistoryActions()
{
    const HistoryActions actions = historyActions(historyLabels, historyIndex);
    ui->action_Undo->setText(actions.undoText);
    ui->action_Undo->setEnabled(actions.undoEnabled);
    ui->action_Redo->setText(actions.redoText);
    ui->action_Redo->setEnabled(actions.redoEnabled);
}
