#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QEvent>

#include "gui/paletteicon.h"
#include "gui/palettestyles.h"

namespace {

const char *const playIcon = ":/img/play-button.png";
const char *const pauseIcon = ":/img/pause.png";
const char *const shownIconProperty = "tardivoxIconResource";

// The desktop theme's names of the bundled icons.
QString themeNameOf(const QByteArray &resource)
{
    if (resource == playIcon)
        return QStringLiteral("media-playback-start");
    if (resource == pauseIcon)
        return QStringLiteral("media-playback-pause");
    if (resource.endsWith("rewind.png"))
        return QStringLiteral("media-skip-backward");
    if (resource.endsWith("fast-forward.png"))
        return QStringLiteral("media-skip-forward");
    if (resource.endsWith("zoom-in.png"))
        return QStringLiteral("zoom-in");
    if (resource.endsWith("zoom-out.png"))
        return QStringLiteral("zoom-out");
    return QString();
}

// The window's palette: its buttons may not have heard of a change yet.
void setPaletteIcon(QAbstractButton *button, const QByteArray &resource)
{
    button->setIcon(paletteIcon(themeNameOf(resource), QString::fromLatin1(resource), button->window()->palette()));
    button->setProperty(shownIconProperty, resource);
}

} // namespace

void MainWindow::showPlayIcon(bool playing)
{
    // Set only when the button shows another one: made anew at every 10 ms tick, the icon
    // would be decoded from its 512-pixel PNG again and the button repainted each time.
    const QByteArray resource(playing ? pauseIcon : playIcon);
    if (ui->btnPlay->property(shownIconProperty).toByteArray() != resource)
        setPaletteIcon(ui->btnPlay, resource);
}

void MainWindow::applyPalette()
{
    plotLook = plotColors(palette());
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        applyPlotColors(plot, plotLook);
        plot->replot(QCustomPlot::rpQueuedReplot);
    }
    setModeButtonStyles(recordingSession->settings().method);
    ui->lblPleaseWait->setStyleSheet(
        QStringLiteral("font-weight: bold; color: %1").arg(warningColor(palette()).name()));
    setPaletteIcon(ui->btnStop, ":/img/rewind.png");
    setPaletteIcon(ui->btnEnd, ":/img/fast-forward.png");
    setPaletteIcon(ui->btnZoomIn, ":/img/zoom-in.png");
    setPaletteIcon(ui->btnZoomOut, ":/img/zoom-out.png");
    const QByteArray play = ui->btnPlay->property(shownIconProperty).toByteArray();
    setPaletteIcon(ui->btnPlay, play.isEmpty() ? QByteArray(playIcon) : play);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
        applyPalette();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        fitFieldsToFont();
        break;
    default:
        break;
    }
}
