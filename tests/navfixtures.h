// Shared by the GUI tests of opening and moving around: access to the window's
// state, recordings written in code, and mouse and wheel events on the plots.
#ifndef TARDIVOX_TESTS_NAVFIXTURES_H
#define TARDIVOX_TESTS_NAVFIXTURES_H

#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QWheelEvent>

#include <qcustomplot.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace nav {

using fixtures::showWindow;
using fixtures::wav8k;
using fixtures::writeWav8k;

using fixtures::configPath;

inline void mouse(QWidget *plot, QEvent::Type type, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint pos(x, plot->height() / 2);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, plot->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(plot, &event);
}

inline void press(QWidget *plot, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(plot, Qt::LeftButton, modifiers, QPoint(x, plot->height() / 2));
}

inline void release(QWidget *plot, int x, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseRelease(plot, Qt::LeftButton, modifiers, QPoint(x, plot->height() / 2));
}

// QTest moves the system cursor rather than sending a move to a widget, so moves are sent.
inline void move(QWidget *plot, int x)
{
    mouse(plot, QEvent::MouseMove, x);
}

inline void drag(QWidget *plot, int from, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(plot, from, modifiers);
    move(plot, (from + to) / 2);
    move(plot, to);
    release(plot, to, modifiers);
}

// One wheel turn with the pointer at x; QTest has no helper for it.
inline void wheelAt(QWidget *plot, double x, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF pos(x, plot->height() / 2);
    QWheelEvent event(pos, plot->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &event);
}

inline void wheel(QWidget *plot, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    wheelAt(plot, 100, delta, modifiers);
}

inline QScrollBar *scrollBar(MainWindow &w)
{
    return Access::ui(w)->plotScrollBar;
}

// Watches a named pipe for a reader while it lives, without reading it: a writer's
// non-blocking open succeeds only while someone has it open for reading. Each time, the
// writer closes at once, so that a reader waiting in open() or read() gets an end of file
// and the test goes on instead of hanging.
class ReaderWatch
{
public:
    explicit ReaderWatch(const QString &fifo)
    {
        if (fifo.isEmpty())
            return;
        const QByteArray name = QFile::encodeName(fifo);
        thread = std::thread([this, name] {
            while (!stop.load()) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    seen.store(true);
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~ReaderWatch()
    {
        stop.store(true);
        if (thread.joinable())
            thread.join();
    }
    bool readerSeen() const { return seen.load(); }

private:
    std::atomic<bool> stop{false};
    std::atomic<bool> seen{false};
    std::thread thread;
};

} // namespace nav

#endif // TARDIVOX_TESTS_NAVFIXTURES_H
