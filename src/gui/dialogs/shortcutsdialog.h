#ifndef TARDIVOX_SHORTCUTSDIALOG_H
#define TARDIVOX_SHORTCUTSDIALOG_H

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QVector>

#include "core/view/keybindings.h"

class QGridLayout;
class QKeySequenceEdit;
class QLabel;

// Keyboard Shortcuts: every action of the bindings with two keys to edit. A key another
// action or the window already uses is refused, with a word why, and the field goes back
// to what it held.
class ShortcutsDialog : public QDialog
{
    Q_OBJECT

public:
    // labels: the name shown for each action, by its object name.
    ShortcutsDialog(const KeyBindings &bindings, const QHash<QString, QString> &labels, QWidget *parent = nullptr);

    // The keys as the fields hold them.
    KeyBindings bindings() const;
    // The key field of action: slot 0 or 1.
    QKeySequenceEdit *keyEdit(const QString &action, int slot) const;
    // Why the last key was refused; empty when it was not.
    QString refusal() const;

public slots:
    void accept() override;

private:
    struct Row {
        QString action;
        QKeySequenceEdit *edits[2];
        // What each field held when it was last checked.
        QKeySequence accepted[2];
    };

    QWidget *buildRows(const QHash<QString, QString> &labels);
    void addRow(QGridLayout *grid, const QString &action, const QString &label);
    // Takes the field's new key, or refuses it and puts the old one back.
    bool checkKey(int row, int slot);
    QString userOf(const QKeySequence &key, int row, int slot) const;
    void showKeys(const KeyBindings &keys);

    KeyBindings keys;
    QHash<QString, QString> names;
    QVector<Row> rows;
    QLabel *message = nullptr;
};

#endif // TARDIVOX_SHORTCUTSDIALOG_H
