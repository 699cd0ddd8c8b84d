#include "gui/dialogs/messageboxqueue.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QTimer>

MessageBoxQueue::MessageBoxQueue(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_box(window)
{
    // A window of its own that never blocks the caller.
    m_box.setModal(false);
    m_box.setWindowModality(Qt::NonModal);
    window->installEventFilter(this);
}

void MessageBoxQueue::show(const QString &title, const QString &text)
{
    m_box.setIconPixmap(QPixmap(QStringLiteral("img/icon_64x64.png")));
    m_box.setText(text);
    m_box.setWindowTitle(title);
    if (!m_built) {
        // Shown now, the box would end up under the window that is shown after it.
        m_pending = true;
        return;
    }
    m_box.show();
    m_box.raise();
}

void MessageBoxQueue::windowBuilt()
{
    m_built = true;
}

bool MessageBoxQueue::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && m_pending) {
        m_pending = false;
        // Once the window itself is on screen.
        QTimer::singleShot(0, this, &MessageBoxQueue::showPending);
    }
    return QObject::eventFilter(watched, event);
}

void MessageBoxQueue::showPending()
{
    if (!m_window->isVisible())
        return;
    m_box.show();
    // A converter that failed at the start has shown its own box before the window too: that
    // one comes back on top as well.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<QMessageBox *>(window) && window->isVisible())
            window->raise();
    }
}
