// The lines: the transcript panel draws the session's lines and takes the user's edits to
// them, LineActions gives them their menu entries; the session's LinePractice reads them
// (subtitles, translation) and watches for their ends while playing. Here: what playback
// does for them, Shadowing, and a line on its own saved or copied.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QStatusBar>

#include <qcustomplot.h>

#include "core/playback/liveengine.h"
#include "core/processing/playbackposition.h"
#include "core/processing/savetarget.h"
#include "core/session/editcontroller.h"
#include "core/practice/practicelooprunner.h"
#include "core/session/linepractice.h"
#include "core/shadowing/shadowingrunner.h"
#include "core/subtitles/lineclip.h"
#include "core/subtitles/lineclipname.h"
#include "gui/dialogs/jobprogress.h"
#include "gui/dialogs/savefiledialog.h"
#include "gui/panels/lineactions.h"
#include "gui/panels/shadowingactions.h"
#include "gui/panels/transcriptpanel.h"
#include "gui/plots/linespans.h"

namespace {

// The practice loop's speeds in order, each once.
QVector<int> practiceSpeeds(const PracticeSchedule &schedule)
{
    QVector<int> speeds;
    for (const PracticeStep &step : schedule.steps()) {
        if (speeds.isEmpty() || speeds.last() != step.speedPercent)
            speeds.append(step.speedPercent);
    }
    return speeds;
}

// The transcript panel's row comes out of the plots' least height, so that the window keeps
// its smallest size (with the status bar's tuning and tempo at a large font too): the
// waveform stays readable at 60 pixels. The note strip asks for no least height of its own:
// in the smallest window it is what gives way.
void fitPlotLeastHeights(MainWindowForm *ui, bool transcriptShown)
{
    const int plotLeast = transcriptShown ? 60 : 72;
    ui->customPlotLeft->setMinimumHeight(plotLeast);
    ui->customPlotRight->setMinimumHeight(plotLeast);
}

} // namespace

void MainWindow::setUpTranscript()
{
    transcriptPanel = new TranscriptPanel(recordingSession, ui->centralWidget);
    transcriptPanel->setObjectName(QStringLiteral("transcriptPanel"));
    // Under the plots, beside the controls' column: the row it takes comes out of the plots.
    ui->plotAreaLayout->addWidget(transcriptPanel);
    LineActions::Hooks hooks;
    hooks.folder = [this] {
        const QString recording = recordingSession->recordingPath();
        return recording.isEmpty() ? config.lastFolder : QFileInfo(recording).absolutePath();
    };
    hooks.shownFile = [this] { return currentWavPath; };
    hooks.title = [this] { return recordingSession->recordingName(); };
    hooks.saveLine = [this] { saveLineAs(); };
    hooks.copy = [this](double startMs, double endMs) { edits->copyToClipboard(startMs, endMs); };
    auto *lineActions = new LineActions(recordingSession, transcriptPanel, this, std::move(hooks),
                                        {ui->menu_File, ui->action_Save, ui->menu_Edit, ui->action_Cut});
    lineActions->setObjectName(QStringLiteral("lineActions"));
    connect(lineActions, &LineActions::note, this, [this](const QString &text) { statusBar()->showMessage(text); });
    // The pointer shows where a line's edge can be taken.
    ui->customPlotLeft->setMouseTracking(true);
    ui->customPlotRight->setMouseTracking(true);
    auto *shown = new QAction(tr("&Transcript"), this);
    shown->setObjectName(QStringLiteral("actionShowTranscript"));
    shown->setCheckable(true);
    shown->setChecked(config.showTranscript);
    addAction(shown);
    transcriptPanel->setShownAction(shown);
    connect(shown, &QAction::toggled, this, [this](bool on) {
        config.showTranscript = on;
        config.save();
    });
    const auto fit = [this] { fitPlotLeastHeights(ui, transcriptPanel->isVisibleTo(this)); };
    connect(transcriptPanel, &TranscriptPanel::visibilityChanged, this, fit);
    connect(transcriptPanel, &TranscriptPanel::seekWanted, this, &MainWindow::seekToMs);
    connect(transcriptPanel, &TranscriptPanel::lineActivated, recordingSession->lines(), &LinePractice::playLine);
    connect(transcriptPanel, &TranscriptPanel::note, this, [this](const QString &text) { statusBar()->showMessage(text); });
    connect(transcriptPanel, &TranscriptPanel::problem, this, &MainWindow::showMessage);
    connect(transcriptPanel->spans(), &LineSpans::clicked, this, [this](double ms) {
        clearSelection();
        seekToMs(ms);
    });
    connect(transcriptPanel->spans(), &LineSpans::changed, this, [this] {
        plots->repaint();
        updateActions();
    });
    connect(recordingSession, &RecordingSession::transcriptChanged, this, &MainWindow::updateActions);
    setUpLineEnds();
    fit();
}

