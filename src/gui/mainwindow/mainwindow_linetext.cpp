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

#include "core/subtitles/subtitlefile.h"
#include "core/subtitles/subtitleparser.h"
#include "gui/mainwindow/transcriptwindowstate.h"
#include "gui/panels/transcriptpanel.h"

void MainWindow::setUpLineText()
{
    auto *open = new QAction(tr("Open &Translation..."), this);
    open->setObjectName(QStringLiteral("actionOpenTranslation"));
    connect(open, &QAction::triggered, this, &MainWindow::openTranslationFromDialog);
    addAction(open);
    ui->menu_File->insertAction(ui->action_Save, open);

    connect(recordingSession, &RecordingSession::transcriptChanged, this, &MainWindow::showLineTexts);
    connect(recordingSession, &RecordingSession::translationChanged, this, &MainWindow::showLineTexts);
    connect(recordingSession, &RecordingSession::hideTextChanged, this, [this](bool on) {
        showLineTexts();
        if (transcriptState->hideText)
            transcriptState->hideText->setChecked(on);
    });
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
        recordingSession->setRevealMode(on ? RecordingSession::RevealMode::AfterPlayed
                                           : RecordingSession::RevealMode::OnRequest);
    });
    connect(recordingSession, &RecordingSession::revealModeChanged, onRequest, [this, onRequest] {
        onRequest->setChecked(recordingSession->revealMode() == RecordingSession::RevealMode::OnRequest);
    });
}

void MainWindow::showLineTexts()
{
    if (!transcriptPanel)
        return;
    QListWidget *rows = transcriptPanel->list();
    rows->setUpdatesEnabled(false);
    for (int i = 0; i < recordingSession->transcript().size(); ++i)
        transcriptPanel->showLineText(i, recordingSession->lineTextShown(i), recordingSession->translatedText(i));
    rows->setUpdatesEnabled(true);
}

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
    for (const QString &extension : subtitleExtensions())
        patterns << QStringLiteral("*.") + extension;
    const QString recording = recordingSession->recordingPath();
    const QString folder = recording.isEmpty() ? config.lastFolder : QFileInfo(recording).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open Translation"), folder, tr("Subtitles (%1);;All files (*)").arg(patterns.join(QLatin1Char(' '))));
    if (!path.isEmpty())
        openTranslationFile(path);
}

bool MainWindow::openTranslationFile(const QString &path)
{
    const SubtitleLoad load = readSubtitleFile(path);
    const QString name = QFileInfo(path).fileName();
    // Only a whole file is shown as the translation; the one shown until now stays.
    QString problem = load.ok() ? (load.brokenCue ? load.notice : QString()) : load.error;
    if (problem.isEmpty() && load.lines.isEmpty())
        problem = tr("%1 holds no subtitle lines.").arg(name);
    if (!problem.isEmpty()) {
        showMessage(tr("Translation"), tr("%1\nThe translation was not changed.").arg(problem));
        return false;
    }
    if (!load.notice.isEmpty())
        statusBar()->showMessage(load.notice);
    recordingSession->setTranslation(Transcript(load.lines, QFileInfo(path).absoluteFilePath()));
    return true;
}

bool MainWindow::openTranslationTrack(int track)
{
    const SubtitleLoad load =
        readSubtitleStream(recordingSession->recordingPath(), track, transcriptState->streamOffsetMs, workspace.folder());
    if (!load.ok() || load.lines.isEmpty()) {
        statusBar()->showMessage(load.ok() ? tr("Text stream %1 holds no lines.").arg(track + 1) : load.error);
        return false;
    }
    recordingSession->setTranslation(Transcript(load.lines, recordingSession->recordingPath(), track));
    return true;
}

void MainWindow::offerSiblingTranslation(const QString &path)
{
    if (path.isEmpty())
        return;
    // Offered, not asked for: one that cannot be read whole is only noted.
    const SubtitleLoad load = readSubtitleFile(path);
    const QString name = QFileInfo(path).fileName();
    if (!load.ok() || load.brokenCue || load.lines.isEmpty()) {
        const QString why = !load.ok() ? load.error : load.brokenCue ? load.notice : tr("%1 holds no subtitle lines.").arg(name);
        statusBar()->showMessage(tr("Not shown as the translation: %1").arg(why));
        return;
    }
    recordingSession->setTranslation(Transcript(load.lines, QFileInfo(path).absoluteFilePath()));
    // After what the subtitles' file had to say, if anything.
    const QString before = statusBar()->currentMessage();
    const QString offered = tr("%1 is shown as the translation (File > Open Translation to choose another).").arg(name);
    statusBar()->showMessage(before.isEmpty() ? offered : before + QLatin1Char(' ') + offered);
}

void MainWindow::applyTranslationOf(const PracticeRecord &record)
{
    const Transcript &shown = recordingSession->translation();
    if (record.translationPath.isEmpty()
        || (shown.sourcePath() == record.translationPath && shown.track() == record.translationTrack))
        return;
    // A file since moved or a stream no longer there leaves none.
    if (record.translationPath == recordingSession->recordingPath()) {
        for (const SubtitleStream &stream : transcriptState->streams) {
            if (stream.track == record.translationTrack)
                openTranslationTrack(stream.track);
        }
    } else if (QFileInfo(record.translationPath).isFile()) {
        openTranslationFile(record.translationPath);
    }
}
