// The table of actions with keys: its defaults, the text of keys in config.ini, and
// which saved keys are taken or ignored.
#include <QtTest>

#include "core/view/keybindings.h"

using KeyList = QList<QKeySequence>;

// Four independent checks of KeyBindings: the built-in table, the text form of keys, saved texts
// applied over the defaults, and keys changed by call. Each one builds its own KeyBindings object,
// so none depends on what another changed or on the order they run in.
class TestKeyBindings : public QObject
{
    Q_OBJECT

private slots:
    void defaultsClashWithNothing();
    void parsing_data();
    void parsing();
    void savedTexts_data();
    void savedTexts();
    void changedTextsAndReset();
};

namespace {

// Read as PortableText, so that key names such as "Ctrl" mean the same whatever the platform or
// language.
QKeySequence key(const char *text)
{
    return QKeySequence::fromString(QLatin1String(text), QKeySequence::PortableText);
}

} // namespace

void TestKeyBindings::defaultsClashWithNothing()
{
    // Names must be unique because the other methods look an action up by name alone, and every
    // default must survive being written as text and read back.
    const QVector<KeyAction> &table = KeyBindings::table();
    QStringList names;
    QList<QPair<QString, QKeySequence>> all;
    for (const KeyAction &action : table) {
        QVERIFY2(!names.contains(action.name), qPrintable(action.name));
        names << action.name;
        QVERIFY2(!action.defaults.isEmpty(), qPrintable(action.name));
        for (const QKeySequence &k : action.defaults) {
            const QString what = action.name + " " + k.toString();
            KeyList parsed;
            QVERIFY2(KeyBindings::parseKeys(KeyBindings::keysText({k}), &parsed) && parsed == KeyList{k},
                     qPrintable(what));
            QVERIFY2(KeyBindings::reservedUse(k).isEmpty(), qPrintable(what));
            // "all" holds the keys met so far, and k joins it after this loop. So k is not
            // compared with itself, but it is compared with earlier keys of the same action as
            // well as those of other actions.
            for (const auto &other : all)
                QVERIFY2(!KeyBindings::clash(k, other.second), qPrintable(what + " and " + other.first));
            all.append({action.name, k});
        }
    }
    // Also fixes the order: a fresh object lists the actions in table order.
    QCOMPARE(KeyBindings().actionNames(), names);
}

void TestKeyBindings::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<KeyList>("keys");

    QTest::newRow("no key") << "" << true << KeyList();
    QTest::newRow("spaces only") << "  " << true << KeyList();
    QTest::newRow("one key") << "Ctrl+Up" << true << KeyList{key("Ctrl+Up")};
    // Built from the key code instead of key(), so the expected value doesn't come from the text
    // reading being tested.
    QTest::newRow("equals sign") << "=" << true << KeyList{QKeySequence(Qt::Key_Equal)};
    QTest::newRow("ctrl and equals") << "Ctrl+=" << true << KeyList{QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    QTest::newRow("two keys") << "Backspace; Del" << true << KeyList{key("Backspace"), key("Del")};
    // A semicolon both separates keys and is a key. In ";; F13" the first one is the key and the
    // second the separator.
    QTest::newRow("semicolon and another") << ";; F13" << true << KeyList{key(";"), key("F13")};
    // A comma joins chords within one sequence, whereas a semicolon starts another key: this is a
    // list of one.
    QTest::newRow("two chords") << "Ctrl+K, Ctrl+C" << true << KeyList{QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_C)};
    QTest::newRow("case of modifiers") << "ctrl+shift+b" << true << KeyList{key("Ctrl+Shift+B")};
    QTest::newRow("pedal key") << "F20" << true << KeyList{QKeySequence(Qt::Key_F20)};
    QTest::newRow("around spaces") << " Shift+B " << true << KeyList{key("Shift+B")};
    // From here on the text is refused, and the expected list is empty. In "A; Nope" the good key
    // A must not be kept either: a text is taken whole or not at all.
    QTest::newRow("unknown name") << "Pedal" << false << KeyList();
    QTest::newRow("modifier alone") << "Ctrl+" << false << KeyList();
    QTest::newRow("unknown modifier") << "Hyper+A" << false << KeyList();
    QTest::newRow("one of two unknown") << "A; Nope" << false << KeyList();
    QTest::newRow("empty chord") << "Ctrl+A," << false << KeyList();
}

void TestKeyBindings::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(KeyList, keys);

    // Starts with a key in the list, so a parseKeys that leaves its output alone on empty or
    // refused text fails the comparison below.
    KeyList parsed{key("X")};
    QCOMPARE(KeyBindings::parseKeys(text, &parsed), parses);
    QCOMPARE(parsed, keys);
    // What is written reads back the same.
    KeyList again;
    // For the refused rows keys is empty, so this checks that an empty list is written as text
    // that parses.
    QVERIFY(KeyBindings::parseKeys(KeyBindings::keysText(keys), &again));
    QCOMPARE(again, keys);
}

