#ifndef TARDIVOX_TRANSCRIPTWINDOWSTATE_H
#define TARDIVOX_TRANSCRIPTWINDOWSTATE_H

#include <QString>
#include <QVector>

#include <functional>

#include "core/subtitles/embeddedsubtitles.h"
#include "core/subtitles/transcript.h"

class QAction;
class QActionGroup;
class QMenu;
class QMessageBox;
class QProgressDialog;
class QTimer;
class SentenceDialog;

// What the window keeps of the subtitles of the recording shown.
struct TranscriptWindowState {
    QAction *shown = nullptr; // View > Transcript
    QAction *loopLine = nullptr;
    QAction *pauseAfterEachLine = nullptr;
    QAction *hideText = nullptr;
    QAction *revealAfterPlayed = nullptr;
    QMenu *trackMenu = nullptr;
    QActionGroup *tracks = nullptr;
    // Tests answer these instead of a modal loop.
    std::function<int(SentenceDialog *)> sentenceDialogRunner;
    std::function<int(QProgressDialog *)> sentenceProgressRunner;
    std::function<int(QMessageBox *)> replaceLinesRunner;
    // Asks where Save Subtitles As writes (suggested given); empty for nowhere.
    std::function<QString(const QString &suggested)> subtitleFileAsker;

    // A line's edge dragged on a plot: the line (-1 for none), which edge, where it is now.
    int draggedLine = -1;
    LineEdge draggedEdge = LineEdge::Start;
    double draggedToMs = 0.0;
    // Where the press was: a release as near is a click, which moves the cursor instead.
    double draggedFromX = 0.0;
};

#endif // TARDIVOX_TRANSCRIPTWINDOWSTATE_H
