#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/audio/edithistory.h"
#include "core/session/editcontroller.h"
#include "core/files/recordingloader.h"

bool MainWindow::recordingLoaded() const
{
    return !currentWavPath.isEmpty();
}

bool MainWindow::selectionExists() const
{
    // A drag under way is no selection yet: its ends may still be in either order.
    return !plots->tracking().selectionDragging && recordingSession->hasSelection();
}

bool MainWindow::previewOnly() const
{
    return session->isSnippetHeard() && !session->isRenderReady();
}

bool MainWindow::resetPossible() const
{
    // Live playback hears the controls themselves.
    const SoundSettings heard = session->isLive() ? recordingSession->settings() : session->heardSettings();
    return !heard.isNeutral() || actionState.zoomedSinceReset;
}

void MainWindow::resetDone()
{
    actionState.zoomedSinceReset = false;
    updateActions();
}

void MainWindow::updateActions()
{
    const bool selected = selectionExists();
    // The whole recording (Select All) can only be copied.
    // One step of the edit stack at a time, and none while another recording is opened.
    const bool idle = !edits->busy() && !loader->busy();
    const bool editable = idle && selected && !recordingSession->wholeSelection();
    ui->action_Delete_Selection->setEnabled(editable);
    ui->action_Crop_to_Selection->setEnabled(editable);
    ui->action_Cut->setEnabled(editable);
    ui->action_Copy->setEnabled(selected);
    ui->action_Paste->setEnabled(idle && actionState.clipboardHasAudio);

    const HistoryActions undoRedo = recordingSession->editActions();
    ui->action_Undo->setText(undoRedo.undoText);
    ui->action_Undo->setEnabled(idle && undoRedo.undoEnabled);
    ui->action_Redo->setText(undoRedo.redoText);
    ui->action_Redo->setEnabled(idle && undoRedo.redoEnabled);

    // A refused Save As stays refused while only the preview of the settings is there.
    ui->action_Save->setEnabled(recordingLoaded() && !(actionState.saveRefused && previewOnly()));
    ui->action_Reset_Current->setEnabled(resetPossible());
    // Tags are collected only when a recording is opened.
    ui->action_View_File_Info->setEnabled(!recordingSession->infoLines().isEmpty());

    // The first entry is the open recording: shown, but not offered again, unless it was
    // too large to be opened at start.
    ui->actionRecent1->setEnabled(actionState.offerFirstRecent);
    ui->actionRecent1->setChecked(!actionState.offerFirstRecent);

    ui->btnZoomIn->setEnabled(actionState.canZoomIn);
    ui->btnZoomOut->setEnabled(actionState.canZoomOut);
    // Made after the first calls, with the other keys' actions.
    if (zoomInAction) {
        zoomInAction->setEnabled(actionState.canZoomIn);
        zoomOutAction->setEnabled(actionState.canZoomOut);
        zoomFitAction->setEnabled(actionState.canZoomOut);
        zoomSelectionAction->setEnabled(selected);
    }
    // The history changes with the actions it enables.
    updateWindowTitle();
}
