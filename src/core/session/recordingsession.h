#ifndef TARDIVOX_RECORDINGSESSION_H
#define TARDIVOX_RECORDINGSESSION_H

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

#include "core/audio/edithistory.h"
#include "core/audio/infolines.h"
#include "core/practice/practicemarkshistory.h"
#include "core/practice/practicerecord.h"
#include "core/processing/soundsettings.h"
#include "core/session/practicekeeper.h"
#include "core/subtitles/transcript.h"
#include "core/view/viewrange.h"

class LinePractice;
// The state of one open recording that the user changes and every view follows: the sound
// settings, the cursor, the selection, the loop, the edit stack and the marks of each edit
// state, and the practice record they are kept in. Each setter validates what it is given and announces a real change once; a value
// already held announces nothing.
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
    // The user's choice of filters: set, and kept in the practice record.
    bool chooseFilters(const FilterSettings &filters);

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

    // The edit stack: one label per edit, and the state shown (0: the recording as opened).
    // Every state is a file of the workspace, which the window loads before it is shown here.
    int editState() const { return m_history.index; }
    QStringList editLabels() const { return m_history.labels; }
    HistoryActions editActions() const { return m_history.actions(); }
    int undoTarget() const { return m_history.undoTarget(); }
    int redoTarget() const { return m_history.redoTarget(); }
    // A new edit made at the state shown, its state now shown: the redo tail goes, and the
    // new state's marks are the last state's moved by marksEdit.
    void recordEdit(const QString &label, const MarksEdit &marksEdit);
    // Undo or Redo: state, within the stack, is shown with its marks.
    void showEditState(int state);
    // The state after the one shown is gone (its file was replaced).
    void dropRedoTail();
    // A recording just opened: state 0, no edits, these marks.
    void resetEdits(const PracticeMarks &marks = PracticeMarks());
    // The state shown is the one Save As last wrote, or the one opened while none was.
    bool savedShown() const { return m_savedState == m_history.index; }
    // Save As has written the state shown.
    void markSaved() { m_savedState = m_history.index; }

    // The markers and named loops of the state shown.
    PracticeMarks marks() const { return m_marks.at(m_history.index); }
    // The user changed them (a marker added, a loop renamed, ...).
    void setMarks(const PracticeMarks &marks);
    // The marks shown, placed on the recording as opened.
    PracticeMarks marksOnRecording() const { return m_marks.onRecording(m_history.index); }

    // The user's file that edit state 0 was made from.
    QString recordingPath() const { return m_recordingPath; }
    // Its file name as the title shows it.
    QString recordingName() const;
    // A recording just opened from path: state 0, no edits or marks, and no record until
    // restorePractice() reads it.
    void beginRecording(const QString &path);
    // The tags of the user's file, kept through its edits, and the lines File Info shows of
    // them (none once an edit state is shown). beginRecording() clears both.
    QList<InfoTag> infoTags() const { return m_infoTags; }
    QStringList infoLines() const { return m_infoLines; }
    // The bytes of one LIST chunk of the file opened.
    void addInfoList(const QByteArray &listData);
    void clearInfoLines() { m_infoLines.clear(); }

    // The record as it is now: the marks on the recording as opened, the settings, and the
    // cursor while no edit is shown.
    PracticeRecord practiceRecord() const;
    // Reads the record of the recording from the data folder and takes its marks, volume,
    // filters and cursor; applySound, given the record, sets its speed, pitch and processor as a load does.
    // What the session holds then is what later changes are changes from.
    void restorePractice(const QString &dataFolder, const std::function<void(const PracticeRecord &)> &applySound);
    // Saves the record once the user's changes pause (a change of the marks is one by itself).
    PracticeKeeper *practice() const { return m_practice; }
    // The zoom and the time range the plots show.
    ViewRange *view() const { return m_view; }
    // Where the lines come from, and the watch for their ends while playing.
    LinePractice *lines() const { return m_lines; }
    // The recording's lines (subtitles); empty for none.
    const Transcript &transcript() const { return m_transcript; }
    // A new transcript ends a line loop; the selection stays. The translation's source taken
    // as the transcript swaps the two.
    void setTranscript(const Transcript &transcript);
    // The user's edits of the lines (see Transcript), each announced by transcriptChanged
    // and kept in the practice record; a line loop stays on the line it was on (the merged
    // line, a split one's first half) with the line's new edges. False for no change.
    bool setLineText(int index, const QString &text);
    bool mergeLines(int index);
    bool splitLine(int index, double atMs);
    // ms is held within the recording.
    bool moveLineEdge(int index, LineEdge edge, double ms);
    // The line the cursor is in (see Transcript::lineAt); -1 for none.
    int currentLine() const { return m_currentLine; }
    // The line of Next Line (step 1) or Previous Line (step -1) from the line looped, else
    // the current one; before the first line, Next Line goes to the first. -1 for none.
    int lineTarget(int step) const;
    // Moves the cursor to the line's start; a line loop moves to that line. False for no
    // such line.
    bool goToLine(int index);

    // Loop Line: the selection is the line with the padding around it, and loops.
    double linePaddingMs() const { return m_linePaddingMs; }
    void setLinePaddingMs(double ms);
    int loopedLine() const { return m_loopedLine; }
    // Loops the current line, or ends the line loop (the selection stays, unlooped).
    // False when there is no line to loop.
    bool toggleLineLoop();
    // The span Loop Line selects for a line.
    double lineLoopStartMs(int index) const;
    double lineLoopEndMs(int index) const;

    // Pause After Each Line.
    bool pauseAfterEachLine() const { return m_pauseAfterEachLine; }
    void setPauseAfterEachLine(bool on);

    // The translation shown under the lines: a second subtitle file, or a stream of the
    // recording; empty for none. Its lines are matched to the transcript's by time.
    const Transcript &translation() const { return m_translation; }
    void setTranslation(const Transcript &translation);
    // The translation's text under line index; empty for none.
    QString translatedText(int index) const { return m_translatedTexts.value(index); }

    // Hide Text: a line's text is shown once revealed, by Reveal Line or, as chosen, once
    // the line has played. Turning it on hides every line again; so do other subtitles.
    enum class RevealMode { OnRequest, AfterPlayed };
    bool hideText() const { return m_hideText; }
    void setHideText(bool on);
    RevealMode revealMode() const { return m_revealMode; }
    void setRevealMode(RevealMode mode);
    // The line's text is to be shown: Hide Text is off, or the line was revealed.
    bool lineTextShown(int index) const { return !m_hideText || m_revealed.contains(index); }
    // False when there is no such line or its text is shown already.
    bool revealLine(int index);
    // Playback played line index to its end: revealed when lines are revealed so.
    void linePlayed(int index);
    // Playback went on from fromMs to toMs: the lines ending in between have played. A step
    // longer than a playback tick's is a seek, which plays nothing.
    void playedThrough(double fromMs, double toMs);

