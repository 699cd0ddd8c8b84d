// The line actions: Loop Line, Previous and Next Line, Pause After Each Line, a line
// played on its own. They act through the session; the live engine follows its loop.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

#include "core/playback/liveengine.h"
#include "core/processing/playbackposition.h"
#include "core/view/timeaxis.h"
#include "gui/mainwindow/transcriptwindowstate.h"
#include "gui/panels/transcriptpanel.h"

void MainWindow::addLineActions(QMenu *menu)
{
    TranscriptWindowState &state = *transcriptState;
    menu->addSeparator();
    state.loopLine = addWindowAction(menu, "actionLoopLine", tr("Loop L&ine"), [this] { toggleLineLoop(); });
    state.loopLine->setCheckable(true);
    // The session says whether a line loops; a click only asks.
    connect(state.loopLine, &QAction::triggered, this,
            [this] { transcriptState->loopLine->setChecked(recordingSession->loopedLine() >= 0); });
    addWindowAction(menu, "actionPreviousLine", tr("Go to Previo&us Line"), [this] { stepLine(-1); });
    addWindowAction(menu, "actionNextLine", tr("Go to Ne&xt Line"), [this] { stepLine(1); });
    state.pauseAfterEachLine = addWindowAction(menu, "actionPauseAfterEachLine", tr("P&ause After Each Line"), nullptr);
    state.pauseAfterEachLine->setCheckable(true);
    // The record of a recording opened at start may have set it already.
    state.pauseAfterEachLine->setChecked(recordingSession->pauseAfterEachLine());
    connect(state.pauseAfterEachLine, &QAction::toggled, recordingSession, &RecordingSession::setPauseAfterEachLine);
    connect(recordingSession, &RecordingSession::pauseAfterEachLineChanged, this, [this](bool on) {
        transcriptState->watch.reset();
        if (on)
            transcriptState->lineEnds->start();
    });
    addLineEditActions(menu);
}

namespace {

const char *const noLinesText =
    QT_TRANSLATE_NOOP("MainWindow", "The recording has no subtitles: open them with File > Open Subtitles, or find its "
                                   "sentences with Playback > Adjust Lines > Find Sentences.");

} // namespace

void MainWindow::toggleLineLoop()
{
    if (recordingSession->toggleLineLoop())
        return;
    statusBar()->showMessage(recordingSession->transcript().isEmpty()
                                 ? tr(noLinesText)
                                 : tr("The cursor is before the first line: go to a line first."));
}

void MainWindow::stepLine(int step)
{
    const int line = recordingSession->lineTarget(step);
    if (line < 0) {
        statusBar()->showMessage(tr(noLinesText));
        return;
    }
    recordingSession->goToLine(line);
    // Playing, the player moves there; the loop has moved with the session already.
    seekToMs(recordingSession->transcript().line(line).startMs);
    transcriptState->watch.reset();
}

void MainWindow::playLine(int line)
{
    if (line < 0 || line >= recordingSession->transcript().size())
        return;
    recordingSession->goToLine(line);
    seekToMs(recordingSession->transcript().line(line).startMs);
    transcriptState->playOnlyLine = line;
    transcriptState->watch.reset();
    transcriptState->lineEnds->start();
    if (!isPlaying())
        on_btnPlay_clicked();
}

void MainWindow::checkLineEnds()
{
    TranscriptWindowState &state = *transcriptState;
    const bool watching = recordingSession->pauseAfterEachLine() || state.playOnlyLine >= 0;
    if (!watching || recordingSession->transcript().isEmpty()) {
        state.lineEnds->stop();
        return;
    }
    if (!isPlaying() || session->seekStillPending()) {
        state.watch.reset();
        return;
    }
    const double ms = qMin(recordingMsForPosition(playbackGeometry(), session->playheadProcessedMs()),
                           recordingSession->lengthMs());
    // Live, a pause fades what is written next, which is heard after what the output holds:
    // asked for that much of the recording early, it is heard at the line's end.
    const double lead = session->isLive()
                            ? session->liveEngine()->outputLatencyMs() * recordingSession->settings().speed / 100.0
                            : 0.0;
    const int line = state.watch.advance(ms + lead, recordingSession->transcript(), state.playOnlyLine);
    if (line < 0)
        return;
    state.playOnlyLine = -1;
    // Heard to its end, a little before the playhead is there.
    recordingSession->linePlayed(line);
    // Space goes on from here.
    session->pause();
    shadowingPassHeard();
}

void MainWindow::paintLineSpans(QPainter *painter, const TimeAxis &axis, int height) const
{
    if (recordingSession->transcript().isEmpty())
        return;
    const Transcript transcript = linesDrawn();
    const double firstMs = axis.msForX(0.0);
    const double lastMs = axis.msForX(painter->device()->width());
    const int textBottom = height - painter->fontMetrics().descent() - 2;
    for (int i = 0; i < transcript.size() && transcript.line(i).startMs <= lastMs; ++i) {
        const SubtitleLine &line = transcript.line(i);
        if (line.endMs < firstMs)
            continue;
        const double left = axis.xForMs(line.startMs);
        const double right = axis.xForMs(line.endMs);
        painter->fillRect(QRectF(left, 0.0, qMax(1.0, right - left), height), plots->colors().subtitleLine);
        painter->setPen(plots->colors().text);
        painter->drawText(QPointF(left + 3.0, textBottom), QString::number(i + 1));
    }
}
