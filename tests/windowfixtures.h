// Shared by the GUI tests of the real window: recordings written in code, and the window
// shown, empty or with a recording open, once its plot has laid out its axis.
#ifndef TARDIVOX_TESTS_WINDOWFIXTURES_H
#define TARDIVOX_TESTS_WINDOWFIXTURES_H

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

#include <qcustomplot.h>

#include "core/files/backgroundjob.h"
#include "core/audio/editjob.h"
#include "core/session/editcontroller.h"
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"

namespace fixtures {

// The settings file the window reads at start and writes at close.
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
// Waits for the step of the edit stack under way, if any, to end: its job goes once its
// result has been taken.
inline void waitForEdit(MainWindow &w)
{
    EditJob *job = MainWindowTestAccess::edits(w)->job();
    if (!job)
        return;
    QEventLoop loop;
    QObject::connect(job, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool showWindow(MainWindow &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    MainWindowTestAccess::waitForOpen(w);
    w.resize(986, 743);
    QCoreApplication::processEvents();
    // The plots are laid out at that size, and their ranges follow a moment later.
    QCoreApplication::processEvents();
    MainWindowTestAccess::ui(w)->customPlotLeft->repaint();
    return MainWindowTestAccess::plotLaidOut(w);
}

// Opens path in a shown window and lets the plot lay out its axis.
inline bool openShown(MainWindow &w, const QString &path)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    MainWindowTestAccess::openFile(w, path);
    QCoreApplication::processEvents();
    MainWindowTestAccess::ui(w)->customPlotLeft->repaint();
    return MainWindowTestAccess::plotLaidOut(w) && MainWindowTestAccess::currentWavPath(w).endsWith("_0.wav");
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
