// Subtitles in: the file beside the recording or one the user opens, a video's own text
// streams; the transcript panel and View > Transcript.
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include <qcustomplot.h>

#include "core/session/linepractice.h"
#include "core/subtitles/subtitlefile.h"
#include "core/subtitles/subtitleparser.h"
#include "gui/mainwindow/transcriptwindowstate.h"
#include "gui/panels/markspanel.h"
#include "gui/panels/transcriptpanel.h"

// Builds the transcript's actions, menu and panel and ties them to the session. The form and
// recordingSession must exist already. User actions go from the panel to the session, and the
// session's signals set the panel and the menu switches, so both show the session's state
// whichever of them was used. The state object comes first because the later steps and the slots
// reach through it.
void MainWindow::setUpTranscript()
{
    transcriptState = std::make_unique<TranscriptWindowState>();
    TranscriptWindowState &state = *transcriptState;

    auto *open = new QAction(tr("Open S&ubtitles..."), this);
    open->setObjectName(QStringLiteral("actionOpenSubtitles"));
    connect(open, &QAction::triggered, this, &MainWindow::openSubtitlesFromDialog);
    addAction(open);
    ui->menu_File->insertAction(ui->action_Save, open);
    state.trackMenu = new QMenu(tr("Subtitle Trac&k"), this);
    state.trackMenu->setObjectName(QStringLiteral("menuSubtitleTrack"));
    // An action group is exclusive by default, so at most one track is checked.
    state.tracks = new QActionGroup(this);
    // Inserted before Save as the action above was, so the order is Open Subtitles, Subtitle
    // Track, Save.
    ui->menu_File->insertMenu(ui->action_Save, state.trackMenu);

    transcriptPanel = new TranscriptPanel(ui->centralWidget);
    transcriptPanel->setObjectName(QStringLiteral("transcriptPanel"));
    // Under the plots, beside the controls' column: the row it takes comes out of the plots.
    ui->plotAreaLayout->addWidget(transcriptPanel);
    addSaveSubtitlesAction();
    // The pointer shows where a line's edge can be taken.
    ui->customPlotLeft->setMouseTracking(true);
    ui->customPlotRight->setMouseTracking(true);
    state.shown = new QAction(tr("&Transcript"), this);
    state.shown->setObjectName(QStringLiteral("actionShowTranscript"));
    state.shown->setCheckable(true);
    // Set before toggled is connected; otherwise starting up would already save the settings and
    // fill the panel.
    state.shown->setChecked(config.showTranscript);
    addAction(state.shown);
    connect(state.shown, &QAction::toggled, this, [this](bool on) {
        config.showTranscript = on;
        saveSettings();
        showTranscriptPanel();
    });

    setUpLineEnds();

    // The line's start is looked up at the click, so it comes from the transcript held at that
    // time.
    connect(transcriptPanel, &TranscriptPanel::lineClicked, this,
            [this](int line) { seekToMs(recordingSession->transcript().line(line).startMs); });
    connect(transcriptPanel, &TranscriptPanel::lineActivated, this, &MainWindow::playLine);
    connect(transcriptPanel, &TranscriptPanel::previousRequested, this, [this] { stepLine(-1); });
    connect(transcriptPanel, &TranscriptPanel::nextRequested, this, [this] { stepLine(1); });
    connect(transcriptPanel, &TranscriptPanel::loopRequested, this, &MainWindow::toggleLineLoop);
    connect(transcriptPanel, &TranscriptPanel::pauseAfterEachLineToggled, recordingSession,
            &RecordingSession::setPauseAfterEachLine);

    connect(recordingSession, &RecordingSession::transcriptChanged, this, &MainWindow::showTranscriptPanel);
    connect(recordingSession, &RecordingSession::currentLineChanged, transcriptPanel,
            &TranscriptPanel::showCurrentLine);
    connect(recordingSession, &RecordingSession::loopedLineChanged, this, [this](int line) {
        transcriptPanel->showLineLooped(line >= 0);
        if (transcriptState->loopLine)
            transcriptState->loopLine->setChecked(line >= 0);
    });
    connect(recordingSession, &RecordingSession::pauseAfterEachLineChanged, this, [this](bool on) {
        transcriptPanel->showPauseAfterEachLine(on);
        if (transcriptState->pauseAfterEachLine)
            transcriptState->pauseAfterEachLine->setChecked(on);
    });
    // Loop Line switches looping on and off through the session; the menu's switch follows.
    connect(recordingSession, &RecordingSession::loopChanged, this, [this] {
        // Looked up by object name at each signal, so renaming the action would silently stop the
        // switch from following.
        if (QAction *loop = findChild<QAction *>(QStringLiteral("actionLoop")))
            loop->setChecked(recordingSession->loopSelection());
    });
    // The signals tell only of later changes, so the state the session starts with is passed on
    // here.
    transcriptPanel->showPauseAfterEachLine(recordingSession->pauseAfterEachLine());
    fillSubtitleTrackMenu();
    setUpLineText();
    showTranscriptPanel();
}

