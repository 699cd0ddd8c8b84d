// A running instance of the main window for the practice record tests, in a process of its own
// that the test may kill.
//   practice_peer <application name> <wav>
// Opens the recording with the data folder of that application name, says "opened", then reads
// commands from stdin, one a line, and answers each once done:
//   marker <ms>   adds a marker at ms                           -> "added"
//   close         closes the window and ends                    -> "closed"
#include <QAction>
#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "windowaccess.h"
using Access = MainWindowTestAccess;

static void say(const char *line)
{
    std::fprintf(stdout, "%s\n", line);
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QCoreApplication::setApplicationName(args.at(1));

    MainWindow w(args.at(2));
    w.show();
    fixtures::waitForOpen(w);
    say(Access::currentWavPath(w).isEmpty() ? "failed" : "opened");

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending += QByteArray(buffer, int(n));
        while (pending.contains('\n')) {
            const int end = pending.indexOf('\n');
            const QList<QByteArray> words = pending.left(end).trimmed().split(' ');
            pending.remove(0, end + 1);
            if (words.value(0) == "marker") {
                Access::recordingSession(w)->setCursorMs(words.value(1).toDouble());
                w.findChild<QAction *>("actionAddMarker")->trigger();
                say("added");
            } else if (words.value(0) == "close") {
                w.close();
                say("closed");
                app.quit();
            }
        }
    });
    return app.exec();
}
