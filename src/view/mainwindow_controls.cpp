/*
 * Shows the current processing method by restyling the two mode buttons, and gives the keyboard
 * focus to the left plot. The styles follow processingMethod only when setModeButtonStyles() is
 * called, so it has to run again after that field changes.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>

namespace {
// Setting a style sheet replaces the widget's earlier one completely, so both strings must spell
// out every property, the border included.
const char *const selectedModeStyle =
    "QPushButton {border:1px solid gray; color:white; background-color: rgba(16 , 80, 145, 160); font-weight:bold; }";
const char *const otherModeStyle = "QPushButton {border:1px solid gray; color:Gray; font-weight:normal; }";
} // namespace

void MainWindow::setModeButtonStyles()
{
    // Both buttons are set in each valid case, so exactly one looks selected. Any value but 1 or 2
    // is only logged, and the buttons keep their previous look.
    if (processingMethod == 1) {
        ui->btnProcessorPV->setStyleSheet(QLatin1String(selectedModeStyle));
        ui->btnProcessorSOLA->setStyleSheet(QLatin1String(otherModeStyle));
    } else if (processingMethod == 2) {
        ui->btnProcessorPV->setStyleSheet(QLatin1String(otherModeStyle));
        ui->btnProcessorSOLA->setStyleSheet(QLatin1String(selectedModeStyle));
    } else {
        qDebug() << "Invalid processing method in MainWindow::setModeButtonStyles()";
    }
}

void MainWindow::focusPlot()
{
    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_horizontalSliderPlayback_valueChanged(int value)
{
    Q_UNUSED(value)
}

void MainWindow::on_horizontalSliderPitch_valueChanged(int value)
{
    Q_UNUSED(value)
}

void MainWindow::on_horizontalSliderVolume_valueChanged(int value)
{
    Q_UNUSED(value)
}

void MainWindow::on_horizontalSliderVolume_sliderReleased()
{
}

void MainWindow::on_txtVolume_editingFinished()
{
}

void MainWindow::on_txtPlaybackPct_editingFinished()
{
}

void MainWindow::on_txtPitchPct_editingFinished()
{
}

void MainWindow::on_btnProcessorPV_clicked()
{
}

void MainWindow::on_btnProcessorSOLA_clicked()
{
}

void MainWindow::switchProcessingMethod(int method)
{
    Q_UNUSED(method)
}

void MainWindow::resetControls(bool checked)
{
    Q_UNUSED(checked)
}
