/*
 * Enables the Paste action when the clipboard holds a non-empty entry of the program's own MIME
 * type.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "clipboardformat.h"

void MainWindow::copySelection()
{
}

void MainWindow::pasteAtCursor()
{
}

void MainWindow::clipboardChanged()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The clipboard may give no mime data at all, so the pointer is tested first.
    ui->action_Paste->setEnabled(mime && mime->data(clipboardMimeType()).size() > 0);
}
