#ifndef TARDIVOX_CONTROLSTATE_H
#define TARDIVOX_CONTROLSTATE_H

// What the speed, pitch and processor controls hold beyond the form's own widgets.
struct ControlState {
    // The processor chosen with the processor buttons (processors.h).
    int processingMethod = 1;
    // The program itself is setting the sliders: their release processes nothing.
    bool resetting = false;
    // A slider has moved since the last processing; its release processes.
    bool changed = false;
};

#endif // TARDIVOX_CONTROLSTATE_H
