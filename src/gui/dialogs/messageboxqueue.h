#ifndef TARDIVOX_MESSAGEBOXQUEUE_H
#define TARDIVOX_MESSAGEBOXQUEUE_H

#include <QMessageBox>
#include <QObject>

class QWidget;

// The one message box of a window, shown without waiting for it. A message that comes while
// the window is being built waits until the window is on screen, and then comes on top of it.
class MessageBoxQueue : public QObject
{
    Q_OBJECT

public:
    explicit MessageBoxQueue(QWidget *window);

    void show(const QString &title, const QString &text);
    // The window is built: messages show at once from now on.
    void windowBuilt();
    bool isWindowBuilt() const { return m_built; }
    QMessageBox &box() { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPending();

    QWidget *m_window;
    // A window of the main window's own: it stays on top of it and goes with it.
    QMessageBox m_box;
    bool m_built = false;
    bool m_pending = false;
};

#endif // TARDIVOX_MESSAGEBOXQUEUE_H