// Brings the panel, the plots' heights, the track menu and the actions in line with the session's
// transcript. It runs at setup, whenever the transcript changes and when the switch is toggled, so
// it must bear being repeated.
void MainWindow::showTranscriptPanel()
{
    // The panel is made after transcriptState, so once it is there the state can be used below.
    if (!transcriptPanel)
        return;
    transcriptPanel->showTranscript(recordingSession->transcript());
    showLineTexts();
    transcriptPanel->showCurrentLine(recordingSession->currentLine());
    const bool lines = !recordingSession->transcript().isEmpty();
    // The switch alone is not enough: with no lines the panel stays hidden but the switch stays
    // on, and the panel comes back with the next transcript that has lines.
    const bool visible = transcriptState->shown->isChecked() && lines;
    transcriptPanel->setVisible(visible);
    // Follows setVisible(), as the panel takes its row out of the plots' room.
    fitPlotLeastHeights();
    fillSubtitleTrackMenu();
    updateActions();
}

void MainWindow::openSubtitlesFromDialog()
{
    // The extensions come without a dot: "srt" becomes "*.srt", and spaces join the patterns
    // within one filter.
    QStringList patterns;
    for (const QString &extension : subtitleExtensions())
        patterns << QStringLiteral("*.") + extension;
    // Starts beside the recording, where its subtitles are likely to be; without a recording, in
    // the folder last used.
    const QString folder = recordingSession->recordingPath().isEmpty() ? config.lastFolder : QFileInfo(recordingSession->recordingPath()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open Subtitles"), folder,
        tr("Subtitles (%1);;All files (*)").arg(patterns.join(QLatin1Char(' '))));
    // The path is empty when the dialog was cancelled, which leaves the transcript as it is.
    if (!path.isEmpty())
        recordingSession->lines()->openSubtitleFile(path);
}

// Rebuilds the menu from the recording's subtitle streams, so neither labels nor check marks are
// carried over from the last recording.
void MainWindow::fillSubtitleTrackMenu()
{
    if (!transcriptState || !transcriptState->trackMenu)
        return;
    TranscriptWindowState &state = *transcriptState;
    // This also deletes the actions the menu owns, so no pointer to one may be kept across a
    // refill.
    state.trackMenu->clear();
    for (QAction *old : state.tracks->actions())
        state.tracks->removeAction(old);
    const Transcript &shown = recordingSession->transcript();
    const QVector<SubtitleStream> &streams = recordingSession->lines()->streams();
    for (const SubtitleStream &stream : streams) {
        QStringList about;
        if (!stream.language.isEmpty())
            about << stream.language;
        if (!stream.title.isEmpty())
            about << stream.title;
        // Tracks count from 0 but are shown from 1: track 0 with language "eng" and title "Full"
        // reads "Track 1 (eng, Full)", the digit being its access key.
        QString text = tr("Track &%1").arg(stream.track + 1);
        if (!about.isEmpty())
            text += QStringLiteral(" (%1)").arg(about.join(QStringLiteral(", ")));
        QAction *action = state.trackMenu->addAction(text);
        action->setCheckable(true);
        // The number alone would not do: a transcript from a separate subtitle file has another
        // source path, and then no track is checked.
        action->setChecked(shown.sourcePath() == recordingSession->recordingPath() && shown.track() == stream.track);
        state.tracks->addAction(action);
        // Copied for the lambda, which runs long after the loop's reference is gone.
        const int track = stream.track;
        // Uses triggered, not toggled, so a check mark set by code or cleared by the group opens
        // no track.
        connect(action, &QAction::triggered, this, [this, track] { recordingSession->lines()->openSubtitleTrack(track); });
    }
    state.trackMenu->setEnabled(!streams.isEmpty());
}
