#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/audio/edithistory.h"

void MainWindow::pushHistory(const QString &label)
{
    // A state saved after the one shown is gone; the new one takes its number.
    if (savedHistoryIndex >= history.index + 1)
        savedHistoryIndex = -1;
    history.record(label);
    updateActions();
    clearSelection();
}

void MainWindow::undoEdit()
{
    const double cursorMs = prepareForEdit();
    const int target = history.undoTarget();
    // The history moves only once the state's file has been loaded, so that it always
    // names the recording shown.
    if (!loadAudioFile(workspace.editStateFileName(target), false, false, true))
        return;
    history.index = target;
    marksChanged();
    updateActions();
    recordingSession->setCursorMs(qMin(cursorMs, double(durationMs)));
    soundEditedState();
}

void MainWindow::redoEdit()
{
    const double cursorMs = prepareForEdit();
    const int target = history.redoTarget();
    if (!loadAudioFile(workspace.editStateFileName(target), false, false, true))
        return;
    history.index = target;
    marksChanged();
    updateActions();
    recordingSession->setCursorMs(qMin(cursorMs, double(durationMs)));
    soundEditedState();
}
