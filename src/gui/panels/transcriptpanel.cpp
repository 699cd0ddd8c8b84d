#include "gui/panels/transcriptpanel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "gui/panels/markspanel.h"
#include "gui/panels/transcriptrowdelegate.h"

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
    rows->setItemDelegate(new TranscriptRowDelegate(rows));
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
    lines = transcript.lines();
    for (int i = 0; i < lines.size(); ++i) {
        rows->addItem(new QListWidgetItem);
        showLineText(i, true, QString());
    }
}

QString TranscriptPanel::hiddenText()
{
    return QStringLiteral("\u2022 \u2022 \u2022");
}

QString TranscriptPanel::startText(int line) const
{
    return MarksPanel::positionText(qint64(lines.at(line).startMs)) + QLatin1String("  ");
}

void TranscriptPanel::showLineText(int line, bool shown, const QString &translation)
{
    QListWidgetItem *item = rows->item(line);
    if (!item || line >= lines.size())
        return;
    QString text = lines.at(line).text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString translated = translation;
    translated.replace(QLatin1Char('\n'), QLatin1Char(' '));
    item->setText(startText(line) + (shown ? text : hiddenText()));
    item->setToolTip(shown ? lines.at(line).text : QString());
    item->setData(TranscriptRowDelegate::translationRole, translated);
    // A screen reader hears the translation with the line, and that a line's text is hidden.
    const QString heard = translated.isEmpty() ? item->text() : item->text() + QLatin1String(" \u2014 ") + translated;
    item->setData(Qt::AccessibleTextRole, shown ? heard : QString(heard).replace(hiddenText(), tr("Hidden text")));
    item->setData(Qt::AccessibleDescriptionRole, shown ? QString() : tr("Hidden text"));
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
