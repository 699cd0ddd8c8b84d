#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QtConcurrent>

#include "core/practice/practicerun.h"
#include "core/practice/practicestore.h"
#include "core/processing/processors.h"

namespace {

// The record is written this long after the last of a run of changes.
constexpr int practiceSaveDelayMs = 500;

} // namespace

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
    record.volume = settings.volume;
    record.cursorMs = history.index == 0 ? qRound64(cursorRecordingMs()) : 0;
    keepTranscriptIn(&record);
    return record;
}

void MainWindow::practiceChanged()
{
    if (practiceRecord.restoring || recordingPath.isEmpty() || !recordingLoaded())
        return;
    practiceRecord.practised = true;
    if (!practiceSaveTimer) {
        practiceSaveTimer = new QTimer(this);
        practiceSaveTimer->setSingleShot(true);
        practiceSaveTimer->setInterval(practiceSaveDelayMs);
        connect(practiceSaveTimer, &QTimer::timeout, this, &MainWindow::startPracticeSave);
    }
    practiceSaveTimer->start();
}

void MainWindow::connectPracticeChanges()
{
    // After the window's own handlers: the controls show the change by then.
    for (QSlider *slider : {ui->horizontalSliderPlayback, ui->horizontalSliderPitch}) {
        connect(slider, &QSlider::valueChanged, this, [this] {
            if (!controls.resetting)
                practiceChanged();
        });
    }
    connect(ui->horizontalSliderVolume, &QSlider::valueChanged, this, &MainWindow::practiceChanged);
    // A typed value between two slider positions moves no slider.
    for (QLineEdit *field : {ui->txtPlaybackPct, ui->txtPitchPct})
        connect(field, &QLineEdit::editingFinished, this, &MainWindow::practiceChanged);
    for (const Processor &processor : processors()) {
        if (QPushButton *button = processorButton(processor))
            connect(button, &QPushButton::clicked, this, &MainWindow::practiceChanged);
    }
    // These set the controls as a load does.
    QList<QAction *> actions{ui->action_Reset_Current};
    for (const char *name : {"actionSlower1", "actionFaster1", "actionSlower5", "actionFaster5", "actionPitchDown1",
                             "actionPitchUp1", "actionPitchDownTenth", "actionPitchUpTenth"})
        actions << findChild<QAction *>(QLatin1String(name));
    for (QAction *action : actions) {
        if (action)
            connect(action, &QAction::triggered, this, &MainWindow::practiceChanged);
    }
    if (practice)
        connect(practice, &PracticeRun::speedChanged, this, &MainWindow::practiceChanged);
}

bool MainWindow::practiceToSave(const PracticeRecord &ours) const
{
    if (practiceRecord.recording.isEmpty() || ours == practiceRecord.base)
        return false;
    // A record in use keeps the cursor too; none is made, nor one ignored replaced, for it alone.
    if (practiceRecord.known.state == PracticeRecordFile::State::Valid)
        return true;
    PracticeRecord practised = ours;
    practised.cursorMs = practiceRecord.base.cursorMs;
    return practiceRecord.practised && practised != practiceRecord.base;
}

void MainWindow::startPracticeSave()
{
    if (practiceRecord.saving) {
        practiceRecord.saveAgain = true;
        return;
    }
    const PracticeRecord ours = currentPracticeRecord();
    if (practiceRecord.recording != recordingPath || !practiceToSave(ours))
        return;
    const PracticeSave save{ours, practiceRecord.base, practiceRecord.known};
    auto *watcher = new QFutureWatcher<PracticeSaveResult>(this);
    practiceRecord.saving = watcher;
    practiceRecord.savingOurs = ours;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // finishPracticeSave took it already.
        if (practiceRecord.saving != watcher)
            return;
        practiceRecord.saving = nullptr;
        practiceSaved(watcher->result(), practiceRecord.savingOurs, true);
        if (practiceRecord.saveAgain) {
            practiceRecord.saveAgain = false;
            startPracticeSave();
        }
    });
    watcher->setFuture(QtConcurrent::run(&storePracticeRecord, practiceDataFolder(), recordingPath, save));
}

void MainWindow::finishPracticeSave()
{
    QFutureWatcher<PracticeSaveResult> *watcher = practiceRecord.saving;
    if (!watcher)
        return;
    practiceRecord.saving = nullptr;
    watcher->waitForFinished();
    practiceSaved(watcher->result(), practiceRecord.savingOurs, true);
}

