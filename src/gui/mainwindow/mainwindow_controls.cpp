#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "core/processing/processors.h"
#include "core/session/practicekeeper.h"
#include "core/view/controlmapping.h"
#include "core/view/localenumber.h"
#include "gui/palettestyles.h"


QPushButton *MainWindow::processorButton(const Processor &processor) const
{
    // Found by object name in the form. A processor without a button gives null, which the loops
    // below skip.
    return findChild<QPushButton *>(QLatin1String(processor.buttonName));
}

void MainWindow::connectProcessorButtons()
{
    for (const Processor &processor : processors()) {
        QPushButton *button = processorButton(processor);
        if (!button)
            continue;
        // The window's eventFilter sees the button's events before the button does.
        button->installEventFilter(this);
        // The connection outlives the loop, so it keeps the number and no reference to the
        // processor.
        const int method = processor.method;
        connect(button, &QPushButton::clicked, this, [this, method] { switchProcessingMethod(method); });
    }
}

void MainWindow::setModeButtonStyles(int method)
{
    if (!findProcessor(method)) {
        qDebug() << "Invalid processing method in MainWindow::setModeButtonStyles()";
        return;
    }
    for (const Processor &processor : processors()) {
        if (QPushButton *button = processorButton(processor))
            button->setStyleSheet(modeButtonStyle(processor.method == method, palette()));
    }
}

void MainWindow::focusPlot()
{
    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setUpRecordingSession()
{
    recordingSession = new RecordingSession(this);
    connect(recordingSession, &RecordingSession::settingsChanged, this, &MainWindow::soundSettingsChanged);
    connect(recordingSession, &RecordingSession::selectionChanged, this, [this] {
        ui->customPlotLeft->update();
        ui->customPlotRight->update();
    });
    connect(recordingSession, &RecordingSession::loopChanged, this, &MainWindow::liveLoopChanged);
    connect(recordingSession->practice(), &PracticeKeeper::note, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
    // Undo and Redo name the edits either side of the state shown.
    connect(recordingSession, &RecordingSession::editStateChanged, this, &MainWindow::updateActions);
    connect(recordingSession, &RecordingSession::cursorMoved, this,
            [this](double ms, double fromMs) { updateCursorColumns(fromMs, ms); });
    // What is typed is the speed or pitch; the sliders, the engine and processing hear of it
    // when the field is left, as they always have.
    connect(ui->txtPlaybackPct, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!controls.drawing)
            typeSettings([this, &text] { recordingSession->setSpeed(speedPercentFromText(text)); });
    });
    connect(ui->txtPitchPct, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!controls.drawing)
            typeSettings([this, &text] { recordingSession->setPitch(pitchSemitonesFromText(text)); });
    });
}

void MainWindow::typeSettings(const std::function<void()> &set)
{
    const bool wasTyping = controls.typing;
    controls.typing = true;
    set();
    controls.typing = wasTyping;
}

void MainWindow::soundSettingsChanged(const SoundSettings &settings, const SoundSettings &before)
{
    // The field typed in shows what it holds; the rest follows at its editingFinished.
    if (controls.typing)
        return;
    drawSettings(settings);
    if (!session->isLive())
        return;
    if (!settings.sameProcessing(before) || settings.filters != before.filters)
        liveControlsChanged();
    if (settings.volume != before.volume)
        session->setVolume(settings.volume);
}

void MainWindow::drawSettings(const SoundSettings &settings)
{
    const bool wasResetting = controls.resetting;
    const bool wasDrawing = controls.drawing;
    controls.resetting = true;
    controls.drawing = true;
    ui->horizontalSliderPlayback->setValue(speedSliderForPercent(settings.speed));
    ui->horizontalSliderPitch->setValue(pitchSliderForSemitones(settings.pitch));
    // A typed value between two slider positions leaves its slider where it is: the fields
    // show the values exactly.
    const QString speedText = QString::number(settings.speed);
    if (ui->txtPlaybackPct->text() != speedText)
        ui->txtPlaybackPct->setText(speedText);
    const QString pitchText = localeNumber(settings.pitch);
    if (ui->txtPitchPct->text() != pitchText)
        ui->txtPitchPct->setText(pitchText);
    setModeButtonStyles(settings.method);
    if (finerAction)
        finerAction->setChecked(settings.finer);
    if (formantsAction)
        formantsAction->setChecked(settings.formants);
    ui->horizontalSliderVolume->setValue(settings.volume);
    const QString volumeText = QString::number(settings.volume);
    if (ui->txtVolume->text() != volumeText)
        ui->txtVolume->setText(volumeText);
    controls.drawing = wasDrawing;
    controls.resetting = wasResetting;
}

void MainWindow::showFieldText(QLineEdit *field, const QString &text)
{
    const bool wasDrawing = controls.drawing;
    controls.drawing = true;
    field->setText(text);
    controls.drawing = wasDrawing;
}

