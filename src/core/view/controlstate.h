#ifndef TARDIVOX_CONTROLSTATE_H
#define TARDIVOX_CONTROLSTATE_H

// How the speed, pitch and processor controls are being used; the settings they show are
// the recording session's.
struct ControlState {
    // The program itself is setting the sliders: their release processes nothing.
    bool resetting = false;
    // A slider has moved since the last processing; its release processes.
    bool changed = false;
    // The controls are being drawn from the session: what they do is no change by the user.
    bool drawing = false;
    // A field is being typed in: its text is the session's, nothing else is redrawn.
    bool typing = false;
};

#endif // TARDIVOX_CONTROLSTATE_H
