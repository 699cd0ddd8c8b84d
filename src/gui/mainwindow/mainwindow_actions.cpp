/*
 * Enables, checks and labels the window's edit, file and zoom actions from the current state.
 * updateActions() gathers that state into one ActionStates and copies the result to the actions,
 * so the conditions are decided there. Nothing here watches for changes: code that alters an input
 * calls updateActions() afterwards, as resetDone() does.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/session/actionstates.h"
#include "core/session/editcontroller.h"
#include "core/files/recordingloader.h"
#include "gui/plots/zoomactions.h"

bool MainWindow::recordingLoaded() const
{
    return !currentWavPath.isEmpty();
}

void MainWindow::resetDone()
{
    // Cleared first, since updateActions() reads actionState.
    actionState.zoomedSinceReset = false;
    updateActions();
}

void MainWindow::updateActions()
{
    // The edits, loader and plots objects are dereferenced here, so they must exist before the
    // first call. A running edit and a running load count alike as busy.
    const ActionStates states = ActionStates::of({recordingSession, session, recordingLoaded(),
                                                  edits->busy() || loader->busy(),
                                                  plots->tracking().selectionDragging, actionState});
    ui->action_Delete_Selection->setEnabled(states.editSelection);
    ui->action_Crop_to_Selection->setEnabled(states.editSelection);
    ui->action_Cut->setEnabled(states.editSelection);
    ui->action_Copy->setEnabled(states.copy);
    ui->action_Paste->setEnabled(states.paste);
    ui->action_Undo->setText(states.undoText);
    ui->action_Undo->setEnabled(states.undo);
    ui->action_Redo->setText(states.redoText);
    ui->action_Redo->setEnabled(states.redo);
    ui->action_Save->setEnabled(states.save);
    ui->action_Reset_Current->setEnabled(states.reset);
    ui->action_View_File_Info->setEnabled(states.fileInfo);

    // The first entry is the open recording: shown, but not offered again, unless it was
    // too large to be opened at start.
    ui->actionRecent1->setEnabled(states.offerFirstRecent);
    ui->actionRecent1->setChecked(!states.offerFirstRecent);

    zoom->setEnabled(states.zoomIn, states.zoomOut, states.zoomToSelection);
    // The history changes with the actions it enables.
    updateWindowTitle();
}
