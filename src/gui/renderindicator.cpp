/*
 * Turns the label's pixmap by 45 degrees every 50 ms while the session works, a full turn in 400
 * ms.
 */
#include "gui/renderindicator.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "core/playback/playbacksession.h"

RenderIndicator::RenderIndicator(QLabel *label, PlaybackSession *session)
    : QObject(label), label(label), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &RenderIndicator::turn);
    connect(session, &PlaybackSession::workingChanged, this, &RenderIndicator::showWorking);
}

void RenderIndicator::showWorking(bool working)
{
    label->setVisible(working);
    if (working)
        timer->start(50);
    else
        timer->stop();
}

void RenderIndicator::turn()
{
    // Taken at the first tick that finds a pixmap, since the label later holds turned copies.
    if (icon.isNull()) {
        icon = label->pixmap(Qt::ReturnByValue);
        if (icon.isNull())
            return;
    }
    angle = (angle + 45) % 360;

    QPixmap turned(icon.size());
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    // Half the height serves for both axes, so the icon must be square to turn about its centre.
    const int h = icon.height() / 2;
    painter.translate(h, h);
    painter.rotate(angle);
    painter.translate(-h, -h);
    painter.drawPixmap(0, 0, icon);
    painter.end();

    label->setPixmap(turned);
    label->update();
}
