#ifndef TARDIVOX_TRANSCRIPTWINDOWSTATE_H
#define TARDIVOX_TRANSCRIPTWINDOWSTATE_H

#include <QString>
#include <QVector>

#include "core/subtitles/embeddedsubtitles.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;

// What the window keeps of the subtitles of the recording shown.
struct TranscriptWindowState {
    QAction *shown = nullptr; // View > Transcript
    QAction *loopLine = nullptr;
    QAction *pauseAfterEachLine = nullptr;
    QAction *hideText = nullptr;
    QAction *revealAfterPlayed = nullptr;
    QMenu *trackMenu = nullptr;
    QActionGroup *tracks = nullptr;
    // The recording's own text streams, and the shift that puts their cues on its audio.
    QVector<SubtitleStream> streams;
    double streamOffsetMs = 0.0;
    QString streamsOf; // the recording they were read from
    // Watches the playhead for a line's end while playing.
    QTimer *lineEnds = nullptr;
    double lastHeardMs = -1.0;
    // Where the run of playback began: a line's end that near it is the one it paused at.
    double runFromMs = -1.0;
    // A double-clicked line plays to its end only; -1 for none.
    int playOnlyLine = -1;
};

#endif // TARDIVOX_TRANSCRIPTWINDOWSTATE_H
