#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QScrollBar>
#include <QWheelEvent>

#include "core/view/timeaxis.h"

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
    const int viewWidth = ui->scrollArea->width();
    const int current = scrollContents->width();
    const int target = qMax(current + delta, viewWidth - 20);
    if (target != current)
        setPlotWidth(target);
    // Even where the width stays, the zoom counts as a change of the controls.
    actionState.zoomedSinceReset = true;
    updateActions();
}

void MainWindow::setPlotWidth(int width)
{
    const int maxWidth = maxPlotWidth(ui->customPlotLeft->devicePixelRatio());
    width = qMin(width, maxWidth);
    actionState.canZoomIn = width < maxWidth;

    const int minWidth = minPlotWidth(minimumWidth());
    const bool raised = width < minWidth;
    if (raised) {
        width = minWidth;
        actionState.canZoomOut = false;
    }

    scrollContents->setMinimumWidth(width);
    ui->customPlotLeft->setMinimumWidth(width);
    ui->customPlotRight->setMinimumWidth(width);

    const int height = ui->customPlotLeft->height();
    ui->customPlotLeft->resize(width, height);
    ui->customPlotRight->resize(width, height);
    // The scroll area would shrink its content only at its next layout pass; shrinking it now
    // lets a second step that comes before that (wheel notches in one batch) start from here.
    const int contentWidth = qMax(width, ui->scrollArea->viewport()->width());
    if (scrollContents->width() > contentWidth)
        scrollContents->resize(contentWidth, scrollContents->height());

    if (!raised)
        actionState.canZoomOut = width > ui->scrollArea->width() - 20;
    updateActions();

    // Bring the cursor to the middle of the view once it lies beyond the first half.
    const int half = ui->scrollArea->width() / 2;
    const double cursorX = timeAxis().xForMs(view.cursorMs);
    if (cursorX > half)
        ui->scrollArea->horizontalScrollBar()->setValue(int(cursorX - half));

    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
}

void MainWindow::scrollPlotsByWheel(QWheelEvent *event)
{
    // The delta of the wheel's main direction, 120 per notch on common mice.
    const QPoint angle = event->angleDelta();
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();

    if (event->modifiers() & Qt::ControlModifier) {
        zoomBy(10 * delta);
        return;
    }
    // While playing, the view follows the playhead instead.
    if (isPlaying())
        return;
    QScrollBar *bar = ui->scrollArea->horizontalScrollBar();
    bar->setValue(qMax(0, qMin(bar->value() - delta, bar->maximum())));
}
