#ifndef TARDIVOX_MAINWINDOW_H
#define TARDIVOX_MAINWINDOW_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/files/audiofiletype.h"
#include "core/processing/soundsettings.h"
#include "core/view/viewstate.h"

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QShowEvent;
class QFileDialog;
class QMediaPlayer;
class QTimer;
class QWheelEvent;
class AboutForm;
class FileInfoDialog;
class ProcessThread;
struct PlaybackGeometry;
struct TimeAxis;
class WavChunk;
class WavFile;

namespace Ui {
class MainWindowForm;
}
using MainWindowForm = Ui::MainWindowForm;

// The one window of the program and the holder of all application state.
// Its member functions are split by concern over mainwindow_*.cpp files.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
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

private slots:
    void on_btnPlay_clicked();
    void on_btnStop_clicked();
    void on_btnEnd_clicked();
    void updateFromTimer();
    void playerPositionChanged(qint64 position);
    void on_horizontalSliderPlayback_valueChanged(int value);
    void on_horizontalSliderPitch_valueChanged(int value);
    void on_horizontalSliderVolume_valueChanged(int value);
    void on_horizontalSliderVolume_sliderReleased();
    void on_btnZoomIn_clicked();
    void on_btnZoomOut_clicked();
    void closeEvent(QCloseEvent *event) override;
    void on_btnProcessorPV_clicked();
    void on_btnProcessorSOLA_clicked();
    void updateFromCrossFadeTimer();
    void updateFromWorkingTimer();
    void on_txtVolume_editingFinished();
    void on_txtPlaybackPct_editingFinished();
    void on_txtPitchPct_editingFinished();
    void clipboardChanged();

