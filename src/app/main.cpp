#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "gui/mainwindow/mainwindow.h"
#include "core/files/commandline.h"
#include "core/files/signalwatcher.h"
#include "core/view/translations.h"

namespace {

// The status of a command line that cannot be followed.
constexpr int usageError = 2;

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "Listen to a recording at another speed or pitch."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QCoreApplication::translate("CommandLine", "FILE"),
                                 QCoreApplication::translate("CommandLine", "The audio or video file to open."),
                                 QCoreApplication::translate("CommandLine", "[FILE]"));
}

void printError(const QString &text)
{
    std::fprintf(stderr, "tardivox: %s\n", text.toLocal8Bit().constData());
}

// QCommandLineParser prints help and the version and calls exit() itself: text that could
// not be written (a full disk) shows in the status only if it is checked on the way out.
void failIfOutputLost()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        std::_Exit(EXIT_FAILURE);
}

// Prints what the options ask for and ends, without a window, so with no display.
int printInformation(int argc, char *argv[], const QStringList &options)
{
    QCoreApplication core(argc, argv);
    installTranslations(QLocale::system());
    QCommandLineParser parser;
    describe(parser);
    std::atexit(failIfOutputLost);
    parser.process(QStringList(QCoreApplication::arguments().value(0)) + options);
    return 0;
}

QByteArray currentFolder()
{
    QByteArray folder(4096, '\0');
    while (!::getcwd(folder.data(), size_t(folder.size()))) {
        if (errno != ERANGE)
            return QByteArray();
        folder.resize(folder.size() * 2);
    }
    return QByteArray(folder.constData());
}

// The file the command line names, from argv's bytes; false when it names one that
// cannot be opened.
bool fileToOpen(const CommandLine &line, QString *name)
{
    if (line.files.isEmpty() || line.files.first().isEmpty())
        return true;
    return fileArgumentName(line.files.first(), currentFolder(), name);
}

// A command line that cannot be followed, told in the user's language before anything
// that needs a display is made.
int usageFailure(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    installTranslations(QLocale::system());
    const CommandLine line = readCommandLine(argc, argv);
    if (!line.error.isEmpty())
        printError(line.error);
    else
        printError(QCoreApplication::translate("CommandLine", "only local files can be opened: %1")
                       .arg(QString::fromLocal8Bit(line.files.first())));
    return usageError;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("tardivox"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARDIVOX_VERSION));
    const CommandLine line = readCommandLine(argc, argv);
    if (!line.error.isEmpty())
        return usageFailure(argc, argv);
    if (!line.informationOptions.isEmpty())
        return printInformation(argc, argv, line.informationOptions);
    QString file;
    if (!fileToOpen(line, &file))
        return usageFailure(argc, argv);

    // Takes Qt's own options out of argv.
    QApplication app(argc, argv);
    installTranslations(QLocale::system());
    if (line.files.size() > 1)
        printError(QCoreApplication::translate("CommandLine", "only one file can be opened; opening %1")
                       .arg(QString::fromLocal8Bit(line.files.first())));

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
