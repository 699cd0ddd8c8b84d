// Lines of the user's own: Find Sentences on a recording without subtitles, Merge With Next
// and Split at Cursor, a line's text typed in the panel, Save Subtitles As.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>

#include "core/analysis/sentencefinder.h"
#include "core/subtitles/srtwriter.h"
#include "gui/dialogs/jobprogress.h"
#include "gui/dialogs/sentencedialog.h"
#include "gui/mainwindow/transcriptwindowstate.h"
#include "gui/panels/transcriptpanel.h"

namespace {

// Only marked for translation here: QT_TRANSLATE_NOOP leaves the literal as it is, and each use
// passes it through tr(). Merge, Split and Save Subtitles As share it for an empty transcript.
const char *const noLinesToEditText = QT_TRANSLATE_NOOP(
    "MainWindow", "The recording has no lines: open subtitles, or find its sentences with Find Sentences.");

} // namespace

void MainWindow::addLineEditActions(QMenu *menu)
{
    // A submenu: the Playback menu has few letters left.
    QMenu *lines = menu->addMenu(tr("Ad&just Lines"));
    lines->setObjectName(QStringLiteral("menu_AdjustLines"));
    // The tooltip is made from a copy of the menu text without its mnemonic and dots, so "&Find
    // Sentences..." gives "Find Sentences". The action is returned so that the rows' context menu
    // can offer the same one.
    const auto add = [this, lines](const char *name, const QString &text, std::function<void()> run) {
        QAction *action = addWindowAction(lines, name, text, std::move(run));
        action->setToolTip(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
        return action;
    };
    add("actionFindSentences", tr("&Find Sentences..."), [this] { findSentences(); });
    lines->addSeparator();
    QAction *merge = add("actionMergeLines", tr("&Merge With Next Line"), [this] { mergeCurrentLine(); });
    QAction *split = add("actionSplitLine", tr("&Split Line at Cursor"), [this] { splitLineAtCursor(); });
    // Also on the panel's rows: the row clicked becomes the current line first (the cursor
    // to its start, unless it is in that line already, where Split cuts).
    QListWidget *rows = transcriptPanel->list();
    // With this policy the list emits customContextMenuRequested for a right click, which the
    // connection below needs.
    rows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rows, &QWidget::customContextMenuRequested, this, [this, rows, merge, split](const QPoint &at) {
        // A click below the last row finds no item and gives row -1, so no menu opens. The upper
        // bound keeps line() from being asked for a row the transcript does not have.
        const int line = rows->row(rows->itemAt(at));
        if (line < 0 || line >= recordingSession->transcript().size())
            return;
        if (recordingSession->currentLine() != line)
            seekToMs(recordingSession->transcript().line(line).startMs);
        // The menu lives only for this click. It shows the submenu's own merge and split actions
        // without owning them, so they outlast it.
        QMenu menu(this);
        menu.addActions({merge, split});
        // The position comes in the viewport's coordinates, not the list's, so the viewport has to
        // map it.
        menu.exec(rows->viewport()->mapToGlobal(at));
    });
}

void MainWindow::addSaveSubtitlesAction()
{
    auto *save = new QAction(tr("Save Su&btitles As..."), this);
    save->setObjectName(QStringLiteral("actionSaveSubtitles"));
    connect(save, &QAction::triggered, this, &MainWindow::saveSubtitlesAs);
    addAction(save);
    // insertAction puts the new entry before the given one, so it stands directly above Save.
    ui->menu_File->insertAction(ui->action_Save, save);
    // Typed into the panel: taken once the row's editor has closed.
    connect(transcriptPanel, &TranscriptPanel::lineTextEdited, this,
            [this](int line, const QString &text) { recordingSession->setLineText(line, text.trimmed()); },
            Qt::QueuedConnection);
}

