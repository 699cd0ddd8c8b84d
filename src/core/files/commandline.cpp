#include "core/files/commandline.h"

#include <QCoreApplication>

#include <QRegularExpression>

#include <cstring>

#include "core/files/localfilename.h"

namespace {

struct QtOption
{
    const char *name;
    bool takesValue;
};

// What QGuiApplication, QApplication and the xcb platform take out of argv, with one dash
// or two.
constexpr QtOption qtOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},     {"qwindowtitle", true},  {"geometry", true},
    {"title", true},        {"icon", true},               {"session", true},       {"display", true},
    {"name", true},         {"visual", true},             {"style", true},         {"stylesheet", true},
    {"reverse", false},     {"widgetcount", false},       {"testability", false},  {"sync", false},
    {"nograb", false},      {"dograb", false},
};

// The arguments the Qt option arg takes up, itself included; 0 when it is none.
int qtOptionLength(const char *arg)
{
    const char *name = arg + (std::strncmp(arg, "--", 2) == 0 ? 2 : 1);
    for (const char *joined : {"style=", "stylesheet=", "qmljsdebugger="}) {
        if (std::strncmp(name, joined, std::strlen(joined)) == 0)
            return 1;
    }
    for (const QtOption &option : qtOptions) {
        if (std::strcmp(name, option.name) == 0)
            return option.takesValue ? 2 : 1;
    }
    return 0;
}

// The program's own option, as QCommandLineParser names it; empty when arg is none. Short
// options may be run together ("-hv").
QStringList ownOptions(const char *arg, QString *error)
{
    for (const char *option : {"--help", "--help-all", "--version"}) {
        if (std::strcmp(arg, option) == 0)
            return {QString::fromLatin1(option)};
    }
    QStringList options;
    if (arg[1] != '-') {
        for (const char *c = arg + 1; *c; ++c) {
            if (*c != 'h' && *c != '?' && *c != 'v')
                break;
            options << QStringLiteral("-") + QLatin1Char(*c);
        }
        if (options.size() == int(std::strlen(arg)) - 1)
            return options;
    }
    *error = QCoreApplication::translate("CommandLine", "Unknown option '%1'.")
                 .arg(QString::fromLocal8Bit(arg + (arg[1] == '-' ? 2 : 1)));
    return {};
}

} // namespace

CommandLine readCommandLine(int argc, const char *const *argv)
{
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            line.files << QByteArray(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (const int length = qtOptionLength(arg)) {
            i += length - 1;
            continue;
        }
        QString error;
        line.informationOptions << ownOptions(arg, &error);
        if (!error.isEmpty()) {
            line.error = error;
            return line;
        }
    }
    return line;
}

bool fileArgumentName(const QByteArray &argument, const QByteArray &folder, QString *name)
{
    // "scheme://..." and "file:..." are URLs; anything else is a file's name.
    static const QRegularExpression url(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://|[Ff][Ii][Ll][Ee]:)"));
    QByteArray bytes = argument;
    if (url.match(QString::fromLatin1(argument)).hasMatch()) {
        bytes = localFileOfUrl(argument);
        if (bytes.isEmpty())
            return false;
    }
    *name = absoluteFileName(fileNameFromBytes(bytes), fileNameFromBytes(folder));
    return true;
}
