#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMediaPlayer>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "core/files/audiofiletype.h"
#include "core/files/localfilename.h"
#include "core/files/openjob.h"
#include "core/files/stagedsource.h"
#include "gui/dialogs/tooldialogs.h"
#include "core/audio/wavfile.h"
#include "core/files/workspace.h"
#include "core/view/waveformsummary.h"

namespace {

QString readError()
{
    return QCoreApplication::translate("MainWindow", "Error reading temp (wav) file.");
}

// The foreground converter, as the staging of a file opened at once runs it.
ConversionVerdict decodeInForeground(const QString &readable, const QString &staged, const ConversionProgress &)
{
    ConversionVerdict verdict;
    verdict.ok = decodeWithFfmpeg(readable, staged, &verdict.reason, &verdict.undecodable);
    return verdict;
}

} // namespace

void MainWindow::releasePlayerMedia()
{
    session->releaseMedia();
}

void MainWindow::showNotRegularFile(const QString &path, const QString &kind)
{
    showMessage(tr("Error"), tr("\"%1\" is a %2, not a regular file, and cannot be opened.").arg(path, kind));
}

void MainWindow::showConversionError(const QString &path, const QString &reason)
{
    // The first line as it always was; then which file, and why, as far as it is known.
    QString text = tr("Error converting input file.\n") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason + (reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    showMessage(tr("FFmpeg Error"), text);
}

void MainWindow::showStagingProblem(const QString &path, const StagedSource &staged)
{
    switch (staged.problem) {
    case StagedSource::Problem::None:
    case StagedSource::Problem::Cancelled:
        return;
    case StagedSource::Problem::NotRegular:
        showNotRegularFile(path, staged.kind);
        return;
    case StagedSource::Problem::NotOpened:
        showMessage(tr("Error"), tr("\"%1\" cannot be opened: %2.").arg(QDir::toNativeSeparators(path), staged.reason));
        return;
    case StagedSource::Problem::Unreadable:
        showMessage(tr("Error"), readError());
        return;
    case StagedSource::Problem::CopyFailed:
        showMessage(tr("Error"), copyFailureText(path, staged.error));
        return;
    case StagedSource::Problem::DecodeFailed:
        showDecodeFailure(path, staged.verdict);
        return;
    }
}

void MainWindow::showDecodeFailure(const QString &path, const ConversionVerdict &verdict)
{
    const int folderError = decodeFolderError(verdict.reason);
    if (folderError != 0) {
        showMessage(tr("Error"), decodeFailureText(path, folderError));
    } else if (verdict.undecodable) {
        showMessage(tr("Error"), tr("\"%1\" holds no audio that can be read.").arg(QDir::toNativeSeparators(path)));
    } else {
        showConversionError(path, verdict.reason);
    }
}

bool MainWindow::loadNewSource(const QString &path, WavFile *headers,
                               std::shared_ptr<const WaveformSummary> *summary)
{
    // Made beside the open recording's edit state 0, which stays whole until the new one
    // has been read, so that a failed open leaves the recording and its history as they were.
    // An open that ran off the window's thread has made it already.
    QString staged;
    StagedSource made;
    if (OpenJob *job = std::exchange(finishedOpen, nullptr)) {
        staged = job->stagedPath();
        made = job->result();
        job->takeResult();
    } else {
        staged = workspace.workFileName(QStringLiteral("_o_"), 0);
        made = stageSource(path, staged, decodeInForeground);
        if (!made.ok()) {
            showStagingProblem(path, made);
            return false;
        }
    }
    // The players let go of the file that is about to be replaced.
    releasePlayerMedia();
    // The old state 0 stays until the new one is in its place; a link there goes as a link.
    if (!replaceWorkFile(staged, workspace.editStateFileName(0))) {
        const int error = errno;
        removeWorkFile(staged);
        showMessage(tr("Error"), copyFailureText(path, error));
        return false;
    }
    *headers = made.headers;
    *summary = std::move(made.summary);
    return true;
}

bool MainWindow::loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom,
                               std::shared_ptr<const WaveformSummary> written)
{
    int oldPlotWidth = 0;
    int oldDurationMs = 0;
    if (keepZoom) {
        oldPlotWidth = recordingSession->view()->width();
        oldDurationMs = recordingSession->lengthMs();
    }

    const AudioFileType type = audioFileType(path);
    const bool convert = needsConversion(type);

    QString workingPath = path;
    // The file's chunks but its samples, and the summary the plots draw.
    WavFile file;
    std::shared_ptr<const WaveformSummary> summary;
    if (newSource) {
        if (!loadNewSource(path, &file, &summary))
            return false;
        workingPath = workspace.editStateFileName(0);
    } else if (convert) {
        releasePlayerMedia();
        const QString target = workspace.editStateFileName(recordingSession->editState());
        removeWorkFile(target);
        QString reason;
        if (!runFfmpeg(path, target, 0, 0, &reason)) {
            showConversionError(path, reason);
            return false;
        }
        workingPath = target;
    }

    if (keepZoom && !newSource) {
        if (written && !convert) {
            // An edit has just written the file and made its summary as it did.
            summary = std::move(written);
        } else {
            auto made = std::make_shared<WaveformSummary>();
            if (!WaveformSummary::fromFile(workingPath, made.get())) {
                showMessage(tr("Error"), readError());
                return false;
            }
            summary = std::move(made);
        }
    }

    if (newSource || keepZoom) {
        recordingSession->clearInfoLines();
        session->setRecordingLength(summary->lengthMs());
        recordingSession->setLengthMs(summary->lengthMs());
        if (newSource) {
            recordingSession->beginRecording(path);
            for (const WavChunk &chunk : file.chunks()) {
                if (chunk.isListChunk())
                    recordingSession->addInfoList(chunk.data());
            }
        }
        // A file without samples shows empty plots rather than the previous recording.
        plots->show(std::move(summary), workingPath, config.graphQuality);
        finishPlots(newSource, keepZoom, path, oldPlotWidth, oldDurationMs);

        soundControls->state().resetting = true;
        if (newSource) {
            soundControls->resetForNewRecording();
            session->setHeardPath(QString());
        } else {
            // An edit's state: the controls stay, and are processed anew by the edit.
            session->forgetProcessed(workingPath);
        }
        recordingSession->setCursorMs(0.0);
        clearSelection();
        soundControls->state().resetting = false;
    }

    if (asProcessed) {
        session->setHeardPath(workingPath);
    } else {
        currentWavPath = workingPath;
        liveRecordingChanged();
        analyseRecording();
    }

    actionState.saveRefused = false;
    updateActions();
    updateMprisTrack();
    return true;
}

