// What the transcript shows of each line: the translation under it (File > Open
// Translation) and Hide Text with Reveal Line, through the session.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>

#include "core/session/linepractice.h"
#include "core/subtitles/subtitleparser.h"
#include "gui/mainwindow/transcriptwindowstate.h"
#include "gui/panels/transcriptpanel.h"

// Keeps the panel's rows and the menu's checks in step with the session: each handler reads the
// session's value after a change and shows it. The two menu actions are made by
// addLineTextActions, so the handlers test their pointers and do nothing for an action not made
// yet.
void MainWindow::setUpLineText()
{
    auto *open = new QAction(tr("Open &Translation..."), this);
    open->setObjectName(QStringLiteral("actionOpenTranslation"));
    connect(open, &QAction::triggered, this, &MainWindow::openTranslationFromDialog);
    addAction(open);
    ui->menu_File->insertAction(ui->action_Save, open);

    connect(recordingSession, &RecordingSession::transcriptChanged, this, &MainWindow::showLineTexts);
    connect(recordingSession, &RecordingSession::translationChanged, this, &MainWindow::showLineTexts);
    // Setting the check here ends the round trip that began at the menu: QAction emits toggled
    // only when its state changes, so a value it already shows calls setHideText no second time.
    connect(recordingSession, &RecordingSession::hideTextChanged, this, [this](bool on) {
        showLineTexts();
        if (transcriptState->hideText)
            transcriptState->hideText->setChecked(on);
    });
    // A reveal concerns one row, so that row alone is written, with its text shown, and the others
    // stay as they are.
    connect(recordingSession, &RecordingSession::lineRevealed, this, [this](int line) {
        transcriptPanel->showLineText(line, true, recordingSession->translatedText(line));
    });
    connect(recordingSession, &RecordingSession::revealModeChanged, this, [this] {
        if (transcriptState->revealAfterPlayed)
            transcriptState->revealAfterPlayed->setChecked(recordingSession->revealMode()
                                                           == RecordingSession::RevealMode::AfterPlayed);
    });
}

void MainWindow::addLineTextActions(QMenu *menu)
{
    TranscriptWindowState &state = *transcriptState;
    state.hideText = addWindowAction(menu, "actionHideText", tr("&Hide Text"), nullptr);
    state.hideText->setCheckable(true);
    // Set before the connection is made, so that showing the session's present value does not
    // write it back.
    state.hideText->setChecked(recordingSession->hideText());
    connect(state.hideText, &QAction::toggled, recordingSession, &RecordingSession::setHideText);
    addWindowAction(menu, "actionRevealLine", tr("&Reveal Line"), [this] { revealCurrentLine(); });

    QMenu *when = menu->addMenu(tr("Reveal Lines &When"));
    when->setObjectName(QStringLiteral("menu_RevealLines"));
    auto *modes = new QActionGroup(this);
    auto *onRequest = new QAction(tr("&Asked (Reveal Line)"), this);
    onRequest->setObjectName(QStringLiteral("actionRevealOnRequest"));
    state.revealAfterPlayed = new QAction(tr("The Line Has &Played"), this);
    state.revealAfterPlayed->setObjectName(QStringLiteral("actionRevealAfterPlayed"));
    for (QAction *mode : {onRequest, state.revealAfterPlayed}) {
        mode->setCheckable(true);
        modes->addAction(mode);
        when->addAction(mode);
    }
    const bool afterPlayed = recordingSession->revealMode() == RecordingSession::RevealMode::AfterPlayed;
    (afterPlayed ? state.revealAfterPlayed : onRequest)->setChecked(true);
    // Checking one unchecks the other: only the one checked asks.
    connect(state.revealAfterPlayed, &QAction::toggled, recordingSession, [this](bool on) {
        // This one connection serves both modes: choosing the other action unchecks this one, and
        // its toggled(false) sets OnRequest.
        recordingSession->setRevealMode(on ? RecordingSession::RevealMode::AfterPlayed
                                           : RecordingSession::RevealMode::OnRequest);
    });
    // The group unchecks the other action when one is checked, but checks none when one is
    // unchecked from code. When the session goes back to OnRequest, this action must therefore be
    // checked here, or neither would be.
    connect(recordingSession, &RecordingSession::revealModeChanged, onRequest, [this, onRequest] {
        onRequest->setChecked(recordingSession->revealMode() == RecordingSession::RevealMode::OnRequest);
    });
}

// Writes every row anew from the session; a line's index in the transcript is also the index given
// to the panel.
void MainWindow::showLineTexts()
{
    if (!transcriptPanel)
        return;
    QListWidget *rows = transcriptPanel->list();
    // Held back during the loop, so that a long transcript is painted once and not row by row.
    rows->setUpdatesEnabled(false);
    for (int i = 0; i < recordingSession->transcript().size(); ++i)
        transcriptPanel->showLineText(i, recordingSession->lineTextShown(i), recordingSession->translatedText(i));
    rows->setUpdatesEnabled(true);
}

// The checks run from the general to the particular, so that the message names the first thing in
// the way. A current line below 0 means there is none to reveal.
void MainWindow::revealCurrentLine()
{
    if (recordingSession->transcript().isEmpty()) {
        statusBar()->showMessage(tr("The recording has no subtitles: open them with File > Open Subtitles."));
        return;
    }
    if (!recordingSession->hideText()) {
        statusBar()->showMessage(tr("Every line's text is shown: Hide Text is off."));
        return;
    }
    if (recordingSession->currentLine() < 0)
        statusBar()->showMessage(tr("The cursor is before the first line: go to a line first."));
    else
        recordingSession->revealLine(recordingSession->currentLine());
}

void MainWindow::openTranslationFromDialog()
{
    QStringList patterns;
    // An extension "srt" becomes "*.srt"; the patterns are joined by spaces, as Qt's name filters
    // expect.
    for (const QString &extension : subtitleExtensions())
        patterns << QStringLiteral("*.") + extension;
    const QString recording = recordingSession->recordingPath();
    // An empty path would make absolutePath give the working directory, hence the last folder when
    // no recording has a path.
    const QString folder = recording.isEmpty() ? config.lastFolder : QFileInfo(recording).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open Translation"), folder, tr("Subtitles (%1);;All files (*)").arg(patterns.join(QLatin1Char(' '))));
    // The path is empty when the dialog is cancelled, and the present translation then stays.
    if (!path.isEmpty())
        recordingSession->lines()->openTranslationFile(path);
}
