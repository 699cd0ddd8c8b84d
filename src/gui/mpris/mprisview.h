#ifndef TARDIVOX_MPRISVIEW_H
#define TARDIVOX_MPRISVIEW_H

#include <QObject>

#include <functional>

class MprisService;
class PlaybackSession;
class QAction;
class QLineEdit;
class RecordingSession;

// Media keys and desktop players: the sessions shown on the bus, and a client's requests
// handed to the window as the user's own. Deleting it leaves the bus before the window goes.
class MprisView : public QObject
{
    Q_OBJECT

public:
    // What only the window can do, as its buttons and keys do it.
    struct Hooks {
        // The bus is heard when the keys are: not while the window is being built or takes no
        // input (a processing step, a tool run in the foreground).
        std::function<bool()> takesInput;
        std::function<bool()> recordingLoaded;
        // The play button and the stop button.
        std::function<void()> playPause;
        std::function<void()> skipToStart;
        std::function<void(double ms)> seek;
        // Speed moved as by a key, then processed.
        std::function<void(int percent)> stepSpeed;
        // A speed is being typed in the field.
        std::function<bool()> typing;
        std::function<void()> raise;
        std::function<void()> quit;
    };

    MprisView(RecordingSession *recording, PlaybackSession *playback, QLineEdit *speedField, Hooks hooks,
              QObject *parent = nullptr);

    // Loop Selection as the loop status; once the Playback menu is made.
    void followLoopAction(QAction *loop);
    // The recording opened, as its tags name it.
    void updateTrack();

private:
    void connectTransport();
    void connectControls(QLineEdit *speedField);

    RecordingSession *recording = nullptr;
    PlaybackSession *playback = nullptr;
    MprisService *service = nullptr;
    Hooks hooks;
};

#endif // TARDIVOX_MPRISVIEW_H
