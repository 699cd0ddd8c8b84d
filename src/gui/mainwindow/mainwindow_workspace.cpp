#include "gui/mainwindow/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QMessageBox>

#include "core/processing/processthread.h"
#include "core/files/workspace.h"

QString MainWindow::tempFolder() const
{
    return prepareWorkspaceFolder();
}

QString MainWindow::workFileName(const QString &infix, int n) const
{
    return tempFolder() + QLatin1Char('/') + workFileBaseName(processId, infix, n);
}

QString MainWindow::editStateFileName(int n) const
{
    return workFileName(QStringLiteral("_"), n);
}

void MainWindow::startRenderThread(int method, int tempo, double pitch, const QString &inputPath,
                                   const QString &outputPath)
{
    // A render whose finished() was handled is already released, so one still here has
    // its finished() to come and must outlive it.
    if (renderThread)
        retiredThreads.append(renderThread);
    ProcessThread *thread = new ProcessThread;
    renderThread = thread;
    // Connected before the start, so that even a run that ends at once is reported; queued
    // to this thread. renderEnded handles the end, then releases the thread.
    connect(thread, &QThread::finished, this, [this, thread] { renderEnded(thread); });
    thread->startJob(method, tempo, pitch, inputPath, outputPath);
}

void MainWindow::releaseRenderThread(ProcessThread *thread)
{
    if (thread == renderThread)
        renderThread = nullptr;
    else
        retiredThreads.removeOne(thread);
    thread->deleteLater();
}

void MainWindow::stopRenderThreadIfRunning()
{
    // Also a render that has just ended but whose finished() is still queued: its result
    // belongs to the recording being replaced and must not become the processed file.
    if (renderThread)
        renderThread->kill();
}

void MainWindow::waitForRenderThreads()
{
    // Nothing will use a render any more; a QThread destroyed while running aborts the program.
    QList<ProcessThread *> threads = retiredThreads;
    if (renderThread)
        threads.append(renderThread);
    retiredThreads.clear();
    renderThread = nullptr;
    for (ProcessThread *thread : threads) {
        disconnect(thread, nullptr, this, nullptr);
        thread->kill();
        thread->wait();
        delete thread;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (closeAfterForegroundRun(event))
        return;
    saveSettings();
    stopRenderThreadIfRunning();
    const QDateTime now = QDateTime::currentDateTime();
    cleanWorkspace(tempFolder(), processId, now);
    event->accept();
    // Message boxes go with the window; one left open would keep the program running.
    // This one's own box is its child; the tools' boxes are windows of their own.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<QMessageBox *>(window) && window->isVisible())
            window->close();
    }
}
