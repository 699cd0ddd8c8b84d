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
#include "core/files/settingsfile.h"
#include "core/files/stagedsource.h"
#include "core/files/workspace.h"
#include "core/playback/playbacksession.h"
#include "core/practice/practicerecord.h"
#include "core/practice/practiceschedule.h"
#include "core/processing/soundsettings.h"
#include "core/session/recordingsession.h"
#include "core/view/controlstate.h"
#include "core/view/plotview.h"
#include "core/view/plotzoom.h"
#include "core/view/waveformcolumns.h"
#include "core/view/plottracking.h"
#include "gui/plots/plotpalette.h"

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
class AnalysisRunner;
class NoteStripRunner;
class NoteStripView;
class QSplitter;
class QLabel;
class QPalette;
class OpenJob;
class EditJob;
class QProgressBar;
class QShortcut;
class PracticeDialog;
class PracticeRun;
class FileInfoDialog;
class MarksPanel;
class TranscriptPanel;
class MprisService;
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
    void showEvent(QShowEvent *event) override;
    // The desktop's palette, font or style changed: colours, icons and field widths follow.
    void changeEvent(QEvent *event) override;
    // A file dropped on the window opens as if chosen in the Open dialog (mainwindow_drop.cpp).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void on_btnPlay_clicked();
    void on_btnStop_clicked();
    void on_btnEnd_clicked();
    void updateFromTimer();
    void on_horizontalSliderPlayback_valueChanged(int value);
    void on_horizontalSliderPitch_valueChanged(int value);
    void on_horizontalSliderVolume_valueChanged(int value);
    void on_horizontalSliderVolume_sliderReleased();
    void on_btnZoomIn_clicked();
    void on_btnZoomOut_clicked();
    void closeEvent(QCloseEvent *event) override;
    void updateFromWorkingTimer();
    void on_txtVolume_editingFinished();
    void on_txtPlaybackPct_editingFinished();
    void on_txtPitchPct_editingFinished();
    void clipboardChanged();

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

    // Enabled states of the actions and buttons (mainwindow_actions.cpp). updateActions sets
    // them all from the state; it runs after every change of what they follow.
    void updateActions();
    bool recordingLoaded() const;
    // A selection has been made, with the mouse or by Select All.
    bool selectionExists() const;
    // Only the processed snippet is there; the full render of its settings is not.
    bool previewOnly() const;
    // Reset Controls has something to reset: a processed sound is heard or the zoom changed.
    bool resetPossible() const;
    // The controls and the zoom are as Reset Controls leaves them.
    void resetDone();

    // Opening and loading (mainwindow_loading.cpp)
    // written: the summary of what an edit has just written to path, drawn instead of
    // reading the file back.
    bool loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom,
                       std::shared_ptr<const WaveformSummary> written = nullptr);
    // Copies or converts a recording chosen by the user into the work file staged, which
    // becomes edit state 0 once it has been read into file. False, with the message shown
    // and the open recording's files untouched, on failure.
    bool loadNewSource(const QString &path, WavFile *headers,
                       std::shared_ptr<const WaveformSummary> *summary);
    // Says why a file chosen by the user could not be made a work file; nothing when cancelled.
    void showStagingProblem(const QString &path, const StagedSource &staged);
    void showDecodeFailure(const QString &path, const ConversionVerdict &verdict);
    void showConversionError(const QString &path, const QString &reason);
    // Why a work file could not be made in the working folder (mainwindow_workfolder.cpp):
    // the file, the folder and the system's reason, and for a reason that is the folder's
    // (full, read-only, missing) how to choose another.
    QString workFolderText() const;
    QString workFolderHint(int error) const;
    QString copyFailureText(const QString &path, int error) const;
    // The errno value of a decode into the working folder that failed there; 0 otherwise.
    int decodeFolderError(const QString &reason) const;
    QString decodeFailureText(const QString &path, int error) const;
    // For error 0, the message without a reason.
    QString editWriteFailureText(int error) const;
    void showNotRegularFile(const QString &path, const QString &kind);
    void releasePlayerMedia();
    // Opens path off the window's thread (mainwindow_opening.cpp); the window goes on
    // answering meanwhile, and shows how far it is once it takes a while.
    void openFile(const QString &path);
    // The same; fallback is opened instead when path fails and no recording is open.
    void startOpen(const QString &path, const QString &fallback);
    // Stops the open under way, leaving the recording open as it is.
    void cancelOpen();
    // The same, waiting for its work to stop (for a new open, and when the window goes).
    void stopOpen();
    void openJobEnded();
    // The status bar's progress and Cancel (Escape) of a long open or edit
    // (mainwindow_progress.cpp), shown once the step has taken a while.
    void setUpStepProgress();
    void showStepProgress(const QString &text);
    void setStepProgress(double fraction);
    void hideStepProgress();
    void cancelStep();
    // Makes the file just staged the recording, as an open does (empty: the fallback).
    void openStaged(const QString &path);
    void openFromDialog();

    // Settings and recent files (mainwindow_settings.cpp)
    QString settingsFilePath() const;
    void loadSettings();
    void saveSettings();
    void addRecentFile(const QString &path);
    void refreshRecentMenu();

    // Edits (mainwindow_edit.cpp, mainwindow_clipboard.cpp, mainwindow_history.cpp)
    // Returns the cursor time remembered for after the edit.
    double prepareForEdit();
    // Once the new state is loaded, its cursor set: heard at the controls' settings.
    void soundEditedState();
    void editSelection(bool crop, bool cut);
    void selectAll();
    void copySelection();
    // The recording's frames from startMs to endMs on the clipboard, as Copy puts them.
    void copySpan(double startMs, double endMs);
    void pasteAtCursor();
    // Another instance's payload: its format image, then the samples.
    void pastePrivateAudio(const QByteArray &payload);
    // Inserts at the cursor what request (an Insert) names, recorded as Paste.
    void insertClipboardAudio(EditRequest request);
    // Audio another program put on the clipboard, as a WAV file or a list of one file
    // (mainwindow_sharedpaste.cpp), pasted in the recording's format. When there is none
    // that can be read, the message is shown.
    void pasteSharedAudio(const QMimeData &mime);
    // The file's samples inserted, converted by ffmpeg unless they are laid out as the
    // recording's already; received: a work file of the paste's own, removed after it.
    void insertSharedFile(const QString &path, bool received);
    void showSharedPasteProblem(const EditOutcome &outcome);
    void showPasteProblem(const QString &reason);
    // What the window does with a step of the edit stack once its job has done the work:
    // a new edit recorded as label (marksEdit asked once its state is loaded, the cursor
    // to the start with cursorToStart), or with an empty label Undo or Redo to state target.
    struct EditStep
    {
        QString label;
        std::function<MarksEdit()> marksEdit;
        bool cursorToStart = false;
        int target = 0;
    };
    // Starts the job of request from the state shown (mainwindow_editjob.cpp), off the
    // window's thread unless the state is small; the edit actions wait until it ends.
    void startEdit(EditRequest request, EditStep step);
    void editJobEnded();
    // Loads the state the job made or read, and the session shows it. False, with the
    // message shown and nothing recorded, when it fails.
    bool commitEdit(EditJob *job);
    void showEditFailure(const EditOutcome &outcome);
    // Stops the edit under way; the state shown stays as it was.
    void cancelEdit();
    // The same, waiting for its work to stop (for an open, and when the window goes).
    void stopEdit();
    static MarksEdit marksEditOf(MarksEdit::Kind kind, double startMs, double endMs);
    void undoEdit();
    void redoEdit();
    // Loads edit state target, then the session shows it; the cursor keeps its time.
    void showEditState(int target);
    void showFileInfo();
    void showAbout();

    // Keys (mainwindow_keys.cpp): the Playback menu's actions for the controls, Keyboard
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
    // The volume moved by a key, heard at once.
    void stepVolume(int by);
    static constexpr int volumeKeyStep = 5;
    // Loop Start and Loop End: one end of the selection at the cursor.
    void setLoopPoint(bool start);

    // The lines (mainwindow_lines.cpp): the transcript panel, the session's LinePractice,
    // their menu entries.
    void setUpTranscript();
    // File > Open Subtitles, Subtitle Track, Save Subtitles As and Open Translation.
    void setUpLineFiles();
    // The session's lines watched for their ends while playing.
    void setUpLineEnds();
    void addLineActions(QMenu *menu);
    // Playback > Adjust Lines.
    void addLineEditActions(QMenu *menu);
    // View > Transcript, Hide Text and Reveal Line.
    void addLineTextActions(QMenu *menu);
    // A line played on its own, to its end.
    void playLine(int line);

    // Markers and named loops (mainwindow_marks.cpp): the session keeps one set per edit state.
    void setUpMarks();
    // The panel and the plots show the session's marks.
    void drawMarks();
    // False when the user gives no name.
    bool askName(const QString &title, const QString &suggested, QString *name);
    void addMarker();
    void moveToMarker(bool next);
    void saveLoop();
    // The loop becomes the selection; while playing, it loops at once.
    void chooseLoop(int index);
    // The loop by steps in the list, chosen as if picked in it.
    void stepLoop(int by);
    void renameMark(bool loop, int index);
    void removeMark(bool loop, int index);

    // The practice record of the recording opened (mainwindow_practicerecord.cpp): the session
    // keeps it; the window reports the user's changes of the controls, restores it when a
    // recording is opened, and at close says in a box when it cannot be saved.
    QString practiceDataFolder() const;
    // The controls the user sets are changes; the settings a load applies are not.
    void connectPracticeChanges();
    // At close: a record that cannot be saved is said in a box, with Retry and Close Anyway.
    void savePracticeRecordAtClose();
    void restorePracticeRecord();
    // The practice loop (mainwindow_practice.cpp): the selection's passes at speeds that
    // step toward a target, the window forwarding each pass's end to the run.
    void addPracticeAction(QMenu *menu);
    void togglePracticeLoop();
    void startPracticeLoop(const PracticeSchedule &schedule);
    void practiceSpeedChanged(int percent);
    void practiceStepChanged(const PracticeStep &step);
    // True when the next pass was processed and started (without live playback).
    bool practiceLoopWrapped();
    // A speed other than the run's, set by hand, ends it.
    void practiceSpeedTouched();
    // Ends a run under way (finishPracticeLoop also one that has just finished).
    void stopPracticeLoop(const QString &message);
    void finishPracticeLoop(const QString &message);

    // Shadowing: the session's run of the lines in turn, each pass followed by a silence.
    void addShadowingActions(QMenu *playback);
    // Stops a run, or asks for one and starts it; true once it has started.
    bool toggleShadowing();
    // The speed of a pass, processed as at a slider's release when not live.
    void setShadowingSpeed(int percent, double fromMs);
    // Ends a run as another recording is opened: the speed before it is shown for that one.
    void dropShadowing();
    // A line on its own: File > Save Line As and Edit > Copy Line.
    void addLineClipActions();
    void saveLineAs();

    // Media keys and desktop players (mainwindow_mpris.cpp).
    void setUpMpris();
    // The bus is heard when the keys are: not while the window is being built or takes no
    // input (a processing step, a tool run in the foreground).
    bool mprisHeard() const;
    // The requests of a client that set the controls, as the user sets them.
    void connectMprisControls();
    // Loop Selection as the loop status; once the Playback menu is made.
    void connectMprisLoop();
    void updateMprisTrack();

    // Processing and playback (mainwindow_processing.cpp, mainwindow_playback.cpp, mainwindow_saveas.cpp)
    void processAudio(bool renderInBackground);
    // The job a processing run works on: the controls' settings, or for a snippet cut again
    // those of the job under way, so that the snippet sounds as its render will.
    PlaybackJob processingJob(bool renderInBackground);
    // Plays what was heard before a failed step again; the controls show its settings
    // unless showControls is false (a render of the new settings is still coming).
    void restoreHeardState(const PlaybackSession::Heard &state, bool showControls);
    // The processing steps of processAudio; false, with the message shown, when one failed.
    bool processSnippet(const PlaybackJob &job, bool renderInBackground);
    bool processWhole(const PlaybackJob &job, bool renderInBackground);
    void startRender(const PlaybackJob &job);
    // Live playback (mainwindow_live.cpp): the menu action and the session's live engine.
    void setUpLivePlayback();
    void toggleLivePlayback(bool on);
    // Turns live playback on or off for this session; says so in the status bar when the
    // audio output is not there.
    void applyLivePlayback(bool on);
    // The controls changed: the engine follows at once, the render once they are still.
    void liveControlsChanged();
    void renderLiveSettings();
    // Live playback has stopped for this session: said in the status bar (with unavailable,
    // as for an output that is not there), and the processed files catch up.
    void leftLive(const QString &reason, bool unavailable);
    // The recording heard live is now currentWavPath; playback goes on in it after an edit.
    void liveRecordingChanged();
    // The engine loops what the session loops.
    void liveLoopChanged();
    void showProcessingFailure(const QString &file, const QString &reason);
    // The session's news of its renders.
    void renderSucceeded();
    void renderFailed(const QString &outputPath, const QString &reason, bool current);
    void renderWorking(bool working);
    void afterForegroundRun();
    // At the top of closeEvent: a close request during a processing step or a foreground
    // tool run stops the tool; the window closes once the step has unwound. True when the
    // event was put off so.
    bool closeAfterForegroundRun(QCloseEvent *event);
    // At the top of saveAs: false, with a message, when the file Save As would write does
    // not sound as the controls say.
    bool saveSourceMatchesControls();
    bool isPlaying() const;
    // The playhead, time label and plots follow the player; false when the next tick should
    // come soon (a player just started, a hold, a drag) rather than at the playhead's next pixel.
    bool followPlayhead();
    // Until the playhead is drawn on its next column (or a loop's end is due).
    int msToNextPlayheadMove() const;
    double playerPositionForMs(double ms, bool snippetRelative) const;
    void seekToMs(double ms);
    PlaybackGeometry playbackGeometry() const;
    void saveAs();
    // Save As and Save Line As: true once what is heard is there whole at the controls'
    // settings; false with the reason said (or the wait cancelled).
    bool heardReadyToSave();
    // The file the user chose in the save dialog, the first filter offered first; empty
    // when the dialog was cancelled.
    QString chooseSaveTarget(const QString &caption, const QString &suggestion, const QStringList &filters);
    // At the top of saveAs: true when a render of what Save As is to write still runs.
    bool saveWaitsForRender();
    // Waits for that render with a progress dialog; true once it has succeeded, false when
    // the user cancelled, or the render failed (its message shown) or gave way to another.
    bool waitForSaveRender();
    // Encodes or copies source to a temporary file beside target, then renames it over
    // target. False, with the reason, when the target could not be written; it is then as it was.
    bool writeSaveTarget(const QString &heard, const QString &target, QString *reason);

    // View (mainwindow_plots.cpp, mainwindow_selection.cpp, mainwindow_zoom.cpp, mainwindow_controls.cpp)
    // samplesPath: the state file the summary was made from, read where the plots are zoomed
    // in closer than the summary's blocks.
    void plotRecording(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath, bool newSource,
                       bool keepZoom, const QString &openedPath, int oldPlotWidth, int oldDurationMs);
    // plotRecording in two steps: the plots get the recording, then they are sized and drawn.
    void fillPlots(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath);
    void finishPlots(bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth, int oldDurationMs);
    // The time axis as the plots draw it: pixel x of the plot widgets as they are shown.
    TimeAxis timeAxis() const;
    // The same time axis in the pixels of the whole recording's plot at the present zoom,
    // where the scroll bar's value is the view's left edge.
    TimeAxis recordingAxis() const;
    // The zoom, the plots' width and their axis margins.
    PlotView plotView() const;
    // Both plots' time axes to the part of the recording the scroll bar shows.
    // replot false: the ranges only, for plots about to replot themselves.
    void holdWiderMargins(const QMargins &a, const QMargins &b);
    void showScrolledRange(bool replot = true);
    bool plotEventFilter(QWidget *plot, QEvent *event);
    bool plotMouseEvent(QEvent *event, const TimeAxis &axis);
    bool plotKeyEvent(QKeyEvent *key, const TimeAxis &axis);
    void paintPlotOverlay(QWidget *plot);
    void paintMarkers(QPainter *painter, const TimeAxis &axis, int height) const;
    void clearSelection();
    // Shift and an arrow key: the selection's end moves.
    void moveSelectionEnd(double endMs);
    void repaintPlots();
    // The plots repainted where a cursor line moves from fromMs to toMs.
    void updateCursorColumns(double fromMs, double toMs);
    // Zoom In and Out by steps of plotzoom.h's factor, a fraction of one for a fine wheel.
    void zoomBy(double steps);
    void zoomToFit();
    void zoomToSelection();
    // The zoom's limits for the recording shown and the view's present width.
    ZoomLimits zoomLimits() const;
    // The zoom, kept within its limits; the view brings the cursor to its middle once it lies
    // beyond the first half, else keeps the time at its left edge.
    void setPlotWidth(int width);
    // The zoom alone: the plots' widths and the zoom actions' states.
    void applyPlotWidth(int width);
    // The plots from left edge offset, as the scroll bar counts it.
    void showPlotsFrom(int offset);
    void scrollPlotsByWheel(QWheelEvent *event);
    // Ctrl+wheel: the time x pixels right of the axis rect's left stays under the pointer.
    void zoomAtPointer(double x, double steps);
    void setUpPlotScrolling();
    // The processor buttons of the form (processors.h) choose their processor.
    void connectProcessorButtons();
    QPushButton *processorButton(const Processor &processor) const;
    void setModeButtonStyles(int method);
    // The recording's session, whose settings the controls show and set, and whose cursor
    // and selection the plots draw.
    void setUpRecordingSession();
    // A field's text, as it is typed, becomes the session's without redrawing anything.
    void typeSettings(const std::function<void()> &set);
    void soundSettingsChanged(const SoundSettings &settings, const SoundSettings &before);
    // The sliders, the fields, the processor buttons and the volume show settings.
    void drawSettings(const SoundSettings &settings);
    void showFieldText(QLineEdit *field, const QString &text);
    // The session takes the speed, pitch and processor of settings, and the controls show them.
    void showSettings(const SoundSettings &settings);
    // Neutral speed and pitch in the sliders and the fields, the processor kept.
    void resetSpeedAndPitch();
    // The same for a recording just loaded, of which nothing processed is heard yet.
    void resetSpeedAndPitchForNewRecording();
    void resetControls(bool checked);
    void switchProcessingMethod(int method);
    // Finer Engine and Keep Formants: heard at once live, else processed anew.
    void switchEngineOption(bool SoundSettings::*option, bool on);
    void focusPlot();

    // Size and place of the window (mainwindow_layout.cpp): it starts within the screen, at
    // the size it had when last closed where that still fits, and grows the plots.
    void setUpWindowLayout();
    // The fields as wide as their widest text in the present font.
    void fitFieldsToFont();
    void restoreWindowGeometry();
    // The plot area changed width from oldWidth: plots zoomed out to the whole recording fill it.
    void plotAreaResized(int oldWidth);
    // Colours and icons from the palette (mainwindow_look.cpp).
    void applyPalette();
    // The play button's icon: pause while playing.
    void showPlayIcon(bool playing);
    // Title and folders (mainwindow_title.cpp): "<file>[*] — Tardivox", marked while edits are unsaved.
    void updateWindowTitle();
    bool editsUnsaved() const;
    // Where Open and Save As start: the folder last used, else where the program was started.
    QString dialogFolder() const;
    void rememberFolder(const QString &file);
    // Save As has written what the history shows.
    void editsSaved();
    // Screen readers (mainwindow_accessibility.cpp): names for every control, and the plots'
    // description of the cursor, the selection and the marker under the cursor.
    void setAccessibleTexts();
    void showTimeLabel(const TimeAxis &axis);
    // The transcriber's views (mainwindow_analysis.cpp): the note under the cursor or the
    // playhead, the recording's tuning and tempo, and its beats on the plots.
    void setUpAnalysis();
    // The recording shown (currentWavPath) changed: analysed anew, what was found goes.
    void analyseRecording();
    void showNoteAtCursor();
    void showAnalysisResults();
    // The pitch that makes the recording sound at A = 440 Hz; once it is known, when it is
    // still being found.
    void tuneToA440();
    void paintBeats(QPainter *painter, const TimeAxis &axis, int height, const QPalette &palette) const;
    // The key of the recording and, while one over 10 s is there, of the selection (found
    // anew whenever it changes, but not while it is being dragged).
    void followSelectionKey();
    void showKey();
    // The beats' uses (mainwindow_beats.cpp): Edit > Snap to Beats, and the Playback menu's
    // Loop Previous Bar and Loop Next Bar.
    void addSnapAction(QMenu *menu);
    void addBarActions(QMenu *menu);
    // Where a selection's end dragged to ms goes: the nearest beat while snapping is on and
    // Ctrl is not held, unless that beat is the other end's (otherEndMs).
    double snappedMs(double ms, Qt::KeyboardModifiers modifiers, double otherEndMs = -1.0) const;
    // The bar step bars from the one looped (else the cursor's) becomes the loop.
    void loopBar(int step);
    // The note strip under the plots (mainwindow_notestrip.cpp), in a splitter with them.
    void setUpNoteStrip();
    // Made anew for the recording shown, while View > Note Strip is on.
    void makeNoteStrip();
    void showNoteStrip(bool shown);
    // The transcript panel's row comes out of the plots' least height.
    void fitPlotLeastHeights();
    void fitPleaseWaitLabel();

    MainWindowForm *ui = nullptr;
    // What the enabled states follow that no other member holds.
    struct ActionState {
        bool zoomedSinceReset = false;
        // Save As was refused while only the preview was there.
        bool saveRefused = false;
        // The first recent file was too large to open at start and is offered in the menu.
        bool offerFirstRecent = false;
        // The clipboard lists our audio format.
        bool clipboardHasAudio = false;
        // The plot width is within the zoom limits.
        bool canZoomIn = true;
        bool canZoomOut = true;
    };
    ActionState actionState;
    // The zoom: the width of the whole recording's plot (PlotView::virtualWidth).
    int plotWidth = 0;
    // The keys of the whole recording, in seconds.
    AxisRange recordingKeys;
    // The axis margins the shown range was last set for.
    QMargins shownMargins;
    QTimer *playbackTimer = nullptr;
    QTimer *workingTimer = nullptr;
    AboutForm *aboutForm = nullptr;
    FileInfoDialog *fileInfoDialog = nullptr;
    // A window of the main window's own: it stays on top of it and goes with it.
    QMessageBox messageBox;
    // The window is being built: messages wait until it is shown.
    bool building = true;
    // The open under way, and the one whose staged file is being taken.
    OpenJob *openJob = nullptr;
    OpenJob *finishedOpen = nullptr;
    QString openFallback;
    // The edit under way, and what comes of it.
    EditJob *editJob = nullptr;
    EditStep pendingEdit;
    QWidget *stepProgress = nullptr;
    QLabel *stepProgressLabel = nullptr;
    QProgressBar *stepProgressBar = nullptr;
    QPushButton *stepCancelButton = nullptr;
    QShortcut *stepCancelKey = nullptr;
    QTimer *stepProgressDelay = nullptr;
    // Why the most recent file was not reopened at start, for the status bar.
    QString startupNote;
    bool messagePending = false;
    // The players, the background renders and what is heard.
    PlaybackSession *session = nullptr;
    // The open recording's settings, cursor, selection and loop.
    RecordingSession *recordingSession = nullptr;
    MprisService *mpris = nullptr;
    QString currentWavPath;
    MarksPanel *marksPanel = nullptr;
    TranscriptPanel *transcriptPanel = nullptr;
    // The current folder when the window was made, for a relative file on the command line.
    QString startDirectory;
    // What the plots draw: the present state's summary, and its columns for both plots.
    WaveformColumns waveform;
    PlotTracking tracking;
    ControlState controls;
    // What config.ini remembers: the graph quality and the recent files.
    SettingsValues config;
    // The names of this instance's work files.
    WorkFileNames workspace;
    bool closeAfterToolRun = false;

    // Runs the box of a record not saved at close; tests answer it here instead of a modal loop.
    std::function<int(QMessageBox *)> practiceSaveFailureRunner;
    // The plots' colours from the palette, for the overlay painted on them.
    PlotColors plotLook;
    // The name of the recording opened, as the title shows it.
    QString titleFileName;
    QAction *zoomInAction = nullptr;
    QAction *finerAction = nullptr;
    QAction *formantsAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomFitAction = nullptr;
    QAction *zoomSelectionAction = nullptr;

    PracticeRun *practice = nullptr;
    QAction *practiceAction = nullptr;
    // The dialog's last values in this session.
    PracticeSchedule practiceSchedule;
    // Runs the practice dialog; tests answer it here instead of a modal loop.
    std::function<int(PracticeDialog *)> practiceDialogRunner;

    // Runs the Save As dialog; tests answer it here instead of a modal loop.
    std::function<int(QFileDialog *)> saveDialogRunner;
    // Runs Save As's wait for the render; tests answer it here instead of a modal loop.
    std::function<int(QProgressDialog *)> saveProgressRunner;
    // Asks for a name (title, suggested, name); tests answer it here instead of a dialog.
    std::function<bool(const QString &, const QString &, QString *)> nameAsker;

    AnalysisRunner *analysis = nullptr;
    NoteStripRunner *noteStrips = nullptr;
    NoteStripView *noteStripView = nullptr;
    QSplitter *plotSplitter = nullptr;
    QAction *noteStripAction = nullptr;
    QLabel *noteLabel = nullptr;
    QLabel *tuningLabel = nullptr;
    QLabel *tempoLabel = nullptr;
    QLabel *keyLabel = nullptr;
    QAction *snapAction = nullptr;
    // Tune to A440 was asked for before the tuning was known.
    bool tuneWhenKnown = false;

    // The working indicator turns its original icon, so that no turn blurs it further.
    QPixmap workingIcon;
    int workingAngle = 0;
};

#endif // TARDIVOX_MAINWINDOW_H
