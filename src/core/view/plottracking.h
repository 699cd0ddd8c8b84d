#ifndef TARDIVOX_PLOTTRACKING_H
#define TARDIVOX_PLOTTRACKING_H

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

#endif // TARDIVOX_PLOTTRACKING_H
