// A line on its own: File > Save Line As... writes the current line as heard, Edit > Copy
// Line puts its samples on the clipboard as Copy does.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

#include "core/audio/wavedit.h"
#include "core/processing/savetarget.h"
#include "core/subtitles/lineclipname.h"
#include "gui/dialogs/jobprogress.h"

// Adds both line actions to the window as well as to a menu. applyKeyBindings finds actions by
// object name, so renaming one here would lose any shortcut bound to the old name.
void MainWindow::addLineClipActions()
{
    saveLineAction = new QAction(tr("Save L&ine As..."), this);
    saveLineAction->setObjectName(QStringLiteral("actionSaveLineAs"));
    connect(saveLineAction, &QAction::triggered, this, &MainWindow::saveLineAs);
    addAction(saveLineAction);
    const QList<QAction *> file = ui->menu_File->actions();
    const int save = file.indexOf(ui->action_Save);
    // With Save last in the menu, value() gives null for the index past the end, and insertAction
    // then appends.
    ui->menu_File->insertAction(file.value(save + 1), saveLineAction);

    copyLineAction = new QAction(tr("Copy Lin&e"), this);
    copyLineAction->setObjectName(QStringLiteral("actionCopyLine"));
    connect(copyLineAction, &QAction::triggered, this, &MainWindow::copyLine);
    addAction(copyLineAction);
    ui->menu_Edit->insertAction(ui->action_Cut, copyLineAction);
}

int MainWindow::clipLine()
{
    const int line = recordingSession->loopedLine() >= 0 ? recordingSession->loopedLine()
                                                         : recordingSession->currentLine();
    if (line >= 0)
        return line;
    statusBar()->showMessage(recordingSession->transcript().isEmpty()
                                 ? tr("The recording has no subtitles: open them with File > Open Subtitles.")
                                 : tr("The cursor is before the first line: go to a line first."));
    return -1;
}

void MainWindow::copyLine()
{
    const int line = clipLine();
    if (line < 0)
        return;
    const SubtitleLine &l = recordingSession->transcript().line(line);
    // A subtitle may end after the recording does, so the span stops at the recording's end.
    copySpan(l.startMs, qMin(l.endMs, recordingSession->lengthMs()));
}

void MainWindow::saveLineAs()
{
    const int line = clipLine();
    // The line is checked first: without one, nothing is asked about the heard sound.
    if (line < 0 || !heardReadyToSave())
        return;
    const Transcript &transcript = recordingSession->transcript();
    const QString name = lineClipBaseName(line, transcript.size(), transcript.line(line).text);
    // With its extension: the dialog changes it when another filter is chosen, where it
    // would take the words after a dot in the line for one.
    const QString suggestion = config.dialogFolder(startDirectory) + QLatin1Char('/') + name + QStringLiteral(".mp3");
    const QString target = chooseSaveTarget(tr("Save Line As"), suggestion, saveNameFilters().mid(0, 2));
    if (target.isEmpty())
        return;
    // Kept before the writing starts, so the next dialog opens in this folder even if the save
    // fails.
    config.rememberFolder(target);
    QString reason;
    if (!writeLineClip(line, target, &reason)) {
        showMessage(QStringLiteral("Error"), tr("The line was not saved.\n%1\n%2")
                                                 .arg(QDir::toNativeSeparators(target), reason));
        return;
    }
    statusBar()->showMessage(tr("Saved \"%1\"").arg(QFileInfo(target).fileName()));
}

// Works in two steps: the line's samples are cut from the heard file into a work file, then
// writeSaveTarget makes the target from that. On failure the result is false and reason holds the
// text that saveLineAs shows.
bool MainWindow::writeLineClip(int line, const QString &target, QString *reason)
{
    if (QFileInfo(target) == QFileInfo(recordingSession->recordingPath())) {
        *reason = tr("That is the recording itself, which is never written over.");
        return false;
    }
    // The processed sound is the whole recording slowed evenly: the line's share of it is
    // the line's share of the recording.
    const QString heard = session->heardPath().isEmpty() ? currentWavPath : session->heardPath();
    const SubtitleLine &l = recordingSession->transcript().line(line);
    const double lengthMs = recordingSession->lengthMs();
    // Fractions carry over between files of different length: a line from 30 s to 45 s of a 60 s
    // recording is 0.5 to 0.75, which in a processed file of 120 s is 60 s to 90 s.
    const double startFraction = recordingFraction(l.startMs, lengthMs);
    const double endFraction = recordingFraction(qMin(l.endMs, lengthMs), lengthMs);
    const QString cut = workspace.freshWorkFileName(QStringLiteral("_l_"), 0);
    // The clip is not drawn, so its blocks need no summary as they pass.
    const EditSink nowhere = [](const WavFile &, const char *, qint64) {};
    // Captures locals by reference, so the job must have ended before this method returns.
    const ProgressJob job = [&](const std::function<void(double)> &, const std::atomic_bool &, QString *why) {
        WavFile headers;
        const FileEdit edit = editWavFile(heard, cut, startFraction, endFraction, true, nowhere, &headers);
        if (edit != FileEdit::Done)
            *why = edit == FileEdit::ReadFailed ? tr("The processed sound could not be read.")
                                                : tr("The line could not be written to the work folder.");
        return edit == FileEdit::Done;
    };
    // The target is written only when the cut succeeded.
    const bool written = runJobWithProgress(this, tr("Save Line As"), tr("Cutting the line…"), job,
                                            saveProgressRunner, reason)
                         && writeSaveTarget(cut, target, reason);
    // Removed whether or not the save worked; the target no longer needs it.
    QFile::remove(cut);
    return written;
}
