#ifndef TARDIVOX_LINEACTIONS_H
#define TARDIVOX_LINEACTIONS_H

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class RecordingSession;
class TranscriptPanel;

// The lines' menu entries: File's subtitle files, Playback's line actions and Adjust Lines,
// View's Hide Text and Reveal Line. They act on the session's lines through the transcript
// panel and show what the session holds.
class LineActions : public QObject
{
    Q_OBJECT

public:
    struct Hooks {
        // Where the Open dialogs start.
        std::function<QString()> folder;
        // The state shown, which Find Sentences reads, and the recording's name for its messages.
        std::function<QString()> shownFile;
        std::function<QString()> title;
        // Save Line As, and the frames of a line put on the clipboard.
        std::function<void()> saveLine;
        std::function<void(double startMs, double endMs)> copy;
    };
    // Where the File and Edit menus' entries go: around their Save and Cut.
    struct Places {
        QMenu *file;
        QAction *save;
        QMenu *edit;
        QAction *cut;
    };

    // The actions are the window's own (so their keys work anywhere in it and the key
    // bindings find them by name).
    LineActions(RecordingSession *session, TranscriptPanel *panel, QWidget *window, Hooks hooks, const Places &places);

    // Loop Line, Previous and Next Line, Pause After Each Line, and Adjust Lines.
    void addPlaybackActions(QMenu *menu);
    // Transcript, Hide Text, Reveal Line and Reveal Lines When.
    void addViewActions(QMenu *menu);

signals:
    // For the status bar.
    void note(const QString &text);

private:
    void addFileActions(QMenu *file, QAction *before);
    // A line on its own: File > Save Line As and Edit > Copy Line.
    void addClipActions(const Places &places);
    void addAdjustActions(QMenu *menu);
    void addRevealModes(QMenu *menu);
    QAction *add(QMenu *menu, const char *name, const QString &text, std::function<void()> run);

    RecordingSession *m_session;
    TranscriptPanel *m_panel;
    QWidget *m_window;
    Hooks m_hooks;
};

#endif // TARDIVOX_LINEACTIONS_H
