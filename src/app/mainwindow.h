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

#include "audiofiletype.h"

class QCloseEvent;
class QEvent;
class QFileDialog;
class QMediaPlayer;
class QTimer;
class QWheelEvent;
class AboutForm;
class FileInfoDialog;
class ProcessThread;
struct PlaybackGeometry;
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

    void showMessage(const QString &title, const QString &text);
    void showUnexpectedError();

    // File name of the recording opened when nothing more recent can be.
    static QString demoFileName();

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
    void backgroundThreadFinished();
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
    void openFile(const QString &path);
    void openFromDialog();

    // Settings and recent files (mainwindow_settings.cpp)
    QString settingsFilePath() const;
    void loadSettings();
    void saveSettings();
    void addRecentFile(const QString &path);
    void refreshRecentMenu();

    // Edits (mainwindow_edit.cpp, mainwindow_clipboard.cpp, mainwindow_history.cpp)
    int axisSpan() const;
    // Returns the playhead x remembered for after the edit.
    int prepareForEdit();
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
    QMediaPlayer *activePlayer() const;
    bool isPlaying() const;
    double playerPositionForX(int x, bool snippetRelative) const;
    // The active player's position for the cursor.
    double cursorPlayerPosition() const;
    // The snippet player's position in processed time from the start of the recording.
    double snippetProcessedPosition() const;
    // Loads path into player and plays it from positionMs; nothing before it is heard.
    void startPlayerAt(QMediaPlayer *player, const QString &path, double positionMs);
    void seekToX(int x);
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
    // Encodes or copies source to a temporary file beside target, then renames it over target.
    bool writeSaveTarget(const QString &source, const QString &target);

    // View (mainwindow_plots.cpp, mainwindow_selection.cpp, mainwindow_zoom.cpp, mainwindow_controls.cpp)
    void plotRecording(const WavFile &file, const WavChunk &dataChunk, bool newSource, bool keepZoom,
                       const QString &openedPath, int oldPlotWidth, int oldDurationMs);
    // plotRecording in two steps: the graphs get their points, then the plots are sized and
    // drawn. The load lets go of the samples in between.
    void fillPlots(const WavFile &file, const WavChunk &dataChunk);
    void finishPlots(bool newSource, bool keepZoom, const QString &openedPath, int oldPlotWidth, int oldDurationMs);
    bool plotEventFilter(QWidget *plot, QEvent *event);
    void paintPlotOverlay(QWidget *plot);
    void clearSelection();
    void repaintPlots();
    void zoomBy(int delta);
    void setPlotWidth(int width);
    void scrollPlotsByWheel(QWheelEvent *event);
    void setModeButtonStyles();
    void resetControls(bool checked);
    void switchProcessingMethod(int method);
    void focusPlot();

    MainWindowForm *ui = nullptr;
    QWidget *scrollContents = nullptr;
    QTimer *playbackTimer = nullptr;
    QTimer *crossFadeTimer = nullptr;
    QTimer *workingTimer = nullptr;
    QElapsedTimer *crossFadeClock = nullptr;
    AboutForm *aboutForm = nullptr;
    FileInfoDialog *fileInfoDialog = nullptr;
    QMessageBox messageBox;
    QMediaPlayer *mainPlayer = nullptr;
    QMediaPlayer *snippetPlayer = nullptr;
    QString currentWavPath;
    QString processedWavPath;
    double cursorX = 0.0;
    double selectionStart = -1.0;
    double selectionEnd = -1.0;
    bool resettingControls = false;
    bool controlsChanged = false;
    int plotLeftMargin = 0;
    int durationMs = 0;
    bool plotMarginKnown = false;
    bool selectionDragging = false;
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
