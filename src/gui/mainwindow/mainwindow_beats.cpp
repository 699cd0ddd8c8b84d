// What the beats are used for: a dragged selection snapping to them (Edit > Snap to Beats)
// and the bars that Loop Next Bar and Loop Previous Bar loop.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "core/analysis/analysisrunner.h"
#include "core/analysis/beatgrid.h"

void MainWindow::addSnapAction(QMenu *menu)
{
    menu->addSeparator();
    snapAction = addWindowAction(menu, "actionSnapToBeats", tr("Snap to &Beats"), nullptr);
    snapAction->setCheckable(true);
    snapAction->setChecked(config.snapToBeats);
    connect(snapAction, &QAction::toggled, this, [this](bool on) {
        config.snapToBeats = on;
        saveSettings();
    });
}

void MainWindow::addBarActions(QMenu *menu)
{
    // Every letter of the Playback menu but a few is taken: a submenu of its own.
    QMenu *bars = menu->addMenu(tr("Bars of &4 Beats"));
    bars->setObjectName(QStringLiteral("menu_Bars"));
    addWindowAction(bars, "actionLoopPreviousBar", tr("Loop &Previous Bar"), [this] { loopBar(-1); });
    addWindowAction(bars, "actionLoopNextBar", tr("Loop &Next Bar"), [this] { loopBar(1); });
}

double MainWindow::snappedMs(double ms, Qt::KeyboardModifiers modifiers, double otherEndMs) const
{
    // Ctrl held places an end freely, between the beats.
    if (!snapAction || !snapAction->isChecked() || (modifiers & Qt::ControlModifier))
        return ms;
    const double beatMs = analysis->beatGrid().nearestBeat(ms);
    // Both ends on one beat would be a selection of no length, nothing to loop.
    return beatMs == otherEndMs ? ms : beatMs;
}

void MainWindow::loopBar(int step)
{
    const BeatGrid &grid = analysis->beatGrid();
    if (grid.barCount() == 0) {
        statusBar()->showMessage(analysis->beats() || currentWavPath.isEmpty()
                                     ? tr("The recording has too few beats to make bars of.")
                                     : tr("The beats of the recording are still being found."));
        return;
    }
    // From the bar looped, else from the one the cursor is in.
    const double fromMs = recordingSession->loops() ? recordingSession->loopStartMs() : recordingSession->cursorMs();
    const int index = grid.barFrom(fromMs, step);
    if (index < 0) {
        statusBar()->showMessage(step > 0 ? tr("There is no bar after this one.") : tr("There is no bar before this one."));
        return;
    }
    const BeatGrid::Bar bar = grid.bar(index);
    recordingSession->setSelection(bar.startMs, bar.endMs);
    recordingSession->setLoopSelection(true);
    // While playing it loops at once; else play starts at its start.
    if (isPlaying())
        seekToMs(recordingSession->selectionStartMs());
    else
        recordingSession->setCursorMs(recordingSession->selectionStartMs());
    updateActions();
    plots->repaint();
}
