#ifndef TARDIVOX_MAINWINDOW_H
#define TARDIVOX_MAINWINDOW_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/audio/infolines.h"
#include "core/audio/editjob.h"
#include "core/audio/wavedit.h"
#include "core/files/audiofiletype.h"
#include "core/files/appsettings.h"
#include "core/files/workspace.h"
#include "core/playback/playbacksession.h"
#include "core/practice/practicerecord.h"
#include "core/practice/practiceschedule.h"
#include "core/processing/soundsettings.h"
#include "core/session/actionstates.h"
#include "core/session/recordingsession.h"
#include "gui/controls/soundcontrolsview.h"
#include "gui/plots/plotsview.h"

class QCloseEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QAction;
class QMimeData;
class QMenu;
class QPainter;
class QShowEvent;
class QFileDialog;
class QProgressDialog;
class QTimer;
class QWheelEvent;
class AboutForm;
class ZoomActions;
class MessageBoxQueue;
class RecordingAnalyses;
class QLabel;
class QPalette;
class EditController;
class RecordingLoader;
class StepProgressView;
class QShortcut;
class PracticeDialog;
class PracticeLoopRunner;
class TranscriptPanel;
class MprisView;
class QPushButton;
struct Processor;
struct PlaybackGeometry;
struct TimeAxis;
class WavChunk;
class WavFile;
template <typename T>
class QFutureWatcher;

namespace Ui {
class MainWindowForm;
}
using MainWindowForm = Ui::MainWindowForm;

