/*
 * Carries a recording's practice state (loops, markers, cursor and sound settings) between the
 * window and the session's PracticeKeeper. User changes to the controls are only signalled to the
 * keeper, which does the saving. Opening a recording restores its record once the controls have
 * been reset, and closing the window forces a last save before the workspace is cleaned.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>

#include "core/practice/practicerun.h"
#include "core/processing/processors.h"
#include "core/session/linepractice.h"
#include "core/session/practicekeeper.h"

QString MainWindow::practiceDataFolder() const
{
    // The folder holding the settings file: /a/b.ini gives /a.
    return QFileInfo(settingsFilePath()).absolutePath();
}

void MainWindow::connectPracticeChanges()
{
    PracticeKeeper *keeper = recordingSession->practice();
    // After the window's own handlers: the controls show the change by then.
    for (QSlider *slider : {ui->horizontalSliderPlayback, ui->horizontalSliderPitch}) {
        // valueChanged also fires when code moves a slider, so moves made while the controls are
        // being reset are not reported as changes.
        connect(slider, &QSlider::valueChanged, keeper, [this, keeper] {
            if (!controls.resetting)
                keeper->changed();
        });
    }
    connect(ui->horizontalSliderVolume, &QSlider::valueChanged, keeper, &PracticeKeeper::changed);
    // A typed value between two slider positions moves no slider.
    for (QLineEdit *field : {ui->txtPlaybackPct, ui->txtPitchPct})
        connect(field, &QLineEdit::editingFinished, keeper, &PracticeKeeper::changed);
    for (const Processor &processor : processors()) {
        // A processor without a button is skipped. Unlike toggled, clicked stays silent when code
        // checks the button.
        if (QPushButton *button = processorButton(processor))
            connect(button, &QPushButton::clicked, keeper, &PracticeKeeper::changed);
    }
    // These set the controls as a load does.
    QList<QAction *> actions{ui->action_Reset_Current, finerAction, formantsAction};
    for (const char *name : {"actionSlower1", "actionFaster1", "actionSlower5", "actionFaster5", "actionPitchDown1",
                             "actionPitchUp1", "actionPitchDownTenth", "actionPitchUpTenth", "actionPitchDownCent",
                             "actionPitchUpCent", "actionTuneToA440"})
        actions << findChild<QAction *>(QLatin1String(name));
    for (QAction *action : actions) {
        if (action)
            connect(action, &QAction::triggered, keeper, &PracticeKeeper::changed);
    }
    if (practice)
        connect(practice, &PracticeRun::speedChanged, keeper, &PracticeKeeper::changed);
}

void MainWindow::savePracticeRecordAtClose()
{
    QString reason;
    // Each failed attempt fills in the reason and asks again. Any answer but Retry returns with
    // the record unsaved, and the window goes on closing.
    while (!recordingSession->practice()->saveNow(&reason)) {
        QMessageBox box(QMessageBox::Warning, tr("Practice Record Not Saved"),
            tr("The loops, markers and settings of \"%1\" could not be saved in %2: %3.")
                .arg(QFileInfo(recordingSession->recordingPath()).fileName(),
                     QDir::toNativeSeparators(recordingSession->practice()->folder()), reason),
            QMessageBox::Retry | QMessageBox::Discard, this);
        box.button(QMessageBox::Discard)->setText(tr("Close Anyway"));
        box.setDefaultButton(QMessageBox::Retry);
        // Escape therefore counts as Close Anyway, not as a way to keep the window open.
        box.setEscapeButton(QMessageBox::Discard);
        const int answer = practiceSaveFailureRunner ? practiceSaveFailureRunner(&box) : box.exec();
        if (answer != QMessageBox::Retry)
            return;
    }
}

void MainWindow::restorePracticeRecord()
{
    // Comes first because the callback below applies the record to this same lines object.
    recordingSession->lines()->loadFor(recordingSession->recordingPath());
    recordingSession->restorePractice(practiceDataFolder(), [this](const PracticeRecord &record) {
        session->setVolume(recordingSession->settings().volume);
        // The line the user was at, then the cursor where it was.
        recordingSession->lines()->applyRecord(record);
        recordingSession->setCursorMs(double(record.cursorMs));
        const SoundSettings held = recordingSession->settings();
        // Starting from the held settings keeps the fields not assigned below, such as volume and
        // filters.
        SoundSettings settings = held;
        settings.speed = record.speedPercent;
        settings.pitch = record.pitchSemitones;
        settings.method = record.processingMethod;
        settings.finer = record.finerEngine;
        settings.formants = record.keepFormants;
        // Compared after validation, so a record that comes down to the held settings starts no
        // processing. With 100 held and 80 recorded, the controls are set and the sound is
        // processed.
        if (!RecordingSession::validated(settings, held.method).sameProcessing(held)) {
            showSettings(settings);
            // As after a slider's release: live playback hears it at once, else it is processed.
            processAudio(true);
        }
        // Needed even when nothing is processed, since the lines and cursor may have moved.
        repaintPlots();
    });
}