void MainWindow::practiceSaved(const PracticeSaveResult &result, const PracticeRecord &ours, bool sayFailure)
{
    const QString name = QFileInfo(recordingPath).fileName();
    switch (result.state) {
    case PracticeSaveResult::State::Saved:
        practiceRecord.base = ours;
        practiceRecord.known = result.file;
        practiceRecord.failureSaid = false;
        break;
    case PracticeSaveResult::State::NotAFile:
        if (!practiceRecord.notAFileSaid) {
            statusBar()->showMessage(tr("The loops, markers and settings of \"%1\" are not saved: %2 is %3.")
                                         .arg(name, QDir::toNativeSeparators(practiceRecordPath(practiceDataFolder(),
                                                                                                 recordingPath)),
                                              result.reason));
        }
        practiceRecord.notAFileSaid = true;
        break;
    case PracticeSaveResult::State::NoRecording:
        break;
    case PracticeSaveResult::State::Failed:
        if (sayFailure && !practiceRecord.failureSaid) {
            statusBar()->showMessage(tr("The loops, markers and settings of \"%1\" could not be saved in %2: %3.")
                                         .arg(name, QDir::toNativeSeparators(practiceFolder(practiceDataFolder())),
                                              result.reason));
            practiceRecord.failureSaid = true;
        }
        break;
    }
}

bool MainWindow::savePracticeRecordOfRecording(QString *reason)
{
    if (practiceSaveTimer)
        practiceSaveTimer->stop();
    finishPracticeSave();
    practiceRecord.saveAgain = false;
    if (recordingPath.isEmpty() || practiceRecord.recording != recordingPath || !recordingLoaded())
        return true;
    const PracticeRecord ours = currentPracticeRecord();
    if (!practiceToSave(ours))
        return true;
    const PracticeSave save{ours, practiceRecord.base, practiceRecord.known};
    const PracticeSaveResult result = storePracticeRecord(practiceDataFolder(), recordingPath, save);
    practiceSaved(result, ours, !reason);
    if (result.state != PracticeSaveResult::State::Failed)
        return true;
    if (reason)
        *reason = result.reason;
    return false;
}

void MainWindow::savePracticeRecordAtClose()
{
    QString reason;
    while (!savePracticeRecordOfRecording(&reason)) {
        QMessageBox box(QMessageBox::Warning, tr("Practice Record Not Saved"),
            tr("The loops, markers and settings of \"%1\" could not be saved in %2: %3.")
                .arg(QFileInfo(recordingPath).fileName(),
                     QDir::toNativeSeparators(practiceFolder(practiceDataFolder())), reason),
            QMessageBox::Retry | QMessageBox::Discard, this);
        box.button(QMessageBox::Discard)->setText(tr("Close Anyway"));
        box.setDefaultButton(QMessageBox::Retry);
        box.setEscapeButton(QMessageBox::Discard);
        const int answer = practiceSaveFailureRunner ? practiceSaveFailureRunner(&box) : box.exec();
        if (answer != QMessageBox::Retry)
            return;
    }
}

void MainWindow::stopPracticeSaves()
{
    if (practiceSaveTimer)
        practiceSaveTimer->stop();
    if (QFutureWatcher<PracticeSaveResult> *watcher = practiceRecord.saving) {
        practiceRecord.saving = nullptr;
        watcher->disconnect(this);
        watcher->waitForFinished();
        watcher->deleteLater();
    }
}

void MainWindow::restorePracticeRecord()
{
    // The record of the recording shown before was saved before it was replaced.
    stopPracticeSaves();
    loadSubtitlesFor(recordingPath);
    PracticeRecordFile file;
    if (!recordingPath.isEmpty())
        file = readPracticeRecord(practiceDataFolder(), recordingPath);
    if (file.state == PracticeRecordFile::State::Valid)
        applyPracticeRecord(file.record);
    if (file.capped) {
        statusBar()->showMessage(tr("Only the first %L1 markers and %L2 loops of \"%3\" were read.")
                                     .arg(practiceMarkerCap)
                                     .arg(practiceLoopCap)
                                     .arg(QFileInfo(recordingPath).fileName()));
    }
    practiceRecord = PracticeRecordState();
    practiceRecord.recording = recordingPath;
    practiceRecord.known = file;
    // What the window shows now is what later changes are changes from.
    practiceRecord.base = currentPracticeRecord();
}

void MainWindow::applyPracticeRecord(const PracticeRecord &record)
{
    practiceRecord.restoring = true;
    marks.reset(record.marks);
    marksChanged();
    recordingSession->setVolume(record.volume);
    session->setVolume(recordingSession->settings().volume);
    applyTranscriptOf(record);
    recordingSession->setCursorMs(qBound(0.0, double(record.cursorMs), double(durationMs)));
    SoundSettings settings = controlSettings();
    settings.speed = record.speedPercent;
    settings.pitch = record.pitchSemitones;
    settings.method = record.processingMethod;
    if (!RecordingSession::validated(settings, controlSettings().method).sameProcessing(controlSettings())) {
        showSettings(settings);
        // As after a slider's release: live playback hears it at once, else it is processed.
        processAudio(true);
    }
    repaintPlots();
    practiceRecord.restoring = false;
}
