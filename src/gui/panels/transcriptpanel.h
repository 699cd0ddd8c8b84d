#ifndef TARDIVOX_TRANSCRIPTPANEL_H
#define TARDIVOX_TRANSCRIPTPANEL_H

#include <QWidget>

#include "core/subtitles/transcript.h"

class QListWidget;
class QPushButton;

// The recording's lines, one row each with its start, and the line actions' buttons. It
// only shows and asks; the window acts through the session.
class TranscriptPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TranscriptPanel(QWidget *parent = nullptr);

    // Every row with its text shown and no translation.
    void showTranscript(const Transcript &transcript);
    // The row's text, or a placeholder while it is hidden; the translation under it, none
    // when empty.
    void showLineText(int line, bool shown, const QString &translation);
    // What a hidden line shows instead of its text.
    static QString hiddenText();
    // Highlights the row and keeps it in view; -1 for none.
    void showCurrentLine(int line);
    void showLineLooped(bool looped);
    void showPauseAfterEachLine(bool on);

    QListWidget *list() const { return rows; }
    QPushButton *loopButton() const { return loop; }
    QPushButton *pauseButton() const { return pause; }

signals:
    // The user typed a line's text (F2 or Return on its row); the row shows the session's.
    void lineTextEdited(int line, const QString &text);
    void lineClicked(int line);
    void lineActivated(int line);
    void previousRequested();
    void loopRequested();
    void nextRequested();
    void pauseAfterEachLineToggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A row's text edited in place; double-click still plays the line.
    void setUpLineEditing();
    QPushButton *button(const QString &text, const QString &name, const QString &tip);
    QString startText(int line) const;

    QListWidget *rows = nullptr;
    QPushButton *loop = nullptr;
    QPushButton *pause = nullptr;
    bool showing = false;
    // The rows' starts and texts, as the transcript has them.
    QVector<SubtitleLine> lines;
};

#endif // TARDIVOX_TRANSCRIPTPANEL_H
