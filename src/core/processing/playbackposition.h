#ifndef TARDIVOX_PLAYBACKPOSITION_H
#define TARDIVOX_PLAYBACKPOSITION_H

// Maps between plot pixels and positions in the processed file the players play. The plot
// spans the whole recording; the processed file lasts processedMs = durationMs / timeScale.
struct PlaybackGeometry {
    int plotLeftMargin = 0;
    int axisSpan = 0;        // pixels from time 0 to the end
    int durationMs = 0;      // the unprocessed recording
    double timeScale = 1.0;  // speed / 100 of the processed file

    double processedMs() const;
    // Pixels per millisecond of processed time; 0 while the plot or recording is empty.
    double pixelsPerProcessedMs() const;
};

// The player position in ms for pixel x, counted from the start of the recording or, when
// snippetStartMs is given, from the snippet's start; clamped to [0, processedMs].
double processedPositionForX(const PlaybackGeometry &g, double x, double snippetStartMs = 0.0);

// The playhead pixel for a player position in ms of a player whose position 0 lies at
// snippetStartMs of processed time (0 for the whole file).
double playheadXForPosition(const PlaybackGeometry &g, double positionMs, double snippetStartMs = 0.0);

#endif // TARDIVOX_PLAYBACKPOSITION_H
