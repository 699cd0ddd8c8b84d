#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/audio/edithistory.h"
#include "core/audio/editjob.h"
#include "core/audio/wavedit.h"

double MainWindow::prepareForEdit()
{
    // The processed sound stops; live playback goes on until the new state is its source.
    if (!session->isLive())
        session->stop();
    // The players let go of their files before state files are written and loaded.
    session->releaseMedia();
    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
    return recordingSession->cursorMs();
}

void MainWindow::soundEditedState()
{
    // The controls stay as they were: the new state is heard with them, as after a
    // slider's release (live at once, else processed, a snippet first when it is long).
    processAudio(true);
    updateActions();
}

void MainWindow::editSelection(bool crop, bool cut)
{
    // The actions are only enabled with a selection; a stray trigger without one edits nothing.
    if (!recordingSession->hasSelection())
        return;
    EditRequest request;
    request.kind = crop ? EditRequest::Kind::Crop : EditRequest::Kind::Delete;
    request.startFraction = recordingFraction(recordingSession->selectionStartMs(), recordingSession->lengthMs());
    request.endFraction = recordingFraction(recordingSession->selectionEndMs(), recordingSession->lengthMs());
    const double startMs = qMin(recordingSession->selectionStartMs(), recordingSession->selectionEndMs());
    const int oldDurationMs = recordingSession->lengthMs();

    // The kept samples go from the state file to the next one a block at a time, and are
    // summarised on the way: the recording is never held in memory.
    EditStep step;
    step.label = selectionEditLabel(crop, cut);
    // The lengths as written, whole frames, rather than the selection as drawn.
    step.marksEdit = [this, crop, startMs, oldDurationMs] {
        if (crop)
            return marksEditOf(MarksEdit::Kind::Crop, startMs, startMs + recordingSession->lengthMs());
        return marksEditOf(MarksEdit::Kind::Delete, startMs, startMs + (oldDurationMs - recordingSession->lengthMs()));
    };
    // After a crop the cursor is at time 0, where the selection now begins; after a delete
    // or cut it keeps its time.
    step.cursorToStart = crop;
    startEdit(request, step);
}

MarksEdit MainWindow::marksEditOf(MarksEdit::Kind kind, double startMs, double endMs)
{
    return MarksEdit{kind, qRound64(startMs), qRound64(endMs)};
}

void MainWindow::selectAll()
{
    recordingSession->setSelection(0.0, recordingSession->lengthMs(), true);
    updateActions();
}
