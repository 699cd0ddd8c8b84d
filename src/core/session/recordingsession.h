#ifndef TARDIVOX_RECORDINGSESSION_H
#define TARDIVOX_RECORDINGSESSION_H

#include <QObject>

#include "core/processing/soundsettings.h"

// The state of one open recording that the user changes and every view follows: the sound
// settings, the cursor, the selection and the loop. Each setter validates what it is given
// and announces a real change once; a value already held announces nothing.
class RecordingSession : public QObject
{
    Q_OBJECT

public:
    explicit RecordingSession(QObject *parent = nullptr);

    // The settings as they are kept: speed within the speed limits, pitch within the pitch
    // limits to the hundredth, a processor of the table (else the one held), volume 0 to 100.
    static SoundSettings validated(const SoundSettings &settings, int heldMethod);

    const SoundSettings &settings() const { return m_settings; }
    // True when the settings changed.
    bool setSettings(const SoundSettings &settings);
    // The speed, pitch and processor of sound; the volume and the filters stay.
    bool setSound(const SoundSettings &sound);
    bool setSpeed(int percent);
    bool setPitch(double semitones);
    bool setMethod(int method);
    bool setFiner(bool on);
    bool setFormants(bool on);
    bool setVolume(int percent);
    bool setFilters(const FilterSettings &filters);

    // Where the user is, in ms of the edit state shown (also the playhead while playing).
    // The length bounds the cursor and the selection; a shorter one moves them within it.
    double lengthMs() const { return m_lengthMs; }
    void setLengthMs(double ms);
    double cursorMs() const { return m_cursorMs; }
    void setCursorMs(double ms);

    // -1 for an end not set. A start after the end is swapped with it.
    double selectionStartMs() const { return m_selectionStartMs; }
    double selectionEndMs() const { return m_selectionEndMs; }
    bool hasSelection() const { return m_selectionStartMs > -1.0 && m_selectionEndMs > -1.0; }
    // The selection is the whole recording (Select All).
    bool wholeSelection() const { return m_wholeSelection; }
    // endMs -1 keeps only the start (Loop Start before Loop End).
    void setSelection(double startMs, double endMs, bool whole = false);
    void clearSelection() { setSelection(-1.0, -1.0); }

    // Playback goes back to the selection's start at its end (Loop Selection).
    bool loopSelection() const { return m_loopSelection; }
    void setLoopSelection(bool on);
    // The span looped, or none (both 0) without a selection or with looping off.
    bool loops() const { return m_loopSelection && hasSelection(); }
    double loopStartMs() const { return loops() ? m_selectionStartMs : 0.0; }
    double loopEndMs() const { return loops() ? m_selectionEndMs : 0.0; }

    // The cursor, the selection and the loop switch, kept while another recording is tried.
    struct Place {
        double cursorMs = 0.0;
        double selectionStartMs = -1.0;
        double selectionEndMs = -1.0;
        bool wholeSelection = false;
        bool loopSelection = true;
    };
    Place place() const
    {
        return {m_cursorMs, m_selectionStartMs, m_selectionEndMs, m_wholeSelection, m_loopSelection};
    }
    void setPlace(const Place &place);

signals:
    // before: the settings until now, for a listener that follows only some of them.
    void settingsChanged(const SoundSettings &settings, const SoundSettings &before);
    void cursorMoved(double ms, double fromMs);
    void selectionChanged(double startMs, double endMs);
    // The span looped changed, or looping was turned on or off.
    void loopChanged(bool loops, double startMs, double endMs);

private:
    double bounded(double ms) const;
    // Emits loopChanged when what loops is no longer what looped.
    void announceLoop(bool loopedBefore, double startBefore, double endBefore);

    SoundSettings m_settings;
    double m_lengthMs = 0.0;
    double m_cursorMs = 0.0;
    double m_selectionStartMs = -1.0;
    double m_selectionEndMs = -1.0;
    bool m_wholeSelection = false;
    bool m_loopSelection = true;
};

Q_DECLARE_METATYPE(SoundSettings)

#endif // TARDIVOX_RECORDINGSESSION_H
