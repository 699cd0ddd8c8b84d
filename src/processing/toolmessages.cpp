/*
 * Runs the converter and the time-stretch processor to their end on the calling thread and turns
 * failures into message boxes or return values. Both functions build a command, hand it to
 * runTool() and look at ran before the exit code, because a tool that could not be run also
 * carries code 0.
 */
#include "tooldialogs.h"

#include <QMessageBox>
#include <QPixmap>

#include "processorinput.h"
#include "toolcommands.h"
#include "toolrunner.h"

namespace {

// A window of its own that the caller does not wait for; it goes away when closed.
void showToolBox(const QString &title, const QString &text)
{
    // Allocated on the heap because the box outlives this call: show() returns at once, and
    // WA_DeleteOnClose frees it when the user closes it.
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIconPixmap(QPixmap(QStringLiteral("img/icon_64x64.png")));
    box->setWindowTitle(title);
    box->setText(text);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// The last non-empty line a tool wrote to standard error: where ffmpeg says what went wrong.
QString lastErrorLine(const QString &errorText)
{
    const QStringList lines = errorText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Walks backwards and trims each line, so trailing lines of blanks or a lone carriage return
    // are passed over.
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return QStringLiteral("the converter failed");
}

} // namespace

bool runFfmpeg(const QString &inputPath, const QString &outputPath, double start, double length, QString *reason)
{
    const ToolCommand command = converterCommand(inputPath, outputPath, start, length);
    const ToolResult result = runTool(command.program, command.arguments);
    if (!result.ran) {
        // No box here, since the caller reports this case; reason may be null.
        if (reason)
            *reason = QStringLiteral("%1 could not be run").arg(command.program);
        return false;
    }
    if (result.exitCode == 0)
        return true;
    if (reason)
        *reason = lastErrorLine(result.errorText);
    // Searches the whole error text, as the cause may stand above the last line that reason
    // receives.
    const bool denied = result.errorText.contains(QStringLiteral("Permission denied"), Qt::CaseSensitive);
    showToolBox(QStringLiteral("FFmpeg Error"), denied ? QStringLiteral("Error converting file (permission denied)")
                                                       : QStringLiteral("Error converting file."));
    return false;
}

bool runProcessor(int method, double tempo, double pitch, const QString &inputPath, const QString &outputPath,
                  int &exitCode)
{
    ProcessorInput input(method, inputPath, outputPath);
    if (input.needsCopy()) {
        // A copy that cannot be made leaves the processor not run.
        if (!input.reserveCopy())
            return false;
        const ToolCommand copy = input.copyCommand();
        // The copy has to end with code 0 before the processor starts. A failure here shows no box
        // and leaves exitCode as the caller set it.
        if (!runTool(copy.program, copy.arguments).succeeded())
            return false;
    }
    const ToolCommand command = processorCommand(method, tempo, pitch, input.path(), outputPath);
    const ToolResult result = runTool(command.program, command.arguments);
    if (!result.ran)
        return false;
    // A non-zero code still returns true, so callers must check exitCode as well as the result.
    exitCode = result.exitCode;
    if (exitCode != 0)
        showToolBox(QStringLiteral("Error"),
                    QStringLiteral("Error calling audio processor, error code=") + QString::number(exitCode));
    return true;
}
