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
#include "gui/dialogs/messageboxqueue.h"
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
    static QMessageBox &messageBox(MainWindow &w) { return w.messages->box(); }
    // Delete, Crop, Paste, Undo and Redo, and the marks editor.
    static EditController *edits(MainWindow &w) { return w.edits; }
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
    // Opens the recordings; its open() is File > Open's.
    static RecordingLoader *loader(MainWindow &w) { return w.loader; }
    static StepProgressView *stepProgress(MainWindow &w) { return w.stepProgress; }
    static bool load(MainWindow &w, const QString &path, bool newSource, bool asProcessed, bool keepZoom)
    {
        return w.loadAudioFile(path, newSource, asProcessed, keepZoom);
    }
    static void updateActions(MainWindow &w) { w.updateActions(); }
    // Every foreground tool run (the window's and others) is killed after ms; -1 restores the
    // normal limits.
    static void setToolTimeLimit(int ms) { setToolTimeLimitOverride(ms); }
    static QTimer *playbackTimer(MainWindow &w) { return w.playbackTimer; }
    static void processAudio(MainWindow &w, bool renderInBackground) { w.processAudio(renderInBackground); }
    static void seekToMs(MainWindow &w, double ms) { w.seekToMs(ms); }
    static qint64 processId(MainWindow &w) { return w.workspace.processId(); }
    // The names of the window's work files.
    static const WorkFileNames &workspace(MainWindow &w) { return w.workspace; }
    static void plotRecording(MainWindow &w, const WavFile &file, const QString &path, bool newSource = true,
                              bool keepZoom = false, int oldPlotWidth = 0, int oldDurationMs = 0)
    {
        // What the load sets before it walks the chunks.
        w.recordingSession->setLengthMs(file.lengthMs());
        auto summary = std::make_shared<WaveformSummary>(WaveformSummary::fromData(file, file.dataChunk().data()));
        w.plots->show(summary, QString(), w.config.graphQuality);
        w.finishPlots(newSource, keepZoom, path, oldPlotWidth, oldDurationMs);
    }
};

// Helpers built on the accessors above.
namespace fixtures {

// The plot has laid out its axis rect: the time axis stands where it is drawn.
inline bool plotLaidOut(MainWindow &w)
{
    return MainWindowTestAccess::ui(w)->customPlotLeft->axisRect()->width() > 0;
}

inline QString editStateFileName(MainWindow &w, int n)
{
    return MainWindowTestAccess::workspace(w).editStateFileName(n);
}

inline QString workFileName(MainWindow &w, const QString &infix, int n)
{
    return MainWindowTestAccess::workspace(w).workFileName(infix, n);
}

inline QString tempFolder(MainWindow &w)
{
    return MainWindowTestAccess::workspace(w).folder();
}

inline int durationMs(MainWindow &w)
{
    return int(MainWindowTestAccess::recordingSession(w)->lengthMs());
}

// Waits for the open under way, if any, to end: its job goes once the window has taken
// its result.
inline void waitForOpen(MainWindow &w)
{
    RecordingLoader *loader = MainWindowTestAccess::loader(w);
    if (!loader->openJob())
        return;
    QEventLoop loop;
    QObject::connect(loader->openJob(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens path and waits for the open to end, as File > Open would be seen to.
inline void openFile(MainWindow &w, const QString &path)
{
    MainWindowTestAccess::loader(w)->open(path);
    waitForOpen(w);
}

// Starts an open and returns at once, the open under way.
inline OpenJob *startOpen(MainWindow &w, const QString &path)
{
    MainWindowTestAccess::loader(w)->open(path);
    return MainWindowTestAccess::loader(w)->openJob();
}

// Waits for the step of the edit stack under way, if any, to end: its job goes once
// its result has been taken.
inline void waitForEdit(MainWindow &w)
{
    EditController *edits = MainWindowTestAccess::edits(w);
    if (!edits->job())
        return;
    QEventLoop loop;
    QObject::connect(edits->job(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

// Positions as the worked example gives them: x 40 is time 0 and 1000 pixels span the
// recording.
inline double msAt(MainWindow &w, double x)
{
    return (x - 40.0) / 1000.0 * MainWindowTestAccess::recordingSession(w)->lengthMs();
}

inline void select(MainWindow &w, double startX, double endX, double cursorX)
{
    RecordingSession *session = MainWindowTestAccess::recordingSession(w);
    session->setSelection(msAt(w, startX), msAt(w, endX));
    session->setCursorMs(msAt(w, cursorX));
}

inline void placeCursor(MainWindow &w, double x)
{
    MainWindowTestAccess::recordingSession(w)->setCursorMs(msAt(w, x));
}

} // namespace fixtures

#endif // TARDIVOX_TESTS_WINDOWACCESS_H
