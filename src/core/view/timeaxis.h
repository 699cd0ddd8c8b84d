#ifndef TARDIVOX_TIMEAXIS_H
#define TARDIVOX_TIMEAXIS_H

#include <QString>

// The time axis of the waveform plots as drawn: time 0 at pixel left, durationMs (the end of
// the recording) at left + width. Positions in the recording are kept in ms; this converts
// them to pixels where the plots are drawn and back where the mouse is read.
struct TimeAxis {
    double left = 0.0;       // x of time 0
    double width = 0.0;      // pixels from time 0 to durationMs
    double durationMs = 0.0;

    // The axis a plot draws: its axis rect starts at rectLeft and is rectWidth pixels wide
    // and shows keys lowerS..upperS seconds. The recording may end a little after the last
    // key (the last point stands for the frames after it); its end lies on the same scale.
    static TimeAxis drawn(int rectLeft, int rectWidth, double lowerS, double upperS, double durationMs);

    // No pixels or no time: every pixel is time 0.
    bool isEmpty() const { return width <= 0.0 || durationMs <= 0.0; }
    // ms clamped to [0, durationMs] first, so that nothing is drawn beyond the recording.
    double xForMs(double ms) const;
    // Clamped to [0, durationMs]; 0 on an empty axis.
    double msForX(double x) const;
    // The time one pixel stands for; 0 on an empty axis.
    double msPerPixel() const;
    // Whole seconds for the time label of a cursor at ms: the last second whose tick is drawn
    // at or left of the cursor's pixel column. The plot draws a line at x on column qRound(x),
    // so the column shows times up to msForX(column + 0.5).
    int labelSeconds(double ms) const;
    // How far (ms of the recording, > 0) a playhead at ms moves forward before it is drawn on
    // the next column, where the label may change too; to the next whole second on an empty
    // axis. Nothing shown changes before.
    double msToNextColumn(double ms) const;
};

// "mm:ss" below an hour, else "hh:mm:ss", each field at least two digits.
QString timeLabelText(int seconds);

// Widest plot a recording opens at, in logical pixels: 32767 device pixels at the given
// device pixel ratio (Zoom In goes on past it).
int maxPlotWidth(int devicePixelRatio);

// Narrowest plot: as wide as the view that shows it, so that zoomed out it fills the view;
// never below 100 pixels (a view not laid out yet).
int minPlotWidth(int viewWidth);

#endif // TARDIVOX_TIMEAXIS_H
