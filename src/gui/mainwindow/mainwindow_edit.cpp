#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "core/audio/edithistory.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"
#include "core/view/waveformsummary.h"

double MainWindow::prepareForEdit()
{
    // The processed sound stops; live playback goes on until the new state is its source.
    if (!session->isLive())
        session->stop();
    // The players let go of their files before state files are written and loaded.
    releasePlayerMedia();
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
    const double startFraction = recordingFraction(recordingSession->selectionStartMs(), recordingSession->lengthMs());
    const double endFraction = recordingFraction(recordingSession->selectionEndMs(), recordingSession->lengthMs());
    const double startMs = qMin(recordingSession->selectionStartMs(), recordingSession->selectionEndMs());
    const int oldDurationMs = recordingSession->lengthMs();

    const double cursorMs = prepareForEdit();

    // The kept samples go from the state file to the next one a block at a time, and are
    // summarised on the way: the recording is never held in memory.
    const auto edit = [&](const QString &path, const EditSink &sink, WavFile *headers) {
        return editWavFile(currentWavPath, path, startFraction, endFraction, crop, sink, headers);
    };
    // The lengths as written, whole frames, rather than the selection as drawn.
    const auto marksEdit = [&] {
        if (crop)
            return marksEditOf(MarksEdit::Kind::Crop, startMs, startMs + recordingSession->lengthMs());
        return marksEditOf(MarksEdit::Kind::Delete, startMs, startMs + (oldDurationMs - recordingSession->lengthMs()));
    };
    if (!commitStreamedEdit(edit, selectionEditLabel(crop, cut), marksEdit))
        return;

    // After a crop the cursor is at time 0, where the selection now begins; after a delete
    // or cut it keeps its time.
    recordingSession->setCursorMs(crop ? 0.0 : qMin(cursorMs, recordingSession->lengthMs()));
    soundEditedState();
}

MarksEdit MainWindow::marksEditOf(MarksEdit::Kind kind, double startMs, double endMs)
{
    return MarksEdit{kind, qRound64(startMs), qRound64(endMs)};
}

bool MainWindow::commitStreamedEdit(const StreamedEdit &edit, const QString &label,
                                    const std::function<MarksEdit()> &marksEdit)
{
    const QString path = workspace.editStateFileName(recordingSession->editState() + 1);
    WavFile headers;
    std::unique_ptr<WaveformSummary::Builder> builder;
    const FileEdit done = edit(
        path,
        [&builder](const WavFile &format, const char *bytes, qint64 n) {
            if (!builder)
                builder = std::make_unique<WaveformSummary::Builder>(format);
            builder->add(bytes, n);
        },
        &headers);
    const int writeError = errno;
    if (done != FileEdit::Done) {
        showMessage(tr("Error"),
                    done == FileEdit::ReadFailed ? tr("Error reading temp (wav) file.")
                                                 : editWriteFailureText(writeError));
        return false;
    }
    if (!builder)
        builder = std::make_unique<WaveformSummary::Builder>(headers);
    if (!loadAudioFile(path, false, false, true, std::make_shared<WaveformSummary>(builder->finish()))) {
        // The redo tail's file of that number has been replaced, so that tail is gone.
        recordingSession->dropRedoTail();
        return false;
    }
    recordingSession->recordEdit(label, marksEdit());
    clearSelection();
    return true;
}

void MainWindow::selectAll()
{
    recordingSession->setSelection(0.0, recordingSession->lengthMs(), true);
    updateActions();
}
