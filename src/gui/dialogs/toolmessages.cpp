#include "gui/dialogs/tooldialogs.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>

#include "core/processing/converterrun.h"
#include "core/processing/processorinput.h"
#include "core/processing/processors.h"
#include "core/processing/toolcommands.h"
#include "core/processing/tooloutput.h"
#include "core/processing/toolrunner.h"
#include "core/audio/writtenaudio.h"

namespace {

// The main window a tool's box belongs to, so that the box goes with it.
QWidget *mainWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(top))
            return top;
    }
    return nullptr;
}

// A window of its own that the caller does not wait for; it goes away when closed, or
// with the main window.
void showToolBox(const QString &title, const QString &text)
{
    auto *box = new QMessageBox(mainWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIconPixmap(QPixmap(QStringLiteral("img/icon_64x64.png")));
    box->setWindowTitle(title);
    box->setText(text);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// The windows take no input while a tool runs in the foreground; they still repaint and
// hear a close request.
class InputBlocked
{
public:
    InputBlocked()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->isEnabled() && !qobject_cast<QMessageBox *>(top)) {
                top->setEnabled(false);
                blocked.append(top);
            }
        }
    }
    ~InputBlocked()
    {
        for (const QPointer<QWidget> &top : qAsConst(blocked)) {
            if (top)
                top->setEnabled(true);
        }
    }

private:
    QList<QPointer<QWidget>> blocked;
};

void setReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

// A file the tool wrote in this run but that cannot be used is not left for anyone to take.
QString refuseOutput(const QString &outputPath, const QString &problem)
{
    QFile::remove(outputPath);
    return problem;
}

} // namespace

namespace {

// runFfmpeg(); with a box, a converter that ran and failed says so itself. undecodable is set
// when it ran, was not stopped, and failed.
bool convert(const QString &inputPath, const QString &outputPath, double start, double length, QString *reason,
             bool withBox, bool *undecodable, const QStringList &outputOptions = QStringList())
{
    const ToolCommand command = converterCommand(inputPath, outputPath, start, length, outputOptions);
    const int limit = toolTimeLimitMs(audioSecondsEstimate(inputPath));
    ToolResult result;
    {
        InputBlocked blocked;
        result = runTool(command.program, command.arguments, limit);
    }
    const ConversionVerdict verdict =
        judgeConversion(result, command.program, limit, inputPath, outputPath, start, length);
    if (verdict.ok)
        return true;
    setReason(reason, verdict.reason);
    if (undecodable)
        *undecodable = verdict.undecodable;
    if (withBox && verdict.converterFailed) {
        showToolBox(QCoreApplication::translate("ToolMessages", "FFmpeg Error"),
                    verdict.denied
                        ? QCoreApplication::translate("ToolMessages", "Error converting file (permission denied)")
                        : QCoreApplication::translate("ToolMessages", "Error converting file."));
    }
    return false;
}

} // namespace

bool runFfmpeg(const QString &inputPath, const QString &outputPath, double start, double length, QString *reason)
{
    return convert(inputPath, outputPath, start, length, reason, true, nullptr);
}

bool decodeWithFfmpeg(const QString &inputPath, const QString &outputPath, QString *reason, bool *undecodable,
                      const QStringList &outputOptions)
{
    *undecodable = false;
    return convert(inputPath, outputPath, 0, 0, reason, false, undecodable, outputOptions);
}

bool runProcessor(int method, double tempo, double pitch, const QString &inputPath, const QString &outputPath,
                  int &exitCode, QString *reason)
{
    SoundSettings settings;
    settings.method = method;
    settings.speed = qRound(tempo);
    settings.pitch = pitch;
    return runProcessor(settings, inputPath, outputPath, exitCode, reason);
}

bool runProcessor(const SoundSettings &settings, const QString &inputPath, const QString &outputPath,
                  int &exitCode, QString *reason)
{
    const int method = settings.method;
    const double tempo = settings.speed;
    const double inputSeconds = wavFileSeconds(inputPath);
    QString unfit = processorInputProblem(inputSeconds);
    if (unfit.isEmpty())
        unfit = processorLimitProblem(method, inputPath);
    if (!unfit.isEmpty()) {
        setReason(reason, unfit);
        return false;
    }
    const int limit = toolTimeLimitMs(qMax(inputSeconds, inputSeconds * 100.0 / qMax(tempo, 1.0)));
    InputBlocked blocked;

    ProcessorInput input(method, inputPath, outputPath);
    if (input.needsCopy()) {
        // A copy that cannot be made leaves the processor not run.
        if (!input.reserveCopy())
            return false;
        const ToolCommand copy = input.copyCommand();
        const ToolResult copied = runTool(copy.program, copy.arguments, limit);
        QString problem = toolInterruption(copied, copy.program, limit);
        if (problem.isEmpty() && copied.succeeded())
            problem = converterOutputProblem(copied.errorText, inputPath, input.path(), 0, 0);
        else if (problem.isEmpty())
            problem = QCoreApplication::translate("ToolMessages", "the copy for %1 failed")
                          .arg(processorFor(method).program());
        if (!problem.isEmpty()) {
            setReason(reason, problem);
            return false;
        }
    }
    const ToolCommand command = processorCommand(settings, input.path(), outputPath);
    const ToolResult result = runTool(command.program, command.arguments, limit);
    const QString interrupted = toolInterruption(result, command.program, limit);
    if (!interrupted.isEmpty()) {
        setReason(reason, interrupted);
        return false;
    }
    if (!result.ran)
        return false;
    if (!result.succeeded()) {
        // A crash is a failure even when its code reads 0.
        exitCode = result.exitCode != 0 ? result.exitCode : -1;
        showToolBox(QCoreApplication::translate("ToolMessages", "Error"),
                    QCoreApplication::translate("ToolMessages", "Error calling audio processor, error code=")
                        + QString::number(exitCode));
        return true;
    }
    const QString problem = processorOutputProblem(result.errorText, inputSeconds, tempo, outputPath);
    if (!problem.isEmpty()) {
        setReason(reason, refuseOutput(outputPath, problem));
        return false;
    }
    exitCode = 0;
    return true;
}