void MainWindow::on_horizontalSliderPlayback_valueChanged(int value)
{
    const QString text = speedTextForSlider(value);
    // Drawn from the session: the field is set next, and the settings are there already.
    if (controls.drawing) {
        if (text != ui->txtPlaybackPct->text())
            controls.changed = true;
        return;
    }
    // Only the settings follow the drag (live playback too); processing waits for the release.
    if (recordingSession->setSpeed(text.toInt())) {
        controls.changed = true;
        if (!controls.resetting)
            practiceSpeedTouched();
    } else {
        drawSettings(recordingSession->settings());
    }
}

void MainWindow::on_horizontalSliderPitch_valueChanged(int value)
{
    const double semitones = value * 0.5;
    if (controls.drawing) {
        if (pitchTextForSlider(value) != ui->txtPitchPct->text())
            controls.changed = true;
        return;
    }
    if (recordingSession->setPitch(semitones))
        controls.changed = true;
    else
        drawSettings(recordingSession->settings());
}

void MainWindow::on_horizontalSliderVolume_valueChanged(int value)
{
    // The players hear of it at the release, the live engine at once.
    if (!controls.drawing)
        recordingSession->setVolume(value);
}

void MainWindow::on_horizontalSliderVolume_sliderReleased()
{
    session->setVolume(recordingSession->settings().volume);
    focusPlot();
}

void MainWindow::on_txtVolume_editingFinished()
{
    bool ok = false;
    const int volume = ui->txtVolume->text().toInt(&ok, 10);
    if (ok && volume >= 0 && volume <= 100) {
        recordingSession->setVolume(volume);
        session->setVolume(volume);
    }
    focusPlot();
}

void MainWindow::on_txtPlaybackPct_editingFinished()
{
    // The session holds what was typed, clamped; the field shows it so.
    const int percent = recordingSession->settings().speed;
    // A typed fraction shows as the whole percent it was rounded to.
    if (ui->txtPlaybackPct->text() != QString::number(percent))
        showFieldText(ui->txtPlaybackPct, QString::number(percent));
    practiceSpeedTouched();
    // A speed between two slider positions stays as typed and is used at the next processing.
    const int position = speedSliderForPercent(percent);
    if (position != ui->horizontalSliderPlayback->value()) {
        ui->horizontalSliderPlayback->setValue(position);
        processAudio(true);
    } else if (session->isLive()) {
        // Live playback hears a speed typed between two slider positions at once.
        liveControlsChanged();
    }
    focusPlot();
}

void MainWindow::on_txtPitchPct_editingFinished()
{
    const double semitones = recordingSession->settings().pitch;
    if (pitchSemitonesFromText(ui->txtPitchPct->text()) != semitones)
        showFieldText(ui->txtPitchPct, localeNumber(semitones));
    const int position = pitchSliderForSemitones(semitones);
    if (position != ui->horizontalSliderPitch->value()) {
        ui->horizontalSliderPitch->setValue(position);
        processAudio(true);
    } else if (session->isLive()) {
        liveControlsChanged();
    }
    focusPlot();
}

void MainWindow::switchProcessingMethod(int method)
{
    if (!recordingSession->setMethod(method))
        return;
    if (session->isLive()) {
        focusPlot();
        return;
    }
    // Neutral settings sound the same with either processor.
    const SoundSettings settings = recordingSession->settings();
    if (settings.speed != 100 || settings.pitch != 0.0)
        processAudio(true);
    focusPlot();
}

void MainWindow::switchEngineOption(bool SoundSettings::*option, bool on)
{
    SoundSettings settings = recordingSession->settings();
    settings.*option = on;
    if (!recordingSession->setSound(settings) || session->isLive())
        return;
    // Only the phase vocoder has engines, and the recording itself needs none.
    if (processorFor(settings.method).liveBackend == LiveBackend::RubberBand && !settings.isNeutral())
        processAudio(true);
}

void MainWindow::showSettings(const SoundSettings &settings)
{
    const bool wasResetting = controls.resetting;
    controls.resetting = true;
    // Shown anew and, live, heard even when the settings stay: a field may hold text
    // typed since.
    if (!recordingSession->setSound(settings)) {
        drawSettings(recordingSession->settings());
        if (session->isLive())
            liveControlsChanged();
    }
    controls.resetting = wasResetting;
}

void MainWindow::resetSpeedAndPitch()
{
    SoundSettings neutral;
    neutral.method = recordingSession->settings().method;
    // The engine is no speed or pitch: it stays.
    neutral.finer = recordingSession->settings().finer;
    neutral.formants = recordingSession->settings().formants;
    showSettings(neutral);
}
void MainWindow::resetSpeedAndPitchForNewRecording()
{
    resetSpeedAndPitch();
    // Kept per recording, like the speed: its record, if any, sets them again.
    recordingSession->setFilters(FilterSettings());
    session->setHeardSettings(recordingSession->settings());
}

void MainWindow::resetControls(bool checked)
{
    Q_UNUSED(checked)
    resetSpeedAndPitch();
    practiceSpeedTouched();
    // The default zoom: 20 pixels per second.
    setPlotWidth(int(recordingSession->lengthMs() / 50.0));
    processAudio(true);
    focusPlot();
}
