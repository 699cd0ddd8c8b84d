#include <QApplication>

#include "gui/mainwindow/mainwindow.h"
#include "core/files/signalwatcher.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Stopped by the session or from a terminal, the program ends as when its window is
    // closed: the render stops and the workspace is cleaned.
    SignalWatcher watcher;
    MainWindow window;
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &window, &QWidget::close);
    // A signal that came while the window was being built, with a tool running, is not lost.
    if (watcher.terminationReceived()) {
        window.close();
        return 0;
    }
    window.show();
    return app.exec();
}
