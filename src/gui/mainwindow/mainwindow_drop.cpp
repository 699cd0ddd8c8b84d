/*
 * Lets a file be opened by dragging it onto the window. Enter and move events apply the same test,
 * and the drop works out the path afresh, so nothing is kept between the events.
 */
#include "gui/mainwindow/mainwindow.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "core/files/droppedfile.h"

namespace {

bool offersFile(const QMimeData *mime)
{
    // Having URLs is not enough: droppedFilePath must also find a path among them.
    return mime && mime->hasUrls() && !droppedFilePath(mime->urls()).isEmpty();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (offersFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (offersFile(event->mimeData()))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = event->mimeData() ? droppedFilePath(event->mimeData()->urls()) : QString();
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drag is over: the source program is not kept waiting for the load.
    QMetaObject::invokeMethod(this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}
