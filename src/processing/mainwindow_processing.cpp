#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::processAudio(bool renderInBackground)
{
    Q_UNUSED(renderInBackground)
}

void MainWindow::backgroundThreadFinished()
{
}

void MainWindow::updateFromWorkingTimer()
{
}
