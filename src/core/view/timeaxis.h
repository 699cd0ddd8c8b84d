#ifndef TARDIVOX_TIMEAXIS_H
#define TARDIVOX_TIMEAXIS_H

#include <QString>

// Pixel <-> time on the waveform plots. Time 0 lies at x = leftMargin, the end of the
// recording at x = plotWidth - 1; the span between them stands for durationMs.

// (plotWidth - 1) - leftMargin.
int plotAxisSpan(int plotWidth, int leftMargin);

// Milliseconds of the unprocessed recording at pixel x; 0 when the plot has no span.
double timeMsAtX(double x, int leftMargin, int plotWidth, int durationMs);

// Whole seconds at pixel x, truncated, never below 0.
int wholeSecondsAtX(double x, int leftMargin, int plotWidth, int durationMs);

// "mm:ss" below an hour, else "hh:mm:ss", each field at least two digits.
QString timeLabelText(int seconds);

// Widest plot in logical pixels: 32767 device pixels at the given device pixel ratio.
int maxPlotWidth(int devicePixelRatio);

// Narrowest plot: the window's minimum width less 40 pixels.
int minPlotWidth(int windowMinimumWidth);

// x moved to a new plot width so that it keeps its share of the axis, measured from leftMargin.
double rescaleX(double x, int leftMargin, int oldWidth, int newWidth);

#endif // TARDIVOX_TIMEAXIS_H
