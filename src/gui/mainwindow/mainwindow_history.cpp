#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::undoEdit()
{
    showEditState(recordingSession->undoTarget());
}

void MainWindow::redoEdit()
{
    showEditState(recordingSession->redoTarget());
}

void MainWindow::showEditState(int target)
{
    const double cursorMs = prepareForEdit();
    // The stack moves only once the state's file has been loaded, so that it always names
    // the recording shown.
    if (!loadAudioFile(workspace.editStateFileName(target), false, false, true))
        return;
    recordingSession->showEditState(target);
    recordingSession->setCursorMs(qMin(cursorMs, recordingSession->lengthMs()));
    soundEditedState();
}