// True when the lines may go: at once if they are not the user's own or none has text, otherwise
// only after the user agrees. Own lines that are all still blank are replaced without a question.
bool MainWindow::mayReplaceLines()
{
    const Transcript &shown = recordingSession->transcript();
    const bool typed = shown.isOwn()
        && std::any_of(shown.lines().begin(), shown.lines().end(), [](const SubtitleLine &l) { return !l.text.isEmpty(); });
    if (!typed)
        return true;
    QMessageBox box(QMessageBox::Question, tr("Find Sentences"),
                    tr("The lines found replace the lines shown, with the text you typed into them."),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Only the label changes: the button still answers as Ok, which the return below compares
    // with. Cancel is the default, so a stray Enter keeps the typed text.
    box.button(QMessageBox::Ok)->setText(tr("Replace"));
    box.setDefaultButton(QMessageBox::Cancel);
    const TranscriptWindowState &state = *transcriptState;
    return (state.replaceLinesRunner ? state.replaceLinesRunner(&box) : box.exec()) == QMessageBox::Ok;
}

// The shown lines stay untouched until the search has succeeded with at least one line; a cancel
// at any dialog, a failure or an empty result returns before setTranscript.
void MainWindow::findSentences()
{
    if (currentWavPath.isEmpty()) {
        statusBar()->showMessage(tr("Find Sentences: open a recording first."));
        return;
    }
    TranscriptWindowState &state = *transcriptState;
    SentenceDialog dialog(this);
    if ((state.sentenceDialogRunner ? state.sentenceDialogRunner(&dialog) : dialog.exec()) != QDialog::Accepted)
        return;
    if (!mayReplaceLines())
        return;
    const SentenceSettings settings = dialog.settings();
    // A copy, so the job reads the recording it was started for even if currentWavPath changes
    // meanwhile.
    const QString wav = currentWavPath;
    SubtitleLines found;
    // What went wrong other than a cancel, said once here.
    QString failure;
    // The job captures this function's locals by reference and writes found and failure, so it
    // must have ended before runJobWithProgress returns.
    const ProgressJob job = [&](const std::function<void(double)> &progress, const std::atomic_bool &cancel,
                                QString *why) {
        const bool done = findSentencesInFile(wav, settings, &found, why, progress, &cancel);
        // A cancelled search also comes back as not done; the flag tells the two apart, so failure
        // stays empty after a cancel and nothing is reported below.
        if (!done && !cancel.load())
            failure = *why;
        return done;
    };
    QString reason;
    if (!runJobWithProgress(this, tr("Find Sentences"), tr("Finding the pauses\u2026"), job,
                            state.sentenceProgressRunner, &reason)) {
        if (!failure.isEmpty())
            showMessage(tr("Find Sentences"), failure);
        return;
    }
    if (found.isEmpty()) {
        showMessage(tr("Find Sentences"),
                    tr("No sound louder than the pause level was found in \"%1\".").arg(titleFileName));
        return;
    }
    recordingSession->setTranscript(Transcript::ownLines(found));
    state.shown->setChecked(true);
    // %n is filled from the count and lets a translation choose its plural form.
    statusBar()->showMessage(tr("Find Sentences: %n line(s) found.", nullptr, found.size()));
}

void MainWindow::mergeCurrentLine()
{
    const int line = recordingSession->currentLine();
    if (recordingSession->transcript().isEmpty())
        statusBar()->showMessage(tr(noLinesToEditText));
    else if (line < 0 || !recordingSession->mergeLines(line))
        statusBar()->showMessage(tr("Merge With Next Line: go to a line that has one after it."));
}

void MainWindow::splitLineAtCursor()
{
    const int line = recordingSession->currentLine();
    if (recordingSession->transcript().isEmpty())
        statusBar()->showMessage(tr(noLinesToEditText));
    else if (line < 0 || !recordingSession->splitLine(line, recordingSession->cursorMs()))
        statusBar()->showMessage(tr("Split Line at Cursor: put the cursor inside a line, away from its ends."));
}

void MainWindow::saveSubtitlesAs()
{
    const Transcript &shown = recordingSession->transcript();
    if (shown.isEmpty()) {
        statusBar()->showMessage(tr(noLinesToEditText));
        return;
    }
    const QFileInfo recording(recordingSession->recordingPath());
    // Suggests the recording's own folder and name. Only the last suffix is dropped, so
    // "lesson.01.wav" gives "lesson.01.srt". Without a recording name the suggestion is empty.
    const QString suggested = recording.fileName().isEmpty()
        ? QString()
        : recording.absoluteDir().filePath(recording.completeBaseName() + QStringLiteral(".srt"));
    const TranscriptWindowState &state = *transcriptState;
    QString path = state.subtitleFileAsker
        ? state.subtitleFileAsker(suggested)
        : QFileDialog::getSaveFileName(this, tr("Save Subtitles As"), suggested, tr("SubRip subtitles (*.srt)"));
    if (path.isEmpty())
        return;
    // "notes" becomes "notes.srt", while "notes.txt" keeps the suffix the user chose. This comes
    // before the comparison with the recording, which must see the final name.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".srt");
    // The user's own recording is never written.
    if (QFileInfo(path).absoluteFilePath() == recording.absoluteFilePath()) {
        showMessage(tr("Save Subtitles As"), tr("\"%1\" is the recording itself: choose another name.")
                                                 .arg(QFileInfo(path).fileName()));
        return;
    }
    QString reason;
    // On failure the writer's reason is shown and the function returns, so the status bar reports
    // a save only after the write has succeeded.
    if (!writeSrtFile(path, shown.lines(), &reason)) {
        showMessage(tr("Save Subtitles As"), reason);
        return;
    }
    statusBar()->showMessage(tr("Subtitles saved as \"%1\".").arg(QFileInfo(path).fileName()));
}
