#ifndef TARDIVOX_COMMANDLINE_H
#define TARDIVOX_COMMANDLINE_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The command line, read from argv's bytes before any application object exists: without
// a display, QApplication would end the program before an option could be looked at, and
// QCoreApplication::arguments() decodes as UTF-8 what may be other bytes.
struct CommandLine
{
    // Why the command line cannot be followed ("Unknown option 'x'."); empty when it can.
    QString error;
    // The program's own options that print and end (help, version), as QCommandLineParser
    // takes them; empty when none was given.
    QStringList informationOptions;
    // The FILE arguments as given: names or URLs.
    QList<QByteArray> files;
};

// Qt's own options (-platform offscreen, -style=fusion, ...) and their values are passed
// over: QApplication takes them out of argv itself. After "--" every argument is a FILE.
CommandLine readCommandLine(int argc, const char *const *argv);

// The name of the file a FILE argument asks to open: a file name, relative to folder (the
// current folder's bytes), or a "file:" URL, percent-decoded. False for a URL of any other
// kind (http://, a file URL of another host): only local files can be opened.
bool fileArgumentName(const QByteArray &argument, const QByteArray &folder, QString *name);

#endif // TARDIVOX_COMMANDLINE_H
