/*
 * Connects a session's cursor, selection and loop to two runners that work on the recording's
 * file, and passes their results on as signals. A new path restarts or clears the analyses, and
 * their results come in later, so the getters can be asked before anything is known. A Tune to
 * A440 asked for too early is kept as one flag, taken up again when the pitches arrive and dropped
 * when the analysis fails. The note strip is computed only while shown, from the path and the
 * stretch in view that are kept here.
 */
#include "core/analysis/recordinganalyses.h"

#include "core/analysis/notestriprunner.h"
#include "core/session/recordingsession.h"
#include "core/view/controlmapping.h"

RecordingAnalyses::RecordingAnalyses(RecordingSession *session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_runner(new AnalysisRunner(this))
    , m_noteStrips(new NoteStripRunner(this))
{
    connect(m_runner, &AnalysisRunner::pitchesReady, this, &RecordingAnalyses::pitchesFound);
    connect(m_runner, &AnalysisRunner::beatsReady, this, [this] {
        emit resultsChanged();
        emit beatsChanged();
    });
    connect(m_runner, &AnalysisRunner::keyReady, this, &RecordingAnalyses::resultsChanged);
    connect(m_runner, &AnalysisRunner::spanKeyReady, this, &RecordingAnalyses::resultsChanged);
    connect(m_runner, &AnalysisRunner::failed, this, &RecordingAnalyses::analysisFailed);
    connect(session, &RecordingSession::selectionChanged, this, &RecordingAnalyses::followSelection);
    connect(session, &RecordingSession::cursorMoved, this, &RecordingAnalyses::cursorNoteChanged);
}

void RecordingAnalyses::showRecording(const QString &wavPath)
{
    // A tune still waiting was meant for the recording before; left set, it would retune this one
    // when its pitches arrive.
    m_tuneWhenKnown = false;
    m_wavPath = wavPath;
    if (wavPath.isEmpty())
        m_runner->clear();
    else
        m_runner->analyse(wavPath);
    // Called directly, so that the selection's key is looked for in the new recording without
    // waiting for the selection to change.
    followSelection();
    makeNoteStrip();
    emit cursorNoteChanged();
    emit resultsChanged();
    emit beatsChanged();
}

NoteName RecordingAnalyses::noteAtCursor() const
{
    const std::shared_ptr<const PitchTrack> pitches = m_runner->pitches();
    // Before the pitches are there hz is 0, the same value pitchAt gives where nothing is pitched,
    // so both cases are named alike.
    const double hz = pitches ? pitches->pitchAt(m_session->cursorMs()) : 0.0;
    // A recording 20 cents sharp has a reference of about 445.1 Hz, so its own A is measured
    // against that and not against 440.
    const Tuning found = m_runner->tuning();
    return nameNote(hz, found.known ? found.referenceHz() : 440.0);
}

void RecordingAnalyses::pitchesFound()
{
    emit cursorNoteChanged();
    emit resultsChanged();
    // The flag is still set during this call: tuneToA440 reads from it that the user has been
    // waiting, and clears it itself.
    if (m_tuneWhenKnown)
        tuneToA440();
}

void RecordingAnalyses::analysisFailed()
{
    // A recording that cannot be read has been said so by its load; here it has no note.
    if (m_tuneWhenKnown)
        emit message(tr("Tune to A440: the tuning of the recording could not be found."));
    m_tuneWhenKnown = false;
    emit cursorNoteChanged();
    emit resultsChanged();
}

void RecordingAnalyses::followSelection()
{
    // Shorter, a selection holds too few chords to tell a key by.
    constexpr double shortestMs = 10000.0;
    const RecordingSession &s = *m_session;
    const bool held = m_selectionHeld && m_selectionHeld();
    // A selection of exactly 10000 ms is still too short. During a drag the key is cleared, not
    // kept, so whoever ends the drag has to call this again.
    if (!held && s.hasSelection() && !s.wholeSelection() && s.selectionEndMs() - s.selectionStartMs() > shortestMs)
        m_runner->analyseSpanKey(s.selectionStartMs(), s.selectionEndMs());
    else
        m_runner->clearSpanKey();
    emit resultsChanged();
}

void RecordingAnalyses::setSnapToBeats(bool on)
{
    if (on == m_snapToBeats)
        return;
    m_snapToBeats = on;
    emit snapToBeatsChanged(on);
}

double RecordingAnalyses::snappedMs(double ms, bool freely, double otherEndMs) const
{
    if (!m_snapToBeats || freely)
        return ms;
    // With beats at 1000 and 1500 ms, 1200 goes to 1000, but stays 1200 if the other end is at
    // 1000. The comparison below is exact, so it catches an end that was itself snapped to that
    // beat.
    const double beatMs = m_runner->beatGrid().nearestBeat(ms);
    // Both ends on one beat would be a selection of no length, nothing to loop.
    return beatMs == otherEndMs ? ms : beatMs;
}

void RecordingAnalyses::loopBar(int step)
{
    const BeatGrid &grid = m_runner->beatGrid();
    if (grid.barCount() == 0) {
        emit message(beatsPending() ? tr("The beats of the recording are still being found.")
                                    : tr("The recording has too few beats to make bars of."));
        return;
    }
    // From the bar looped, else from the one the cursor is in.
    const double fromMs = m_session->loops() ? m_session->loopStartMs() : m_session->cursorMs();
    const int index = grid.barFrom(fromMs, step);
    if (index < 0) {
        emit message(step > 0 ? tr("There is no bar after this one.") : tr("There is no bar before this one."));
        return;
    }
    const BeatGrid::Bar bar = grid.bar(index);
    // The bar is selected before looping is turned on, so that the loop starts out on the new bar
    // and not on the selection before it.
    m_session->setSelection(bar.startMs, bar.endMs);
    m_session->setLoopSelection(true);
    // Read back from the session, so that listeners get the start it really holds.
    emit barLooped(m_session->selectionStartMs());
}

// Runs a second time, from pitchesFound, when the first call found the tuning pending.
void RecordingAnalyses::tuneToA440()
{
    if (m_runner->pitchesPending()) {
        // Done as soon as the tuning is known.
        m_tuneWhenKnown = true;
        emit message(tr("Tune to A440: waiting for the tuning of the recording\u2026"));
        return;
    }
    // Remembered before the flag is cleared, because two steps further down depend on it.
    const bool waited = m_tuneWhenKnown;
    m_tuneWhenKnown = false;
    const Tuning found = m_runner->tuning();
    if (!found.known) {
        emit message(tr("Tune to A440: the recording has too little pitched sound to tell its tuning."));
        return;
    }
    if (waited)
        emit message(QString());
    SoundSettings wanted = m_session->settings();
    // The pitch is replaced, not added to: at +20 cents -0.2 semitones are asked for, whatever was
    // set before. Asking again then finds nothing to change.
    wanted.pitch = clampPitchSemitones(found.semitonesToA440());
    if (wanted.pitch == m_session->settings().pitch)
        return;
    emit tuned(wanted);
    // The action's own trigger came before the tuning did.
    if (waited)
        m_session->practice()->changed();
}

void RecordingAnalyses::setNoteStripShown(bool shown)
{
    m_noteStripShown = shown;
    if (shown)
        makeNoteStrip();
    else
        m_noteStrips->clear();
}

void RecordingAnalyses::setNoteStripRange(double fromSeconds, double toSeconds)
{
    // Kept while the strip is hidden too, so that makeNoteStrip starts with the right stretch once
    // it is shown.
    m_stripFromSeconds = fromSeconds;
    m_stripToSeconds = toSeconds;
    // What is in view is made first, wherever the view goes while the strip is made.
    m_noteStrips->setWanted(fromSeconds, toSeconds);
}

void RecordingAnalyses::makeNoteStrip()
{
    // A recording changed while the strip is hidden is caught up with when setNoteStripShown(true)
    // comes back here.
    if (!m_noteStripShown)
        return;
    if (m_wavPath.isEmpty())
        m_noteStrips->clear();
    else
        m_noteStrips->compute(m_wavPath, m_stripFromSeconds, m_stripToSeconds);
}

// Beats and the selection's key are not counted, so beatsPending() can still be true when this is
// false.
bool RecordingAnalyses::working() const
{
    return m_runner->pitchesPending() || m_runner->keyPending() || m_noteStrips->busy();
}
