#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/audio/editjob.h"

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
    // The stack moves only once the state's file has been read and loaded, so that it always
    // names the recording shown.
    EditRequest request;
    request.kind = EditRequest::Kind::Show;
    EditStep step;
    step.target = target;
    startEdit(request, step);
}
