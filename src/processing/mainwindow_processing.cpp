/*
 * Renders the recording at the speed and pitch set and hands the result to the players.
 * processAudio stops playback, then reloads the unprocessed file, uses a render just finished,
 * previews a long recording through a snippet, or renders the whole while the window waits. For a
 * preview a thread may render the rest meanwhile, and backgroundThreadFinished takes its result
 * over at once, or sets switchPending while something plays. Both work on renderReady,
 * snippetActive and processedWavPath, so the flags are reset before a new run begins.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include "controlmapping.h"
#include "processthread.h"
#include "snippetwindow.h"
#include "tooldialogs.h"
#include "workspace.h"

namespace {

// Above this much playback time a recording is previewed through a snippet.
constexpr double wholeInForegroundMs = 90000.0;

} // namespace

void MainWindow::processAudio(bool renderInBackground)
{
    // Asked first, since isPlaying looks at the player that snippetActive selects, and both are
    // changed below.
    const bool wasPlaying = isPlaying();

    snippetActive = false;
    renderReady = false;
    switchPending = false;
    seekPending = false;
    resumeAfterRender = false;

    // Killed only when a background render is asked for; otherwise it may run on, and its result
    // can be picked up below.
    if (renderInBackground && renderThread)
        renderThread->kill();

    // No work file may stay open while it is replaced.
    for (QMediaPlayer *player : {mainPlayer, snippetPlayer}) {
        if (player) {
            player->stop();
            // stop keeps the media loaded; setting an empty one makes the player let go of the
            // file.
            player->setMedia(QMediaContent());
        }
    }
    // A take-over cut short must not leave a player muted, nor mute the next snippet later.
    if (crossFadeTimer && crossFadeTimer->isActive()) {
        crossFadeTimer->stop();
        setPlayerVolumes(ui->horizontalSliderVolume->value());
    }
    if (playbackTimer)
        playbackTimer->stop();

    int speed = speedPercentFromText(ui->txtPlaybackPct->text());
    if (speed < minSpeedPercent) {
        ui->horizontalSliderPlayback->setValue(0);
        speed = minSpeedPercent;
    }
    const double pitch = pitchSemitonesFromText(ui->txtPitchPct->text());
    // How many times longer the result plays. At 50 percent it is 2.0, so 60000 ms become 120000
    // ms, which is over the limit and goes through a snippet; timeScale is the inverse, 0.5.
    const double ratio = 100.0 / speed;

    // Disabled before events are processed, so that a click in the window cannot start this method
    // again from within itself.
    setEnabled(false);
    ui->lblPleaseWait->setVisible(true);
    ui->lblPleaseWait->repaint();
    // Lets the label appear before the work blocks the thread. A waiting backgroundThreadFinished
    // can run here too, so renderReady may be true again although it was cleared above.
    QCoreApplication::processEvents();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));

    // speed is a whole percentage, so only 100 passes the first test: 99 already gives a ratio of
    // 1.0101.
    if (qAbs(ratio - 1.0) < 0.001 && qAbs(pitch) < 0.001) {
        if (loadAudioFile(currentWavPath, false, false, false)) {
            timeScale = 1.0;
            processedWavPath = currentWavPath;
            ui->action_Reset_Current->setEnabled(false);
        }
    } else if (!renderInBackground && renderReady) {
        // The render left running finished while the window was being disabled above: it
        // is played instead of a new snippet.
        timeScale = 1.0 / ratio;
    } else if (durationMs * ratio > wholeInForegroundMs) {
        SnippetRequest request;
        request.durationMs = durationMs;
        request.axisSpan = axisSpan();
        request.plotLeftMargin = plotLeftMargin;
        request.cursorX = cursorX;
        request.selectionStart = selectionStart;
        request.selectionEnd = selectionEnd;
        request.ratio = ratio;
        // The cut is taken from the unprocessed recording, so only that stretch has to go through
        // the processor; processedSnippet then gives its start and length in the result.
        const SnippetCut cut = snippetCut(request);

        const QString cutPath = workFileName(QStringLiteral("_s_"), historyIndex);
        const QString snippetPath = workFileName(QStringLiteral("_ps_"), historyIndex);
        // The old file goes first, so that a failed run cannot leave an earlier result to be taken
        // for the new one.
        removeWorkFile(cutPath);
        if (!runFfmpeg(currentWavPath, cutPath, cut.start, cut.length)) {
            showMessage(QStringLiteral("Error"), QStringLiteral("Error calling audio processor."));
        } else {
            removeWorkFile(snippetPath);
            int exitCode = 0;
            // False means that the processor could not be called, a nonzero exit code that it ran
            // and failed. Either way snippetActive stays false.
            if (!runProcessor(processingMethod, speed, pitch, cutPath, snippetPath, exitCode)) {
                showMessage(QStringLiteral("Error"), QStringLiteral("Error calling audio processor."));
            } else if (exitCode != 0) {
                showUnexpectedError();
            } else {
                snippetActive = true;
                loadAudioFile(snippetPath, false, true, false);
                timeScale = 1.0 / ratio;
                const ProcessedSnippet snippet = processedSnippet(cut, durationMs, ratio);
                snippetStart = snippet.start;
                snippetLength = snippet.length;
                if (!snippetPlayer)
                    snippetPlayer = new QMediaPlayer;
                snippetPlayer->setVolume(ui->horizontalSliderVolume->value());
                ui->action_Reset_Current->setEnabled(true);
            }
        }

        // The whole recording, also when the snippet failed: it can still take over.
        if (renderInBackground) {
            const QString renderPath = workFileName(QStringLiteral("_p_"), historyIndex);
            removeWorkFile(renderPath);
            startRenderThread(processingMethod, speed, pitch, currentWavPath, renderPath);
            ui->lblBGThreadWorking->show();
            if (!workingTimer) {
                workingTimer = new QTimer(this);
                connect(workingTimer, &QTimer::timeout, this, &MainWindow::updateFromWorkingTimer);
            }
            workingTimer->start(50);
        }
    } else {
        // Up to and including the limit the whole recording is rendered here, with the window
        // blocked until the processor returns.
        const QString renderPath = workFileName(QStringLiteral("_p_"), historyIndex);
        removeWorkFile(renderPath);
        int exitCode = 0;
        if (!runProcessor(processingMethod, speed, pitch, currentWavPath, renderPath, exitCode)) {
            showMessage(QStringLiteral("Error"), QStringLiteral("Error calling audio processor."));
        } else if (exitCode != 0) {
            showUnexpectedError();
        } else {
            loadAudioFile(renderPath, false, true, false);
            timeScale = 1.0 / ratio;
            ui->action_Reset_Current->setEnabled(true);
        }
    }

    setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    ui->lblPleaseWait->hide();

    if (QMediaPlayer *player = activePlayer()) {
        if (wasPlaying) {
            startPlayerAt(player, processedWavPath, cursorPlayerPosition());
            if (playbackTimer)
                playbackTimer->start(10);
        } else {
            // The media was emptied above, so it has to be set again also when nothing is to play;
            // the player is then only placed at the cursor.
            player->setMedia(QUrl::fromLocalFile(processedWavPath));
            const double p = playerPositionForX(int(cursorX), snippetActive);
            if (p >= 0)
                player->setPosition(qint64(p));
        }
    }

    controlsChanged = false;
}

void MainWindow::backgroundThreadFinished()
{
    // The sender is used, not renderThread, which may already be a newer thread when a killed one
    // reports its end. Called other than by a signal, the slot does nothing.
    auto *thread = qobject_cast<ProcessThread *>(sender());
    if (!thread)
        return;

    if (thread->succeeded()) {
        renderReady = true;
        processedWavPath = thread->outputPath();
        if (isPlaying()) {
            // Taken over when the snippet nears its end or a seek leaves it.
            switchPending = true;
        } else {
            loadAudioFile(processedWavPath, false, true, false);
            // From here on activePlayer returns mainPlayer.
            snippetActive = false;
            if (resumeAfterRender) {
                // The snippet ran out while the render was not ready: play on in the render.
                resumeAfterRender = false;
                // It may not exist yet if only snippets have been played so far.
                if (!mainPlayer)
                    mainPlayer = new QMediaPlayer;
                mainPlayer->setVolume(ui->horizontalSliderVolume->value());
                startPlayerAt(mainPlayer, processedWavPath, cursorPlayerPosition());
            }
        }
        ui->lblPleaseWait->hide();
        ui->action_Save->setEnabled(true);
    } else if (!thread->wasKilled()) {
        showUnexpectedError();
    }

    // A killed render's end says nothing while a newer one runs.
    if (renderThread && renderThread->isRunning())
        return;
    ui->lblBGThreadWorking->hide();
    if (workingTimer)
        workingTimer->stop();
}

void MainWindow::updateFromWorkingTimer()
{
    // The upright icon is kept from the first tick and each turn starts from it; turning the
    // label's present picture again would blur it more at each step.
    if (workingIcon.isNull()) {
        workingIcon = ui->lblBGThreadWorking->pixmap(Qt::ReturnByValue);
        if (workingIcon.isNull())
            return;
    }
    // Eight steps make a full turn, which at 50 ms a step takes 400 ms.
    workingAngle = (workingAngle + 45) % 360;

    QPixmap turned(workingIcon.size());
    // A new pixmap's contents are undefined, and the turned icon does not cover all of it.
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    // The origin is moved to the centre for the turn and back again. Half the height serves both
    // axes, which takes a square icon for granted.
    const int h = workingIcon.height() / 2;
    painter.translate(h, h);
    painter.rotate(workingAngle);
    painter.translate(-h, -h);
    painter.drawPixmap(0, 0, workingIcon);
    // Painting has to end before the pixmap is copied to the label.
    painter.end();

    ui->lblBGThreadWorking->setPixmap(turned);
    ui->lblBGThreadWorking->update();
}