// The one window of the program: the form, the actions, the work files and the wiring. What
// the user sets about the open recording is its RecordingSession's.
// Its member functions are split by concern over mainwindow_*.cpp files.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // fileToOpen: opened in place of the most recent file (the command line's FILE); when it
    // cannot be, the window says why and opens what it would have opened otherwise.
    explicit MainWindow(const QString &fileToOpen = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Shows the one message box of the window, without waiting for it. A message that comes
    // while the window is being built is shown once the window is, on top of it.
    void showMessage(const QString &title, const QString &text);
    void showUnexpectedError();

    // File name of the recording opened when nothing more recent can be.
    static QString demoFileName();

protected:
    // The desktop's palette, font or style changed: colours, icons and field widths follow.
    void changeEvent(QEvent *event) override;
    // A file dropped on the window opens as if chosen in the Open dialog (mainwindow_recording.cpp).
    bool event(QEvent *event) override;

private slots:
    void on_btnPlay_clicked();
    void on_btnStop_clicked();
    void on_btnEnd_clicked();
    void updateFromTimer();
    void closeEvent(QCloseEvent *event) override;

private:
    friend struct MainWindowTestAccess;

    // The steps of building the window (mainwindow.cpp).
    void setUpWidgets();
    void setUpSession();
    // Loads the settings, clears what killed instances left behind, and names the
    // recording to open at start: a recent one, else the demo.
    QString startupFileFromSettings();
    void openAtStart(const QString &fileToOpen, const QString &startupFile);
    // Why the most recent file was not reopened, when it was not, in the status bar.
    void showStartupNote();
    // The actions' and the transport buttons' connections.
    void connectActions();

    // Enabled states of the actions and buttons (mainwindow.cpp). updateActions sets
    // them all from the state; it runs after every change of what they follow.
    void updateActions();
    bool recordingLoaded() const;
    // The controls and the zoom are as Reset Controls leaves them.
    void resetDone();

    // Opening and loading (mainwindow_recording.cpp): the loader, the settings and the step
    // progress wired to the window.
    void setUpLoading();
    // written: the summary of what an edit has just written to path, drawn instead of
    // reading the file back.
    bool loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom,
                       std::shared_ptr<const WaveformSummary> written = nullptr);
    // Makes the file just staged the recording, as an open does (empty: the fallback).
    void openStaged(const QString &path);

    // Edits and marks (mainwindow_recording.cpp): the window shows what the edit controller and
    // its marks editor do, and gives them the plots' focus and the messages. Paste is
    // offered while the clipboard lists audio.
    void setUpEdits();
    void setUpMarks();

    // Keys (mainwindow.cpp): the Playback menu's actions for the controls, Keyboard
    // Shortcuts, and every action's keys as config.ini has them.
    void setUpKeys();
    // An action of the window, in menu, whose keys work wherever the focus is in the window.
    QAction *addWindowAction(QMenu *menu, const char *name, const QString &text, std::function<void()> run);
    void addPlaybackActions(QMenu *menu);
    // The processor buttons and the volume, in the Playback menu.
    void addSoundActions(QMenu *menu);
    // Zoom In, Zoom Out, Fit and Zoom to Selection, in the View menu.
    void addViewActions(QMenu *menu);
    void applyKeyBindings();
    void editKeyBindings();
    // Speed and pitch moved by a key, then processed as after a slider's move.
    void stepControls(int speedPercent, double pitchSemitones);

    // The lines (mainwindow_lines.cpp): the transcript panel, the session's LinePractice,
    // their menu entries.
    void setUpTranscript();
    // The session's lines watched for their ends while playing.
    void setUpLineEnds();

    // The practice record of the recording opened (mainwindow_playback.cpp): the session
    // keeps it; the window reports the user's changes of the controls, restores it when a
    // recording is opened, and at close says in a box when it cannot be saved.
    // The controls the user sets are changes; the settings a load applies are not.
    void connectPracticeChanges();
    // At close: a record that cannot be saved is said in a box, with Retry and Close Anyway.
    void savePracticeRecordAtClose();
    void restorePracticeRecord();
    // The practice loop (mainwindow_playback.cpp): the core's PracticeLoopRunner, the window
    // asking for its schedule and processing and playing the speeds it asks for.
    void addPracticeAction(QMenu *menu);
    void togglePracticeLoop();
    void practiceSpeedChanged(int percent);
    // A speed other than the run's, set by hand, ends it.
    void practiceSpeedTouched();
    // Ends a run under way.
    void stopPracticeLoop(const QString &message);

    // Shadowing: the session's run of the lines in turn, each pass followed by a silence;
    // the window plays each pass at its speed.
    void addShadowingActions(QMenu *playback);
    // File > Save Line As: a line on its own, as heard.
    void saveLineAs();

    // Media keys and desktop players (mainwindow_playback.cpp): their requests run as the
    // window's buttons and keys.
    void setUpMpris();

    // Processing and playback (mainwindow_playback.cpp)
    void processAudio(bool renderInBackground);
    // The job a processing run works on: the controls' settings, or for a snippet cut again
    // those of the job under way, so that the snippet sounds as its render will.
    PlaybackJob processingJob(bool renderInBackground);
    // The steps of processAudio by the route of the job; false, with the message shown, when
    // one failed. renderAfter: the whole is to be rendered in the background after the snippet.
    bool processJob(const PlaybackJob &job, bool renderInBackground, bool *renderAfter);
    bool processSnippet(const PlaybackJob &job, bool renderInBackground);
    bool processWhole(const PlaybackJob &job, bool renderInBackground);
    // Live playback (mainwindow_playback.cpp): the menu action and the session's live engine.
    void setUpLivePlayback();
    // Turns live playback on or off for this session; says so in the status bar when the
    // audio output is not there.
    void applyLivePlayback(bool on);
    // The controls changed: the engine follows at once, the render once they are still.
    void liveControlsChanged();
    // The recording heard live is now currentWavPath; playback goes on in it after an edit.
    void liveRecordingChanged();
    void showProcessingFailure(const QString &file, const QString &reason);
    void afterForegroundRun();
    // At the top of closeEvent: a close request during a processing step or a foreground
    // tool run stops the tool; the window closes once the step has unwound. True when the
    // event was put off so.
    bool closeAfterForegroundRun(QCloseEvent *event);
    bool isPlaying() const;
    // The playhead, time label and plots follow the player; false when the next tick should
    // come soon (a player just started, a hold, a drag) rather than at the playhead's next pixel.
    bool followPlayhead();
    void seekToMs(double ms);
    PlaybackGeometry playbackGeometry() const;
    void saveAs();
    // Save As and Save Line As: true once what is heard is there whole at the controls'
    // settings; false with the reason said (or the wait cancelled).
    bool heardReadyToSave();
    // Encodes or copies source to a temporary file beside target, then renames it over
    // target. False, with the reason, when the target could not be written; it is then as it was.
    bool writeSaveTarget(const QString &heard, const QString &target, QString *reason);

    // View (mainwindow_views.cpp): the recording's session and its views, the plots and the
    // sound controls.
    void setUpViews();
    // The zoom for the recording just plotted, and its name shown.
    void finishPlots(bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth, int oldDurationMs);
    // The selection goes, and a practice loop of it stops.
    void clearSelection();
    // Size and place of the window: it starts within the screen, at the size it had when last
    // closed where that still fits.
    void setUpWindowLayout();
    // The title (mainwindow_recording.cpp): "<file>[*] — Tardivox", marked while edits are unsaved.
    void updateWindowTitle();
    // Save As has written what the history shows.
    void editsSaved();
    // The transcriber's views of the recording's analyses (mainwindow_views.cpp): the note,
    // tuning, key and tempo labels and Edit > Snap to Beats; after the settings are read, the
    // note strip under the plots, in a splitter with them.
    void setUpAnalysis();
    void setUpNoteStrip();

    MainWindowForm *ui = nullptr;
    // What the enabled states follow that no other member holds.
    ActionFlags actionState;
    QTimer *playbackTimer = nullptr;
    // The window's message box; messages wait for it while the window is being built.
    MessageBoxQueue *messages = nullptr;
    // Opens the recordings: the open under way, what failed.
    RecordingLoader *loader = nullptr;
    // Delete, Crop, Paste, Undo and Redo, and the markers and loops.
    EditController *edits = nullptr;
    // The status bar's progress and Cancel (Escape) of a long open or edit.
    StepProgressView *stepProgress = nullptr;
    // The players, the background renders and what is heard.
    PlaybackSession *session = nullptr;
    // The open recording's settings, cursor, selection and loop.
    RecordingSession *recordingSession = nullptr;
    // The views of it: both plots with their scroll bar, and the sound controls.
    PlotsView *plots = nullptr;
    SoundControlsView *soundControls = nullptr;
    MprisView *mpris = nullptr;
    QString currentWavPath;
    TranscriptPanel *transcriptPanel = nullptr;
    // What config.ini remembers: the graph quality and the recent files.
    AppSettings config;
    // The names of this instance's work files.
    WorkFileNames workspace;
    bool closeAfterToolRun = false;

    // The zoom buttons and the View menu's zoom entries.
    ZoomActions *zoom = nullptr;

    PracticeLoopRunner *practice = nullptr;

    // What the transcriber's views show, found in the recording shown.
    RecordingAnalyses *analyses = nullptr;
};

#endif // TARDIVOX_MAINWINDOW_H
