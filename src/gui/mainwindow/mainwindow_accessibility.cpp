/*
 * Supplies what a screen reader speaks for the main window's controls. setAccessibleTexts() writes
 * fixed names and descriptions from a table, while showTimeLabel() builds the time text from the
 * recording session and passes it on to the time label and to both plots' descriptions. The two
 * share the plots: the first names them, the second describes where the cursor is.
 */
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAccessible>

#include "core/view/timeaxis.h"
#include "core/view/timelabel.h"
#include "gui/panels/markspanel.h"

void MainWindow::setAccessibleTexts()
{
    struct Texts {
        QWidget *widget;
        QString name;
        QString description;
    };
    const Texts texts[] = {
        {ui->btnStop, tr("Skip to Start"), QString()},
        {ui->btnPlay, tr("Play/Pause"), QString()},
        {ui->btnEnd, tr("Skip to End"), QString()},
        {ui->btnZoomIn, tr("Zoom In"), QString()},
        {ui->btnZoomOut, tr("Zoom Out"), QString()},
        {ui->btnProcessorPV, tr("PV"), tr("Phase Vocoder method for audio processing. Slower than SOLA, but generally "
                                          "gives better sound quality.")},
        {ui->btnProcessorSOLA, tr("SOLA"), tr("Synchronous Overlap Add method for audio processing. Faster than PV, "
                                              "but may produce unwanted noise.")},
        {ui->horizontalSliderVolume, tr("Volume"), tr("Adjusts the playback volume.")},
        {ui->txtVolume, tr("Volume (%)"), tr("Adjusts the playback volume.")},
        {ui->horizontalSliderPlayback, tr("Speed"), tr("Slows down or speeds up the recording.")},
        {ui->txtPlaybackPct, tr("Speed (%)"), tr("Slows down or speeds up the recording: 25 to 200.")},
        {ui->horizontalSliderPitch, tr("Pitch"), tr("Adjusts the pitch by an offset (in semitones).")},
        {ui->txtPitchPct, tr("Pitch (semitones)"), tr("Adjusts the pitch by an offset in semitones: -12 to 12.")},
        {ui->plotScrollBar, tr("Scroll the waveform"), QString()},
        {ui->customPlotLeft, tr("Waveform, left channel"), QString()},
        {ui->customPlotRight, tr("Waveform, right channel"), QString()},
        {ui->lblTime, tr("Time"), QString()},
        {ui->lblFilename, tr("File name"), QString()},
        {ui->lblBGThreadWorking, tr("Processing in background"), QString()},
    };
    for (const Texts &t : texts) {
        t.widget->setAccessibleName(t.name);
        // An empty description leaves the widget's own as it is. The plots' rows rely on this:
        // showTimeLabel() writes theirs, and a later call here does not wipe it.
        if (!t.description.isEmpty())
            t.widget->setAccessibleDescription(t.description);
    }
}

void MainWindow::showTimeLabel(const TimeAxis &axis)
{
    const QString text =
        timeLabelText(recordingSession->cursorMs(), recordingSession->lengthMs(), recordingSession->hasSelection(),
                      recordingSession->selectionStartMs(), recordingSession->selectionEndMs());
    if (ui->lblTime->text() != text)
        ui->lblTime->setText(text);

    // The marker the cursor line is drawn on, within a pixel each side.
    QString description = tr("Cursor at %1").arg(text);
    // At 50 ms per pixel, a marker at 1040 ms counts for a cursor at 1000 ms. Zoomed in to 0.2 ms
    // per pixel, the reach stays 1 ms, so a cursor at 1000.6 ms still finds a marker at 1000 ms.
    const double near = qMax(axis.msPerPixel(), 1.0);
    // A named copy, so that the list the loop walks lives until the loop ends.
    const PracticeMarks shown = recordingSession->marks();
    for (const PracticeMarker &marker : shown.markers()) {
        if (qAbs(double(marker.positionMs) - recordingSession->cursorMs()) <= near) {
            description += QLatin1Char('\n') + tr("Marker %1").arg(marker.name);
            // The first match in list order is named, even if a later marker is nearer.
            break;
        }
    }
    for (QWidget *plot : {static_cast<QWidget *>(ui->customPlotLeft), static_cast<QWidget *>(ui->customPlotRight)}) {
        // An unchanged description sends no event, so repeated calls with the same text do not
        // notify the screen reader again.
        if (plot->accessibleDescription() == description)
            continue;
        plot->setAccessibleDescription(description);
        QAccessibleEvent event(plot, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}
