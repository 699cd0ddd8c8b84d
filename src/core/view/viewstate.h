#ifndef TARDIVOX_VIEWSTATE_H
#define TARDIVOX_VIEWSTATE_H

// Where the user is in the recording, in ms of the unprocessed recording: the cursor (also
// the playhead while playing) and the selection. Zoom and the plot's margins leave them as
// they are; pixels come from the TimeAxis where the plots are drawn.
struct ViewState {
    double cursorMs = 0.0;
    double selectionStartMs = -1.0; // -1: no selection
    double selectionEndMs = -1.0;
    // Playback goes back to the selection's start at its end (Loop Selection).
    bool loopSelection = true;

    bool hasSelection() const { return selectionStartMs > -1.0 && selectionEndMs > -1.0; }
    void clearSelection() { selectionStartMs = selectionEndMs = -1.0; }
    bool loops() const { return loopSelection && hasSelection(); }
};

// What the plots follow from one mouse event or playback tick to the next.
struct PlotTracking {
    // A press on a plot is making a selection; its release ends it.
    bool selectionDragging = false;
    // The pixel the press began at, against which its release tells a click from a drag.
    double pressX = 0.0;
    // The snippet was heard at the last playback tick.
    bool lastTickSnippetActive = false;
    // Ticks for which the playhead still waits for the player that has just become the active one.
    int playheadHoldTicks = 0;
};

#endif // TARDIVOX_VIEWSTATE_H
