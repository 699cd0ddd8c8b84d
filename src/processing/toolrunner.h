#ifndef TARDIVOX_TOOLRUNNER_H
#define TARDIVOX_TOOLRUNNER_H

#include <QString>
#include <QStringList>

class QProcess;

// The full path of a tool: the file beside the program (or in besideDir when given) when
// it is an executable there, else the first one on PATH; empty when there is none.
QString locateTool(const QString &program, const QString &besideDir = QString());

// What became of one tool run.
struct ToolResult {
    bool ran = false;      // started and ended; false when missing, not startable or the wait failed
    int exitCode = 0;      // valid when ran
    QString errorText;     // the tool's standard error, read only when it ended with a non-zero code

    bool succeeded() const { return ran && exitCode == 0; }
};

// Starts a tool on a fresh process object. Its standard input is closed at once, so a
// question on it is answered with end of input, and its standard output is discarded.
// Returns false when the tool is missing or cannot be started.
bool startTool(QProcess &process, const QString &program, const QStringList &arguments);

// Waits for a started tool without a time limit and reads its exit code. On a non-zero
// code the standard error text goes to the debug log as one message.
ToolResult finishTool(QProcess &process);

// startTool and finishTool in one call, on a process object of its own.
ToolResult runTool(const QString &program, const QStringList &arguments);

#endif // TARDIVOX_TOOLRUNNER_H
