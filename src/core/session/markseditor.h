#ifndef TARDIVOX_MARKSEDITOR_H
#define TARDIVOX_MARKSEDITOR_H

#include <QObject>
#include <QString>

#include <functional>

#include "core/practice/practicemarks.h"

class RecordingSession;

// The user's markers and named loops of the state shown, which the session keeps: added,
// moved to, chosen, renamed and removed here, with the loop and the marker chosen in their
// lists (which Previous Loop and Next Loop step from).
class MarksEditor : public QObject
{
    Q_OBJECT

public:
    // What the editor takes from the recording's owner.
    struct Hooks {
        // A recording is open.
        std::function<bool()> loaded;
        std::function<bool()> playing;
        // Playback, or the cursor when nothing plays, goes to ms.
        std::function<void(double ms)> seek;
    };
    // Asks for a name (title, suggested, name); false when none was given.
    using NameAsker = std::function<bool(const QString &title, const QString &suggested, QString *name)>;

    explicit MarksEditor(RecordingSession *session, QObject *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setNameAsker(NameAsker asker) { m_askName = std::move(asker); }

    PracticeMarks marks() const;
    // The entries chosen in the lists; -1 for an empty list.
    int chosenLoop() const { return m_loop; }
    int chosenMarker() const { return m_marker; }
    // The user chose an entry in a list without acting on it.
    void setChosen(bool loop, int index);

    // A marker at the cursor.
    void addMarker();
    // To the marker after (or before) the cursor, if any.
    void moveToMarker(bool next);
    void chooseMarker(int index);
    // The selection becomes a loop, named as the user says.
    void saveLoop();
    // The loop becomes the selection; playback loops it at once, else starts at its start.
    void chooseLoop(int index);
    // From the loop chosen, round from the last to the first.
    void stepLoop(int by);
    void renameMark(bool loop, int index);
    void removeMark(bool loop, int index);

signals:
    // The marks shown changed, and with them perhaps the entries chosen.
    void marksShown();
    // Another entry was chosen in a list.
    void chosen();
    // A loop was chosen: it is the selection now.
    void loopChosen(int index);
    // A word for the status bar.
    void note(const QString &text);

private:
    // The entries at the same place, or the nearest there is, once the marks change.
    void followMarks();
    bool askName(const QString &title, const QString &suggested, QString *name) const;

    RecordingSession *m_session;
    Hooks m_hooks;
    NameAsker m_askName;
    int m_loop = -1;
    int m_marker = -1;
};

#endif // TARDIVOX_MARKSEDITOR_H
