#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaPlayer>

#include <cerrno>
#include <cstdio>
#include <thread>
#include <utility>

#include "core/files/audiofiletype.h"
#include "core/files/localfilename.h"
#include "core/files/sourcefile.h"
#include "gui/dialogs/tooldialogs.h"
#include "core/audio/wavfile.h"
#include "core/files/workspace.h"
#include "core/view/waveformsummary.h"

namespace {

const QString readError = QStringLiteral("Error reading temp (wav) file.");

// Copies a WAV file of plain samples into staged while this thread reads the same file for
// its summary, so a long recording opens in the time of the longer of the two. The copy
// reads at offsets of its own and never moves the file's position, which the summary's
// reads use. False, with errno saying why, when the copy failed; summarised says whether
// summary and headers are the file's (else the copy is to be summarised as any other staged file).
bool copySummarising(int sourceHandle, QFile &source, const QString &staged, WaveformSummary *summary,
                     WavFile *headers, bool *summarised)
{
    bool copied = false;
    int copyError = 0;
    std::thread copier([&] {
        copied = copyToWorkFile(sourceHandle, staged);
        copyError = errno;
    });
    WaveformSummary made;
    WavFile madeHeaders;
    const bool read = WaveformSummary::fromFile(source, &made, &madeHeaders);
    copier.join();
    *summarised = copied && read;
    if (*summarised) {
        *summary = std::move(made);
        *headers = std::move(madeHeaders);
    }
    errno = copyError;
    return copied;
}

} // namespace

void MainWindow::releasePlayerMedia()
{
    session->releaseMedia();
}

void MainWindow::showNotRegularFile(const QString &path, const QString &kind)
{
    showMessage(QStringLiteral("Error"),
                QStringLiteral("\"%1\" is a %2, not a regular file, and cannot be opened.").arg(path, kind));
}

