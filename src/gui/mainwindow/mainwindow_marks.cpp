/*
 * Lets the user keep named markers and loops in a recording, and jump to them from the Edit menu
 * or the marks panel. The session holds the marks. A change works on a copy of them and hands it
 * back with setMarks, and the session's marksChanged signal leads to drawMarks, which refreshes
 * the panel and both plots. Going to a marker moves the playback position, while choosing a loop
 * makes it the session's selection. setUpMarks has to run before drawMarks, which uses the panel
 * without a check.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QStatusBar>

#include "gui/panels/markspanel.h"

void MainWindow::setUpMarks()
{
    const auto add = [this](const char *name, const QString &text, std::function<void()> run) {
        return addWindowAction(ui->menu_Edit, name, text, std::move(run));
    };
    addSnapAction(ui->menu_Edit);
    ui->menu_Edit->addSeparator();
    add("actionAddMarker", tr("Add &Marker"), [this] { addMarker(); });
    add("actionPreviousMarker", tr("Pre&vious Marker"), [this] { moveToMarker(false); });
    add("actionNextMarker", tr("&Next Marker"), [this] { moveToMarker(true); });
    add("actionSaveLoop", tr("Save &Loop..."), [this] { saveLoop(); });
    add("actionPreviousLoop", tr("Prev&ious Loop"), [this] { stepLoop(-1); });
    add("actionNextLoop", tr("Ne&xt Loop"), [this] { stepLoop(1); });

    // One row at the foot of the form, above the status bar.
    marksPanel = new MarksPanel(ui->centralWidget);
    marksPanel->setObjectName(QStringLiteral("marksPanel"));
    ui->verticalLayout_2->addWidget(marksPanel);
    auto *shown = new QAction(tr("Loop&s and Markers"), this);
    shown->setObjectName(QStringLiteral("actionShowMarks"));
    shown->setCheckable(true);
    shown->setChecked(true);
    // Connected after setChecked(true), so the initial tick does not itself call setVisible.
    connect(shown, &QAction::toggled, marksPanel, &QWidget::setVisible);
    ui->menu_Edit->addAction(shown);

    connect(marksPanel, &MarksPanel::loopChosen, this, &MainWindow::chooseLoop);
    connect(marksPanel, &MarksPanel::saveLoopRequested, this, &MainWindow::saveLoop);
    connect(marksPanel, &MarksPanel::renameLoopRequested, this, [this](int i) { renameMark(true, i); });
    connect(marksPanel, &MarksPanel::removeLoopRequested, this, [this](int i) { removeMark(true, i); });
    connect(marksPanel, &MarksPanel::markerChosen, this,
            [this](int i) { seekToMs(double(recordingSession->marks().markers().value(i).positionMs)); });
    connect(marksPanel, &MarksPanel::addMarkerRequested, this, &MainWindow::addMarker);
    connect(marksPanel, &MarksPanel::renameMarkerRequested, this, [this](int i) { renameMark(false, i); });
    connect(marksPanel, &MarksPanel::removeMarkerRequested, this, [this](int i) { removeMark(false, i); });
    connect(recordingSession, &RecordingSession::marksChanged, this, &MainWindow::drawMarks);
    // The signal reports only later changes; marks the session already holds are shown by this
    // call.
    drawMarks();
}

// update() only schedules a paint of each plot, so the waveforms are not replotted for a changed
// mark.
void MainWindow::drawMarks()
{
    marksPanel->showMarks(recordingSession->marks());
    ui->customPlotLeft->update();
    ui->customPlotRight->update();
}

// Returns true only with a name to use. A nameAsker, when set, replaces the dialog and its answer
// is passed on as it is. From the dialog, a name of nothing but spaces counts as a cancel, and
// *name is then left alone.
bool MainWindow::askName(const QString &title, const QString &suggested, QString *name)
{
    if (nameAsker)
        return nameAsker(title, suggested, name);
    bool ok = false;
    const QString text = QInputDialog::getText(this, title, tr("Name:"), QLineEdit::Normal, suggested, &ok);
    if (!ok || text.trimmed().isEmpty())
        return false;
    *name = text.trimmed();
    return true;
}

void MainWindow::addMarker()
{
    if (!recordingLoaded())
        return;
    PracticeMarks shown = recordingSession->marks();
    // Rounded to whole milliseconds, as moveToMarker rounds the cursor: at 1499.6 ms both work
    // with 1500. The suggested number is the count plus one, so the third marker is "Marker 3".
    shown.addMarker(qRound64(recordingSession->cursorMs()), tr("Marker %1").arg(shown.markers().size() + 1));
    recordingSession->setMarks(shown);
}

void MainWindow::moveToMarker(bool next)
{
    const PracticeMarks shown = recordingSession->marks();
    const qint64 at = qRound64(recordingSession->cursorMs());
    const int index = next ? shown.nextMarker(at) : shown.previousMarker(at);
    // A negative index means there is no marker in that direction; the cursor stays.
    if (index < 0)
        return;
    seekToMs(double(shown.markers().at(index).positionMs));
    if (marksPanel)
        marksPanel->markersBox()->setCurrentIndex(index);
}

void MainWindow::saveLoop()
{
    if (!recordingSession->hasSelection()) {
        statusBar()->showMessage(tr("Select the part to loop first."), 5000);
        return;
    }
    PracticeMarks shown = recordingSession->marks();
    QString name;
    if (!askName(tr("Save Loop"), tr("Loop %1").arg(shown.loops().size() + 1), &name))
        return;
    // The selection's two ends may come in either order; a loop is stored with the smaller time
    // first.
    const qint64 start = qRound64(qMin(recordingSession->selectionStartMs(), recordingSession->selectionEndMs()));
    const qint64 end = qRound64(qMax(recordingSession->selectionStartMs(), recordingSession->selectionEndMs()));
    const int index = shown.addLoop(name, start, end);
    if (index < 0)
        return;
    recordingSession->setMarks(shown);
    // Only after setMarks, as the index counts in the list that includes the new loop.
    if (marksPanel)
        marksPanel->loopsBox()->setCurrentIndex(index);
}

void MainWindow::chooseLoop(int index)
{
    const PracticeMarks shown = recordingSession->marks();
    if (index < 0 || index >= shown.loops().size())
        return;
    const PracticeLoop &loop = shown.loops().at(index);
    if (marksPanel)
        marksPanel->loopsBox()->setCurrentIndex(index);
    // The end is held to the recording's length: a loop of 8000 to 12000 ms in a recording of
    // 10000 ms selects 8000 to 10000.
    recordingSession->setSelection(double(loop.startMs), qMin(double(loop.endMs), recordingSession->lengthMs()));
    // While playing it loops at once; else play starts at its start.
    if (isPlaying())
        seekToMs(recordingSession->selectionStartMs());
    else
        recordingSession->setCursorMs(recordingSession->selectionStartMs());
    updateActions();
    plots->repaint();
}

void MainWindow::stepLoop(int by)
{
    const int count = recordingSession->marks().loops().size();
    if (count == 0 || !marksPanel)
        return;
    // From the loop chosen in the list, round from the last to the first.
    chooseLoop((marksPanel->currentLoop() + by + count) % count);
}

void MainWindow::renameMark(bool loop, int index)
{
    PracticeMarks shown = recordingSession->marks();
    // value() gives a default entry for an index out of range, so its empty name ends the call
    // before anyone is asked.
    const QString old = loop ? shown.loops().value(index).name : shown.markers().value(index).name;
    if (old.isEmpty())
        return;
    QString name;
    if (!askName(loop ? tr("Rename Loop") : tr("Rename Marker"), old, &name))
        return;
    if (loop ? shown.renameLoop(index, name) : shown.renameMarker(index, name))
        recordingSession->setMarks(shown);
}

void MainWindow::removeMark(bool loop, int index)
{
    PracticeMarks shown = recordingSession->marks();
    // The marks are handed back only if something was removed, so a stale index causes no change
    // in the session.
    if (loop ? shown.removeLoop(index) : shown.removeMarker(index))
        recordingSession->setMarks(shown);
}
