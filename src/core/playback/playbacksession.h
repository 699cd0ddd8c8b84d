#ifndef TARDIVOX_PLAYBACKSESSION_H
#define TARDIVOX_PLAYBACKSESSION_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/processing/soundsettings.h"

class QElapsedTimer;
class QMediaPlayer;
class LiveEngine;
class PlayableWav;
class QTimer;
class ProcessThread;
class FilterRender;
class RecordingSession;
struct PlaybackGeometry;

// One processing job: what a snippet and its render are made of. Captured once when
// processing starts, so that a snippet cut again later sounds as its render will.
struct PlaybackJob {
    SoundSettings settings;
    QString inputPath;
    int historyIndex = 0;
};

// What the window plays: the processed snippet of a long recording, the background
// render of the whole of it and the take-over from the one to the other, or a whole
// processed file (or the recording itself). Positions given to it are in ms of the
// recording; those of the players are in ms of processed time.
class PlaybackSession : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Stopped,        // nothing plays; Play starts the heard file at the playhead
        Paused,         // the heard file waits where it was paused
        PlayingSnippet,
        AwaitingRender, // the snippet runs out before its render: playback goes on in it
        TakingOver,     // the finished render is cued to take over from the snippet
        PlayingWhole,
        PlayingLive,    // the live engine plays the recording, its speed and pitch changed as it plays
    };
    Q_ENUM(State)

    // Where a seek went.
    enum class Seek { Moved, IntoRender, NeedsRecut, Ignored };

    // What is heard, kept while a processing step may still fail.
    struct Heard {
        QString path;
        QString snippetPath;
        PlaybackJob job;
        SoundSettings settings;
        double timeScale = 1.0;
        bool snippet = false;
        double snippetStart = 0.0;
        double snippetLength = 0.0;
        bool renderReady = false;
    };

    explicit PlaybackSession(QObject *parent = nullptr);
    // Waits for the renders: a QThread destroyed while running aborts the program.
    ~PlaybackSession() override;

    // The volume a player gets when it starts (the volume slider's).
    void setVolumeSource(std::function<int()> source);
    void setRecordingLength(int ms);

    State state() const { return currentState; }
    // The active player sounds.
    bool isPlaying() const;
    // The player just started has not yet passed the place it was sent to.
    bool isSeekPending() const { return seekPending; }
    // The same, checked at a playback tick: false (and no longer pending) once it has.
    bool seekStillPending();
    // Play or Skip to Start: the playhead follows at once, and a render that comes later
    // does not resume playback by itself.
    void settle();
    bool isSnippetHeard() const { return now.snippet; }
    // A finished render waits to take over from the snippet.
    bool isRenderReady() const { return now.renderReady; }
    // Live playback hears the recording itself: its positions are those of the recording.
    double timeScale() const { return liveOn ? 1.0 : now.timeScale; }
    // The snippet's place in processed seconds from the start of the recording.
    double snippetStart() const { return now.snippetStart; }
    double snippetLength() const { return now.snippetLength; }
    QString heardPath() const { return now.path; }
    void setHeardPath(const QString &path) { now.path = path; }
    SoundSettings heardSettings() const { return now.settings; }
    void setHeardSettings(const SoundSettings &settings) { now.settings = settings; }
    const PlaybackJob &job() const { return now.job; }
    QMediaPlayer *mainPlayer() const { return wholePlayer; }
    QMediaPlayer *snippetPlayer() const { return partPlayer; }
    QMediaPlayer *activePlayer() const;
    // Both players let go of their files (and of the devices some are read through).
    void releaseMedia();
    // Processed ms from the start of the recording where the active player is.
    double playheadProcessedMs() const;

    // Transport. pause() is false when nothing played, resume() when nothing was paused.
    void play(double recordingMs);
    bool pause();
    bool resume();
    void stop();
    Seek seek(double recordingMs);
    // Moves the active player only (a selection's loop).
    void moveActivePlayer(double recordingMs);
    // At every playback tick while playing: true when the snippet nears its end and a new
    // one should be cut at the playhead.
    bool followSnippetEnd();
    void setVolume(int volume);

    // Processing: the players stop and let go of their files, and nothing is heard until
    // one of the hear* calls or restoreHeard.
    void beginProcessing();
    void setJob(const PlaybackJob &job) { now.job = job; }
    Heard heard() const;
    // A failed step: what was heard before plays again; its job too when keepJob is false.
    void restoreHeard(const Heard &state, bool keepJob);
    void hearRecording(const QString &path, const SoundSettings &settings);
    void hearSnippet(const QString &path, double start, double length);
    void hearWhole(const SoundSettings &settings);
    // After processing: plays the heard file from recordingMs, or only cues it there.
    void startHeard(bool play, double recordingMs);
    void forgetRecording();
    // The recording was edited into recordingPath: it is heard as it is until it has been
    // processed, and nothing made from the state before (snippet, render, one still running)
    // is heard or saved as its sound. Live playback goes on.
    void forgetProcessed(const QString &recordingPath);

    // Background renders.
    void startRender(const PlaybackJob &job, const QString &outputPath);
    // The current render's result must not be used (also a render that has just ended).
    void killRender();
    // A render waits while a tool runs in the foreground (a snippet the listener waits for).
    void setUpRenderHolds();
    bool isRendering() const;
    bool renderComingFor(const SoundSettings &settings) const;
    // Settings that have been still while heard live, made ready for Save As: nothing when
    // they are heard or being rendered; the recording itself heard as their sound when they
    // do not change it (or it has no frames); else the render of job into renderPath().
    // True when the recording is now heard so.
    bool renderForSave(const PlaybackJob &job, bool hasFrames, const std::function<QString()> &renderPath);
    // What Save As finds of the sound of settings: a render of them to wait for first (while
    // only their snippet or other settings are heard), other settings heard, only the snippet
    // of them, or the whole of them ready to be written.
    enum class SaveSource { AwaitRender, OtherSettings, SnippetOnly, Ready };
    SaveSource saveSource(const SoundSettings &settings) const;
    // The settings the current render is made with (valid while one runs).
    SoundSettings renderSettings() const { return renderJob.settings; }
    // How far the current render is, in percent of the recording; -1 when not known yet
    // or when none runs.
    int renderProgress() const;
    ProcessThread *renderThread() const { return currentRender; }
    QList<ProcessThread *> retiredRenders() const { return retiredThreads; }
    // Handles the renders that ended while a tool ran in the foreground, once none runs.
    void handleEndedRenders();

    // Processed files this session has made; each is removed once nothing uses it.
    void addWorkFile(const QString &path) { workFiles.append(path); }
    void removeSupersededWorkFiles();

    // Live playback (playbacklive.cpp). While it is on, play, pause, resume, stop, seek and
    // the volume go to the live engine, which plays the recording given by setLiveSource;
    // the processed files only serve Save As.
    bool isLive() const { return liveOn; }
    // On: false with the reason when there is no audio output to play through.
    bool setLive(bool on, QString *reason);
    void setLiveSource(const QString &path);
    // What the engine makes of the recording from now on. Once the settings have been
    // still for 6 s, liveSettled() asks for their render.
    void setLiveSettings(const SoundSettings &settings);
    // The recording loops over [startMs, endMs) in the engine; an empty range ends the loop.
    void setLiveLoop(double startMs, double endMs);
    // While live, the engine hears recording's settings and volume as they change, except
    // while held() (a speed being typed is heard once its field is left).
    void followSettings(const RecordingSession *recording, std::function<bool()> held);
    // The followed settings, now: the engine hears them, and a render of others, which would
    // never be heard nor saved, is killed.
    void takeSettings();
    // While live, the engine loops what recording loops, told by its loopChanged, except
    // while held() (a selection being dragged is no loop yet).
    void followLoop(const RecordingSession *recording, std::function<bool()> held);
    // The followed loop, now (live playback turned on, a drag released).
    void takeLoop();
    // Clicks the engine plays before each pass of its loop; 0 for none.
    void setLiveCountIn(int clicks);
    // The settled timer's wait is cut short (Save As needs the render now).
    bool takeLiveSettle();
    // How long the settings stay still before their render starts (the benchmark compares);
    // a negative one restores the program's own.
    void setLiveSettleDelay(int ms);
    LiveEngine *liveEngine() const { return engine; }

    // The filters the file player hears (playbackfilters.cpp). At neutral filters a player
    // plays each file itself; else its filtered copy, made in the background: until it is
    // ready the player plays on what it had, and the copy takes over where it is.
    // followFilters keeps them those of the session's settings from now on.
    void followFilters(const RecordingSession *recording);
    void setFilters(const FilterSettings &filters);
    const FilterSettings &filters() const { return fileFilters; }
    // Where a filtered copy is written; by default a fresh file in the temporary folder.
    void setFilteredFileNamer(std::function<QString()> namer) { filteredNamer = std::move(namer); }
    // The file a player has been given to play (a filtered copy, or the file itself).
    QString playerFile(const QMediaPlayer *player) const;
    bool isFiltering() const { return !filterRenders.isEmpty(); }
    // The finished copy of path through the filters now set; empty when there is none.
    QString filteredCopyOf(const QString &path) const;

    // The crossfade timer while a take-over is under way, for tests.
    QTimer *takeOverTimer() const { return crossFadeTimer; }

