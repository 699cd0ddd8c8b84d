/*
 * Turns the zoom buttons into zoomBy() calls with equal and opposite steps, 1200 for in and -1200
 * for out.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QWheelEvent>

void MainWindow::on_btnZoomIn_clicked()
{
    zoomBy(1200);
}

void MainWindow::on_btnZoomOut_clicked()
{
    zoomBy(-1200);
}

void MainWindow::zoomBy(int delta)
{
    Q_UNUSED(delta)
}

void MainWindow::setPlotWidth(int width)
{
    Q_UNUSED(width)
}

void MainWindow::scrollPlotsByWheel(QWheelEvent *event)
{
    Q_UNUSED(event)
}
