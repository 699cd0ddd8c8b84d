#ifndef TARDIVOX_BARACTIONS_H
#define TARDIVOX_BARACTIONS_H

class QMenu;
class QWidget;
class RecordingAnalyses;

// Playback > Bars of 4 Beats: Loop Previous Bar and Loop Next Bar, on the beats analyses
// found. The actions are the window's own (their keys work anywhere in it).
void addBarActions(QMenu *playback, RecordingAnalyses *analyses, QWidget *window);

#endif // TARDIVOX_BARACTIONS_H