signals:
    // before: the settings until now, for a listener that follows only some of them.
    void settingsChanged(const SoundSettings &settings, const SoundSettings &before);
    void cursorMoved(double ms, double fromMs);
    void selectionChanged(double startMs, double endMs);
    // The span looped changed, or looping was turned on or off.
    void loopChanged(bool loops, double startMs, double endMs);
    // Another edit state is shown, or the stack's labels changed.
    void editStateChanged(int state);
    // The marks shown changed: by the user, by an edit, or with the state shown.
    void marksChanged();
    void transcriptChanged();
    void currentLineChanged(int line);
    // -1: no line loops now.
    void loopedLineChanged(int line);
    void pauseAfterEachLineChanged(bool on);
    void translationChanged();
    // Every line is hidden again, or shown, with it.
    void hideTextChanged(bool on);
    void revealModeChanged();
    void lineRevealed(int line);

private:
    double bounded(double ms) const;
    // Emits loopChanged when what loops is no longer what looped.
    void announceLoop(bool loopedBefore, double startBefore, double endBefore);
    void followCurrentLine();
    // Shows edited lines; the line loop, if any, goes to loopedAfter.
    void showEditedLines(const Transcript &edited, int loopedAfter);
    void setLoopedLine(int line);
    // Selects and loops line index without ending the line loop on the way.
    void selectLine(int index);

    SoundSettings m_settings;
    double m_lengthMs = 0.0;
    double m_cursorMs = 0.0;
    double m_selectionStartMs = -1.0;
    double m_selectionEndMs = -1.0;
    bool m_wholeSelection = false;
    bool m_loopSelection = true;
    EditHistory m_history;
    PracticeMarksHistory m_marks;
    // The state saved; -1 once an edit has replaced it.
    int m_savedState = 0;
    QString m_recordingPath;
    QList<InfoTag> m_infoTags;
    QStringList m_infoLines;
    PracticeKeeper *m_practice = nullptr;
    ViewRange *m_view = nullptr;
    LinePractice *m_lines = nullptr;

    Transcript m_transcript;
    int m_currentLine = -1;
    int m_loopedLine = -1;
    bool m_selectingLine = false;
    double m_linePaddingMs = 200.0;
    bool m_pauseAfterEachLine = false;

    Transcript m_translation;
    QStringList m_translatedTexts; // one per line
    bool m_hideText = false;
    RevealMode m_revealMode = RevealMode::OnRequest;
    QSet<int> m_revealed;
};

Q_DECLARE_METATYPE(SoundSettings)

#endif // TARDIVOX_RECORDINGSESSION_H
