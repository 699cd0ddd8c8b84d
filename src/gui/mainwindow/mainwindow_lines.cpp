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
#include "core/session/linepractice.h"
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
}

void MainWindow::playLine(int line)
{
    if (line < 0 || line >= recordingSession->transcript().size())
        return;
    recordingSession->goToLine(line);
    seekToMs(recordingSession->transcript().line(line).startMs);
    recordingSession->lines()->playOnly(line);
    if (!isPlaying())
        on_btnPlay_clicked();
}

void MainWindow::setUpLineEnds()
{
    LinePractice *lines = recordingSession->lines();
    lines->setWorkFolder([this] { return workspace.folder(); });
    lines->setLook([this] {
        LinePractice::Look look;
        look.playing = isPlaying() && !session->seekStillPending();
        if (!look.playing)
            return look;
        look.ms = qMin(recordingMsForPosition(playbackGeometry(), session->playheadProcessedMs()),
                       recordingSession->lengthMs());
        // Live, a pause fades what is written next, which is heard after what the output
        // holds: asked for that much of the recording early, it is heard at the line's end.
        if (session->isLive())
            look.leadMs = session->liveEngine()->outputLatencyMs() * recordingSession->settings().speed / 100.0;
        return look;
    });
    connect(session, &PlaybackSession::seeked, lines, &LinePractice::seeked);
    connect(lines, &LinePractice::lineEndHeard, this, [this] {
        // Space goes on from here.
        session->pause();
        shadowingPassHeard();
    });
    connect(lines, &LinePractice::problem, this, &MainWindow::showMessage);
    connect(lines, &LinePractice::note, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(lines, &LinePractice::streamsChanged, this, &MainWindow::fillSubtitleTrackMenu);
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
        painter->fillRect(QRectF(left, 0.0, qMax(1.0, right - left), height), plotLook.subtitleLine);
        painter->setPen(plotLook.text);
        painter->drawText(QPointF(left + 3.0, textBottom), QString::number(i + 1));
    }
}
