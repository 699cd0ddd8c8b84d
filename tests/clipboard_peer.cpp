// One running instance of the main window for the clipboard test between two processes.
//   clipboard_peer copy <wav> <startX> <endX>   copies, says "copied", then serves the
//                                                clipboard until stdin says "quit" or closes
//   clipboard_peer paste <wav> <cursorX> <out>  pastes at the cursor and copies the new state
//                                                file to <out>; says "paste-enabled <0|1> index <n>"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "windowaccess.h"
using Access = MainWindowTestAccess;

static void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const QString command = args.at(1);

    MainWindow w;
    fixtures::openFile(w, args.at(2));

    if (command == "copy" && args.size() == 5) {
        fixtures::select(w, args.at(3).toDouble(), args.at(4).toDouble(), args.at(3).toDouble());
        Access::ui(w)->action_Copy->trigger();
        say("copied");
        // Xvfb has no clipboard manager: the data lives as long as this process.
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            char buffer[64];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0 || QByteArray(buffer, int(n)).contains("quit"))
                app.quit();
        });
        app.exec();
        w.close();
        return 0;
    }

    if (command == "paste" && args.size() == 5) {
        const bool enabled = Access::ui(w)->action_Paste->isEnabled();
        fixtures::placeCursor(w, args.at(3).toDouble());
        Access::ui(w)->action_Paste->trigger();
        const QString out = args.at(4);
        QFile::remove(out);
        const bool copied = QFile::copy(Access::currentWavPath(w), out);
        say(QStringLiteral("paste-enabled %1 index %2 message '%3'")
                .arg(enabled ? 1 : 0)
                .arg(Access::recordingSession(w)->editState())
                .arg(Access::messageBox(w).text()));
        w.close();
        return copied ? 0 : 1;
    }
    return 2;
}
