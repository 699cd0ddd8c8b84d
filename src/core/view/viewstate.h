#ifndef TARDIVOX_VIEWSTATE_H
#define TARDIVOX_VIEWSTATE_H

// Where the user is in the recording, in ms of the unprocessed recording: the cursor (also
// the playhead while playing); the selection is the RecordingSession's. Zoom and the plot's
// margins leave it as it is; pixels come from the TimeAxis where the plots are drawn.
struct ViewState {
    double cursorMs = 0.0;
};

// What the plots follow from one mouse event or playback tick to the next.
struct PlotTracking {
    // A press on a plot is making a selection; its release ends it.
    bool selectionDragging = false;
    // The pixel the press began at, against which its release tells a click from a drag.
    double pressX = 0.0;
    // The time the drag began at, which its other end is taken with.
    double anchorMs = -1.0;
    // The snippet was heard at the last playback tick.
    bool lastTickSnippetActive = false;
    // Ticks for which the playhead still waits for the player that has just become the active one.
    int playheadHoldTicks = 0;
};

#endif // TARDIVOX_VIEWSTATE_H
