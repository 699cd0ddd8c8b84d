/*
 * The list is rebuilt from the session's transcript and then dressed row by row with hidden text,
 * translation and the current line. Nothing the user does changes a row directly: clicks, buttons
 * and typed text go to the session or out as signals, and the session's own signals bring the
 * result back to the rows. Row numbers and line numbers are the same, which the rebuilding in
 * showTranscript() keeps true. The rows, the editor within a row and the window's shortcuts
 * compete for F2 and Return, and eventFilter() decides between them.
 */
#include "gui/panels/transcriptpanel.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/session/linepractice.h"
#include "core/session/recordingsession.h"
#include "gui/panels/markspanel.h"
#include "gui/plots/linespans.h"
#include "gui/panels/transcriptrowdelegate.h"

namespace {

// A row's text as typed, in the row's place: the line's own text (the row also shows its
// start), handed on instead of written into the row; drawn with its translation.
class LineTextDelegate : public TranscriptRowDelegate
{
public:
    LineTextDelegate(TranscriptPanel *panel, std::function<void(int, const QString &)> edited)
        : TranscriptRowDelegate(panel)
        , panel(panel)
        , edited(std::move(edited))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setAccessibleName(TranscriptPanel::tr("Line text"));
        // The panel's eventFilter() sees the editor's keys too, which keeps F2 typed here from
        // reaching a shortcut of the window.
        editor->installEventFilter(panel);
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(oneRow(index));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        // Compared in its one-row form, so that an editor closed without a change keeps the line
        // breaks: "a\nb" is edited as "a b", and "a b" handed back counts as unchanged. The row
        // itself is not written; it waits for the session.
        if (text != oneRow(index))
            edited(index.row(), text);
    }

private:
    static QString oneRow(const QModelIndex &index)
    {
        // UserRole holds the line's bare text, set in showTranscript(), whereas the row's display
        // text begins with the start time and may be the placeholder. A QLineEdit has a single
        // row, so line breaks become spaces.
        return index.data(Qt::UserRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

    TranscriptPanel *panel;
    std::function<void(int, const QString &)> edited;
};

bool isEditKey(const QKeyEvent *key)
{
    return key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_F2;
}

bool isReturn(const QKeyEvent *key)
{
    // Enter on the number pad carries KeypadModifier, which must not count as a modifier held
    // down.
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

} // namespace

TranscriptPanel::TranscriptPanel(RecordingSession *session, QWidget *parent)
    : QWidget(parent)
    , session(session)
{
    setAccessibleName(tr("Transcript"));
    rows = new QListWidget(this);
    rows->setObjectName(QStringLiteral("transcriptList"));
    rows->setAccessibleName(tr("Transcript lines"));
    rows->setWordWrap(true);
    rows->setUniformItemSizes(false);
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->setItemDelegate(new TranscriptRowDelegate(rows));
    // One row in the smallest window, a few in a larger one; the plots take the rest.
    const int row = fontMetrics().lineSpacing() + 4;
    // With a line spacing of 16 and a frame of 1, row is 20, so the list is between 22 and 102
    // pixels high.
    rows->setMinimumHeight(row + 2 * rows->frameWidth());
    rows->setMaximumHeight(5 * row + 2 * rows->frameWidth());
    rows->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows, 1);
    auto *previous = button(tr("Previous"), "btnPreviousLine", tr("Previous Line (Alt+Up)"));
    auto *next = button(tr("Next"), "btnNextLine", tr("Next Line (Alt+Down)"));
    loop = button(tr("Loop Line"), "btnLoopLine", tr("Loop the current line (S)"));
    loop->setCheckable(true);
    pause = button(tr("Pause Each"), "btnPauseAfterLine", tr("Pause After Each Line (A)"));
    pause->setCheckable(true);
    for (QPushButton *b : {previous, next, loop, pause})
        layout->addWidget(b, 0, Qt::AlignTop);

    tracks = new QMenu(tr("Subtitle Trac&k"), this);
    tracks->setObjectName(QStringLiteral("menuSubtitleTrack"));
    lineSpans = new LineSpans(session, this);
    setUpLineEditing();
    connect(rows, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int line = rows->row(item);
        // A row past the session's lines has no start to seek to.
        if (line < this->session->transcript().size())
            emit seekWanted(this->session->transcript().line(line).startMs);
    });
    connect(rows, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { emit lineActivated(rows->row(item)); });
    connect(previous, &QPushButton::clicked, this, [this] { stepLine(-1); });
    connect(next, &QPushButton::clicked, this, [this] { stepLine(1); });
    // The click has already flipped the checkable button, so it is flipped back here. After that
    // only loopedLineChanged sets it, and a loop the session refuses leaves the button as it was.
    connect(loop, &QPushButton::clicked, this, [this] {
        // The session says whether a line loops now.
        loop->setChecked(!loop->isChecked());
        toggleLineLoop();
    });
    // toggled also fires when showPauseAfterEachLine() sets the button; showing keeps that from
    // being sent back to the session as the user's choice.
    connect(pause, &QPushButton::toggled, this, [this](bool on) {
        if (!showing)
            this->session->setPauseAfterEachLine(on);
    });
    // Last, because it fills the rows, buttons and track menu made above.
    followSession();
}

