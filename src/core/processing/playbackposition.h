#ifndef TARDIVOX_PLAYBACKPOSITION_H
#define TARDIVOX_PLAYBACKPOSITION_H

// Maps between times in the recording and positions in the processed file the players
// play. The processed file lasts processedMs = durationMs / timeScale.
struct PlaybackGeometry {
    int durationMs = 0;      // the unprocessed recording
    double timeScale = 1.0;  // speed / 100 of the processed file

    double processedMs() const;
};

// The player position in ms for time ms of the recording, counted from the start of the
// recording or, when snippetStartMs is given, from the snippet's start; clamped to
// [0, processedMs].
double processedPositionForMs(const PlaybackGeometry &g, double ms, double snippetStartMs = 0.0);

// The time in the recording for a player position in ms of a player whose position 0
// lies at snippetStartMs of processed time (0 for the whole file); 0 for an empty recording.
double recordingMsForPosition(const PlaybackGeometry &g, double positionMs, double snippetStartMs = 0.0);

#endif // TARDIVOX_PLAYBACKPOSITION_H
