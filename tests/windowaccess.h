// Reach into the main window's state from tests and benchmarks; the window
// befriends this struct.
#ifndef TARDIVOX_TESTS_WINDOWACCESS_H
#define TARDIVOX_TESTS_WINDOWACCESS_H

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "gui/mainwindow/mainwindow.h"
#include "core/analysis/notestriprunner.h"
#include "core/analysis/recordinganalyses.h"
#include "core/audio/editjob.h"
#include "core/files/openjob.h"
#include "core/session/editcontroller.h"
#include "core/session/markseditor.h"
#include "core/files/recordingloader.h"
#include "gui/panels/stepprogressview.h"
#include "core/processing/toolrunner.h"
#include "core/view/timeaxis.h"
#include "ui_mainwindow.h"
#include "core/audio/wavfile.h"

struct MainWindowTestAccess {
    static MainWindowForm *ui(MainWindow &w) { return w.ui; }
    static QMessageBox &messageBox(MainWindow &w) { return w.messageBox; }
    // The plot has laid out its axis rect: the time axis stands where it is drawn.
    static bool plotLaidOut(MainWindow &w) { return w.ui->customPlotLeft->axisRect()->width() > 0; }
    static int durationMs(MainWindow &w) { return int(w.recordingSession->lengthMs()); }
    // Delete, Crop, Paste, Undo and Redo, and the marks editor.
    static EditController *edits(MainWindow &w) { return w.edits; }
    static std::function<int(QMessageBox *)> &practiceSaveFailureRunner(MainWindow &w)
    {
        return w.practiceSaveFailureRunner;
    }
    // What config.ini remembers, and the recent list.
    static AppSettings &settings(MainWindow &w) { return w.config; }
    static PlaybackSession *session(MainWindow &w) { return w.session; }
    static RecordingSession *recordingSession(MainWindow &w) { return w.recordingSession; }
    // The views of the session: the plots (zoom, axes, waveform) and the sound controls.
    static PlotsView *plots(MainWindow &w) { return w.plots; }
    static SoundControlsView *soundControls(MainWindow &w) { return w.soundControls; }
    static QString &currentWavPath(MainWindow &w) { return w.currentWavPath; }
    // What the transcriber's views show of the recording shown: its beats, its key, its note strip.
    static RecordingAnalyses *analyses(MainWindow &w) { return w.analyses; }
    // Changes what is heard as a failed step would put it back.
    static void setHeard(MainWindow &w, const std::function<void(PlaybackSession::Heard &)> &change)
    {
        PlaybackSession::Heard heard = w.session->heard();
        change(heard);
        w.session->restoreHeard(heard, true);
    }
    static QString editStateFileName(MainWindow &w, int n) { return w.workspace.editStateFileName(n); }
    // Opens the recordings; its open() is File > Open's.
    static RecordingLoader *loader(MainWindow &w) { return w.loader; }
    // Opens path and waits for the open to end, as File > Open would be seen to.
    static void openFile(MainWindow &w, const QString &path)
    {
        w.loader->open(path);
        waitForOpen(w);
    }
    // Starts an open and returns at once, the open under way.
    static OpenJob *startOpen(MainWindow &w, const QString &path)
    {
        w.loader->open(path);
        return w.loader->openJob();
    }
    static StepProgressView *stepProgress(MainWindow &w) { return w.stepProgress; }
    // Waits for the open under way, if any, to end: its job goes once the window has taken
    // its result.
    static void waitForOpen(MainWindow &w)
    {
        if (!w.loader->openJob())
            return;
        QEventLoop loop;
        QObject::connect(w.loader->openJob(), &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    static bool load(MainWindow &w, const QString &path, bool newSource, bool asProcessed, bool keepZoom)
    {
        return w.loadAudioFile(path, newSource, asProcessed, keepZoom);
    }
    static void updateActions(MainWindow &w) { w.updateActions(); }
    static void clearSelection(MainWindow &w) { w.clearSelection(); }
    // The render has finished while the snippet is heard: it takes over near the snippet's end.
    static bool switchPending(MainWindow &w) { return w.session->isSnippetHeard() && w.session->isRenderReady(); }
    // The snippet runs out before the render: playback goes on in the render once it is there.
    static bool resumeAfterRender(MainWindow &w)
    {
        return w.session->state() == PlaybackSession::State::AwaitingRender;
    }
    static QString workFileName(MainWindow &w, const QString &infix, int n) { return w.workspace.workFileName(infix, n); }
    // A processed file of state n that one processing run wrote: "<pid><infix><n>-<run>.wav".
    static bool isRunFile(MainWindow &w, const QString &path, const QString &infix, int n)
    {
        QString base = w.workspace.workFileName(infix, n);
        base.chop(4);
        return QRegularExpression("^" + QRegularExpression::escape(base) + "-\\d+\\.wav$").match(path).hasMatch();
    }
    // Every foreground tool run (the window's and others) is killed after ms; -1 restores the
    // normal limits.
    static void setToolTimeLimit(int ms) { setToolTimeLimitOverride(ms); }
    static QTimer *playbackTimer(MainWindow &w) { return w.playbackTimer; }
    static double playerPositionForMs(MainWindow &w, double ms, bool snippetRelative)
    {
        return w.playerPositionForMs(ms, snippetRelative);
    }
    static void processAudio(MainWindow &w, bool renderInBackground) { w.processAudio(renderInBackground); }
    static void seekToMs(MainWindow &w, double ms) { w.seekToMs(ms); }
    static void play(MainWindow &w) { w.on_btnPlay_clicked(); }
    static void stop(MainWindow &w) { w.on_btnStop_clicked(); }
    static void end(MainWindow &w) { w.on_btnEnd_clicked(); }
    static qint64 processId(MainWindow &w) { return w.workspace.processId(); }
    static QString tempFolder(MainWindow &w) { return w.workspace.folder(); }
    static void setSaveDialogRunner(MainWindow &w, std::function<int(QFileDialog *)> runner)
    {
        w.saveDialogRunner = std::move(runner);
    }
    static void setSaveProgressRunner(MainWindow &w, std::function<int(QProgressDialog *)> runner)
    {
        w.saveProgressRunner = std::move(runner);
    }
    static void tick(MainWindow &w) { w.updateFromTimer(); }
    static void setPracticeDialogRunner(MainWindow &w, std::function<int(PracticeDialog *)> runner)
    {
        w.practiceDialogRunner = std::move(runner);
    }
    static void plotRecording(MainWindow &w, const WavFile &file, const QString &path, bool newSource = true,
                              bool keepZoom = false, int oldPlotWidth = 0, int oldDurationMs = 0)
    {
        // What the load sets before it walks the chunks.
        w.recordingSession->setLengthMs(file.lengthMs());
        auto summary = std::make_shared<WaveformSummary>(WaveformSummary::fromData(file, file.dataChunk().data()));
        w.plots->show(summary, QString(), w.config.graphQuality);
        w.finishPlots(newSource, keepZoom, path, oldPlotWidth, oldDurationMs);
    }
    // Positions as the worked example gives them: x 40 is time 0 and 1000 pixels span the
    // recording.
    static double msAt(MainWindow &w, double x) { return (x - 40.0) / 1000.0 * w.recordingSession->lengthMs(); }
    static void select(MainWindow &w, double startX, double endX, double cursorX)
    {
        w.recordingSession->setSelection(msAt(w, startX), msAt(w, endX));
        w.recordingSession->setCursorMs(msAt(w, cursorX));
    }
    static void placeCursor(MainWindow &w, double x) { w.recordingSession->setCursorMs(msAt(w, x)); }
};

#endif // TARDIVOX_TESTS_WINDOWACCESS_H