void MainWindow::setUpLineEnds()
{
    LinePractice *lines = recordingSession->lines();
    lines->setWorkFolder([this] { return workspace.folder(); });
    lines->setLook([this] {
        LinePractice::Look look;
        look.playing = isPlaying();
        look.settling = session->seekStillPending();
        if (!look.playing || look.settling)
            return look;
        look.ms = qMin(recordingMsForPosition(playbackGeometry(), session->playheadProcessedMs()),
                       recordingSession->lengthMs());
        // Live, a pause fades what is written next, which is heard after what the output
        // holds: asked for that much of the recording early, it is heard at the line's end.
        if (session->isLive())
            look.leadMs = session->liveEngine()->outputLatencyMs() * recordingSession->settings().speed / 100.0;
        return look;
    });
    connect(session, &PlaybackSession::seeked, lines, &LinePractice::seeked);
    // Play starts at the cursor.
    connect(session, &PlaybackSession::stateChanged, lines,
            [this, lines] { lines->setPlaying(isPlaying(), recordingSession->cursorMs()); });
    connect(lines, &LinePractice::lineEndHeard, this, [this] {
        // Space goes on from here.
        session->pause();
        if (recordingSession->lines()->shadowing()->isRunning())
            recordingSession->lines()->shadowing()->passHeard();
    });
    connect(lines, &LinePractice::seekWanted, this, &MainWindow::seekToMs);
    connect(lines, &LinePractice::playWanted, this, [this] {
        if (!isPlaying())
            on_btnPlay_clicked();
    });
    connect(lines, &LinePractice::problem, this, &MainWindow::showMessage);
    connect(lines, &LinePractice::note, this, [this](const QString &text) { statusBar()->showMessage(text); });
}

void MainWindow::addShadowingActions(QMenu *playback)
{
    ShadowingActions::Hooks hooks;
    // As at a slider's release when not live; live, the engine follows at once.
    hooks.setSpeed = [this](int percent, double fromMs) {
        SoundSettings wanted = recordingSession->settings();
        if (wanted.speed == percent)
            return;
        wanted.speed = percent;
        soundControls->showSettings(wanted);
        if (session->isLive() || wanted.soundsLike(session->heardSettings()))
            return;
        session->pause();
        recordingSession->setCursorMs(fromMs);
        processAudio(true);
    };
    hooks.isPlaying = [this] { return isPlaying(); };
    hooks.pause = [this] { session->pause(); };
    hooks.practiceSpeeds = [this] { return practiceSpeeds(practice->lastSchedule()); };
    auto *shadowing = new ShadowingActions(recordingSession, playback, this, std::move(hooks));
    connect(shadowing, &ShadowingActions::note, this, [this](const QString &text) { statusBar()->showMessage(text); });
}

void MainWindow::saveLineAs()
{
    QString reason;
    const int line = recordingSession->lines()->lineToClip(&reason);
    if (line < 0)
        statusBar()->showMessage(reason);
    if (line < 0 || !heardReadyToSave())
        return;
    const Transcript &transcript = recordingSession->transcript();
    const QString name = lineClipBaseName(line, transcript.size(), transcript.line(line).text);
    // With its extension: the dialog changes it when another filter is chosen, where it
    // would take the words after a dot in the line for one.
    const QString suggestion = config.dialogFolder(config.startFolder) + QLatin1Char('/') + name + QStringLiteral(".mp3");
    const QString target = SaveFileDialog::chooseTarget(this, tr("Save Line As"), suggestion, saveNameFilters().mid(0, 2));
    if (target.isEmpty())
        return;
    config.rememberFolder(target);
    // The line as heard, through the filters; never the user's own recording.
    bool written = QFileInfo(target) != QFileInfo(recordingSession->recordingPath());
    if (!written) {
        reason = tr("That is the recording itself, which is never written over.");
    } else {
        const QString heard = session->heardPath().isEmpty() ? currentWavPath : session->heardPath();
        const SubtitleLine clip = transcript.line(line);
        const double lengthMs = recordingSession->lengthMs();
        const QString cut = workspace.freshWorkFileName(QStringLiteral("_l_"), 0);
        const ProgressJob job = [&](const std::function<void(double)> &, const std::atomic_bool &, QString *why) {
            return cutLineClip(heard, clip, lengthMs, cut, why);
        };
        written = runJobWithProgress(this, tr("Save Line As"), tr("Cutting the line…"), job, saveProgressRunner(), &reason)
            && writeSaveTarget(cut, target, &reason);
        QFile::remove(cut);
    }
    if (!written) {
        showMessage(QStringLiteral("Error"), tr("The line was not saved.\n%1\n%2")
                                                 .arg(QDir::toNativeSeparators(target), reason));
        return;
    }
    statusBar()->showMessage(tr("Saved \"%1\"").arg(QFileInfo(target).fileName()));
}
