#ifndef TARDIVOX_RENDERINDICATOR_H
#define TARDIVOX_RENDERINDICATOR_H

#include <QObject>
#include <QPixmap>

class QLabel;
class QTimer;
class PlaybackSession;

// The status bar's working icon as a view of the session's background renders: shown and
// turning while one works, hidden once the last has ended.
class RenderIndicator : public QObject
{
    Q_OBJECT

public:
    // Made a child of label, whose pixmap it turns.
    RenderIndicator(QLabel *label, PlaybackSession *session);

    // The timer that turns the icon, for tests.
    const QTimer *turnTimer() const { return timer; }

private:
    void showWorking(bool working);
    void turn();

    QLabel *label = nullptr;
    QTimer *timer = nullptr;
    // The original icon, so that no turn blurs it further.
    QPixmap icon;
    int angle = 0;
};

#endif // TARDIVOX_RENDERINDICATOR_H
