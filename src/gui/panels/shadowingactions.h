#ifndef TARDIVOX_SHADOWINGACTIONS_H
#define TARDIVOX_SHADOWINGACTIONS_H

#include <QObject>
#include <QVector>

#include <functional>

class QAction;
class QMenu;
class QShortcut;
class QWidget;
class RecordingSession;

// Playback > Memorize Lines > Shadowing: asks how in its dialog and starts the session's run
// of the lines, or stops it (also with Escape); the entry says which it does. What the window
// does for a pass it asks through the hooks.
class ShadowingActions : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        // The speed of a pass (or the one before the run), heard from fromMs.
        std::function<void(int percent, double fromMs)> setSpeed;
        std::function<bool()> isPlaying;
        std::function<void()> pause;
        // The practice loop's speeds in order, each once, for a run slower first.
        std::function<QVector<int>()> practiceSpeeds;
    };

    // The action is the window's own (its keys work anywhere in it), in a submenu of playback.
    ShadowingActions(RecordingSession *session, QMenu *playback, QWidget *window, Hooks hooks);

signals:
    // For the status bar.
    void note(const QString &text);

private:
    // Stops a run, or asks for one and starts it; true once it has started.
    bool toggle();
    void ended(const QString &message);

    RecordingSession *m_session;
    QWidget *m_window;
    Hooks m_hooks;
    QAction *m_action = nullptr;
    QShortcut *m_escape = nullptr;
};

#endif // TARDIVOX_SHADOWINGACTIONS_H
