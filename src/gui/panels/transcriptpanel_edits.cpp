// The line actions the panel takes to the session: Loop Line, Next and Previous Line, Reveal
// Line, lines of the user's own (Find Sentences, Merge With Next, Split at Cursor) and Save
// Subtitles As.
#include "gui/panels/transcriptpanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "core/analysis/sentencefinder.h"
#include "core/session/recordingsession.h"
#include "core/subtitles/srtwriter.h"
#include "gui/dialogs/jobprogress.h"
#include "gui/dialogs/sentencedialog.h"

namespace {

// Only marked for translation here; tr() looks the text up at each use, in the language then
// installed.
const char *const noLinesText =
    QT_TRANSLATE_NOOP("TranscriptPanel", "The recording has no subtitles: open them with File > Open Subtitles, or find its "
                                         "sentences with Playback > Adjust Lines > Find Sentences.");
const char *const noLinesToEditText = QT_TRANSLATE_NOOP(
    "TranscriptPanel", "The recording has no lines: open subtitles, or find its sentences with Find Sentences.");
const char *const beforeFirstLineText =
    QT_TRANSLATE_NOOP("TranscriptPanel", "The cursor is before the first line: go to a line first.");

} // namespace

void TranscriptPanel::toggleLineLoop()
{
    if (session->toggleLineLoop())
        return;
    // The session gives no reason for refusing, so it is worked out here: no lines at all, or else
    // a cursor before the first one.
    emit note(session->transcript().isEmpty() ? tr(noLinesText) : tr(beforeFirstLineText));
}

void TranscriptPanel::stepLine(int step)
{
    const int line = session->lineTarget(step);
    // No target is taken to mean no lines, whichever way the step goes.
    if (line < 0) {
        emit note(tr(noLinesText));
        return;
    }
    // The session moves first, so its current line is already the new one when the seek is asked
    // for.
    session->goToLine(line);
    // Playing, the player moves there; the loop has moved with the session already.
    emit seekWanted(session->transcript().line(line).startMs);
}

void TranscriptPanel::revealCurrentLine()
{
    // Each test relies on those before it, so the note names the first thing in the way, and
    // revealLine() is reached only with a current line whose text may be hidden.
    if (session->transcript().isEmpty())
        emit note(tr("The recording has no subtitles: open them with File > Open Subtitles."));
    else if (!session->hideText())
        emit note(tr("Every line's text is shown: Hide Text is off."));
    else if (session->currentLine() < 0)
        emit note(tr(beforeFirstLineText));
    else
        session->revealLine(session->currentLine());
}

void TranscriptPanel::mergeCurrentLine()
{
    const int line = session->currentLine();
    if (session->transcript().isEmpty())
        emit note(tr(noLinesToEditText));
    else if (line < 0 || !session->mergeLines(line))
        emit note(tr("Merge With Next Line: go to a line that has one after it."));
}

void TranscriptPanel::splitLineAtCursor()
{
    const int line = session->currentLine();
    if (session->transcript().isEmpty())
        emit note(tr(noLinesToEditText));
    else if (line < 0 || !session->splitLine(line, session->cursorMs()))
        emit note(tr("Split Line at Cursor: put the cursor inside a line, away from its ends."));
}

void TranscriptPanel::addRowMenu(QAction *merge, QAction *split)
{
    // The row clicked becomes the current line first (the cursor to its start, unless it is
    // in that line already, where Split cuts).
    rows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rows, &QWidget::customContextMenuRequested, this, [this, merge, split](const QPoint &at) {
        // The point is in the viewport's coordinates, which itemAt() expects. Below the last row
        // there is no item, row() gives -1, and no menu opens.
        const int line = rows->row(rows->itemAt(at));
        if (line < 0 || line >= session->transcript().size())
            return;
        if (session->currentLine() != line)
            emit seekWanted(session->transcript().line(line).startMs);
        QMenu menu(this);
        // The menu lives only for this call and merely shows the actions; they belong to the
        // caller and outlast it.
        menu.addActions({merge, split});
        menu.exec(rows->viewport()->mapToGlobal(at));
    });
}

