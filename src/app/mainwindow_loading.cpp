#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaPlayer>

#include <utility>

#include "audiofiletype.h"
#include "tooldialogs.h"
#include "wavfile.h"
#include "workspace.h"

namespace {

// True when both names lead to one existing file.
bool sameFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

bool MainWindow::loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom,
                               WavFile *written)
{
    plotMarginKnown = false;

    int oldPlotWidth = 0;
    int oldDurationMs = 0;
    if (keepZoom) {
        oldPlotWidth = ui->customPlotLeft->width();
        oldDurationMs = durationMs;
    }

    const AudioFileType type = audioFileType(path);
    const bool convert = type == AudioFileType::Aiff || type == AudioFileType::Mp3 || type == AudioFileType::Mp4;
    // An opened file of any other type is copied too, so the user's file is never the one
    // worked on and edit state 0 always exists for undo.
    const bool copy = !convert && newSource;

    QString workingPath = path;
    if (convert || copy) {
        // The players must let go of the file that is about to be replaced.
        if (mainPlayer)
            mainPlayer->setMedia(QMediaContent());
        if (snippetPlayer)
            snippetPlayer->setMedia(QMediaContent());

        const QString target = editStateFileName(newSource ? 0 : historyIndex);
        if (copy && sameFile(path, target)) {
            // Already the working copy; removing it first would lose it.
        } else {
            removeWorkFile(target);
            if (copy) {
                if (!copyToWorkFile(path, target)) {
                    // A file of no known type is only ever reported as unreadable.
                    showMessage(QStringLiteral("Error"), type == AudioFileType::Wav
                                                             ? QStringLiteral("Error copying file to temp directory.")
                                                             : QStringLiteral("Error reading temp (wav) file."));
                    return false;
                }
            } else if (!runFfmpeg(path, target, 0, 0)) {
                showMessage(QStringLiteral("FFmpeg Error"), QStringLiteral("Error converting input file."));
                return false;
            }
        }
        workingPath = target;
    }

    if (newSource || keepZoom) {
        WavFile file;
        if (written && !convert && !copy) {
            // The bytes an edit has just written there: reading them back gives the same record.
            file = std::move(*written);
            *written = WavFile();
        } else if (!readWavFile(workingPath, &file)) {
            showMessage(QStringLiteral("Error"), QStringLiteral("Error reading temp (wav) file."));
            return false;
        }

        infoLines.clear();
        durationMs = file.lengthMs();
        if (newSource) {
            for (const WavChunk &chunk : file.chunks()) {
                if (chunk.isListChunk())
                    collectInfoLines(chunk);
            }
        }
        // The reader joins all data chunks into one. A file without samples shows empty
        // plots rather than the previous recording.
        fillPlots(file, file.dataChunk());
        // The graphs hold their points now. The samples go before the plots are sized and
        // drawn, so that they are never held together with the plots' paint buffers.
        file = WavFile();
        finishPlots(newSource, keepZoom, path, oldPlotWidth, oldDurationMs);

        resettingControls = true;
        ui->action_View_File_Info->setEnabled(!infoLines.isEmpty());
        resetSpeedAndPitchForNewRecording();
        cursorX = plotLeftMargin;
        clearSelection();
        processedWavPath.clear();
        resettingControls = false;
    }

    if (asProcessed)
        processedWavPath = workingPath;
    else
        currentWavPath = workingPath;

    ui->action_Save->setEnabled(true);
    return true;
}

void MainWindow::openFile(const QString &path)
{
    stopRenderThreadIfRunning();

    // What is shown again when this file cannot be opened: the most recent file, else the demo.
    const QString fallback = ui->actionRecent1->isVisible() ? ui->actionRecent1->toolTip() : demoFileName();

    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();

    cursorX = 0.0;
    selectionStart = selectionEnd = -1.0;

    if (loadAudioFile(path, true, false, false)) {
        ui->action_Reset_Current->setEnabled(false);
        addRecentFile(path);
        historyLabels.clear();
        historyIndex = 0;
        ui->action_Undo->setEnabled(false);
        ui->action_Undo->setText(QStringLiteral("Undo"));
        ui->action_Redo->setEnabled(false);
        ui->action_Redo->setText(QStringLiteral("Redo"));
    } else {
        // The message is on screen; a failing fallback replaces it with its own.
        loadAudioFile(fallback, true, false, false);
    }

    timeScale = 1.0;
    renderReady = false;
    switchPending = false;
    snippetActive = false;
    controlsChanged = false;
    processedWavPath.clear();
    ui->lblPleaseWait->hide();

    if (mainPlayer) {
        mainPlayer->stop();
        mainPlayer->setMedia(QMediaContent());
    }

    resetSpeedAndPitchForNewRecording();

    QGuiApplication::restoreOverrideCursor();
}

void MainWindow::openFromDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(),
                                                      tr("Media Files (*.wav *.aiff *.mp3 *.mp4)"));
    if (!path.isEmpty())
        openFile(path);
}
