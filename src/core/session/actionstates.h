#ifndef TARDIVOX_ACTIONSTATES_H
#define TARDIVOX_ACTIONSTATES_H

#include <QString>

class PlaybackSession;
class RecordingSession;

// What the window's enabled states follow that none of its objects holds.
struct ActionFlags {
    bool zoomedSinceReset = false;
    // Save As was refused while only the preview was there.
    bool saveRefused = false;
    // The first recent file was too large to open at start and is offered in the menu.
    bool offerFirstRecent = false;
    // The clipboard lists our audio format.
    bool clipboardHasAudio = false;
};

// The enabled states of the window's actions and buttons, computed from the recording's
// session, the players and whether an edit or an open is under way.
struct ActionStates {
    struct Sources {
        const RecordingSession *recording = nullptr;
        const PlaybackSession *playback = nullptr;
        bool recordingLoaded = false;
        // An edit or an open is under way.
        bool busy = false;
        bool selectionDragging = false;
        ActionFlags flags;
    };
    static ActionStates of(const Sources &sources);
    // A selection has been made, with the mouse or by Select All: a drag under way is none yet.
    static bool selectionMade(const RecordingSession &recording, bool selectionDragging);

    // Delete, Crop and Cut.
    bool editSelection = false;
    bool copy = false;
    bool paste = false;
    bool undo = false;
    bool redo = false;
    QString undoText;
    QString redoText;
    bool save = false;
    // Reset Controls has something to reset: a processed sound is heard or the zoom changed.
    bool reset = false;
    bool fileInfo = false;
    bool offerFirstRecent = false;
    bool zoomIn = false;
    bool zoomOut = false;
    bool zoomToSelection = false;
};

#endif // TARDIVOX_ACTIONSTATES_H
