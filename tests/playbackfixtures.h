// Shared by the GUI tests of playback, processing and the controls: access to the
// window's state, recordings written in code, and tools that log their command lines.
#ifndef TARDIVOX_TESTS_PLAYBACKFIXTURES_H
#define TARDIVOX_TESTS_PLAYBACKFIXTURES_H

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

#include <qcustomplot.h>

#include "gui/mainwindow/mainwindow.h"
#include "core/processing/processthread.h"
#include "toolfixtures.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace pb {

using fixtures::openShown;
using fixtures::wav8k;
using fixtures::writeWav8k;

// Types text into a field as the user does, then Return.
inline void type(QLineEdit *field, const QString &text)
{
    field->selectAll();
    field->del();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Seconds of the unprocessed recording at the playhead.
inline double playheadSeconds(MainWindow &w)
{
    return Access::recordingSession(w)->cursorMs() / 1000.0;
}

// Stand-ins for the three tools that append their command line to a shared log, one
// line each (program, then the arguments, separated by tabs), then run the real tool.
// A tool can be replaced by a script body of its own instead. Scripts run with no PATH
// but this folder: other programs are named by ToolLog::real.
class ToolLog
{
public:
    ToolLog()
    {
        for (const char *name : {"ffmpeg", "rubberband", "soundstretch"})
            wrap(QString::fromLatin1(name));
    }

    bool isValid() const { return tools.isValid(); }

    // Logs, then runs `body` (a shell fragment; "$@" are the arguments) instead of the tool.
    bool replace(const QString &name, const QByteArray &body) { return tools.add(name, logLine(name) + body); }
    void wrap(const QString &name)
    {
        tools.add(name, logLine(name) + "exec '" + QFile::encodeName(fixtures::realTool(name)) + "' \"$@\"");
    }
    // The real tool, without logging, for the case that the body wants it.
    static QByteArray real(const QString &name) { return "'" + QFile::encodeName(fixtures::realTool(name)) + "'"; }

    QList<QStringList> calls() const
    {
        QList<QStringList> out;
        for (const QString &line : tools.lines("calls.log")) {
            if (!line.isEmpty())
                out.append(line.split(QLatin1Char('\t')));
        }
        return out;
    }
    QList<QStringList> callsOf(const QString &program) const
    {
        QList<QStringList> out;
        for (const QStringList &call : calls()) {
            if (call.first() == program)
                out.append(call.mid(1));
        }
        return out;
    }
    void clear() { QFile::remove(tools.filePath("calls.log")); }
    void remove(const QString &name) { QFile::remove(tools.filePath(name)); }
    QString filePath(const QString &name) const { return tools.filePath(name); }
    qint64 waitForPid(const QString &name) const { return tools.waitForPid(name); }

private:
    QByteArray logLine(const QString &name) const
    {
        // Built first and written with one call: a render and a foreground run may log at once.
        return "line='" + name.toLatin1() + "'\nfor a in \"$@\"; do line=\"$line\t$a\"; done\nprintf '%s\\n' \"$line\" >> '"
            + QFile::encodeName(tools.filePath("calls.log")) + "'\n";
    }

    // Only the stand-ins are on PATH, so a tool that is removed is missing.
    fixtures::StandInTools tools{true};
};

// Makes the processors named hold their whole-recording renders until releaseRenders.
inline bool holdRenders(ToolLog &tools, const QStringList &names = {"rubberband", "soundstretch"})
{
    for (const QString &name : names) {
        if (!tools.replace(name, "case \"$*\" in *_p_*) while [ ! -e '" + QFile::encodeName(tools.filePath("go"))
                                     + "' ]; do " + ToolLog::real("sleep") + " 0.05; done;; esac\nexec "
                                     + ToolLog::real(name) + " \"$@\""))
            return false;
    }
    return true;
}

inline bool releaseRenders(ToolLog &tools)
{
    QFile go(tools.filePath("go"));
    return go.open(QIODevice::WriteOnly);
}

// Waits for a background render of the window to end and its finished() to be handled.
inline bool waitForRender(MainWindow &w, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (Access::session(w)->renderThread()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace pb

#endif // TARDIVOX_TESTS_PLAYBACKFIXTURES_H
