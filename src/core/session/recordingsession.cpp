/*
 * Turns each request to change the open recording into a validated value, a stored field and, when
 * the value differs, a signal. Sound changes funnel through setSettings, positions through
 * bounded, and changes of the looped span through announceLoop, which compares it before and
 * after. The index in m_history picks the marks shown, so an edit has to go into both histories
 * under one number. A record is restored between the keeper's open() and begin(), so the values
 * applied become the starting point and do not count as changes.
 */
#include "core/session/recordingsession.h"

#include "core/session/linepractice.h"

#include <QtMath>

#include "core/files/audiofiletype.h"
#include "core/files/localfilename.h"
#include "core/processing/processors.h"
#include "core/session/practicekeeper.h"
#include "core/view/controlmapping.h"

namespace {

// The settings with one field changed: each one-field setter goes through setSettings.
template <typename T>
SoundSettings withField(SoundSettings settings, T SoundSettings::*field, T value)
{
    settings.*field = value;
    return settings;
}

} // namespace

RecordingSession::RecordingSession(QObject *parent)
    : QObject(parent)
{
    // For queued connections and signal spies.
    qRegisterMetaType<SoundSettings>();
    m_view = new ViewRange(this);
    // The keeper asks for the record through this callback, so it gets the state of that moment.
    // It has to exist before the connects below, which name it as receiver.
    m_practice = new PracticeKeeper([this] { return practiceRecord(); }, this);
    // A marker's way to the disk: set here, announced, saved.
    connect(this, &RecordingSession::marksChanged, m_practice, &PracticeKeeper::changed);
    // These signals also fire while a recording is begun or restored; the keeper's forget(),
    // open() and begin() keep those from counting. settingsChanged is not connected, so a sound
    // change alone asks for no save.
    connect(this, &RecordingSession::translationChanged, m_practice, &PracticeKeeper::changed);
    connect(this, &RecordingSession::hideTextChanged, m_practice, &PracticeKeeper::changed);
    connect(this, &RecordingSession::revealModeChanged, m_practice, &PracticeKeeper::changed);
    connect(this, &RecordingSession::pauseAfterEachLineChanged, m_practice, &PracticeKeeper::changed);
    m_lines = new LinePractice(this, this);
}

SoundSettings RecordingSession::validated(const SoundSettings &settings, int heldMethod)
{
    SoundSettings valid = settings;
    valid.speed = clampSpeedPercent(settings.speed);
    // The pitch field takes hundredths (Tune to A440 sets cents); NaN or infinity is no pitch at all.
    const double pitch = qIsFinite(settings.pitch) ? clampPitchSemitones(settings.pitch) : 0.0;
    valid.pitch = qRound(pitch * 100.0) / 100.0;
    if (valid.pitch == 0.0)
        valid.pitch = 0.0; // not -0, which the field would show as "-0"
    // A number without a processor, as a record may hold, leaves the one in use.
    if (!findProcessor(settings.method))
        valid.method = heldMethod;
    valid.volume = qBound(0, settings.volume, 100);
    valid.filters = settings.filters.validated();
    return valid;
}

bool RecordingSession::setSettings(const SoundSettings &settings)
{
    // Compared after validation: asking for volume 130 while 100 is held returns false and emits
    // nothing.
    const SoundSettings valid = validated(settings, m_settings.method);
    if (valid == m_settings)
        return false;
    const SoundSettings before = m_settings;
    // Stored before the signal, so a listener that calls settings() finds the new values and has
    // the old ones as its second argument.
    m_settings = valid;
    emit settingsChanged(m_settings, before);
    return true;
}

bool RecordingSession::setSound(const SoundSettings &sound)
{
    SoundSettings wanted = sound;
    wanted.volume = m_settings.volume;
    wanted.filters = m_settings.filters;
    return setSettings(wanted);
}

bool RecordingSession::setSpeed(int percent)
{
    return setSettings(withField(m_settings, &SoundSettings::speed, percent));
}

bool RecordingSession::setPitch(double semitones)
{
    return setSettings(withField(m_settings, &SoundSettings::pitch, semitones));
}

bool RecordingSession::setMethod(int method)
{
    return setSettings(withField(m_settings, &SoundSettings::method, method));
}

bool RecordingSession::setFiner(bool on)
{
    return setSettings(withField(m_settings, &SoundSettings::finer, on));
}

bool RecordingSession::setFormants(bool on)
{
    return setSettings(withField(m_settings, &SoundSettings::formants, on));
}

bool RecordingSession::setVolume(int percent)
{
    return setSettings(withField(m_settings, &SoundSettings::volume, percent));
}