void MainWindow::openStaged(const QString &path)
{
    // With a recording open, a failed open leaves it as it was. With none (the start-up
    // file could not be opened), the fallback is shown instead; an empty path goes to it.
    const bool recordingOpen = !currentWavPath.isEmpty();

    // Kept before the controls are reset for the new one; a failed open loses nothing by it.
    if (recordingOpen)
        recordingSession->practice()->saveNow();
    const RecordingSession::Place oldPlace = recordingSession->place();
    recordingSession->setPlace(RecordingSession::Place());

    if (!path.isEmpty() && loadAudioFile(path, true, false, false)) {
        addRecentFile(path);
        resetDone();
    } else if (recordingOpen) {
        // The message is on screen; the recording, its playback and its render go on.
        recordingSession->setPlace(oldPlace);
        updateActions();
        return;
    } else {
        // The message is on screen; a failing fallback replaces it with its own.
        loadAudioFile(openFallback, true, false, false);
    }

    // The render of the replaced recording must not become the new one's processed file.
    session->killRender();
    // The new history starts at state 0: the old recording's other states and processed
    // files will not be asked for again.
    removeOwnWorkFilesExcept(workspace.folder(), workspace.processId(),
                             QFileInfo(workspace.editStateFileName(0)).fileName());

    // Neither the old render nor its snippet plays on over the new recording.
    session->forgetRecording();
    soundControls->state().changed = false;
    ui->lblPleaseWait->hide();

    soundControls->resetForNewRecording();
    restorePracticeRecord();
    updateActions();
}

void MainWindow::openFromDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), dialogFolder(), mediaFileFilter());
    if (path.isEmpty())
        return;
    rememberFolder(path);
    openFile(path);
}
