/*
 * Edits a copy of the key bindings, two keys to an action. Each row keeps its two edit fields
 * beside the keys last accepted for them, and those accepted keys are what new keys are checked
 * against and what bindings() returns. checkKey() moves a key from field to accepted when editing
 * finishes, and accept() runs it over the whole table before closing. showKeys() fills the table
 * at the start and after a reset.
 */
#include "gui/dialogs/shortcutsdialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/palettestyles.h"

ShortcutsDialog::ShortcutsDialog(const KeyBindings &bindings, const QHash<QString, QString> &labels,
                                 QWidget *parent)
    : QDialog(parent)
    , keys(bindings)
    , names(labels)
{
    setWindowTitle(tr("Keyboard Shortcuts"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(buildRows(labels));
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(scroll->widget()->sizeHint().width() + 30, 400);

    message = new QLabel(this);
    message->setObjectName(QStringLiteral("refusal"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: %1").arg(warningColor(palette()).name()));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *reset = buttons->addButton(tr("Reset to Defaults"), QDialogButtonBox::ResetRole);
    reset->setObjectName(QStringLiteral("resetToDefaults"));
    // A reset changes only the rows, not keys, so Cancel still drops it. The defaults go in
    // without checkKey(), which would compare them with keys about to be replaced.
    connect(reset, &QPushButton::clicked, this, [this] {
        KeyBindings defaults = keys;
        defaults.resetToDefaults();
        showKeys(defaults);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &ShortcutsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ShortcutsDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(message);
    layout->addWidget(buttons);
    // Comes last, because it writes to the rows and to the message label.
    showKeys(keys);
}

QWidget *ShortcutsDialog::buildRows(const QHash<QString, QString> &labels)
{
    // Made without a parent: the scroll area takes ownership in setWidget().
    auto *contents = new QWidget;
    auto *grid = new QGridLayout(contents);
    const QStringList headers{tr("Action"), tr("Key"), tr("Second Key")};
    for (int column = 0; column < headers.size(); ++column)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(headers.at(column))), 0, column);
    for (const QString &action : keys.actionNames())
        addRow(grid, action, labels.value(action, action));
    // The empty row below the last action takes the spare height, so the rows stay together at the
    // top.
    grid->setRowStretch(grid->rowCount(), 1);
    return contents;
}

void ShortcutsDialog::addRow(QGridLayout *grid, const QString &action, const QString &label)
{
    const int index = rows.size();
    const int line = grid->rowCount();
    Row row{action, {nullptr, nullptr}, {}};
    grid->addWidget(new QLabel(label), line, 0);
    for (int slot = 0; slot < 2; ++slot) {
        auto *edit = new QKeySequenceEdit;
        edit->setObjectName(action + QLatin1Char(':') + QString::number(slot));
        connect(edit, &QKeySequenceEdit::editingFinished, this, [this, index, slot] { checkKey(index, slot); });
        grid->addWidget(edit, line, slot + 1);
        row.edits[slot] = edit;
    }
    auto *clear = new QToolButton;
    clear->setText(tr("Clear"));
    clear->setObjectName(action + QStringLiteral(":clear"));
    connect(clear, &QToolButton::clicked, this, [this, index] {
        for (int slot = 0; slot < 2; ++slot) {
            rows[index].edits[slot]->clear();
            // The accepted key is emptied too, so the key is free for another action at once.
            rows[index].accepted[slot] = QKeySequence();
        }
    });
    grid->addWidget(clear, line, 3);
    rows.append(row);
}

void ShortcutsDialog::showKeys(const KeyBindings &shown)
{
    for (Row &row : rows) {
        const QList<QKeySequence> actionKeys = shown.keys(row.action);
        for (int slot = 0; slot < 2; ++slot) {
            // value() gives an empty key where the action has fewer than two. Accepted and field
            // are set alike, so a later checkKey() sees no change.
            row.accepted[slot] = actionKeys.value(slot);
            row.edits[slot]->setKeySequence(row.accepted[slot]);
        }
    }
    message->clear();
}

// Returns who already uses the key, or an empty string. Reserved uses come first, then the
// accepted keys of the table. Only the slot being checked is skipped, so the same key in both
// slots of one action is refused under that action's own name.
QString ShortcutsDialog::userOf(const QKeySequence &key, int row, int slot) const
{
    const QString reserved = KeyBindings::reservedUse(key);
    if (!reserved.isEmpty())
        return reserved;
    for (int r = 0; r < rows.size(); ++r) {
        for (int s = 0; s < 2; ++s) {
            if ((r != row || s != slot) && KeyBindings::clash(key, rows.at(r).accepted[s]))
                return names.value(rows.at(r).action, rows.at(r).action);
        }
    }
    return QString();
}

bool ShortcutsDialog::checkKey(int row, int slot)
{
    Row &checked = rows[row];
    const QKeySequence key = checked.edits[slot]->keySequence();
    // An untouched field passes without clearing the message, so the user can leave a refused
    // field and still read why.
    if (key == checked.accepted[slot])
        return true;
    // The check is against accepted keys, so a key can move to another action only after its
    // present one has given it up.
    const QString user = userOf(key, row, slot);
    if (!user.isEmpty()) {
        message->setText(tr("%1 is already used by \"%2\".").arg(key.toString(QKeySequence::NativeText), user));
        checked.edits[slot]->setKeySequence(checked.accepted[slot]);
        return false;
    }
    checked.accepted[slot] = key;
    message->clear();
    return true;
}

void ShortcutsDialog::accept()
{
    // A key typed just before OK has not been checked yet.
    bool allTaken = true;
    for (int row = 0; row < rows.size(); ++row) {
        // checkKey() stands left of && so that it runs for every slot; the other way round, one
        // refusal would skip the rest.
        for (int slot = 0; slot < 2; ++slot)
            allTaken = checkKey(row, slot) && allTaken;
    }
    // After a refusal the dialog stays open with the old key back in its field, so the user sees
    // it before pressing OK again.
    if (allTaken)
        QDialog::accept();
}

KeyBindings ShortcutsDialog::bindings() const
{
    // Starting from a copy of keys keeps whatever else the bindings hold. The accepted keys are
    // used, so a typed key that has not passed checkKey() is left out.
    KeyBindings result = keys;
    for (const Row &row : rows)
        result.setKeys(row.action, {row.accepted[0], row.accepted[1]});
    return result;
}

// Null for an unknown action or a slot other than 0 and 1.
QKeySequenceEdit *ShortcutsDialog::keyEdit(const QString &action, int slot) const
{
    for (const Row &row : rows) {
        if (row.action == action && slot >= 0 && slot < 2)
            return row.edits[slot];
    }
    return nullptr;
}

QString ShortcutsDialog::refusal() const
{
    return message->text();
}
