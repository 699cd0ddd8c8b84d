/*
 * Resets the selection and redraws the two channel plots.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QEvent>

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::plotEventFilter(QWidget *plot, QEvent *event)
{
    Q_UNUSED(plot)
    Q_UNUSED(event)
    return false;
}

void MainWindow::paintPlotOverlay(QWidget *plot)
{
    Q_UNUSED(plot)
}

void MainWindow::clearSelection()
{
    // -1.0 stands for no selection, the value snippetCut() tests for before it uses one. The edit
    // actions go off with it, as they need a selected range.
    selectionStart = selectionEnd = -1.0;
    ui->action_Crop_to_Selection->setEnabled(false);
    ui->action_Delete_Selection->setEnabled(false);
    ui->action_Copy->setEnabled(false);
    ui->action_Cut->setEnabled(false);
    ui->customPlotLeft->update();
    ui->customPlotRight->update();
}

void MainWindow::repaintPlots()
{
    // repaint() draws before returning, whereas update() only queues a paint.
    ui->customPlotLeft->repaint();
    ui->customPlotRight->repaint();
}