void TestKeyBindings::savedTexts_data()
{
    using Texts = QMap<QString, QString>;
    QTest::addColumn<Texts>("saved");
    QTest::addColumn<QString>("action");
    QTest::addColumn<KeyList>("keys");

    QTest::newRow("a changed key") << Texts{{"actionBack2s", "F13"}} << "actionBack2s" << KeyList{key("F13")};
    QTest::newRow("two keys") << Texts{{"actionPlayPause", "Space; F14"}} << "actionPlayPause"
                              << KeyList{key("Space"), key("F14")};
    QTest::newRow("no key") << Texts{{"action_Copy", ""}} << "action_Copy" << KeyList();
    // B is this action's default, and it is the answer wherever a saved text for actionBack2s is
    // refused.
    QTest::newRow("unparsable: default kept") << Texts{{"actionBack2s", "Foot+Pedal"}} << "actionBack2s"
                                              << KeyList{key("B")};
    QTest::newRow("unknown action ignored") << Texts{{"actionNoSuch", "F13"}, {"actionLoop", "F15"}} << "actionLoop"
                                            << KeyList{key("F15")};
    QTest::newRow("another's default: refused") << Texts{{"actionBack2s", "Ctrl+Z"}} << "actionBack2s"
                                                << KeyList{key("B")};
    QTest::newRow("the waveform's key: refused") << Texts{{"actionBack2s", "Shift+Left"}} << "actionBack2s"
                                                 << KeyList{key("B")};
    // "B, X" is a different sequence from B but starts with it, so pressing B would be both a
    // finished key and the first half of another.
    QTest::newRow("starts another's: refused") << Texts{{"actionLoop", "B, X"}} << "actionLoop" << KeyList{key("L")};
    // Each takes the key the other has by default. Checked one at a time against the defaults,
    // both would be refused.
    QTest::newRow("swapped keys both taken") << Texts{{"actionLoopStart", "]"}, {"actionLoopEnd", "["}}
                                             << "actionLoopStart" << KeyList{key("]")};
    // QMap goes through its keys in sorted order, and "actionBack2s" sorts before "action_Undo".
    // Ctrl+Z is thus asked for before the entry that frees it, and must still be granted.
    QTest::newRow("a key another gave up") << Texts{{"action_Undo", "F12"}, {"actionBack2s", "Ctrl+Z"}}
                                           << "actionBack2s" << KeyList{key("Ctrl+Z")};
    QTest::newRow("two changed to one key: one refused")
        << Texts{{"actionBack2s", "F13"}, {"actionBack5s", "F13"}} << "actionBack2s" << KeyList{key("B")};
}

void TestKeyBindings::savedTexts()
{
    using Texts = QMap<QString, QString>;
    // The alias is needed here: the comma in QMap<QString, QString> would split the macro's
    // arguments.
    QFETCH(Texts, saved);
    QFETCH(QString, action);
    QFETCH(KeyList, keys);

    KeyBindings bindings;
    bindings.applyTexts(saved);
    QCOMPARE(bindings.keys(action), keys);
    // Whatever was saved, no two actions end up sharing a key.
    for (const QString &name : bindings.actionNames()) {
        // The second argument leaves the named action out of the search, otherwise each key would
        // be reported as used by its own action.
        for (const QKeySequence &k : bindings.keys(name))
            QVERIFY2(bindings.actionUsing(k, name).isEmpty(), qPrintable(name + " " + k.toString()));
    }
}

void TestKeyBindings::changedTextsAndReset()
{
    KeyBindings bindings;
    QVERIFY(bindings.changedTexts().isEmpty());
    // The empty sequence and the repeated key are dropped without failing the call, leaving one
    // key.
    QVERIFY(bindings.setKeys("actionFaster1", {key("Alt+="), QKeySequence(), key("Alt+=")}));
    QVERIFY(bindings.setKeys("action_Delete_Selection", {key("Backspace")}));
    // Accepted, yet missing from the changed texts below, since it equals the default. The action
    // above is listed because it lost Del, one of its two defaults.
    QVERIFY(bindings.setKeys("actionSlower1", {key("-")}));
    QVERIFY(!bindings.setKeys("actionNoSuch", {key("F1")}));
    QCOMPARE(bindings.keys("actionFaster1"), KeyList{key("Alt+=")});
    const QMap<QString, QString> texts{{"actionFaster1", "Alt+="}, {"action_Delete_Selection", "Backspace"}};
    QCOMPARE(bindings.changedTexts(), texts);
    QCOMPARE(bindings.actionUsing(key("Alt+="), QString()), QString("actionFaster1"));
    QCOMPARE(bindings.actionUsing(key("Alt+="), "actionFaster1"), QString());
    // A longer sequence counts as using a key it starts with: Ctrl+O belongs to actionOpen.
    QCOMPARE(bindings.actionUsing(key("Ctrl+O, X"), QString()), QString("actionOpen"));

    // The changed texts alone are enough to rebuild the same bindings on top of the defaults.
    KeyBindings again;
    again.applyTexts(texts);
    QCOMPARE(again.changedTexts(), texts);
    again.resetToDefaults();
    QVERIFY(again.changedTexts().isEmpty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(again.keys("action_Delete_Selection"), (KeyList{key("Backspace"), key("Del")}));
}

// Key sequences are plain values, so no window system is needed.
QTEST_GUILESS_MAIN(TestKeyBindings)
#include "test_keybindings.moc"
