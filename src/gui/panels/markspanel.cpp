/*
 * Shows a recording's saved loops and markers in two drop-down lists, with buttons and menu
 * entries that act on them. The editor holds the marks and which are chosen; the panel passes it
 * clicks and choices and rebuilds its lists on marksShown. A list's index is the mark's index, and
 * in setChosen, renameMark and removeMark true means loops and false markers. While the panel
 * refills a list or sets its entry, the list's signals are blocked, so that the editor is not told
 * of a choice nobody made.
 */
#include "gui/panels/markspanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <functional>

#include "core/session/markseditor.h"

MarksPanel::MarksPanel(MarksEditor *editor, QWidget *parent)
    : QWidget(parent), marks(editor)
{
    loops = new QComboBox(this);
    loops->setObjectName(QStringLiteral("comboLoops"));
    markers = new QComboBox(this);
    markers->setObjectName(QStringLiteral("comboMarkers"));
    for (QComboBox *box : {loops, markers}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Narrow enough for the row to fit a small window; the list shows whole names when open.
        box->setMinimumContentsLength(8);
        // The lists keep the keys for the plots: Space, M and the arrows stay the window's.
        box->setFocusPolicy(Qt::ClickFocus);
    }

    // Short texts: the row fits the window's narrowest width; the tips say it all.
    QPushButton *saveLoop = button(tr("Save..."), QStringLiteral("btnSaveLoop"));
    saveLoop->setToolTip(tr("Save Loop: name the selection as a loop"));
    renameLoop = button(tr("Rename..."), QStringLiteral("btnRenameLoop"));
    removeLoop = button(tr("Delete"), QStringLiteral("btnDeleteLoop"));
    renameLoop->setToolTip(tr("Rename the loop chosen"));
    removeLoop->setToolTip(tr("Delete the loop chosen"));
    QPushButton *addMarker = button(tr("Add"), QStringLiteral("btnAddMarker"));
    addMarker->setToolTip(tr("Add Marker at the cursor"));
    renameMarker = button(tr("Rename..."), QStringLiteral("btnRenameMarker"));
    removeMarker = button(tr("Delete"), QStringLiteral("btnDeleteMarker"));
    renameMarker->setToolTip(tr("Rename the marker chosen"));
    removeMarker->setToolTip(tr("Delete the marker chosen"));

    // The loops and the markers side by side, or one above the other where the window is narrow.
    rows = new QBoxLayout(QBoxLayout::LeftToRight, this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    loopsRow = new QHBoxLayout;
    loopsRow->addWidget(new QLabel(tr("Loops"), this));
    // The list's type is spelled out because pointers to QComboBox and QPushButton in bare braces
    // have no common type to deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{loops, saveLoop, renameLoop, removeLoop})
        loopsRow->addWidget(w);
    loopsRow->addStretch(1);
    markersRow = new QHBoxLayout;
    markersRow->addWidget(new QLabel(tr("Markers"), this));
    for (QWidget *w : std::initializer_list<QWidget *>{markers, addMarker, renameMarker, removeMarker})
        markersRow->addWidget(w);
    markersRow->addStretch(1);
    rows->addLayout(loopsRow);
    rows->addLayout(markersRow);
    rows->addStretch(1);

    connect(saveLoop, &QPushButton::clicked, marks, &MarksEditor::saveLoop);
    connect(addMarker, &QPushButton::clicked, marks, &MarksEditor::addMarker);
    connectEditor();
    loops->setAccessibleName(tr("Loops"));
    loops->setAccessibleDescription(tr("The loops saved for this recording; choosing one selects it"));
    markers->setAccessibleName(tr("Markers"));
    markers->setAccessibleDescription(tr("The markers of this recording; choosing one moves the cursor there"));
    // A reader meets the drop-down's list as a control of its own.
    for (QComboBox *box : {loops, markers})
        box->view()->setAccessibleName(box->accessibleName());
    // Runs after the tooltips are set, since it copies them. button() makes each one a child of
    // the panel, which is how findChildren reaches them.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAccessibleDescription(b->toolTip());
    fitButtonsToFont();
    showMarks();
}

void MarksPanel::connectEditor()
{
    // activated comes only from the user's choice, even of the entry already shown, and makes the
    // editor act on it.
    connect(loops, QOverload<int>::of(&QComboBox::activated), marks, &MarksEditor::chooseLoop);
    connect(markers, QOverload<int>::of(&QComboBox::activated), marks, &MarksEditor::chooseMarker);
    // An entry shown in a list is the one the editor steps from.
    connect(loops, QOverload<int>::of(&QComboBox::currentIndexChanged), marks,
            [this](int index) { marks->setChosen(true, index); });
    connect(markers, QOverload<int>::of(&QComboBox::currentIndexChanged), marks,
            [this](int index) { marks->setChosen(false, index); });
    connect(renameLoop, &QPushButton::clicked, marks, [this] { marks->renameMark(true, currentLoop()); });
    connect(removeLoop, &QPushButton::clicked, marks, [this] { marks->removeMark(true, currentLoop()); });
    connect(renameMarker, &QPushButton::clicked, marks, [this] { marks->renameMark(false, currentMarker()); });
    connect(removeMarker, &QPushButton::clicked, marks, [this] { marks->removeMark(false, currentMarker()); });
    connect(marks, &MarksEditor::marksShown, this, &MarksPanel::showMarks);
    // Puts the editor's choice into both lists. Unblocked, setCurrentIndex would send it back
    // through setChosen, for the first list before the second is up to date.
    connect(marks, &MarksEditor::chosen, this, [this] {
        const QSignalBlocker blockLoops(loops);
        const QSignalBlocker blockMarkers(markers);
        loops->setCurrentIndex(marks->chosenLoop());
        markers->setCurrentIndex(marks->chosenMarker());
    });
    // The editor asks for names through this callback, so the dialog itself stays with the panel.
    marks->setNameAsker([this](const QString &title, const QString &suggested, QString *name) {
        return askName(title, suggested, name);
    });
}

// Gives false for a cancelled dialog and for a blank name alike, leaving the caller's name
// untouched; "  Verse " is accepted as "Verse".
bool MarksPanel::askName(const QString &title, const QString &suggested, QString *name)
{
    bool ok = false;
    const QString text = QInputDialog::getText(window(), title, tr("Name:"), QLineEdit::Normal, suggested, &ok);
    if (!ok || text.trimmed().isEmpty())
        return false;
    *name = text.trimmed();
    return true;
}

// Sets each minimum to the text's width plus two average characters. The result is a fixed number
// of pixels, so it must be worked out again when the font or style changes.
void MarksPanel::fitButtonsToFont()
{
    // The style's wide minimum for a text button would push the row past a small window:
    // the buttons may shrink to their text.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 2 * b->fontMetrics().averageCharWidth());
}

// The width is the wider row's, not the sum: rows of 300 and 340 give 340, so the panel can shrink
// far enough for resizeEvent to stack them. The height follows the present direction.
QSize MarksPanel::minimumSizeHint() const
{
    // Narrow, the rows go one above the other.
    const QSize loopsMin = loopsRow->minimumSize();
    const QSize markersMin = markersRow->minimumSize();
    return QSize(qMax(loopsMin.width(), markersMin.width()), rows->minimumSize().height());
}

void MarksPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Side by side needs both rows and the gap: 300 + 14 + 340 = 654, so a width of 654 keeps them
    // on one line and 653 stacks them.
    const int oneRow = loopsRow->minimumSize().width() + rows->spacing() + markersRow->minimumSize().width();
    const QBoxLayout::Direction wanted = width() >= oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Acts only on a real change, as updateGeometry can bring another resize.
    if (rows->direction() != wanted) {
        rows->setDirection(wanted);
        // The window makes room for the second row.
        updateGeometry();
    }
}

void MarksPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitButtonsToFont();
}

QPushButton *MarksPanel::button(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    // A click on the button does not take the keyboard focus from where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Minutes, seconds and tenths. Rounding to tenths before the split lets the carry reach the
// minutes: 59960 ms gives 600 tenths and 1:00.0, not 0:60.0. Negative times show as 0:00.0, and
// there are no hours, so one hour is 60:00.0.
QString MarksPanel::positionText(qint64 ms)
{
    const qint64 tenths = (qMax<qint64>(ms, 0) + 50) / 100;
    return QStringLiteral("%1:%2.%3")
        .arg(tenths / 600)
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

void MarksPanel::showMarks()
{
    const PracticeMarks shown = marks->marks();
    // clear() and the first addItem can both move the current index. Unblocked, that would reach
    // setChosen and could replace the editor's choice before it is read below.
    const QSignalBlocker blockLoops(loops);
    const QSignalBlocker blockMarkers(markers);
    loops->clear();
    for (const PracticeLoop &l : shown.loops())
        loops->addItem(QStringLiteral("%1  (%2 – %3)").arg(l.name, positionText(l.startMs), positionText(l.endMs)));
    markers->clear();
    for (const PracticeMarker &m : shown.markers())
        markers->addItem(QStringLiteral("%1  (%2)").arg(m.name, positionText(m.positionMs)));
    loops->setCurrentIndex(marks->chosenLoop());
    markers->setCurrentIndex(marks->chosenMarker());
    updateButtons();
}

// The index of the entry shown, or -1 when there is none.
int MarksPanel::currentLoop() const
{
    return loops->currentIndex();
}

int MarksPanel::currentMarker() const
{
    return markers->currentIndex();
}

// An empty list is switched off together with its rename and delete buttons. Saving a loop and
// adding a marker stay possible, as they need no entry.
void MarksPanel::updateButtons()
{
    renameLoop->setEnabled(loops->count() > 0);
    removeLoop->setEnabled(loops->count() > 0);
    renameMarker->setEnabled(markers->count() > 0);
    removeMarker->setEnabled(markers->count() > 0);
    loops->setEnabled(loops->count() > 0);
    markers->setEnabled(markers->count() > 0);
}

// Fills the menu with actions that belong to the window and call the editor directly, so they do
// not depend on the panel being visible.
void MarksPanel::addMenuActions(QMenu *edit, QWidget *window)
{
    const auto add = [edit, window](const char *name, const QString &text, std::function<void()> run) {
        auto *action = new QAction(text, window);
        action->setObjectName(QLatin1String(name));
        if (run)
            connect(action, &QAction::triggered, window, std::move(run));
        window->addAction(action);
        edit->addAction(action);
        return action;
    };
    MarksEditor *editor = marks;
    edit->addSeparator();
    add("actionAddMarker", tr("Add &Marker"), [editor] { editor->addMarker(); });
    add("actionPreviousMarker", tr("Pre&vious Marker"), [editor] { editor->moveToMarker(false); });
    add("actionNextMarker", tr("&Next Marker"), [editor] { editor->moveToMarker(true); });
    add("actionSaveLoop", tr("Save &Loop..."), [editor] { editor->saveLoop(); });
    add("actionPreviousLoop", tr("Prev&ious Loop"), [editor] { editor->stepLoop(-1); });
    add("actionNextLoop", tr("Ne&xt Loop"), [editor] { editor->stepLoop(1); });

    auto *shown = new QAction(tr("Loop&s and Markers"), window);
    shown->setObjectName(QStringLiteral("actionShowMarks"));
    shown->setCheckable(true);
    // Checked before the connection is made, so the panel's visibility is left alone until the
    // action is toggled.
    shown->setChecked(true);
    connect(shown, &QAction::toggled, this, &QWidget::setVisible);
    edit->addAction(shown);
}