bool TranscriptPanel::mayReplaceLines()
{
    const Transcript &shown = session->transcript();
    // Lines found but never typed into are replaced without asking; a single one with text is
    // enough for the question.
    const bool typed = shown.isOwn()
        && std::any_of(shown.lines().begin(), shown.lines().end(), [](const SubtitleLine &l) { return !l.text.isEmpty(); });
    if (!typed)
        return true;
    QMessageBox box(QMessageBox::Question, tr("Find Sentences"),
                    tr("The lines found replace the lines shown, with the text you typed into them."),
                    QMessageBox::Ok | QMessageBox::Cancel, window());
    // Only the label changes: the button is still Ok, which the result is compared with below.
    box.button(QMessageBox::Ok)->setText(tr("Replace"));
    // A stray Return must not cost the user what was typed.
    box.setDefaultButton(QMessageBox::Cancel);
    return (replaceLinesRunner ? replaceLinesRunner(&box) : box.exec()) == QMessageBox::Ok;
}

// The settings come first, then the question about typed text, then the search. The session is
// touched only at the end, so a cancel, a failure or an empty result leaves the lines shown as
// they were.
bool TranscriptPanel::findSentences(const QString &wavPath, const QString &title)
{
    if (wavPath.isEmpty()) {
        emit note(tr("Find Sentences: open a recording first."));
        return false;
    }
    SentenceDialog dialog(window());
    // The order of the tests keeps a cancelled dialog from going on to ask about replacing lines.
    if ((sentenceDialogRunner ? sentenceDialogRunner(&dialog) : dialog.exec()) != QDialog::Accepted || !mayReplaceLines())
        return false;
    const SentenceSettings settings = dialog.settings();
    SubtitleLines found;
    // What went wrong other than a cancel, said once here.
    QString failure;
    // The job holds references to this call's settings, found and failure, so it must be over
    // before the method returns.
    const ProgressJob job = [&](const std::function<void(double)> &progress, const std::atomic_bool &cancel,
                                QString *why) {
        const bool done = findSentencesInFile(wavPath, settings, &found, why, progress, &cancel);
        // A cancel also ends with done false, but it leaves failure empty, and so no message
        // follows it.
        if (!done && !cancel.load())
            failure = *why;
        return done;
    };
    QString reason;
    if (!runJobWithProgress(window(), tr("Find Sentences"), tr("Finding the pauses\u2026"), job, sentenceProgressRunner,
                            &reason)) {
        if (!failure.isEmpty())
            emit problem(tr("Find Sentences"), failure);
        return false;
    }
    // A search that ran to its end and found nothing is not a failure of the job, so it gets a
    // message of its own.
    if (found.isEmpty()) {
        emit problem(tr("Find Sentences"), tr("No sound louder than the pause level was found in \"%1\".").arg(title));
        return false;
    }
    session->setTranscript(Transcript::ownLines(found));
    // %n takes the count and lets a translation choose its plural form.
    emit note(tr("Find Sentences: %n line(s) found.", nullptr, found.size()));
    return true;
}

void TranscriptPanel::saveSubtitlesAs()
{
    const Transcript &shown = session->transcript();
    if (shown.isEmpty()) {
        emit note(tr(noLinesToEditText));
        return;
    }
    const QFileInfo recording(session->recordingPath());
    // Only the last suffix goes: "talk.en.mp3" suggests "talk.en.srt" in the same folder. With no
    // recording, nothing is suggested.
    const QString suggested = recording.fileName().isEmpty()
        ? QString()
        : recording.absoluteDir().filePath(recording.completeBaseName() + QStringLiteral(".srt"));
    QString path = subtitleFileAsker ? subtitleFileAsker(suggested)
                                     : QFileDialog::getSaveFileName(window(), tr("Save Subtitles As"), suggested,
                                                                    tr("SubRip subtitles (*.srt)"));
    if (path.isEmpty())
        return;
    // "talk" becomes "talk.srt", while "talk.txt" stays as chosen. This comes before the
    // comparison below, which must see the name that will be written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".srt");
    // The user's own recording is never written.
    if (QFileInfo(path).absoluteFilePath() == recording.absoluteFilePath()) {
        emit problem(tr("Save Subtitles As"),
                     tr("\"%1\" is the recording itself: choose another name.").arg(QFileInfo(path).fileName()));
        return;
    }
    QString reason;
    // The writer's own reason is what the user is told; the note of success comes only after a
    // write that reported none.
    if (!writeSrtFile(path, shown.lines(), &reason)) {
        emit problem(tr("Save Subtitles As"), reason);
        return;
    }
    emit note(tr("Subtitles saved as \"%1\".").arg(QFileInfo(path).fileName()));
}
