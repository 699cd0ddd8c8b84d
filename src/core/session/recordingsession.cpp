#include "core/session/recordingsession.h"

#include <QtMath>

#include "core/processing/processors.h"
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
}

SoundSettings RecordingSession::validated(const SoundSettings &settings, int heldMethod)
{
    SoundSettings valid = settings;
    valid.speed = clampSpeedPercent(settings.speed);
    // The pitch field takes one decimal; NaN or infinity is no pitch at all.
    const double pitch = qIsFinite(settings.pitch) ? clampPitchSemitones(settings.pitch) : 0.0;
    valid.pitch = qRound(pitch * 10.0) / 10.0;
    if (valid.pitch == 0.0)
        valid.pitch = 0.0; // not -0, which the field would show as "-0"
    if (!findProcessor(settings.method))
        valid.method = heldMethod;
    valid.volume = qBound(0, settings.volume, 100);
    return valid;
}

bool RecordingSession::setSettings(const SoundSettings &settings)
{
    const SoundSettings valid = validated(settings, m_settings.method);
    if (valid == m_settings)
        return false;
    const SoundSettings before = m_settings;
    m_settings = valid;
    emit settingsChanged(m_settings, before);
    return true;
}

bool RecordingSession::setSound(const SoundSettings &sound)
{
    SoundSettings wanted = sound;
    wanted.volume = m_settings.volume;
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

bool RecordingSession::setVolume(int percent)
{
    return setSettings(withField(m_settings, &SoundSettings::volume, percent));
}

double RecordingSession::bounded(double ms) const
{
    if (!qIsFinite(ms))
        return 0.0;
    return qBound(0.0, ms, m_lengthMs);
}

void RecordingSession::setLengthMs(double ms)
{
    m_lengthMs = qIsFinite(ms) ? qMax(0.0, ms) : 0.0;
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
    emit cursorMoved(m_cursorMs, from);
    followCurrentLine();
}

void RecordingSession::setSelection(double startMs, double endMs, bool whole)
{
    double start = startMs < 0.0 ? -1.0 : bounded(startMs);
    double end = endMs < 0.0 ? -1.0 : bounded(endMs);
    if (start < 0.0 && end >= 0.0)
        std::swap(start, end);
    if (end >= 0.0 && end < start)
        std::swap(start, end);
    const bool wholeSelection = whole && end >= 0.0;
    if (start == m_selectionStartMs && end == m_selectionEndMs) {
        m_wholeSelection = wholeSelection;
        return;
    }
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
    m_loopSelection = on;
    if (!on)
        setLoopedLine(-1);
    announceLoop(loopedBefore, startBefore, endBefore);
}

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
