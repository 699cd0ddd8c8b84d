#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <utility>

#include "core/audio/edithistory.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"

double MainWindow::prepareForEdit()
{
    // The players let go of their files before state files are written and loaded.
    releasePlayerMedia();

    const double cursorMs = view.cursorMs;

    // Edits work on the recording itself: neutral speed and pitch, nothing processed.
    resetSpeedAndPitch();
    processAudio(true);

    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
    return cursorMs;
}

void MainWindow::editSelection(bool crop, bool cut)
{
    // The actions are only enabled with a selection; a stray trigger without one edits nothing.
    if (!view.hasSelection())
        return;
    const double startFraction = recordingFraction(view.selectionStartMs, durationMs);
    const double endFraction = recordingFraction(view.selectionEndMs, durationMs);

    const double cursorMs = prepareForEdit();

    WavFile edited;
    {
        WavFile file;
        if (!readWavFile(currentWavPath, &file)) {
            showMessage(QStringLiteral("Error"), QStringLiteral("Error reading temp (wav) file."));
            return;
        }
        const DataRange range =
            selectionRange(file.dataChunk().size(), startFraction, endFraction, file.frameBytes());
        edited = crop ? cropToRange(file, range) : deleteRange(file, range);
    }
    // The old samples are gone before the new ones are written and drawn.
    if (!commitEditState(std::move(edited), selectionEditLabel(crop, cut)))
        return;

    // After a crop the cursor is at time 0, where the selection now begins; after a delete
    // or cut it keeps its time.
    view.cursorMs = crop ? 0.0 : qMin(cursorMs, double(durationMs));
}

bool MainWindow::commitEditState(WavFile file, const QString &label)
{
    // Written under a temporary name and renamed into place when complete: a failure
    // leaves a redo-tail file of the same number as it was.
    const QString path = workspace.editStateFileName(history.index + 1);
    if (!writeWavFile(file, path)) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Error writing temp (wav) file."));
        return false;
    }
    if (!loadAudioFile(path, false, false, true, &file)) {
        // The redo tail's file of that number has been replaced, so that tail is gone.
        history.dropRedoTail();
        updateActions();
        return false;
    }
    pushHistory(label);
    return true;
}

void MainWindow::selectAll()
{
    view.selectionStartMs = 0.0;
    view.selectionEndMs = durationMs;
    actionState.wholeSelection = true;
    updateActions();
    ui->customPlotLeft->update();
    ui->customPlotRight->update();
}