void TranscriptPanel::followSession()
{
    // Typed into a row: taken once the row's editor has closed.
    connect(this, &TranscriptPanel::lineTextEdited, session,
            [this](int line, const QString &text) { this->session->setLineText(line, text.trimmed()); },
            Qt::QueuedConnection);
    // The order matters: showTranscript() makes new rows with every text shown, showLineTexts()
    // then applies hiding and translations to them, and a row can be made current only once it
    // exists. Visibility follows, since it depends on there being lines.
    connect(session, &RecordingSession::transcriptChanged, this, [this] {
        showTranscript(this->session->transcript());
        showLineTexts();
        showCurrentLine(this->session->currentLine());
        showWhenLines();
        fillTrackMenu();
    });
    connect(session->lines(), &LinePractice::streamsChanged, this, &TranscriptPanel::fillTrackMenu);

    connect(session, &RecordingSession::translationChanged, this, &TranscriptPanel::showLineTexts);
    connect(session, &RecordingSession::hideTextChanged, this, &TranscriptPanel::showLineTexts);
    connect(session, &RecordingSession::lineRevealed, this,
            [this](int line) { showLineText(line, true, this->session->translatedText(line)); });
    connect(session, &RecordingSession::currentLineChanged, this, &TranscriptPanel::showCurrentLine);
    connect(session, &RecordingSession::loopedLineChanged, loop, [this](int line) { loop->setChecked(line >= 0); });
    connect(session, &RecordingSession::pauseAfterEachLineChanged, this, &TranscriptPanel::showPauseAfterEachLine);
    // The signals tell only of later changes, so the state the session already has is shown once
    // here. The panel's visibility waits for setShownAction().
    showTranscript(session->transcript());
    showLineTexts();
    showCurrentLine(session->currentLine());
    showPauseAfterEachLine(session->pauseAfterEachLine());
    fillTrackMenu();
}

void TranscriptPanel::setShownAction(QAction *action)
{
    shown = action;
    connect(shown, &QAction::toggled, this, &TranscriptPanel::showWhenLines);
    showWhenLines();
}

void TranscriptPanel::showWhenLines()
{
    // Until setShownAction() has given an action, the panel counts as not wanted.
    const bool visible = shown && shown->isChecked() && !session->transcript().isEmpty();
    // Asked relative to the parent, because isVisible() is false for everything in a window not
    // yet on screen. Thus visibilityChanged is emitted only when the panel's own state changes.
    if (visible == isVisibleTo(parentWidget()))
        return;
    setVisible(visible);
    emit visibilityChanged();
}

void TranscriptPanel::fillTrackMenu()
{
    tracks->clear();
    // clear() removes the actions but not their group, a child of the menu; without this each
    // refill would leave another group behind.
    qDeleteAll(tracks->findChildren<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly));
    const QVector<SubtitleStream> &streams = session->lines()->streams();
    const Transcript &transcript = session->transcript();
    auto *group = new QActionGroup(tracks);
    for (const SubtitleStream &stream : streams) {
        QStringList about;
        if (!stream.language.isEmpty())
            about << stream.language;
        if (!stream.title.isEmpty())
            about << stream.title;
        // Tracks count from 0 and are shown from 1, the digit being the mnemonic: track 0 with
        // language "en" and title "Full" reads "Track &1 (en, Full)".
        QString text = tr("Track &%1").arg(stream.track + 1);
        if (!about.isEmpty())
            text += QStringLiteral(" (%1)").arg(about.join(QStringLiteral(", ")));
        QAction *action = tracks->addAction(text);
        action->setCheckable(true);
        // The track number alone is not enough: lines read from another file may have the same
        // number, and then no track of the recording is checked.
        action->setChecked(transcript.sourcePath() == session->recordingPath() && transcript.track() == stream.track);
        group->addAction(action);
        const int track = stream.track;
        connect(action, &QAction::triggered, this, [this, track] { session->lines()->openSubtitleTrack(track); });
    }
    tracks->setEnabled(!streams.isEmpty());
}

