#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

#include "gui/mainwindow/mainwindow.h"
#include "core/files/signalwatcher.h"

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Listen to a recording at another speed or pitch."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The audio or video file to open."),
                                 QStringLiteral("[FILE]"));
}

// --help and --version print and end without a window, so they work without a display.
bool asksForInformationOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            return false;
        for (const char *option : {"-h", "-?", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(arg, option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("tardivox"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARDIVOX_VERSION));
    if (asksForInformationOnly(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCommandLineParser parser;
        describe(parser);
        parser.process(core); // prints and exits
        return 0;
    }

    QApplication app(argc, argv);
    // Qt's own options are gone from the arguments by now.
    QCommandLineParser parser;
    describe(parser);
    parser.process(app);
    const QString file = parser.positionalArguments().value(0);

    // Stopped by the session or from a terminal, the program ends as when its window is
    // closed: the render stops and the workspace is cleaned.
    SignalWatcher watcher;
    MainWindow window(file);
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &window, &QWidget::close);
    // A signal that came while the window was being built, with a tool running, is not lost.
    if (watcher.terminationReceived()) {
        window.close();
        return 0;
    }
    window.show();
    return app.exec();
}
