/*
 * MainWindow's members for the edit history; they change no state.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::pushHistory(const QString &label)
{
    Q_UNUSED(label)
}

void MainWindow::undoEdit()
{
}

void MainWindow::redoEdit()
{
}
