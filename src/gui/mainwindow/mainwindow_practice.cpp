#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

#include "core/practice/practicelooprunner.h"
#include "gui/dialogs/practicedialog.h"

namespace {

// The same mnemonic in both, so that the key in the menu stays put.
const char *const startText = QT_TRANSLATE_NOOP("MainWindow", "Pra&ctice Loop...");
const char *const stopText = QT_TRANSLATE_NOOP("MainWindow", "Stop Pra&ctice Loop");

} // namespace

void MainWindow::addPracticeAction(QMenu *menu)
{
    practice = new PracticeLoopRunner(recordingSession, session, this);
    QAction *action = addWindowAction(menu, "actionPracticeLoop", tr(startText), [this] { togglePracticeLoop(); });
    connect(practice, &PracticeLoopRunner::runningChanged, action,
            [action](bool running) { action->setText(tr(running ? stopText : startText)); });
    connect(practice, &PracticeLoopRunner::note, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(practice, &PracticeLoopRunner::speedWanted, this, &MainWindow::practiceSpeedChanged);
    connect(practice, &PracticeLoopRunner::loopWanted, this, [this] {
        if (QAction *loop = findChild<QAction *>(QStringLiteral("actionLoop")))
            loop->setChecked(true);
    });
    connect(practice, &PracticeLoopRunner::playWanted, this, [this] {
        seekToMs(recordingSession->cursorMs());
        if (!isPlaying())
            on_btnPlay_clicked();
    });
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
    practice->start(practiceSchedule);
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

void MainWindow::practiceSpeedTouched()
{
    if (practice)
        practice->speedTouched();
}

void MainWindow::stopPracticeLoop(const QString &message)
{
    if (practice)
        practice->stop(message);
}
