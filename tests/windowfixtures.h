// Shared by the GUI tests of the real window: recordings written in code, and the window
// shown, empty or with a recording open, once its plot has laid out its axis.
#ifndef TARDIVOX_TESTS_WINDOWFIXTURES_H
#define TARDIVOX_TESTS_WINDOWFIXTURES_H

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>
#include <utility>

#include <qcustomplot.h>

#include "core/files/backgroundjob.h"
#include "core/processing/playbackposition.h"
#include "gui/dialogs/jobprogress.h"
#include "gui/dialogs/practicedialog.h"
#include "gui/dialogs/practicesavefailurebox.h"
#include "gui/dialogs/savefiledialog.h"
#include "core/audio/editjob.h"
#include "core/session/editcontroller.h"
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"

namespace fixtures {

// The settings file the window reads at start and writes at close.
// The test hooks of the window's dialogs answer them instead of a modal loop, for as long as
// the window lives: a runner set for one window never answers the next one's dialog.
template <typename Dialog, typename Runner>
void setDialogRunnerFor(MainWindow &w, Runner runner)
{
    Dialog::setRunner(std::move(runner));
    QObject::connect(&w, &QObject::destroyed, [] { Dialog::setRunner(nullptr); });
}

inline void setSaveDialogRunner(MainWindow &w, std::function<int(QFileDialog *)> runner)
{
    setDialogRunnerFor<SaveFileDialog>(w, std::move(runner));
}

inline void setPracticeDialogRunner(MainWindow &w, std::function<int(PracticeDialog *)> runner)
{
    setDialogRunnerFor<PracticeDialog>(w, std::move(runner));
}

inline void setPracticeSaveFailureRunner(MainWindow &w, std::function<int(QMessageBox *)> runner)
{
    setDialogRunnerFor<PracticeSaveFailureBox>(w, std::move(runner));
}

// Save As's and Save Line As's progress dialogs.
inline void setSaveProgressRunner(MainWindow &w, std::function<int(QProgressDialog *)> runner)
{
    saveProgressRunner() = std::move(runner);
    QObject::connect(&w, &QObject::destroyed, [] { saveProgressRunner() = nullptr; });
}

// The transport buttons' slots, as a click on an enabled button runs them.
inline void play(MainWindow &w) { QMetaObject::invokeMethod(&w, "on_btnPlay_clicked"); }
inline void stop(MainWindow &w) { QMetaObject::invokeMethod(&w, "on_btnStop_clicked"); }
inline void end(MainWindow &w) { QMetaObject::invokeMethod(&w, "on_btnEnd_clicked"); }

// Changes what is heard as a failed step would put it back.
inline void setHeard(MainWindow &w, const std::function<void(PlaybackSession::Heard &)> &change)
{
    PlaybackSession::Heard heard = MainWindowTestAccess::session(w)->heard();
    change(heard);
    MainWindowTestAccess::session(w)->restoreHeard(heard, true);
}

// The render has finished while the snippet is heard: it takes over near the snippet's end.
inline bool switchPending(MainWindow &w)
{
    PlaybackSession *session = MainWindowTestAccess::session(w);
    return session->isSnippetHeard() && session->isRenderReady();
}

// The snippet runs out before the render: playback goes on in the render once it is there.
inline bool resumeAfterRender(MainWindow &w)
{
    return MainWindowTestAccess::session(w)->state() == PlaybackSession::State::AwaitingRender;
}

// A processed file of state n that one processing run wrote: "<pid><infix><n>-<run>.wav".
inline bool isRunFile(MainWindow &w, const QString &path, const QString &infix, int n)
{
    QString base = MainWindowTestAccess::workspace(w).workFileName(infix, n);
    base.chop(4);
    return QRegularExpression("^" + QRegularExpression::escape(base) + "-\\d+\\.wav$").match(path).hasMatch();
}

// Where the player heard is at the recording's ms.
inline double playerPositionForMs(MainWindow &w, double ms, bool snippetRelative)
{
    PlaybackSession *session = MainWindowTestAccess::session(w);
    PlaybackGeometry g;
    g.durationMs = int(MainWindowTestAccess::recordingSession(w)->lengthMs());
    g.timeScale = session->timeScale();
    return processedPositionForMs(g, ms, snippetRelative ? session->snippetStart() * 1000.0 : 0.0);
}

inline QString configPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DataLocation) + "/config.ini";
}

// The practice records that closed windows left: a window opening the same file again
// would take their speed and marks.
inline bool forgetPracticeRecords()
{
    return QDir(QFileInfo(configPath()).absolutePath() + "/practice").removeRecursively();
}

// The settings of the windows made from now on: live playback on or off.
inline bool setLivePlayback(bool on)
{
    QDir().mkpath(QFileInfo(configPath()).absolutePath());
    return wavbytes::writeBytes(configPath(), on ? "LivePlayback=1\n" : "LivePlayback=0\n");
}

// A recording of 8 kHz 8-bit mono (8000 bytes a second): a slow triangle, so the plots
// have a shape.
inline QByteArray wav8k(double seconds)
{
    QByteArray data(int(seconds * 8000), Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(128 + (i % 200 < 100 ? i % 100 : 100 - i % 100) - 50);
    return wavbytes::simpleWav(1, 8000, 8, data);
}

inline bool writeWav8k(const QString &path, double seconds)
{
    return wavbytes::writeBytes(path, wav8k(seconds));
}

// Shows the window at the size the tests' pixel positions were worked out for, waits for
// the open of a file given to it at start, and lets the plot lay out its axis.
inline bool showWindow(MainWindow &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    fixtures::waitForOpen(w);
    w.resize(986, 743);
    QCoreApplication::processEvents();
    // The plots are laid out at that size, and their ranges follow a moment later.
    QCoreApplication::processEvents();
    MainWindowTestAccess::ui(w)->customPlotLeft->repaint();
    return fixtures::plotLaidOut(w);
}

// Opens path in a shown window and lets the plot lay out its axis.
inline bool openShown(MainWindow &w, const QString &path)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    fixtures::openFile(w, path);
    QCoreApplication::processEvents();
    MainWindowTestAccess::ui(w)->customPlotLeft->repaint();
    return fixtures::plotLaidOut(w) && MainWindowTestAccess::currentWavPath(w).endsWith("_0.wav");
}

// Resizes a shown window and waits until the X server has taken the size. A resize asked
// for while an earlier one is still on its way can be answered with the earlier size, so
// it is asked again until it holds.
inline bool resizeTo(QWidget &w, const QSize &size)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (w.size() != size)
            w.resize(size);
        QTest::qWait(50);
        if (w.size() == size)
            return true;
    }
    return false;
}

// Cancels a job of the window's, by Escape or by the status bar's Cancel, as the first word
// of its progress comes; *sent tells that it was.
inline void cancelAtFirstProgress(MainWindow &w, BackgroundJob *job, bool byKey, bool *sent)
{
    QObject::connect(job, &BackgroundJob::progress, &w, [&w, byKey, sent] {
        if (std::exchange(*sent, true))
            return;
        if (byKey)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            MainWindowTestAccess::stepProgress(w)->cancelButton()->click();
    });
}

} // namespace fixtures

#endif // TARDIVOX_TESTS_WINDOWFIXTURES_H
