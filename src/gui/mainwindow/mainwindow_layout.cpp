#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Calls back after each resize of the widget it watches.
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QWidget *watched, std::function<void(int oldWidth)> resized)
        : QObject(watched), resized(std::move(resized))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            resized(static_cast<QResizeEvent *>(event)->oldSize().width());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> resized;
};

// Room for widest and one character more, inside the field's frame and margins.
void fitFieldWidth(QLineEdit *field, const QString &widest)
{
    const QFontMetrics metrics = field->fontMetrics();
    const QMargins margins = field->textMargins();
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    field->setFixedWidth(metrics.horizontalAdvance(widest) + metrics.averageCharWidth() + margins.left()
                         + margins.right() + 2 * frame + 6);
}

} // namespace

void MainWindow::setUpWindowLayout()
{
    // Hidden, the processing notes keep their room: the controls do not jump when they show.
    for (QWidget *note : {static_cast<QWidget *>(ui->lblPleaseWait), static_cast<QWidget *>(ui->lblBGThreadWorking)}) {
        QSizePolicy policy = note->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        note->setSizePolicy(policy);
    }
    fitFieldsToFont();
    new ResizeWatcher(ui->plotArea, [this](int oldWidth) { plotAreaResized(oldWidth); });
    restoreWindowGeometry();
}

void MainWindow::fitFieldsToFont()
{
    fitFieldWidth(ui->txtVolume, QStringLiteral("100"));
    fitFieldWidth(ui->txtPlaybackPct, QStringLiteral("999"));
    fitFieldWidth(ui->txtPitchPct, QStringLiteral("-12.5"));
}

void MainWindow::restoreWindowGeometry()
{
    // Qt puts a saved geometry that lies off every screen back onto the nearest one, yet
    // perhaps only in part: the rest is brought in here.
    if (!config.windowGeometry.isEmpty() && restoreGeometry(config.windowGeometry)) {
        const QScreen *screen = QGuiApplication::screenAt(geometry().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen || isMaximized())
            return;
        const QRect room = screen->availableGeometry();
        const QSize size = this->size().boundedTo(room.size());
        resize(size);
        move(qBound(room.left(), x(), room.right() + 1 - size.width()),
             qBound(room.top(), y(), room.bottom() + 1 - size.height()));
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize wanted = sizeHint().expandedTo(QSize(986, 700));
    if (!screen) {
        resize(wanted);
        return;
    }
    const QRect room = screen->availableGeometry();
    const QSize size = wanted.boundedTo(room.size()).expandedTo(minimumSizeHint());
    resize(size);
    move(room.x() + (room.width() - size.width()) / 2, room.y() + (room.height() - size.height()) / 2);
}

void MainWindow::plotAreaResized(int oldWidth)
{
    // Zoomed out to the whole recording, the plots fill the view at any window width.
    const int width = ui->plotArea->width();
    if (recordingLoaded() && (plotWidth < width || (plotWidth <= oldWidth && plotWidth != width)))
        setPlotWidth(width);
    // The plots are resized after the area; once they are, the ranges follow their width.
    QTimer::singleShot(0, this, [this] {
        if (recordingLoaded())
            showScrolledRange();
    });
}