bool RecordingSession::setFilters(const FilterSettings &filters)
{
    return setSettings(withField(m_settings, &SoundSettings::filters, filters));
}

// Unlike setFilters, which restorePractice uses, this tells the keeper, and only when the filters
// really changed.
bool RecordingSession::chooseFilters(const FilterSettings &filters)
{
    if (!setFilters(filters))
        return false;
    m_practice->changed();
    return true;
}

// With a length of 5000, -20 gives 0 and 7000 gives 5000; NaN or infinity gives 0. While the
// length is 0 every position is 0, so the length has to be set before positions are.
double RecordingSession::bounded(double ms) const
{
    if (!qIsFinite(ms))
        return 0.0;
    return qBound(0.0, ms, m_lengthMs);
}

void RecordingSession::setLengthMs(double ms)
{
    m_lengthMs = qIsFinite(ms) ? qMax(0.0, ms) : 0.0;
    // The held values are passed through their setters again to be cut to the new length: at 5000,
    // a selection of 4000 to 8000 becomes 4000 to 5000. An end moved this way also ends a line
    // loop.
    setCursorMs(m_cursorMs);
    setSelection(m_selectionStartMs, m_selectionEndMs, m_wholeSelection);
}

void RecordingSession::setCursorMs(double ms)
{
    const double at = bounded(ms);
    if (at == m_cursorMs)
        return;
    const double from = m_cursorMs;
    m_cursorMs = at;
    // The move is announced before any change of line, so listeners of currentLineChanged come
    // after the cursor is known.
    emit cursorMoved(m_cursorMs, from);
    followCurrentLine();
}

void RecordingSession::setSelection(double startMs, double endMs, bool whole)
{
    // Any negative value means not set and is held as -1; bounded would turn it into 0, a real
    // position.
    double start = startMs < 0.0 ? -1.0 : bounded(startMs);
    double end = endMs < 0.0 ? -1.0 : bounded(endMs);
    // An end alone becomes a start alone: -1 and 3000 are held as 3000 and -1.
    if (start < 0.0 && end >= 0.0)
        std::swap(start, end);
    if (end >= 0.0 && end < start)
        std::swap(start, end);
    const bool wholeSelection = whole && end >= 0.0;
    // The same ends again change only the whole flag: nothing is announced, and a line loop goes
    // on.
    if (start == m_selectionStartMs && end == m_selectionEndMs) {
        m_wholeSelection = wholeSelection;
        return;
    }
    // The loop is derived from the fields set below, so its old span has to be read first.
    const bool loopedBefore = loops();
    const double startBefore = loopStartMs();
    const double endBefore = loopEndMs();
    m_selectionStartMs = start;
    m_selectionEndMs = end;
    m_wholeSelection = wholeSelection;
    // A selection of the user's own ends the line loop.
    if (!m_selectingLine)
        setLoopedLine(-1);
    emit selectionChanged(m_selectionStartMs, m_selectionEndMs);
    announceLoop(loopedBefore, startBefore, endBefore);
}

void RecordingSession::setLoopSelection(bool on)
{
    if (on == m_loopSelection)
        return;
    const bool loopedBefore = loops();
    const double startBefore = loopStartMs();
    const double endBefore = loopEndMs();
    // The switch is kept even without a selection; announceLoop then stays silent, as nothing
    // loops before or after.
    m_loopSelection = on;
    if (!on)
        setLoopedLine(-1);
    announceLoop(loopedBefore, startBefore, endBefore);
}

// The length of the recording the place belongs to has to be set first, since the selection and
// cursor are bounded by it.
void RecordingSession::setPlace(const Place &place)
{
    setSelection(place.selectionStartMs, place.selectionEndMs, place.wholeSelection);
    setLoopSelection(place.loopSelection);
    setCursorMs(place.cursorMs);
}

void RecordingSession::announceLoop(bool loopedBefore, double startBefore, double endBefore)
{
    if (loops() == loopedBefore && loopStartMs() == startBefore && loopEndMs() == endBefore)
        return;
    emit loopChanged(loops(), loopStartMs(), loopEndMs());
}

// With state 3 saved and state 2 shown after an Undo, the new edit becomes state 3, which
// savedShown() must not take for the saved one. A saved state 1 stays valid.
void RecordingSession::recordEdit(const QString &label, const MarksEdit &marksEdit)
{
    // A state saved after the one shown is gone; the new one takes its number.
    if (m_savedState >= m_history.index + 1)
        m_savedState = -1;
    // Recorded first, so that the index is already the new state's when the marks are added under
    // it.
    m_history.record(label);
    m_marks.recordEdit(m_history.index, marksEdit);
    emit editStateChanged(m_history.index);
    emit marksChanged();
}

