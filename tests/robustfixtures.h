// Shared by the robustness tests of the real window: access to its state, recordings
// written in code, and what the process has left running.
#ifndef TARDIVOX_TESTS_ROBUSTFIXTURES_H
#define TARDIVOX_TESTS_ROBUSTFIXTURES_H

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSlider>

#include <functional>

#include <unistd.h>

#include "gui/mainwindow/mainwindow.h"
#include "core/processing/processthread.h"
#include "toolfixtures.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace robust {

using fixtures::openShown;

// A slow triangle of 8 kHz 16-bit mono (16000 bytes a second).
inline QByteArray pcm16(double seconds, int seed = 0)
{
    QByteArray data(int(seconds * 8000) * 2, Qt::Uninitialized);
    for (int i = 0; i < data.size() / 2; ++i) {
        const qint16 v = qint16(((i + seed) % 400 < 200 ? (i + seed) % 200 : 200 - (i + seed) % 200) * 100 - 10000);
        data[2 * i] = char(v & 0xFF);
        data[2 * i + 1] = char((v >> 8) & 0xFF);
    }
    return data;
}

inline bool writeWav16(const QString &path, double seconds, int seed = 0)
{
    return wavbytes::writeBytes(path, wavbytes::simpleWav(1, 8000, 16, pcm16(seconds, seed)));
}

// Time of fraction f of the recording.
inline double msAtFraction(MainWindow &w, double f)
{
    return f * fixtures::durationMs(w);
}

inline void select(MainWindow &w, double from, double to)
{
    Access::recordingSession(w)->setSelection(msAtFraction(w, from), msAtFraction(w, to));
    Access::recordingSession(w)->setCursorMs(msAtFraction(w, from));
}

// "Title: text" of the window's message box while it is shown, else empty.
inline QString boxText(MainWindow &w)
{
    QMessageBox &box = Access::messageBox(w);
    return box.isVisible() ? box.windowTitle() + ": " + box.text() : QString();
}

inline void hideBox(MainWindow &w)
{
    Access::messageBox(w).hide();
}

// "Title: text" of each tool message box (windows of their own) now shown.
inline QStringList toolBoxes(MainWindow *w)
{
    QStringList out;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(top);
        if (box && (!w || box != &Access::messageBox(*w)) && box->isVisible())
            out << box->windowTitle() + ": " + box->text();
    }
    return out;
}

inline void closeToolBoxes()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(top))
            top->close();
    }
}

// Moves a speed or pitch slider as the user does: a new value, then the release.
inline void moveSlider(QSlider *slider, int value)
{
    slider->setValue(value);
    QTest::mouseRelease(slider, Qt::LeftButton);
}

// The window took input again and shows no busy state.
// Triggers the edit named "Delete", "Crop", "Cut" or "Paste" on the selection; Paste puts
// a copy of it at 500 ms.
inline void triggerEdit(MainWindow &w, const QString &edit)
{
    using Access = MainWindowTestAccess;
    MainWindowForm *ui = Access::ui(w);
    if (edit == "Delete") {
        ui->action_Delete_Selection->trigger();
    } else if (edit == "Crop") {
        ui->action_Crop_to_Selection->trigger();
    } else if (edit == "Cut") {
        ui->action_Cut->trigger();
    } else {
        ui->action_Copy->trigger();
        QTRY_VERIFY(ui->action_Paste->isEnabled());
        Access::recordingSession(w)->setCursorMs(500.0);
        ui->action_Paste->trigger();
    }
}

inline bool usable(MainWindow &w)
{
    return w.isEnabled() && !Access::ui(w)->lblPleaseWait->isVisible() && QGuiApplication::overrideCursor() == nullptr;
}

// Child processes of this process, by pid, with their command names; the media back
// end's plugin scanner is not ours.
inline QMap<qint64, QString> childProcesses()
{
    QMap<qint64, QString> out;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid ...: comm may hold blanks and brackets.
        const int close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == self) {
            const QString comm = QString::fromLocal8Bit(line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1));
            if (!comm.startsWith("gst-plugin-scan"))
                out.insert(pid, comm);
        }
    }
    return out;
}

inline int threadCount()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Save As through the dialog, answered as a user would: a filter, a name, Save.
inline void saveAs(MainWindow &w, const QString &filter, const QString &name)
{
    fixtures::setSaveDialogRunner(w, [=](QFileDialog *dialog) {
        dialog->selectNameFilter(filter);
        dialog->selectFile(name);
        QMetaObject::invokeMethod(dialog, "accept");
        return dialog->result();
    });
    Access::ui(w)->action_Save->trigger();
}

inline const QString mp3Filter = QStringLiteral("MP3 files (*.mp3)");
inline const QString wavFilter = QStringLiteral("Wave files (*.wav)");
inline const QString aiffFilter = QStringLiteral("AIFF files (*.aiff)");

// A folder of links to every program on the test's PATH except those named, to stand
// in for PATH while the object lives.
class PathWithout
{
public:
    explicit PathWithout(const QStringList &missing)
        : savedPath(qgetenv("PATH"))
    {
        QDir bin(dir.path());
        for (const QString &folder : fixtures::startPath) {
            const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Executable);
            for (const QFileInfo &entry : entries) {
                if (missing.contains(entry.fileName()) || bin.exists(entry.fileName()))
                    continue;
                QFile::link(entry.absoluteFilePath(), bin.filePath(entry.fileName()));
            }
        }
        qputenv("PATH", QFile::encodeName(dir.path()));
    }
    ~PathWithout() { qputenv("PATH", savedPath); }
    bool isValid() const { return dir.isValid(); }

private:
    QTemporaryDir dir;
    QByteArray savedPath;
};

} // namespace robust

#endif // TARDIVOX_TESTS_ROBUSTFIXTURES_H
