/*
 * Shows a recording's loops and markers in two drop-down lists and turns clicks into signals, most
 * of them carrying the index chosen. Data comes in through showMarks, which rebuilds both lists
 * and then lets updateButtons match the enabled state to their lengths. An index is a place in the
 * marks last shown, so the lists must be refilled after a change to the marks for the emitted
 * numbers to stay right.
 */
#include "gui/panels/markspanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

MarksPanel::MarksPanel(QWidget *parent)
    : QWidget(parent)
{
    loops = new QComboBox(this);
    loops->setObjectName(QStringLiteral("comboLoops"));
    markers = new QComboBox(this);
    markers->setObjectName(QStringLiteral("comboMarkers"));
    for (QComboBox *box : {loops, markers}) {
        // Sized by a fixed number of characters instead of the longest entry, so that a long name
        // does not widen the row.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        // The lists keep the keys for the plots: Space, M and the arrows stay the window's.
        box->setFocusPolicy(Qt::ClickFocus);
    }

    // Short texts: the row fits the window's narrowest width; the tips say it all.
    QPushButton *saveLoop = button(QStringLiteral("Save..."), QStringLiteral("btnSaveLoop"));
    saveLoop->setToolTip(QStringLiteral("Save Loop: name the selection as a loop"));
    renameLoop = button(QStringLiteral("Rename..."), QStringLiteral("btnRenameLoop"));
    removeLoop = button(QStringLiteral("Delete"), QStringLiteral("btnDeleteLoop"));
    renameLoop->setToolTip(QStringLiteral("Rename the loop chosen"));
    removeLoop->setToolTip(QStringLiteral("Delete the loop chosen"));
    QPushButton *addMarker = button(QStringLiteral("Add"), QStringLiteral("btnAddMarker"));
    addMarker->setToolTip(QStringLiteral("Add Marker at the cursor"));
    renameMarker = button(QStringLiteral("Rename..."), QStringLiteral("btnRenameMarker"));
    removeMarker = button(QStringLiteral("Delete"), QStringLiteral("btnDeleteMarker"));
    renameMarker->setToolTip(QStringLiteral("Rename the marker chosen"));
    removeMarker->setToolTip(QStringLiteral("Delete the marker chosen"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Loops"), this));
    for (QWidget *w : std::initializer_list<QWidget *>{loops, saveLoop, renameLoop, removeLoop})
        layout->addWidget(w);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Markers"), this));
    for (QWidget *w : std::initializer_list<QWidget *>{markers, addMarker, renameMarker, removeMarker})
        layout->addWidget(w);
    layout->addStretch(1);

    // activated comes from the user's choice, also of the entry already current, and not from
    // setCurrentIndex; refilling the lists therefore chooses nothing.
    connect(loops, QOverload<int>::of(&QComboBox::activated), this, &MarksPanel::loopChosen);
    connect(markers, QOverload<int>::of(&QComboBox::activated), this, &MarksPanel::markerChosen);
    connect(saveLoop, &QPushButton::clicked, this, &MarksPanel::saveLoopRequested);
    connect(addMarker, &QPushButton::clicked, this, &MarksPanel::addMarkerRequested);
    // The index is read at the click. A direct connection would compile too, but pass the button's
    // checked flag as the index.
    connect(renameLoop, &QPushButton::clicked, this, [this] { emit renameLoopRequested(currentLoop()); });
    connect(removeLoop, &QPushButton::clicked, this, [this] { emit removeLoopRequested(currentLoop()); });
    connect(renameMarker, &QPushButton::clicked, this, [this] { emit renameMarkerRequested(currentMarker()); });
    connect(removeMarker, &QPushButton::clicked, this, [this] { emit removeMarkerRequested(currentMarker()); });
    updateButtons();
}

QPushButton *MarksPanel::button(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString MarksPanel::positionText(qint64 ms)
{
    // Rounded to tenths before the split, so that a carry reaches the minutes: 59960 ms gives 600
    // tenths and "1:00.0", not "0:60.0". A negative position counts as 0.
    const qint64 tenths = (qMax<qint64>(ms, 0) + 50) / 100;
    return QStringLiteral("%1:%2.%3")
        .arg(tenths / 600)
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

void MarksPanel::showMarks(const PracticeMarks &marks)
{
    // Both places are read before the lists are cleared, which resets them to -1.
    const int loop = loops->currentIndex();
    const int marker = markers->currentIndex();
    // Clearing, adding the first entry and setting the index would each emit currentIndexChanged;
    // the blockers hold until the method returns.
    const QSignalBlocker blockLoops(loops);
    const QSignalBlocker blockMarkers(markers);
    loops->clear();
    // The arg call with several strings replaces them in one pass, so a "%2" inside a loop's name
    // stays as typed.
    for (const PracticeLoop &l : marks.loops())
        loops->addItem(QStringLiteral("%1  (%2 – %3)").arg(l.name, positionText(l.startMs), positionText(l.endMs)));
    markers->clear();
    for (const PracticeMarker &m : marks.markers())
        markers->addItem(QStringLiteral("%1  (%2)").arg(m.name, positionText(m.positionMs)));
    // The entry at the same place, or the nearest one there is.
    loops->setCurrentIndex(loops->count() > 0 ? qBound(0, loop, loops->count() - 1) : -1);
    // With three markers left, an old index of 3 becomes 2; the -1 of a list that was empty
    // becomes 0, the first entry.
    markers->setCurrentIndex(markers->count() > 0 ? qBound(0, marker, markers->count() - 1) : -1);
    updateButtons();
}

int MarksPanel::currentLoop() const
{
    // -1 while the list is empty; the buttons that would send it are disabled then.
    return loops->currentIndex();
}

int MarksPanel::currentMarker() const
{
    return markers->currentIndex();
}

void MarksPanel::updateButtons()
{
    // The count is enough to go by, as showMarks leaves an entry chosen whenever the list has one.
    renameLoop->setEnabled(loops->count() > 0);
    removeLoop->setEnabled(loops->count() > 0);
    renameMarker->setEnabled(markers->count() > 0);
    removeMarker->setEnabled(markers->count() > 0);
    loops->setEnabled(loops->count() > 0);
    markers->setEnabled(markers->count() > 0);
}
