#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>

#include "core/files/recordingloader.h"
#include "core/files/workfoldertext.h"
#include "core/session/editcontroller.h"
#include "core/session/markseditor.h"
#include "gui/panels/markspanel.h"
#include "gui/panels/stepprogressview.h"

void MainWindow::setUpEdits()
{
    EditController::Hooks hooks;
    hooks.shownFile = [this] { return currentWavPath; };
    hooks.load = [this](const QString &path, std::shared_ptr<const WaveformSummary> written) {
        return loadAudioFile(path, false, false, true, std::move(written));
    };
    hooks.otherStepRunning = [this] { return loader->busy(); };
    hooks.writeFailureText = [this](int error) { return editWriteFailureText(workspace.folder(), error); };
    edits = new EditController(recordingSession, &workspace, std::move(hooks), this);
    connect(edits, &EditController::busyChanged, this, &MainWindow::updateActions);
    connect(edits, &EditController::progressStarted, stepProgress, [this](const QString &text) { stepProgress->begin(text); });
    connect(edits, &EditController::progress, stepProgress, &StepProgressView::setFraction);
    connect(edits, &EditController::progressEnded, stepProgress, &StepProgressView::end);
    connect(edits, &EditController::aboutToLoad, this, [this] {
        // The processed sound stops; live playback goes on until the new state is its source.
        if (!session->isLive())
            session->stop();
        // The players let go of their files before state files are written and loaded.
        session->releaseMedia();
        ui->customPlotLeft->setFocus(Qt::OtherFocusReason);
    });
    connect(edits, &EditController::editRecorded, this, &MainWindow::clearSelection);
    connect(edits, &EditController::stateShown, this, [this] {
        // The controls stay as they were: the new state is heard with them, as after a
        // slider's release (live at once, else processed, a snippet first when it is long).
        processAudio(true);
        updateActions();
    });
    connect(edits, &EditController::failed, this, [this](const QString &text) { showMessage(tr("Error"), text); });
    // Shown with the other actions' states once the menus are made.
    const auto clipboardChanged = [this] {
        actionState.clipboardHasAudio = EditController::offersAudio(QGuiApplication::clipboard()->mimeData());
    };
    clipboardChanged();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this, clipboardChanged] {
        clipboardChanged();
        updateActions();
    });
}

void MainWindow::setUpMarks()
{
    MarksEditor *marks = edits->marks();
    marks->setHooks({[this] { return recordingLoaded(); }, [this] { return isPlaying(); },
                     [this](double ms) { seekToMs(ms); }});
    // One row at the foot of the form, above the status bar.
    auto *panel = new MarksPanel(marks, ui->centralWidget);
    panel->setObjectName(QStringLiteral("marksPanel"));
    ui->verticalLayout_2->addWidget(panel);
    panel->addMenuActions(ui->menu_Edit, this);

    connect(marks, &MarksEditor::note, this, [this](const QString &text) { statusBar()->showMessage(text, 5000); });
    connect(marks, &MarksEditor::loopChosen, this, [this] {
        updateActions();
        plots->repaint();
    });
    connect(recordingSession, &RecordingSession::marksChanged, this, [this] {
        ui->customPlotLeft->update();
        ui->customPlotRight->update();
    });
}
