/*
 * Gives the width in pixels that the left plot has for its axis.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

int MainWindow::axisSpan() const
{
    // The last pixel column is width() - 1; the span runs from the margin to it.
    return (ui->customPlotLeft->width() - 1) - plotLeftMargin;
}

void MainWindow::prepareForEdit()
{
}

void MainWindow::editSelection(bool crop, bool cut)
{
    Q_UNUSED(crop)
    Q_UNUSED(cut)
}

void MainWindow::selectAll()
{
}
