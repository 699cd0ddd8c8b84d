#ifndef TARDIVOX_KEYBINDINGS_H
#define TARDIVOX_KEYBINDINGS_H

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// An action of the main window that keys trigger: its object name and the keys it has
// until the user changes them. A new action with a key is a new entry of the table.
struct KeyAction {
    QString name;
    QList<QKeySequence> defaults;
};

// A key the window handles itself, outside any action: no action may take it.
struct ReservedKey {
    QKeySequence key;
    QString use;
};

// The keys of every action in the table: the defaults, changed by config.ini's
// "Shortcut.<name>=<keys>" lines or by the Keyboard Shortcuts dialog. Keys are kept as
// QKeySequence; their text in config.ini is the portable one, several keys of one action
// separated by "; " (QKeySequence::listToString).
class KeyBindings
{
public:
    // Every action of the table with its default keys.
    KeyBindings();

    // The table, in the order the dialog lists it.
    static const QVector<KeyAction> &table();
    static const QVector<ReservedKey> &reservedKeys();

    QStringList actionNames() const;
    QList<QKeySequence> keys(const QString &action) const;
    QList<QKeySequence> defaults(const QString &action) const;
    // Empty sequences and repeats are dropped. False for an action not in the table.
    bool setKeys(const QString &action, const QList<QKeySequence> &keys);
    void resetToDefaults();

    // The other action that key would clash with, or empty: the same key, or one that
    // starts the other (Qt waits for the rest of a longer one, so neither works alone).
    QString actionUsing(const QKeySequence &key, const QString &except) const;
    // What the window does with key itself, or empty.
    static QString reservedUse(const QKeySequence &key);
    static bool clash(const QKeySequence &a, const QKeySequence &b);

    // The text of each action whose keys differ from the defaults; "" is no key at all.
    QMap<QString, QString> changedTexts() const;
    // Takes the saved texts. A name not in the table and a text that does not parse are
    // ignored; so is a saved key that clashes with another action's or a reserved one.
    void applyTexts(const QMap<QString, QString> &texts);

    // False for a text any of whose keys Qt does not know; "" parses as no key.
    static bool parseKeys(const QString &text, QList<QKeySequence> *keys);
    static QString keysText(const QList<QKeySequence> &keys);

private:
    struct Binding {
        QString name;
        QList<QKeySequence> defaults;
        QList<QKeySequence> keys;
    };

    int indexOf(const QString &action) const;
    // An action with changed keys that clash with another's or a reserved one; -1 when none.
    int clashingChange() const;

    QVector<Binding> bindings;
};

#endif // TARDIVOX_KEYBINDINGS_H