private:
    friend struct MainWindowTestAccess;

    // Workspace (mainwindow_workspace.cpp)
    QString tempFolder() const;
    QString editStateFileName(int n) const;
    QString workFileName(const QString &infix, int n) const;
    void stopRenderThreadIfRunning();
    void waitForRenderThreads();
    // Makes a new background render the renderThread and starts it; its finished() reaches
    // backgroundThreadFinished. A previous one is kept until its own finished() is handled.
    void startRenderThread(int method, int tempo, double pitch, const QString &inputPath,
                           const QString &outputPath);
    // Releases a render after backgroundThreadFinished has handled its finished().
    void releaseRenderThread(ProcessThread *thread);

    // Opening and loading (mainwindow_loading.cpp)
    // written: the record an edit has just written to path, drawn instead of reading the file
    // back; the load takes its samples and lets go of them once they are drawn.
    bool loadAudioFile(const QString &path, bool newSource, bool asProcessed, bool keepZoom,
                       WavFile *written = nullptr);
    // Copies or converts a recording chosen by the user into the work file staged, which
    // becomes edit state 0 once it has been read into file. False, with the message shown
    // and the open recording's files untouched, on failure.
    bool loadNewSource(const QString &path, AudioFileType type, WavFile *file);
    bool stageNewSource(const QString &path, AudioFileType type, const QString &staged);
    void showConversionError(const QString &path, const QString &reason);
    void showNotRegularFile(const QString &path, const QString &kind);
    void releasePlayerMedia();    void openFile(const QString &path);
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
    void editSelection(bool crop, bool cut);
    void selectAll();
    void copySelection();
    void pasteAtCursor();
    // Writes file as the next edit state, loads it and records label. False, with the
    // message shown and nothing recorded, when the file cannot be written or loaded.
    bool commitEditState(WavFile file, const QString &label);
    void pushHistory(const QString &label);
    void undoEdit();
    void redoEdit();
    void updateHistoryActions();
    void collectInfoLines(const WavChunk &chunk);
    void showFileInfo();
    void showAbout();

    // Processing and playback (mainwindow_processing.cpp, mainwindow_playback.cpp, mainwindow_saveas.cpp)
    void processAudio(bool renderInBackground);
    // What processedWavPath plays, kept while a processing step may still fail.
    struct HeardState {
        QString processedWavPath;
        QString snippetWavPath;
        SoundSettings settings;
        double timeScale = 1.0;
        bool snippetActive = false;
        double snippetStart = 0.0;
        double snippetLength = 0.0;
        bool renderReady = false;
    };
    HeardState heardState() const;
    // Plays what was heard before a failed step again; the controls show its settings
    // unless showControls is false (a render of the new settings is still coming).
    void restoreHeardState(const HeardState &state, bool showControls);
    // The processing steps of processAudio; false, with the message shown, when one failed.
    bool processSnippet(const SoundSettings &wanted, bool renderInBackground);
    bool processWhole(const SoundSettings &wanted, bool renderInBackground);
    void startRender(const SoundSettings &settings);
    void showProcessingFailure(const QString &file, const QString &reason);
    // A work file name of the current state that no earlier processing run has used.
    QString freshWorkFileName(const QString &infix);
    // Removes the processed files of earlier runs that nothing plays or writes any more.
    void removeSupersededWorkFiles();
    // A render's end, handled at once or, while a tool runs in the foreground, afterwards.
    void renderEnded(ProcessThread *thread);
    void backgroundThreadFinished(ProcessThread *thread);
    void afterForegroundRun();
    // At the top of closeEvent: a close request during a processing step or a foreground
    // tool run stops the tool; the window closes once the step has unwound. True when the
    // event was put off so.
    bool closeAfterForegroundRun(QCloseEvent *event);
    // At the top of saveAs: false, with a message, when the file Save As would write does
    // not sound as the controls say.
    bool saveSourceMatchesControls();
    // A render of these settings is still running.
    bool renderComingFor(const SoundSettings &settings) const;
    QMediaPlayer *activePlayer() const;
    bool isPlaying() const;
    double playerPositionForMs(double ms, bool snippetRelative) const;
    // The active player's position for the cursor.
    double cursorPlayerPosition() const;
    // The snippet player's position in processed time from the start of the recording.
    double snippetProcessedPosition() const;
    // Loads path into player and plays it from positionMs; nothing before it is heard.
    void startPlayerAt(QMediaPlayer *player, const QString &path, double positionMs);
    void seekToMs(double ms);
    // Starts the full render muted ahead of the snippet; updateFromCrossFadeTimer hands
    // over from the snippet to it once it can start at once in step with the snippet.
    void beginTakeOver();
    // Pauses the render at full volume aheadMs ahead of the snippet.
    void cueRender(double aheadMs);
    // The render is heard: the snippet pauses and the render is the active player.
    void finishTakeOver();
    // Ends a take-over under way, leaving the snippet the active player.
    void cancelTakeOver();
    // Stops the snippet player once the full render has taken over and is audible.
    void stopSilentSnippetPlayer();
    PlaybackGeometry playbackGeometry() const;
    void setPlayerVolumes(int volume);
    void saveAs();
    // Encodes or copies source to a temporary file beside target, then renames it over
    // target. False, with the reason, when the target could not be written; it is then as it was.
    bool writeSaveTarget(const QString &source, const QString &target, QString *reason);

    // View (mainwindow_plots.cpp, mainwindow_selection.cpp, mainwindow_zoom.cpp, mainwindow_controls.cpp)
    void plotRecording(const WavFile &file, const WavChunk &dataChunk, bool newSource, bool keepZoom,
                       const QString &openedPath, int oldPlotWidth, int oldDurationMs);
    // plotRecording in two steps: the graphs get their points, then the plots are sized and
    // drawn. The load lets go of the samples in between.
    void fillPlots(const WavFile &file, const WavChunk &dataChunk);
    void finishPlots(bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth, int oldDurationMs);
    // The time axis as the plots draw it, for the pixels of the present plot width.
    TimeAxis timeAxis() const;
    bool plotEventFilter(QWidget *plot, QEvent *event);
    bool plotMouseEvent(QEvent *event, const TimeAxis &axis);
    bool plotKeyEvent(QKeyEvent *key, const TimeAxis &axis);
    void paintPlotOverlay(QWidget *plot);
    void clearSelection();
    void repaintPlots();
    void zoomBy(int delta);
    void setPlotWidth(int width);
    void scrollPlotsByWheel(QWheelEvent *event);
    void setModeButtonStyles();
    // The speed and pitch fields (which processing reads) with the processor buttons.
    SoundSettings controlSettings() const;
    // Sets the sliders, the fields and the processor buttons to settings.
    void showSettings(const SoundSettings &settings);
    // Neutral speed and pitch in the sliders and the fields, the processor kept.
    void resetSpeedAndPitch();
    // The same for a recording just loaded, of which nothing processed is heard yet.
    void resetSpeedAndPitchForNewRecording();
    void resetControls(bool checked);
    void switchProcessingMethod(int method);
    void focusPlot();
    void fitPleaseWaitLabel();

    MainWindowForm *ui = nullptr;
    QWidget *scrollContents = nullptr;
    QTimer *playbackTimer = nullptr;
    QTimer *crossFadeTimer = nullptr;
    QTimer *workingTimer = nullptr;
    QElapsedTimer *crossFadeClock = nullptr;
    AboutForm *aboutForm = nullptr;
    FileInfoDialog *fileInfoDialog = nullptr;
    // A window of the main window's own: it stays on top of it and goes with it.
    QMessageBox messageBox;
    // The window is being built: messages wait until it is shown.
    bool building = true;
    bool messagePending = false;
    QMediaPlayer *mainPlayer = nullptr;
    QMediaPlayer *snippetPlayer = nullptr;
    QString currentWavPath;
    QString processedWavPath;
    ViewState view;
    bool resettingControls = false;
    bool controlsChanged = false;
    int durationMs = 0;
    bool selectionDragging = false;
    // The pixel a press began at, against which its release tells a click from a drag.
    double pressX = 0.0;
    int processingMethod = 1;
    int historyIndex = 0;
    QStringList historyLabels;
    QStringList infoLines;
    QStringList recentFiles;
    int graphQuality = 1;
    bool seekPending = false;
    bool resumeAfterRender = false;
    // Where the player just started was sent; the playhead waits until it has passed it.
    double pendingSeekMs = 0.0;
    bool snippetActive = false;
    double snippetStart = 0.0;
    double snippetLength = 0.0;
    double timeScale = 1.0;
    bool renderReady = false;
    bool switchPending = false;
    // Take-over: the render plays muted until its output runs, then waits paused at
    // takeOverTargetMs, just ahead of the snippet, and starts as the snippet gets there;
    // crossFadeClock times its start. takeOverTries counts the starts out of step.
    enum class TakeOverStage { Warming, Cued, Starting };
    TakeOverStage takeOverStage = TakeOverStage::Warming;
    double takeOverTargetMs = 0.0;
    int takeOverTries = 0;
    qint64 processId = 0;
    ProcessThread *renderThread = nullptr;
    // The settings processedWavPath was made with, and those of renderThread's job.
    SoundSettings heardSettings;
    SoundSettings renderSettings;
    // The processed snippet while the snippet player may play it.
    QString snippetWavPath;
    // Processed snippets and renders this window has made; each goes once superseded.
    QStringList processedWorkFiles;
    int workFileRun = 0;
    // Render ends that came while a tool ran in the foreground.
    QList<ProcessThread *> endedRenders;
    bool closeAfterToolRun = false;

    // Runs the Save As dialog; tests answer it here instead of a modal loop.
    std::function<int(QFileDialog *)> saveDialogRunner;

    // Playback tick state kept between calls.
    bool lastTickSnippetActive = false;
    int playheadHoldTicks = 0;
    // Renders that were replaced or killed but whose run has not been handled yet;
    // the destructor waits for them, since destroying a running QThread aborts.
    QList<ProcessThread *> retiredThreads;
    // The working indicator turns its original icon, so that no turn blurs it further.
    QPixmap workingIcon;
    int workingAngle = 0;
};

#endif // TARDIVOX_MAINWINDOW_H
