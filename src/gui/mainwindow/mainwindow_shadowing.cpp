// Shadowing: each line in turn played a few times, a silence after each pass for the learner
// to say it aloud. The runner keeps the plan; the window plays each pass as a line played on
// its own and tells the runner when its end is heard.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QStatusBar>

#include "core/session/linepractice.h"
#include "core/shadowing/shadowingrunner.h"
#include "gui/dialogs/shadowingdialog.h"

namespace {

// The same mnemonic in both, so that the key in the menu stays put.
const char *const startText = QT_TRANSLATE_NOOP("MainWindow", "&Shadowing...");
const char *const stopText = QT_TRANSLATE_NOOP("MainWindow", "Stop &Shadowing");

// The practice loop's speeds in order, each once.
QVector<int> practiceSpeeds(const PracticeSchedule &schedule)
{
    QVector<int> speeds;
    for (const PracticeStep &step : schedule.steps()) {
        if (speeds.isEmpty() || speeds.last() != step.speedPercent)
            speeds.append(step.speedPercent);
    }
    return speeds;
}

} // namespace

void MainWindow::addShadowingActions(QMenu *playback)
{
    // A submenu of its own: the Playback menu has a letter for each entry.
    QMenu *menu = playback->addMenu(tr("Memori&ze Lines"));
    menu->setObjectName(QStringLiteral("menu_Shadowing"));
    shadowing = new ShadowingRunner(this);
    shadowingAction = addWindowAction(menu, "actionShadowing", tr(startText), [this] { toggleShadowing(); });
    connect(shadowing, &ShadowingRunner::stepStarted, this, &MainWindow::shadowingStepStarted);
    connect(shadowing, &ShadowingRunner::finished, this, [this] { endShadowing(tr("Shadowing finished.")); });
    connect(shadowing, &ShadowingRunner::stopped, this, [this] { endShadowing(tr("Shadowing stopped.")); });
    // Other lines, or none: the plan is of lines no longer shown.
    connect(recordingSession, &RecordingSession::transcriptChanged, shadowing, &ShadowingRunner::stop);

    shadowingEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    shadowingEscape->setContext(Qt::WindowShortcut);
    shadowingEscape->setEnabled(false);
    connect(shadowingEscape, &QShortcut::activated, shadowing, &ShadowingRunner::stop);
}

void MainWindow::dropShadowing()
{
    if (!shadowing || !shadowing->isRunning())
        return;
    // Shown, not processed: the recording to come is processed at it.
    SoundSettings wanted = recordingSession->settings();
    wanted.speed = shadowingSpeed;
    showSettings(wanted);
    shadowing->stop();
}

void MainWindow::toggleShadowing()
{
    if (shadowing->isRunning()) {
        shadowing->stop();
        return;
    }
    const Transcript &transcript = recordingSession->transcript();
    if (transcript.isEmpty()) {
        statusBar()->showMessage(tr("The recording has no subtitles: open them with File > Open Subtitles."));
        return;
    }
    ShadowingDialog dialog(shadowingOptions, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    shadowingOptions = boundedShadowingOptions(dialog.options());
    shadowingSpeed = recordingSession->settings().speed;
    const QVector<ShadowingStep> plan = shadowingPlan(transcript.lines(), qMax(0, recordingSession->lineTarget(0)),
                                                      shadowingOptions, shadowingSpeed,
                                                      practiceSpeeds(practiceSchedule));
    shadowingAction->setText(tr(stopText));
    shadowingEscape->setEnabled(true);
    shadowing->start(plan);
}

void MainWindow::shadowingStepStarted(const ShadowingStep &step)
{
    showShadowingStatus();
    setShadowingSpeed(step.speedPercent, step.playFromMs);
    playLine(step.line);
}

void MainWindow::setShadowingSpeed(int percent, double fromMs)
{
    SoundSettings wanted = recordingSession->settings();
    if (wanted.speed == percent)
        return;
    wanted.speed = percent;
    showSettings(wanted);
    // Live, the engine follows at once; else as at a slider's release.
    if (session->isLive() || wanted.soundsLike(session->heardSettings()))
        return;
    session->pause();
    recordingSession->setCursorMs(fromMs);
    processAudio(true);
}

void MainWindow::showShadowingStatus()
{
    const ShadowingStep step = shadowing->step();
    QString text = tr("Line %1 of %2, pass %3 of %4")
                       .arg(step.line + 1)
                       .arg(recordingSession->transcript().size())
                       .arg(step.pass + 1)
                       .arg(shadowingOptions.passes);
    if (shadowing->isPaused())
        text = tr("%1 (paused: Space goes on)").arg(text);
    statusBar()->showMessage(text);
}

bool MainWindow::shadowingHoldsPlay()
{
    // Between passes nothing plays: Space holds the silence, or lets it go on.
    if (!shadowing || !shadowing->inSilence())
        return false;
    shadowing->setPaused(!shadowing->isPaused());
    showShadowingStatus();
    return true;
}

void MainWindow::shadowingPassHeard()
{
    if (shadowing && shadowing->isRunning())
        shadowing->passHeard();
}

void MainWindow::endShadowing(const QString &message)
{
    shadowingAction->setText(tr(startText));
    shadowingEscape->setEnabled(false);
    recordingSession->lines()->playOnly(-1);
    if (isPlaying())
        session->pause();
    setShadowingSpeed(shadowingSpeed, recordingSession->cursorMs());
    statusBar()->showMessage(message);
}
