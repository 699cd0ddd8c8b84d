/*
 * Carries the practice state of a recording across sessions: marks, speed, pitch, method, volume
 * and cursor. Saving gathers it from the window and the session; restoring puts it back in the
 * same places and processes the audio again only if the sound settings differ. Records are found
 * by recordingPath, so that path must still name the recording whose marks are held when saving
 * runs.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

#include "core/practice/practicestore.h"

QString MainWindow::practiceDataFolder() const
{
    return QFileInfo(settingsFilePath()).absolutePath();
}

PracticeRecord MainWindow::currentPracticeRecord() const
{
    PracticeRecord record;
    // Edits live only in this session: the marks are kept as they fall on the file itself.
    record.marks = marks.onRecording(history.index);
    const SoundSettings settings = controlSettings();
    record.speedPercent = settings.speed;
    record.pitchSemitones = settings.pitch;
    record.processingMethod = settings.method;
    record.volume = ui->horizontalSliderVolume->value();
    // With edits applied the cursor no longer refers to the file itself, so 0 is stored.
    record.cursorMs = history.index == 0 ? qRound64(cursorRecordingMs()) : 0;
    return record;
}

void MainWindow::savePracticeRecordOfRecording()
{
    if (recordingPath.isEmpty() || !recordingLoaded())
        return;
    const PracticeRecord record = currentPracticeRecord();
    const QString folder = practiceDataFolder();
    // A recording never practised with leaves no record behind.
    if (record == PracticeRecord() && !QFile::exists(practiceRecordPath(folder, recordingPath)))
        return;
    // A default record still gets here when one is on disk, so that marks since removed do not
    // come back.
    if (!savePracticeRecord(folder, recordingPath, record)) {
        statusBar()->showMessage(QStringLiteral("The loops, markers and settings of \"%1\" could not be saved in %2.")
                                     .arg(QFileInfo(recordingPath).fileName(), QDir::toNativeSeparators(folder)));
    }
}

void MainWindow::restorePracticeRecord()
{
    PracticeRecord record;
    if (recordingPath.isEmpty() || !loadPracticeRecord(practiceDataFolder(), recordingPath, &record))
        return;
    marks.reset(record.marks);
    marksChanged();
    ui->horizontalSliderVolume->setValue(record.volume);
    session->setVolume(record.volume);
    // Needs durationMs of the loaded recording: a stored 90000 in one of 60000 ms becomes 60000.
    // Set before processing, which cuts its snippet using this cursor.
    view.cursorMs = qBound(0.0, double(record.cursorMs), double(durationMs));
    const SoundSettings settings{record.speedPercent, record.pitchSemitones, record.processingMethod};
    const SoundSettings shown = controlSettings();
    if (settings.speed != shown.speed || settings.pitch != shown.pitch || settings.method != shown.method) {
        // Must come before processAudio(), which reads its settings from the controls.
        showSettings(settings);
        // As after a slider's release: live playback hears it at once, else it is processed.
        processAudio(true);
    }
    repaintPlots();
}
