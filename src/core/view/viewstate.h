#ifndef TARDIVOX_VIEWSTATE_H
#define TARDIVOX_VIEWSTATE_H

// Where the user is in the recording, in ms of the unprocessed recording: the cursor (also
// the playhead while playing) and the selection. Zoom and the plot's margins leave them as
// they are; pixels come from the TimeAxis where the plots are drawn.
struct ViewState {
    double cursorMs = 0.0;
    double selectionStartMs = -1.0; // -1: no selection
    double selectionEndMs = -1.0;

    bool hasSelection() const { return selectionStartMs > -1.0 && selectionEndMs > -1.0; }
    void clearSelection() { selectionStartMs = selectionEndMs = -1.0; }
};

#endif // TARDIVOX_VIEWSTATE_H
