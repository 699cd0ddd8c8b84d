#include "gui/panels/transcriptpanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "gui/panels/markspanel.h"

namespace {

// A row's text as typed, in the row's place: the line's own text (the row also shows its
// start), handed on instead of written into the row.
class LineTextDelegate : public QStyledItemDelegate
{
public:
    LineTextDelegate(TranscriptPanel *panel, std::function<void(int, const QString &)> edited)
        : QStyledItemDelegate(panel)
        , panel(panel)
        , edited(std::move(edited))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setAccessibleName(TranscriptPanel::tr("Line text"));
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
        if (text != oneRow(index))
            edited(index.row(), text);
    }

private:
    static QString oneRow(const QModelIndex &index)
    {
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
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
}

} // namespace

TranscriptPanel::TranscriptPanel(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Transcript"));
    rows = new QListWidget(this);
    rows->setObjectName(QStringLiteral("transcriptList"));
    rows->setAccessibleName(tr("Transcript lines"));
    rows->setWordWrap(true);
    rows->setUniformItemSizes(false);
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    // One row in the smallest window, a few in a larger one; the plots take the rest.
    const int row = fontMetrics().lineSpacing() + 4;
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

    setUpLineEditing();
    connect(rows, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { emit lineClicked(rows->row(item)); });
    connect(rows, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { emit lineActivated(rows->row(item)); });
    connect(previous, &QPushButton::clicked, this, &TranscriptPanel::previousRequested);
    connect(next, &QPushButton::clicked, this, &TranscriptPanel::nextRequested);
    connect(loop, &QPushButton::clicked, this, [this] {
        // The session says whether a line loops now.
        loop->setChecked(!loop->isChecked());
        emit loopRequested();
    });
    connect(pause, &QPushButton::toggled, this, [this](bool on) {
        if (!showing)
            emit pauseAfterEachLineToggled(on);
    });
}

void TranscriptPanel::setUpLineEditing()
{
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
        event->accept();
        return true;
    }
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
    for (const SubtitleLine &line : transcript.lines()) {
        QString text = line.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *item = new QListWidgetItem(MarksPanel::positionText(qint64(line.startMs)) + QLatin1String("  ") + text);
        item->setToolTip(line.text);
        item->setData(Qt::UserRole, line.text);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        rows->addItem(item);
    }
}

void TranscriptPanel::showCurrentLine(int line)
{
    if (line < 0 || line >= rows->count()) {
        rows->clearSelection();
        rows->setCurrentRow(-1);
        return;
    }
    rows->setCurrentRow(line);
    rows->scrollToItem(rows->item(line), QAbstractItemView::PositionAtCenter);
}

void TranscriptPanel::showLineLooped(bool looped)
{
    loop->setChecked(looped);
}

void TranscriptPanel::showPauseAfterEachLine(bool on)
{
    showing = true;
    pause->setChecked(on);
    showing = false;
}