void TranscriptPanel::showLineTexts()
{
    // Painting is held back so that the list is redrawn once, not after each row.
    rows->setUpdatesEnabled(false);
    for (int i = 0; i < session->transcript().size(); ++i)
        showLineText(i, session->lineTextShown(i), session->translatedText(i));
    rows->setUpdatesEnabled(true);
}

void TranscriptPanel::setUpLineEditing()
{
    // Only the edit key opens an editor by itself; Return is added in eventFilter(), and a
    // double-click stays free for lineActivated.
    rows->setEditTriggers(QAbstractItemView::EditKeyPressed);
    rows->setItemDelegate(new LineTextDelegate(this, [this](int line, const QString &text) {
        emit lineTextEdited(line, text);
    }));
    rows->installEventFilter(this);
}

bool TranscriptPanel::eventFilter(QObject *watched, QEvent *event)
{
    // F2 edits here, and in the editor means nothing: not the window's key for it.
    if (event->type() == QEvent::ShortcutOverride && (isEditKey(static_cast<QKeyEvent *>(event))
                                                      || (watched == rows && isReturn(static_cast<QKeyEvent *>(event))))) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of triggering a shortcut. Return is claimed for the list alone: in a row's editor it
        // goes its usual way and ends the edit.
        event->accept();
        return true;
    }
    // Without a current row there is nothing to edit, and Return passes on to the base class.
    if (watched == rows && event->type() == QEvent::KeyPress && isReturn(static_cast<QKeyEvent *>(event))
        && rows->currentItem()) {
        rows->editItem(rows->currentItem());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QPushButton *TranscriptPanel::button(const QString &text, const QString &name, const QString &tip)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TranscriptPanel::showTranscript(const Transcript &transcript)
{
    rows->clear();
    // Replaced before the loop, since showLineText() reads the text and start from this copy and
    // skips a line beyond its end.
    lines = transcript.lines();
    for (int i = 0; i < lines.size(); ++i) {
        auto *item = new QListWidgetItem;
        item->setData(Qt::UserRole, lines.at(i).text);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        rows->addItem(item);
        showLineText(i, true, QString());
    }
}

QString TranscriptPanel::hiddenText()
{
    return QStringLiteral("\u2022 \u2022 \u2022");
}

QString TranscriptPanel::startText(int line) const
{
    // The start is cut to whole milliseconds first: 42500.9 becomes 42500, shown as "0:42.5".
    return MarksPanel::positionText(qint64(lines.at(line).startMs)) + QLatin1String("  ");
}

void TranscriptPanel::showLineText(int line, bool shown, const QString &translation)
{
    QListWidgetItem *item = rows->item(line);
    // item() gives null for a negative line or one past the rows, so lines.at() below is reached
    // only with a valid index.
    if (!item || line >= lines.size())
        return;
    QString text = lines.at(line).text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString translated = translation;
    translated.replace(QLatin1Char('\n'), QLatin1Char(' '));
    item->setText(startText(line) + (shown ? text : hiddenText()));
    // The tip keeps the line breaks the row has lost. A hidden line has none, or hovering would
    // give its text away.
    item->setToolTip(shown ? lines.at(line).text : QString());
    item->setData(TranscriptRowDelegate::translationRole, translated);
    // A screen reader hears the translation with the line, and that a line's text is hidden.
    const QString heard = translated.isEmpty() ? item->text() : item->text() + QLatin1String(" \u2014 ") + translated;
    item->setData(Qt::AccessibleTextRole, shown ? heard : QString(heard).replace(hiddenText(), tr("Hidden text")));
    item->setData(Qt::AccessibleDescriptionRole, shown ? QString() : tr("Hidden text"));
}

void TranscriptPanel::showCurrentLine(int line)
{
    // Both are cleared, as the selection and the current row are separate states: Return acts on
    // the current row even when nothing is selected.
    if (line < 0 || line >= rows->count()) {
        rows->clearSelection();
        rows->setCurrentRow(-1);
        return;
    }
    // This does not emit itemClicked, so following the session's current line never asks for a
    // seek.
    rows->setCurrentRow(line);
    rows->scrollToItem(rows->item(line), QAbstractItemView::PositionAtCenter);
}

void TranscriptPanel::showPauseAfterEachLine(bool on)
{
    // Set around the call because setChecked() emits toggled before it returns.
    showing = true;
    pause->setChecked(on);
    showing = false;
}
