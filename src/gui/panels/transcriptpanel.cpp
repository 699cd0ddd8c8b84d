#include "gui/panels/transcriptpanel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "gui/panels/markspanel.h"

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
    for (const SubtitleLine &line : transcript.lines()) {
        QString text = line.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *item = new QListWidgetItem(MarksPanel::positionText(qint64(line.startMs)) + QLatin1String("  ") + text);
        item->setToolTip(line.text);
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