void MainWindow::showConversionError(const QString &path, const QString &reason)
{
    // The first line as it always was; then which file, and why, as far as it is known.
    QString text = QStringLiteral("Error converting input file.\n") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason + (reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    showMessage(QStringLiteral("FFmpeg Error"), text);
}

bool MainWindow::stageNewSource(const QString &path, const QString &staged, WaveformSummary *summary,
                                WavFile *headers)
{
    // A named pipe would hold the program (or the converter) up for good, and a device
    // fill the workspace: only regular files are opened.
    const QString kind = nonRegularFileKind(path);
    if (!kind.isEmpty()) {
        showNotRegularFile(path, kind);
        return false;
    }
    removeWorkFile(staged);

    const SourceFile source(path);
    if (!source.isOpen())
        return stageUnopenedSource(path);
    if (!source.isRegular()) {
        showNotRegularFile(path, source.kind());
        return false;
    }
    // A WAV file of plain samples is copied, so that the user's file is never the one worked
    // on and edit state 0 always exists for undo; its headers are judged before the copy, so
    // that one too large is never copied. Anything else, whatever its name, is decoded.
    QFile sourceFile;
    if (!sourceFile.open(source.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        showMessage(QStringLiteral("Error"), readError);
        return false;
    }
    bool summarised = false;
    switch (wavKind(sourceFile)) {
    case WavKind::Plain:
        if (!copySummarising(source.handle(), sourceFile, staged, summary, headers, &summarised)) {
            showMessage(QStringLiteral("Error"), copyFailureText(path, errno));
            return false;
        }
        break;
    case WavKind::TooLarge:
        showMessage(QStringLiteral("Error"), readError);
        return false;
    case WavKind::Coded:
    case WavKind::NotWav:
        // The converter reads the file by a name it can be given.
        if (!decodeNewSource(path, nameForOtherPrograms(path, source.handle()), staged))
            return false;
        break;
    }
    // A decoded file, or a copy whose source could not be summarised, is read once more.
    if (summarised || WaveformSummary::fromFile(staged, summary, headers))
        return true;
    removeWorkFile(staged);
    showMessage(QStringLiteral("Error"), readError);
    return false;
}

bool MainWindow::stageUnopenedSource(const QString &path)
{
    // Asked again, by the name's bytes, only for the reason.
    const SourceFile again(path);
    const QString reason = again.isOpen() ? QStringLiteral("it could not be read") : again.errorString();
    showMessage(QStringLiteral("Error"),
                QStringLiteral("\"%1\" cannot be opened: %2.").arg(QDir::toNativeSeparators(path), reason));
    return false;
}

bool MainWindow::decodeNewSource(const QString &path, const QString &readable, const QString &staged)
{
    QString reason;
    bool undecodable = false;
    if (decodeWithFfmpeg(readable, staged, &reason, &undecodable))
        return true;
    removeWorkFile(staged);
    const int folderError = decodeFolderError(reason);
    if (folderError != 0) {
        showMessage(QStringLiteral("Error"), decodeFailureText(path, folderError));
    } else if (undecodable) {
        showMessage(QStringLiteral("Error"), QStringLiteral("\"%1\" holds no audio that can be read.")
                                                 .arg(QDir::toNativeSeparators(path)));
    } else {
        showConversionError(path, reason);
    }
    return false;
}

bool MainWindow::loadNewSource(const QString &path, WavFile *headers,
                               std::shared_ptr<const WaveformSummary> *summary)
{
    // Made beside the open recording's edit state 0, which stays whole until the new one
    // has been read, so that a failed open leaves the recording and its history as they were.
    const QString staged = workspace.workFileName(QStringLiteral("_o_"), 0);
    // One pass over the samples, a block at a time: the summary is all that stays.
    auto made = std::make_shared<WaveformSummary>();
    if (!stageNewSource(path, staged, made.get(), headers))
        return false;
    // The players let go of the file that is about to be replaced.
    releasePlayerMedia();
    // The old state 0 stays until the new one is in its place; a link there goes as a link.
    if (!replaceWorkFile(staged, workspace.editStateFileName(0))) {
        const int error = errno;
        removeWorkFile(staged);
        showMessage(QStringLiteral("Error"), copyFailureText(path, error));
        return false;
    }
    *summary = std::move(made);
    return true;
}

bool MainWindow::loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom,
                               std::shared_ptr<const WaveformSummary> written)
{
    int oldPlotWidth = 0;
    int oldDurationMs = 0;
    if (keepZoom) {
        oldPlotWidth = plotWidth;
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
                showMessage(QStringLiteral("Error"), readError);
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
        fillPlots(std::move(summary), workingPath);
        finishPlots(newSource, keepZoom, path, oldPlotWidth, oldDurationMs);

        controls.resetting = true;
        if (newSource) {
            resetSpeedAndPitchForNewRecording();
            session->setHeardPath(QString());
        } else {
            // An edit's state: the controls stay, and are processed anew by the edit.
            session->forgetProcessed(workingPath);
        }
        recordingSession->setCursorMs(0.0);
        clearSelection();
        controls.resetting = false;
    }

    if (asProcessed) {
        session->setHeardPath(workingPath);
    } else {
        currentWavPath = workingPath;
        liveRecordingChanged();
    }

    actionState.saveRefused = false;
    updateActions();
    updateMprisTrack();
    return true;
}

void MainWindow::openFile(const QString &path)
{
    // With a recording open, a failed open leaves it as it was. With none (the start-up
    // file could not be opened), the most recent file, else the demo, is shown instead.
    const bool recordingOpen = !currentWavPath.isEmpty();
    const QString fallback = ui->actionRecent1->isVisible() ? ui->actionRecent1->data().toString() : demoFileName();

    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();

    // Kept before the controls are reset for the new one; a failed open loses nothing by it.
    if (recordingOpen)
        recordingSession->practice()->saveNow();
    const RecordingSession::Place oldPlace = recordingSession->place();
    recordingSession->setPlace(RecordingSession::Place());

    if (loadAudioFile(path, true, false, false)) {
        addRecentFile(path);
        resetDone();
    } else if (recordingOpen) {
        // The message is on screen; the recording, its playback and its render go on.
        recordingSession->setPlace(oldPlace);
        updateActions();
        QGuiApplication::restoreOverrideCursor();
        return;
    } else {
        // The message is on screen; a failing fallback replaces it with its own.
        loadAudioFile(fallback, true, false, false);
    }

    // The render of the replaced recording must not become the new one's processed file.
    session->killRender();
    // The new history starts at state 0: the old recording's other states and processed
    // files will not be asked for again.
    removeOwnWorkFilesExcept(workspace.folder(), workspace.processId(),
                             QFileInfo(workspace.editStateFileName(0)).fileName());

    // Neither the old render nor its snippet plays on over the new recording.
    session->forgetRecording();
    controls.changed = false;
    ui->lblPleaseWait->hide();

    resetSpeedAndPitchForNewRecording();
    restorePracticeRecord();
    updateActions();

    QGuiApplication::restoreOverrideCursor();
}

void MainWindow::openFromDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), dialogFolder(), mediaFileFilter());
    if (path.isEmpty())
        return;
    rememberFolder(path);
    openFile(path);
}
