#ifndef TARDIVOX_RECORDINGLOADER_H
#define TARDIVOX_RECORDINGLOADER_H

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "core/audio/wavfile.h"
#include "core/files/stagedsource.h"
#include "core/view/waveformsummary.h"

class BackgroundJob;
class OpenJob;
class WorkFileNames;

// Makes a recording's file the open recording's edit state 0: staged off the window's
// thread by an OpenJob (or at once, for the start), one open at a time, saying what failed
// as text. What an open needs of the window (the players let go of state 0, the edit under
// way stops) it asks by signal or through the functions it is given.
class RecordingLoader : public QObject
{
    Q_OBJECT

public:
    // A failure told: the message box's title and text; no text when there is nothing to
    // say (the open was cancelled).
    struct Problem
    {
        QString title;
        QString text;
    };

    // What a load gives: the file the state is in, its chunks but its samples, and the
    // summary the plots draw.
    struct Loaded
    {
        QString workingPath;
        WavFile headers;
        std::shared_ptr<const WaveformSummary> summary;
    };
    // Converts path into the work file target at once: false with the reason.
    using Converter = std::function<bool(const QString &path, const QString &target, QString *reason)>;

    // names: the instance's work files, which outlive the loader.
    explicit RecordingLoader(WorkFileNames *names, QObject *parent = nullptr);
    ~RecordingLoader() override;

    // Decodes a file opened at once, on the calling thread (the window's tool runs).
    void setForegroundDecoder(SourceDecoder decoder) { decodeNow = std::move(decoder); }
    // Converts a file of another type than WAV into an edit state (the window's tool runs).
    void setConverter(Converter converter) { convertNow = std::move(converter); }
    // The players let go of the file that is about to be replaced.
    void setMediaRelease(std::function<void()> release) { releaseMedia = std::move(release); }

    // What open() falls back on.
    void setFallbackSource(std::function<QString()> source) { fallbackSource = std::move(source); }

    // Stages path off the thread, with the fallback source's file as the fallback.
    void open(const QString &path) { start(path, fallbackSource ? fallbackSource() : QString()); }
    // Stages path off the thread; fallback is what is opened instead when it fails and no
    // recording is open. An open under way gives way to it.
    void start(const QString &path, const QString &fallback);
    bool busy() const { return job != nullptr; }
    OpenJob *openJob() const { return job; }
    QString fallback() const { return fallbackPath; }
    // Stops the open under way, leaving the recording open as it is: failed() follows, without a text.
    void cancel();
    // The same, waiting for its work to stop and saying nothing (for a new open, and at the end).
    void stop();

    // Reads path as the recording's file. A new source becomes edit state 0 (what the open
    // that just ended staged, else staged now; the old state 0 stays whole until the new one
    // is in its place). Otherwise a file of another type than WAV is converted into the file
    // of edit state, and with keepZoom the plots' summary is made anew, or taken from
    // written (an edit's, of what it has just written) when nothing was converted. False,
    // with *problem set and the open recording's files untouched, on failure.
    bool load(const QString &path, bool newSource, int state, bool keepZoom,
              std::shared_ptr<const WaveformSummary> written, Loaded *loaded, Problem *problem);

    // The recording to open at start: the most recent when it may be opened unasked, else
    // demo; *passedOver tells that the most recent was not. What killed instances left in
    // the workspace goes first.
    QString startupFile(const QStringList &recentFiles, const QString &demo, bool *passedOver);
    // Why the most recent file was not reopened at start, once; empty when it was.
    QString takeStartupNote() { return std::exchange(startupNote, QString()); }

signals:
    // An open starts: what else works on the recording stops.
    void aboutToOpen();
    // The step under way, shown with its progress until stepEnded().
    void stepStarted(const QString &text, BackgroundJob *job);
    void stepEnded();
    // The open staged path: it is to be made the recording now (load() with newSource takes it).
    void staged(const QString &path);
    // The open failed or was cancelled.
    void failed(const Problem &problem);

private:
    void jobEnded();
    bool makeStateZero(const QString &path, Loaded *loaded, Problem *problem);
    // Why a file chosen by the user could not be made a work file; no text when cancelled.
    Problem stagingProblem(const QString &path, const StagedSource &staged) const;
    static Problem conversionError(const QString &path, const QString &reason);
    Problem decodeFailure(const QString &path, const ConversionVerdict &verdict) const;

    WorkFileNames *names;
    SourceDecoder decodeNow;
    Converter convertNow;
    std::function<void()> releaseMedia;
    std::function<QString()> fallbackSource;
    OpenJob *job = nullptr;
    // The job whose staged file is being taken, while staged() is handled.
    OpenJob *finished = nullptr;
    QString fallbackPath;
    QString startupNote;
};

#endif // TARDIVOX_RECORDINGLOADER_H
