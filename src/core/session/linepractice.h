#ifndef TARDIVOX_LINEPRACTICE_H
#define TARDIVOX_LINEPRACTICE_H

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

#include "core/practice/practicerecord.h"
#include "core/shadowing/shadowingplan.h"
#include "core/subtitles/embeddedsubtitles.h"

class QTimer;
class RecordingSession;
class ShadowingRunner;

// The practice of a recording's lines beside its session: where its subtitles and translation
// come from (a file beside it, one the user opens, the recording's own text streams, the
// practice record), and the watch that pauses playback at a line's end (Pause After Each
// Line, a line played on its own, a shadowing pass). The lines themselves are the session's.
class LinePractice : public QObject
{
    Q_OBJECT

public:
    explicit LinePractice(RecordingSession *session, QObject *parent = nullptr);

    // Where ffmpeg writes the streams it reads out, asked at each read.
    void setWorkFolder(std::function<QString()> folder) { m_workFolder = std::move(folder); }

    // The subtitles of a recording just opened: the file beside it in the user's language
    // (with a translation beside, if one is found), else its own streams. Empty: none.
    void loadFor(const QString &recording);
    // False, with the reason told by problem(), when the file or stream is not taken.
    bool openSubtitleFile(const QString &path);
    bool openSubtitleTrack(int track);
    // The translation shown until now stays when these are false.
    bool openTranslationFile(const QString &path);
    bool openTranslationTrack(int track);
    // A file beside the recording in another language than its subtitles, if one is found.
    void offerSiblingTranslation(const QString &path);
    // The subtitles, line and translation of the practice record.
    void applyRecord(const PracticeRecord &record);
    // The recording's own text streams.
    const QVector<SubtitleStream> &streams() const { return m_streams; }

    // One look at playback: whether it plays on from where it was put, where it is (ms of
    // the recording), and how much of the recording early a pause must be asked for to be
    // heard at a line's end.
    struct Look {
        bool playing = false;
        // A player still going to where it was put reports where it was: not looked at.
        bool settling = false;
        double ms = 0.0;
        double leadMs = 0.0;
    };
    // Looked at every few ms while a line's end is watched for.
    void setLook(std::function<Look()> look) { m_look = std::move(look); }
    // A double-clicked line (or a shadowing pass) plays to its end only; -1 for none.
    void playOnly(int line);
    // A line played on its own, to its end: the session goes to it, and playback is asked
    // to move to its start (seekWanted) and play on from there (playWanted).
    void playLine(int line);
    // Playback is at ms now; an end crossed since the last look, however far back that
    // was, is heard.
    void observe(double ms, double leadMs);
    // Playback was moved to ms (a seek): what lies between is not heard. The playhead may
    // still be reported at the old place for a while (live, what the output holds).
    void seeked(double ms);
    // Playback does not run on from the last look; the next one starts a run.
    void stopped();
    // Playback started (from fromMs) or stopped: a first look that comes late still finds
    // the ends played since the start, but the one it last paused at.
    void setPlaying(bool playing, double fromMs);

    // The line Save Line As and Copy Line take: the line looped, else the current one; -1,
    // with why, for none.
    int lineToClip(QString *why) const;

    // Shadowing (linepractice_shadowing.cpp): the lines in turn from the current one, each
    // pass (stepStarted) played on its own, its end heard beginning its silence.
    ShadowingRunner *shadowing() const { return m_shadowing; }
    // The options of the last run, and the speed before it, to go back to at its end.
    const ShadowingOptions &shadowingOptions() const { return m_shadowingOptions; }
    int speedBeforeShadowing() const { return m_speedBeforeShadowing; }
    // practiceSpeeds: the practice loop's speeds, for passes slower first. False when
    // there are no lines or a run is under way.
    bool startShadowing(const ShadowingOptions &options, const QVector<int> &practiceSpeeds);
    // Ends a run as another recording is opened: the speed before it is set, not processed
    // (the recording to come is processed at it), so that the run's end finds it there.
    void dropShadowing();
    // "Line 2 of 5, pass 1 of 3", and whether a silence is held.
    QString shadowingStatus() const;
    // Play/Pause between passes holds the silence or lets it go on; false at other times.
    bool holdShadowingSilence();

signals:
    // A message for a box, once.
    void problem(const QString &title, const QString &text);
    // A note for the status bar.
    void note(const QString &text);
    void streamsChanged();
    void seekWanted(double ms);
    // Play, unless playback runs already.
    void playWanted();
    // Playback reached line's end: it is to pause there.
    void lineEndHeard(int line);

private:
    void setUpShadowing();
    // Pause After Each Line is on, or a line plays alone.
    bool watching() const;
    void lookAtPlayback();
    // A run from fromMs, written on up to writtenMs.
    void startRun(double fromMs, double writtenMs);
    // Pauses at the first end after fromMs up to toMs but skipMs (-1 for none).
    void checkEnds(double fromMs, double toMs, double skipMs);
    bool takeSeek(double ms);
    void applyTranscriptOf(const PracticeRecord &record);
    void applyTranslationOf(const PracticeRecord &record);
    QString workFolder() const;

    RecordingSession *m_session;
    std::function<QString()> m_workFolder;
    QVector<SubtitleStream> m_streams;
    double m_streamOffsetMs = 0.0;
    // What the last subtitles read had to say, which an offered translation's note follows.
    QString m_loadNote;

    QTimer *m_lineEnds = nullptr;
    std::function<Look()> m_look;
    int m_playOnlyLine = -1;
    // The last place looked at; -1 before the first look of a run.
    double m_lastMs = -1.0;
    // How far the run has written: the furthest look and the output's lead at it.
    double m_writtenMs = -1.0;
    // A seek not yet seen in the playhead, and where it went.
    bool m_playing = false;
    // Where the last start was, until the first look of its run; -1 for none.
    double m_playFromMs = -1.0;
    // The end last paused at, which playing on from there does not pause at again (until a
    // seek or a loop's wrap).
    double m_pausedEndMs = -1.0;
    bool m_seekPending = false;
    double m_seekToMs = 0.0;

    ShadowingRunner *m_shadowing = nullptr;
    ShadowingOptions m_shadowingOptions;
    int m_speedBeforeShadowing = 100;
};

#endif // TARDIVOX_LINEPRACTICE_H