void RecordingSession::showEditState(int state)
{
    // There is one state more than there are labels: three edits give states 0 to 3.
    const int shown = qBound(0, state, m_history.labels.size());
    if (shown == m_history.index)
        return;
    m_history.index = shown;
    emit editStateChanged(m_history.index);
    emit marksChanged();
}

void RecordingSession::dropRedoTail()
{
    if (m_history.redoTarget() == m_history.index)
        return;
    m_history.dropRedoTail();
    emit editStateChanged(m_history.index);
}

void RecordingSession::resetEdits(const PracticeMarks &marks)
{
    m_history.clear();
    // The recording as opened counts as saved until an edit is shown.
    m_savedState = 0;
    m_marks.reset(marks);
    emit editStateChanged(m_history.index);
    emit marksChanged();
}

void RecordingSession::setMarks(const PracticeMarks &marks)
{
    // Equal marks stop here, because marksChanged would ask the keeper for a save.
    if (marks == m_marks.at(m_history.index))
        return;
    m_marks.set(m_history.index, marks);
    emit marksChanged();
}

QString RecordingSession::recordingName() const
{
    return fileNameOf(displayedFileName(m_recordingPath));
}

void RecordingSession::beginRecording(const QString &path)
{
    // Has to come first: clearing the text switch and the marks below emits signals the keeper
    // listens to, and the emptied state must not be saved as the earlier recording's.
    m_practice->forget();
    m_recordingPath = path;
    m_infoTags.clear();
    m_infoLines.clear();
    // Hide Text is of the recording, kept in its record; the way lines are revealed stays.
    setHideText(false);
    resetEdits();
}

void RecordingSession::addInfoList(const QByteArray &listData)
{
    // Appended, so several LIST chunks of one file add up.
    m_infoLines.append(infoLinesFromList(listData));
    m_infoTags.append(infoTagsFromList(listData));
}

PracticeRecord RecordingSession::practiceRecord() const
{
    PracticeRecord record;
    // Edits live only in this session: the marks are kept as they fall on the file itself.
    record.marks = marksOnRecording();
    record.speedPercent = m_settings.speed;
    record.pitchSemitones = m_settings.pitch;
    record.processingMethod = m_settings.method;
    record.volume = m_settings.volume;
    record.finerEngine = m_settings.finer;
    record.keepFormants = m_settings.formants;
    record.filters = m_settings.filters;
    // The cursor is a time in the edit state shown, which after an edit need not be the same place
    // in the file, so 0 is kept then.
    record.cursorMs = m_history.index == 0 ? qRound64(m_cursorMs) : 0;
    // The subtitles shown, and the line the user is at.
    record.subtitlePath = m_transcript.sourcePath();
    // A line number means something only with lines to count in: those of a source file, or own
    // lines stored in the record.
    const bool kept = !m_transcript.sourcePath().isEmpty() || m_transcript.isOwn();
    record.subtitleTrack = m_transcript.sourcePath().isEmpty() ? -1 : m_transcript.track();
    record.line = kept ? m_currentLine : -1;
    // Lines found or edited exist nowhere else.
    if (m_transcript.isOwn())
        record.lines = m_transcript.lines();
    record.translationPath = m_translation.sourcePath();
    record.translationTrack = m_translation.sourcePath().isEmpty() ? -1 : m_translation.track();
    record.hideText = m_hideText;
    record.revealAfterPlayed = m_revealMode == RevealMode::AfterPlayed;
    record.pauseAfterEachLine = m_pauseAfterEachLine;
    return record;
}

void RecordingSession::restorePractice(const QString &dataFolder,
                                       const std::function<void(const PracticeRecord &)> &applySound)
{
    // From here until begin() the signals of the setters below count as no change.
    const PracticeRecordFile file = m_practice->open(dataFolder, m_recordingPath);
    if (file.state == PracticeRecordFile::State::Valid) {
        resetEdits(file.record.marks);
        setVolume(file.record.volume);
        setFilters(file.record.filters);
        // Bounded by the length, which therefore has to be set before the record is restored.
        setCursorMs(double(file.record.cursorMs));
        setHideText(file.record.hideText);
        setRevealMode(file.record.revealAfterPlayed ? RevealMode::AfterPlayed : RevealMode::OnRequest);
        setPauseAfterEachLine(file.record.pauseAfterEachLine);
        applySound(file.record);
    }
    // Called whatever the state of the file, since changes count again only from here; a recording
    // without a valid record starts from what the session holds.
    m_practice->begin(file);
}
