#ifndef TARDIVOX_RECORDINGANALYSES_H
#define TARDIVOX_RECORDINGANALYSES_H

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/analysis/analysisrunner.h"
#include "core/analysis/notename.h"
#include "core/processing/soundsettings.h"

class NoteStripRunner;
class RecordingSession;

// What the transcriber's views show of the recording shown, found anew for each edit state:
// its pitches and tuning, its beats and key, the key of the session's selection, the note at
// the session's cursor (the playhead while playing) and its note strip; and the beats' uses:
// a dragged selection's ends snapping to them and bar loops, and Tune to A440. The labels,
// the plots and the note strip read it and redraw on its signals.
class RecordingAnalyses : public QObject
{
    Q_OBJECT

public:
    explicit RecordingAnalyses(RecordingSession *session, QObject *parent = nullptr);

    // The recording shown changed (empty for none): analysed anew, what was found goes.
    void showRecording(const QString &wavPath);
    bool recordingShown() const { return !m_wavPath.isEmpty(); }

    // The note under the session's cursor, named at the recording's tuning once it is known.
    NoteName noteAtCursor() const;
    Tuning tuning() const { return m_runner->tuning(); }
    bool tuningPending() const { return m_runner->pitchesPending(); }
    std::shared_ptr<const BeatTrack> beats() const { return m_runner->beats(); }
    // A recording is shown whose beats are still being found.
    bool beatsPending() const { return !beats() && recordingShown(); }
    MusicalKey key() const { return m_runner->key(); }
    bool keyPending() const { return m_runner->keyPending() && recordingShown(); }
    // A selection long enough to tell a key by is there, and its key is looked for.
    bool hasSelectionKey() const { return m_runner->hasSpan(); }
    MusicalKey selectionKey() const { return m_runner->spanKey(); }
    bool selectionKeyPending() const { return m_runner->spanKeyPending(); }

    // The selection is being dragged: its key waits for the drag's end.
    void setSelectionHeld(std::function<bool()> held) { m_selectionHeld = std::move(held); }
    // The selection's key follows the selection as it is now (at the end of a drag).
    void followSelection();

    // Edit > Snap to Beats.
    bool snapToBeats() const { return m_snapToBeats; }
    void setSnapToBeats(bool on);
    // Where a selection's end dragged to ms goes: the nearest beat while snapping, unless
    // placed freely or that beat is the other end's (otherEndMs).
    double snappedMs(double ms, bool freely, double otherEndMs = -1.0) const;

    // Loop Next Bar (step 1) and Loop Previous Bar (-1): the bar step bars from the one looped
    // (else the cursor's) is selected and loops. Without one, message says why.
    void loopBar(int step);
    // The pitch that makes the recording sound at A = 440 Hz, announced by tuned; once the
    // tuning is known, when it is still being found.
    void tuneToA440();

    // The note strip, made while it is shown, of the view's stretch first.
    NoteStripRunner *noteStrips() const { return m_noteStrips; }
    // The pitches, the key or the note strip are still being made.
    bool working() const;
    bool noteStripShown() const { return m_noteStripShown; }
    void setNoteStripShown(bool shown);
    // The stretch of the recording in view, in seconds.
    void setNoteStripRange(double fromSeconds, double toSeconds);

signals:
    // The tuning, the tempo or a key changed, or is being found.
    void resultsChanged();
    // The cursor moved: the note under it may be another.
    void cursorNoteChanged();
    // Other beats are to be drawn (none while they are found).
    void beatsChanged();
    // For the status bar; empty: the message shown goes.
    void message(const QString &text);
    // Tune to A440: the settings to take, heard as after a step of the pitch keys.
    void tuned(const SoundSettings &wanted);
    // A bar loops now, from startMs.
    void barLooped(double startMs);
    void snapToBeatsChanged(bool on);

private:
    void pitchesFound();
    void analysisFailed();
    void makeNoteStrip();

    RecordingSession *m_session = nullptr;
    AnalysisRunner *m_runner = nullptr;
    NoteStripRunner *m_noteStrips = nullptr;
    QString m_wavPath;
    std::function<bool()> m_selectionHeld;
    // Tune to A440 was asked for before the tuning was known.
    bool m_tuneWhenKnown = false;
    bool m_snapToBeats = false;
    bool m_noteStripShown = false;
    double m_stripFromSeconds = 0.0;
    double m_stripToSeconds = 0.0;
};

#endif // TARDIVOX_RECORDINGANALYSES_H
