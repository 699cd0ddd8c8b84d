#ifndef TARDIVOX_TRANSCRIPTPANEL_H
#define TARDIVOX_TRANSCRIPTPANEL_H

#include <QWidget>

#include <functional>

#include "core/subtitles/transcript.h"

class LineSpans;
class QListWidget;
class QMenu;
class QMessageBox;
class QProgressDialog;
class QPushButton;
class RecordingSession;
class SentenceDialog;

// The recording's lines, one row each with its start, and the line actions' buttons: a view
// of the session's lines, which it draws as they change and edits as the user asks (a line's
// text, Merge, Split, Find Sentences, Reveal Line). What the window does (moving playback)
// it asks by signal.
class TranscriptPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TranscriptPanel(RecordingSession *session, QWidget *parent = nullptr);

    // Every row with its text shown and no translation.
    void showTranscript(const Transcript &transcript);
    // The row's text, or a placeholder while it is hidden; the translation under it, none
    // when empty.
    void showLineText(int line, bool shown, const QString &translation);
    // What a hidden line shows instead of its text.
    static QString hiddenText();
    // Highlights the row and keeps it in view; -1 for none.
    void showCurrentLine(int line);
    void showPauseAfterEachLine(bool on);

    // View > Transcript, the window's: the panel is shown while it is checked and there
    // are lines.
    void setShownAction(QAction *action);
    QAction *shownAction() const { return shown; }
    // File > Subtitle Track: the recording's own text streams, the one shown checked.
    QMenu *trackMenu() const { return tracks; }
    // The same lines on the plots.
    LineSpans *spans() const { return lineSpans; }

    QListWidget *list() const { return rows; }
    QPushButton *loopButton() const { return loop; }
    QPushButton *pauseButton() const { return pause; }

    // The line actions on the session's lines (transcriptpanel_edits.cpp); what cannot be
    // done is said by note().
    void toggleLineLoop();
    // Next Line (step 1) or Previous Line (step -1).
    void stepLine(int step);
    void revealCurrentLine();
    void mergeCurrentLine();
    void splitLineAtCursor();
    // Finds the sentences of wavPath (the state shown) off the window's thread, with
    // progress; title names the recording in a message. True when lines were found.
    bool findSentences(const QString &wavPath, const QString &title);
    // Writes the lines to a SubRip file the user chooses.
    void saveSubtitlesAs();
    // Merge and Split in the rows' context menu.
    void addRowMenu(QAction *merge, QAction *split);

    // Tests answer these instead of a modal loop.
    std::function<int(SentenceDialog *)> sentenceDialogRunner;
    std::function<int(QProgressDialog *)> sentenceProgressRunner;
    std::function<int(QMessageBox *)> replaceLinesRunner;
    // Asks where Save Subtitles As writes (suggested given); empty for nowhere.
    std::function<QString(const QString &suggested)> subtitleFileAsker;

signals:
    // The user typed a line's text (F2 or Return on its row); the row shows the session's.
    void lineTextEdited(int line, const QString &text);
    // Playback is to go to ms (a row clicked, Next or Previous Line).
    void seekWanted(double ms);
    // A row double-clicked: the line is to play on its own.
    void lineActivated(int line);
    // A message for a box, and a note for the status bar.
    void problem(const QString &title, const QString &text);
    void note(const QString &text);
    // The panel was shown or hidden.
    void visibilityChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followSession();
    void showWhenLines();
    void fillTrackMenu();
    // Every row's text as the session shows it.
    void showLineTexts();
    // True when the lines shown may go: none of the user's own with text, or the user says so.
    bool mayReplaceLines();
    // A row's text edited in place; double-click still plays the line.
    void setUpLineEditing();
    QPushButton *button(const QString &text, const QString &name, const QString &tip);
    QString startText(int line) const;

    RecordingSession *session;
    QListWidget *rows = nullptr;
    QAction *shown = nullptr;
    QMenu *tracks = nullptr;
    LineSpans *lineSpans = nullptr;
    QPushButton *loop = nullptr;
    QPushButton *pause = nullptr;
    bool showing = false;
    // The rows' starts and texts, as the transcript has them.
    QVector<SubtitleLine> lines;
};

#endif // TARDIVOX_TRANSCRIPTPANEL_H
