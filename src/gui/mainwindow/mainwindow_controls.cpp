/*
 * Ties the speed, pitch and volume controls and the processing method buttons to the playback
 * session. The text fields hold the speed and pitch in force: the sliders write them, and
 * controlSettings reads them back. A change then goes to the live engine at once through
 * liveControlsChanged, or waits for processAudio when playback is from files. While
 * controls.resetting is set, the speed slider's handler does not take a move for the user's own.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QPushButton>

#include "core/processing/processors.h"
#include "core/view/controlmapping.h"

namespace {
const char *const selectedModeStyle =
    "QPushButton {border:1px solid gray; color:white; background-color: rgba(16 , 80, 145, 160); font-weight:bold; }";
const char *const otherModeStyle = "QPushButton {border:1px solid gray; color:Gray; font-weight:normal; }";
} // namespace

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

void MainWindow::setModeButtonStyles()
{
    // An unknown method leaves the styles as they were, rather than showing no button as selected.
    if (!findProcessor(controls.processingMethod)) {
        qDebug() << "Invalid processing method in MainWindow::setModeButtonStyles()";
        return;
    }
    for (const Processor &processor : processors()) {
        if (QPushButton *button = processorButton(processor))
            button->setStyleSheet(QLatin1String(processor.method == controls.processingMethod ? selectedModeStyle
                                                                                                : otherModeStyle));
    }
}

void MainWindow::focusPlot()
{
    ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
}

void MainWindow::on_horizontalSliderPlayback_valueChanged(int value)
{
    // Only the text follows the drag; processing waits for the release.
    const QString text = speedTextForSlider(value);
    // When a typed speed moves the slider, the field may already hold the same text, and then
    // nothing counts as changed.
    if (text != ui->txtPlaybackPct->text()) {
        ui->txtPlaybackPct->setText(text);
        controls.changed = true;
        // A move made by showSettings does not touch the practice speed; resetControls and
        // stepControls report it themselves.
        if (!controls.resetting)
            practiceSpeedTouched();
        // Live playback follows the drag.
        if (session->isLive())
            liveControlsChanged();
    }
}

// Works as the speed slider does, except that a pitch change leaves the practice speed alone.
void MainWindow::on_horizontalSliderPitch_valueChanged(int value)
{
    const QString text = pitchTextForSlider(value);
    if (text != ui->txtPitchPct->text()) {
        ui->txtPitchPct->setText(text);
        controls.changed = true;
        if (session->isLive())
            liveControlsChanged();
    }
}

void MainWindow::on_horizontalSliderVolume_valueChanged(int value)
{
    // The players hear of it at the release, the live engine at once.
    ui->txtVolume->setText(QString::number(value));
    if (session->isLive())
        session->setVolume(value);
}

void MainWindow::on_horizontalSliderVolume_sliderReleased()
{
    session->setVolume(ui->horizontalSliderVolume->value());
    focusPlot();
}

void MainWindow::on_txtVolume_editingFinished()
{
    bool ok = false;
    const int volume = ui->txtVolume->text().toInt(&ok, 10);
    // Text that is no number, or one outside 0 to 100, leaves the slider and the volume as they
    // are.
    if (ok && volume >= 0 && volume <= 100) {
        ui->horizontalSliderVolume->setValue(volume);
        // The slider's handler tells the session only during live playback, and only if the value
        // moved, so it is told here in either case.
        session->setVolume(volume);
    }
    focusPlot();
}

void MainWindow::on_txtPlaybackPct_editingFinished()
{
    const int typed = speedPercentFromText(ui->txtPlaybackPct->text());
    const int percent = clampSpeedPercent(typed);
    if (percent != typed)
        ui->txtPlaybackPct->setText(QString::number(percent));
    practiceSpeedTouched();
    // A speed between two slider positions stays as typed and is used at the next processing.
    const int position = speedSliderForPercent(percent);
    if (position != ui->horizontalSliderPlayback->value()) {
        // The slider's handler runs within setValue, so the field is settled before processing
        // reads it.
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
    const double typed = pitchSemitonesFromText(ui->txtPitchPct->text());
    const double semitones = clampPitchSemitones(typed);
    if (semitones != typed)
        ui->txtPitchPct->setText(QString::number(semitones, 'g', 6));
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
    // The button of the method already in force starts no new processing.
    if (controls.processingMethod == method)
        return;
    controls.processingMethod = method;
    setModeButtonStyles();
    if (session->isLive()) {
        liveControlsChanged();
        focusPlot();
        return;
    }
    // Neutral settings sound the same with either processor.
    if (speedPercentFromText(ui->txtPlaybackPct->text()) != 100
        || pitchSemitonesFromText(ui->txtPitchPct->text()) != 0.0)
        processAudio(true);
    focusPlot();
}

// Live playback, the key steps and the reset check all take the controls through here, so a value
// counts only once it stands in its field.
SoundSettings MainWindow::controlSettings() const
{
    SoundSettings settings;
    settings.speed = speedPercentFromText(ui->txtPlaybackPct->text());
    settings.pitch = pitchSemitonesFromText(ui->txtPitchPct->text());
    settings.method = controls.processingMethod;
    return settings;
}

// Puts settings into the controls without processing them: where playback is from files, the
// caller runs processAudio afterwards.
void MainWindow::showSettings(const SoundSettings &settings)
{
    // Kept and put back at the end, because loadAudioFile sets the flag around a longer stretch
    // that includes this call.
    const bool wasResetting = controls.resetting;
    controls.resetting = true;
    ui->horizontalSliderPlayback->setValue(speedSliderForPercent(settings.speed));
    ui->horizontalSliderPitch->setValue(pitchSliderForSemitones(settings.pitch));
    // A slider rewrites its field only when it moves, and a typed value between two of its
    // positions leaves it where it is; processing reads the fields, so they are set too.
    ui->txtPlaybackPct->setText(QString::number(settings.speed));
    // Six significant digits hide the rounding of tenths: 0.30000000000000004 is shown as 0.3.
    ui->txtPitchPct->setText(QString::number(settings.pitch, 'g', 6));
    if (controls.processingMethod != settings.method) {
        controls.processingMethod = settings.method;
        setModeButtonStyles();
    }
    if (session->isLive())
        liveControlsChanged();
    controls.resetting = wasResetting;
}

// Only speed and pitch go back to their defaults; the processing method stays as chosen.
void MainWindow::resetSpeedAndPitch()
{
    SoundSettings neutral;
    neutral.method = controls.processingMethod;
    showSettings(neutral);
}

void MainWindow::resetSpeedAndPitchForNewRecording()
{
    resetSpeedAndPitch();
    // The neutral controls are recorded as what is heard, so later comparisons with heardSettings
    // find no difference left to process.
    session->setHeardSettings(controlSettings());
}

// Resets sound and zoom together. A recording of 60 seconds gets a plot of 60000 / 50.0 = 1200
// pixels.
void MainWindow::resetControls(bool checked)
{
    Q_UNUSED(checked)
    resetSpeedAndPitch();
    practiceSpeedTouched();
    // The default zoom: 20 pixels per second.
    setPlotWidth(int(durationMs / 50.0));
    processAudio(true);
    focusPlot();
}