signals:
    void stateChanged(PlaybackSession::State state);
    // A render started, or the last one running ended.
    void workingChanged(bool working);
    // The current render is finished and whole.
    void renderSucceeded();
    // A render that was not killed failed; reason is empty when nothing more than its exit
    // code is known. current: it was the render of the heard job.
    void renderFailed(const QString &outputPath, const QString &reason, bool current);
    // The snippet had run out: playback goes on in the render at the playhead.
    void resumeWanted();
    // The live settings have been still for a while: their render may start.
    void liveSettled();
    // The live engine failed; live playback is off for the rest of the session.
    void liveFailed(const QString &reason);
    // The same for an audio output that went away or is not there any more (a device
    // unplugged): setLive(true) tries a new one.
    void liveOutputLost(const QString &reason);
    // The live engine's loop has been heard going back to its start.
    void liveLoopWrapped();
    // seek() moved playback to recordingMs (the playhead may be reported at the old place
    // a while longer).
    void seeked(double recordingMs);
    // A file could not be filtered: its player plays it as it was.
    void filteringFailed(const QString &path, const QString &reason);
    // A player was given the filtered copy of its file.
    void filteredCopyHeard(const QString &copyPath);

private:
    void setState(State state);
    QMediaPlayer *newPlayer();
    // Sets the file a player plays; an empty path clears it.
    void setPlayerFile(QMediaPlayer *player, const QString &path);
    void startPlayerAt(QMediaPlayer *player, const QString &path, double positionMs);
    double playerMsFor(double recordingMs, bool snippetRelative) const;
    PlaybackGeometry geometry() const;
    double processedMs() const;
    double snippetProcessedPosition() const;
    void switchToRender(bool play, double recordingMs);
    State playingState() const;
    void playerPositionChanged(qint64 position);
    void playerStatusChanged();

    // Take-over (playbacktakeover.cpp).
    void beginTakeOver();
    void cueRender(double aheadMs);
    void updateTakeOver();
    void finishTakeOver();
    void cancelTakeOver();
    void handOverPaused();
    bool takingOver() const;

    // Live playback (playbacklive.cpp).
    void setUpLive();
    bool playLive(double recordingMs);
    void liveStateChanged();
    void liveEngineFailed(const QString &reason);
    void liveEngineLost(const QString &reason);
    // Live playback off after a failure; false when it was off already.
    bool leaveLive();

    // Filters (playbackfilters.cpp).
    struct PlayerFiles {
        QString source; // the file the player was asked to play
        QString played; // what it was given
    };
    struct FilteredCopy {
        QString source;
        FilterSettings filters;
        QString path;
    };
    PlayerFiles &filesOf(const QMediaPlayer *player);
    const PlayerFiles &filesOf(const QMediaPlayer *player) const;
    QString fileFor(const QMediaPlayer *player, const QString &path) const;
    const FilteredCopy *readyCopy(const QString &source) const;
    // Each player plays what the filters make of its file, or starts that being made.
    void refilter();
    void startFiltering(const QString &source);
    void filteringEnded(FilterRender *render);
    void swapPlayerFile(QMediaPlayer *player);
    // The copies made of sources that must stay.
    QStringList filteredFilesInUse(const QStringList &sources) const;
    void waitForFiltering();

    // Renders (playbackrenders.cpp).
    void renderEnded(ProcessThread *thread);
    void renderFinished(ProcessThread *thread);
    void releaseRender(ProcessThread *thread);
    void waitForRenders();

    std::function<int()> volumeSource;
    int recordingMs = 0;
    State currentState = State::Stopped;
    QMediaPlayer *wholePlayer = nullptr;
    QMediaPlayer *partPlayer = nullptr;
    // What each player reads a file through when it cannot take the file itself.
    PlayableWav *wholeDevice = nullptr;
    PlayableWav *partDevice = nullptr;
    bool seekPending = false;
    double pendingSeekMs = 0.0;

    // What is heard now.
    Heard now;

    // Take-over: the render plays muted until its output runs, then waits paused at
    // takeOverTargetMs, just ahead of the snippet, and starts as the snippet gets there;
    // crossFadeClock times its start. takeOverTries counts the starts out of step.
    enum class TakeOverStage { Warming, Cued, Starting };
    TakeOverStage takeOverStage = TakeOverStage::Warming;
    double takeOverTargetMs = 0.0;
    int takeOverTries = 0;
    QTimer *crossFadeTimer = nullptr;
    QElapsedTimer *crossFadeClock = nullptr;

    ProcessThread *currentRender = nullptr;
    PlaybackJob renderJob;
    // Renders that were replaced or killed but whose end has not been handled yet.
    QList<ProcessThread *> retiredThreads;
    // Render ends that came while a tool ran in the foreground.
    QList<ProcessThread *> endedRenders;
    QStringList workFiles;

    LiveEngine *engine = nullptr;
    bool liveOn = false;
    QString liveSource;
    QTimer *liveSettleTimer = nullptr;
    double liveLoopStart = 0.0, liveLoopEnd = 0.0;
    const RecordingSession *loopSource = nullptr;
    std::function<bool()> loopHeld;
    const RecordingSession *settingsSource = nullptr;
    std::function<bool()> settingsHeld;

    FilterSettings fileFilters;
    std::function<QString()> filteredNamer;
    PlayerFiles wholeFiles, partFiles;
    QList<FilteredCopy> filteredCopies;
    QList<FilterRender *> filterRenders;
    // A copy that could not be made is not tried again with the same filters.
    QStringList filterFailedFor;
};

#endif // TARDIVOX_PLAYBACKSESSION_H
