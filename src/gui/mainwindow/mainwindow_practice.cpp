#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "core/practice/practicerun.h"
#include "gui/dialogs/practicedialog.h"

namespace {

// The same mnemonic in both, so that the key in the menu stays put.
const char *const startText = QT_TRANSLATE_NOOP("MainWindow", "Pra&ctice Loop...");
const char *const stopText = QT_TRANSLATE_NOOP("MainWindow", "Stop Pra&ctice Loop");

} // namespace

void MainWindow::addPracticeAction(QMenu *menu)
{
    practice = new PracticeRun(this);
    connect(practice, &PracticeRun::speedChanged, this, &MainWindow::practiceSpeedChanged);
    connect(practice, &PracticeRun::stepChanged, this, &MainWindow::practiceStepChanged);
    connect(practice, &PracticeRun::finished, this,
            [this] { finishPracticeLoop(tr("Practice loop finished at %1 %.").arg(practice->step().speedPercent)); });
    connect(session, &PlaybackSession::liveLoopWrapped, this, &MainWindow::practiceLoopWrapped);

    practiceAction = addWindowAction(menu, "actionPracticeLoop", tr(startText), [this] { togglePracticeLoop(); });
}

void MainWindow::togglePracticeLoop()
{
    if (practice->isRunning()) {
        stopPracticeLoop(tr("Practice loop stopped."));
        return;
    }
    if (!selectionExists()) {
        statusBar()->showMessage(tr("Practice Loop needs a selection to play: select a part first."));
        return;
    }
    PracticeDialog dialog(practiceSchedule, this);
    const int answer = practiceDialogRunner ? practiceDialogRunner(&dialog) : dialog.exec();
    if (answer != QDialog::Accepted)
        return;
    practiceSchedule = dialog.schedule();
    startPracticeLoop(practiceSchedule);
}

void MainWindow::startPracticeLoop(const PracticeSchedule &schedule)
{
    // The passes are the selection's loop.
    if (!recordingSession->loopSelection()) {
        if (QAction *loop = findChild<QAction *>(QStringLiteral("actionLoop")))
            loop->setChecked(true);
    }
    session->setLiveCountIn(schedule.countIn());
    practiceAction->setText(tr(stopText));
    recordingSession->setCursorMs(recordingSession->selectionStartMs());
    practice->start(schedule);
    if (!practice->isRunning())
        return;
    // The first pass from the loop's start (after its count-in, live).
    seekToMs(recordingSession->selectionStartMs());
    if (!isPlaying())
        on_btnPlay_clicked();
}

void MainWindow::practiceSpeedChanged(int percent)
{
    SoundSettings wanted = recordingSession->settings();
    wanted.speed = percent;
    showSettings(wanted);
    // Live, the engine follows the controls at once, as it does a slider's move.
    if (session->isLive() || wanted.soundsLike(session->heardSettings()))
        return;
    // As at a slider's release, then the loop again from its start. Cued there first and
    // then started, as Play starts it: a player started afresh by the processing itself
    // while the old one played may run out at once.
    const bool playing = isPlaying();
    session->pause();
    recordingSession->setCursorMs(recordingSession->selectionStartMs());
    processAudio(true);
    if (playing && !isPlaying())
        on_btnPlay_clicked();
}

void MainWindow::practiceStepChanged(const PracticeStep &step)
{
    statusBar()->showMessage(tr("Practice: pass %1 of %2 at %3 %")
                                 .arg(step.pass + 1)
                                 .arg(practice->schedule().passes())
                                 .arg(step.speedPercent));
}

bool MainWindow::practiceLoopWrapped()
{
    if (!practice || !practice->isRunning())
        return false;
    const SoundSettings heard = session->heardSettings();
    practice->passEnded();
    return !session->isLive() && !session->heardSettings().soundsLike(heard);
}

void MainWindow::practiceSpeedTouched()
{
    if (practice && practice->isRunning() && recordingSession->settings().speed != practice->step().speedPercent)
        stopPracticeLoop(tr("Practice loop stopped: the speed was changed by hand."));
}

void MainWindow::stopPracticeLoop(const QString &message)
{
    if (practice && practice->isRunning())
        finishPracticeLoop(message);
}

void MainWindow::finishPracticeLoop(const QString &message)
{
    practice->stop();
    session->setLiveCountIn(0);
    practiceAction->setText(tr(startText));
    statusBar()->showMessage(message);
}
