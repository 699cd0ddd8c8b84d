#ifndef TARDIVOX_SNIPPETWINDOW_H
#define TARDIVOX_SNIPPETWINDOW_H

// Where the quick preview of a long recording is cut, in seconds of the unprocessed recording.
struct SnippetCut {
    double start = 0.0;  // 0 when the snippet begins at the start of the recording
    double length = 0.0; // 0 when the snippet runs to the end
};

// The cursor, the selection and the speed that decide the snippet; times in ms of the
// unprocessed recording.
struct SnippetRequest {
    int durationMs = 0;       // length of the unprocessed recording
    double cursorMs = 0.0;
    double selectionStartMs = -1.0; // -1: no selection
    double selectionEndMs = -1.0;
    double ratio = 1.0;       // processed length / unprocessed length (100 / speed)
};

// A minute of playback time from the selection's start or from the cursor, beginning 2
// seconds of playback time early, however long the selection; to the end when it would
// reach past the last whole second of the recording.
SnippetCut snippetCut(const SnippetRequest &request);

// The processed snippet, in seconds of processed time from the start of the recording.
struct ProcessedSnippet {
    double start = 0.0;
    double length = 0.0;
};
ProcessedSnippet processedSnippet(const SnippetCut &cut, int durationMs, double ratio);

#endif // TARDIVOX_SNIPPETWINDOW_H
