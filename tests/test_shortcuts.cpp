// Keys on the real window: every default key reaches its action, the keys for the
// controls move them as the fields would, seek back, loop the selection and set its
// ends; the Keyboard Shortcuts dialog refuses a key in use, and a changed key is saved
// to config.ini and used after a restart.
#include "playbackfixtures.h"

#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "core/view/keybindings.h"
#include "gui/dialogs/fileinfodialog.h"
#include "gui/dialogs/shortcutsdialog.h"

using namespace pb;

// Sends synthetic keys to a shown MainWindow and reads the outcome back through Access, or opens
// ShortcutsDialog by itself and asks it for its bindings and its refusal. The window tests build a
// window of their own on a recording made once in initTestCase, and init deletes the saved
// configuration before each test function and data row, so keys stored by one cannot reach the
// next. A key does nothing until the window is active, so openActive comes before the first key.
// Where a menu entry opens a modal dialog, the test queues a timer before triggering it, because
// the trigger does not return until that dialog closes.
class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyDefaultKeyReachesItsAction();
    void zoomKeysAreTheStandardOnes();
    void keysForEveryControl_data();
    void keysForEveryControl();
    void menuMnemonicsStayUniqueThroughEdits();
    void controlKeys_data();
    void controlKeys();
    void backKeys_data();
    void backKeys();
    void backWhilePlaying();
    void transportKeys();
    void loopEndKeys_data();
    void loopEndKeys();
    void loopKeyTurnsTheLoopOff();
    void dialogListsEveryAction();
    void dialogRefusesAKeyInUse_data();
    void dialogRefusesAKeyInUse();
    void dialogChecksAKeyNotYetFinished();
    void dialogResetsAndClears();
    void changedKeyIsSavedAndUsedAfterRestart();
    void unparsableSavedKeyIsIgnored();
    void playPauseKeyChangedFreesSpace();

private:
    // Holds the recordings and is deleted with them when the test object goes. The configuration
    // file is reached through fixtures::configPath() instead, and init removes it.
    QTemporaryDir dir;
    // Six seconds long, and several tests count on it: End must land on 6000 ms, and the loop
    // tests set ends as late as 5000 ms.
    QString recording;
    // Processed at every key of the controls: short.
    QString shortRecording;
};

namespace {

// Portable text reads the same on every platform and in every language, which native text does
// not. A comma separates chords, so "Ctrl+O, X" is one sequence of two key presses.
QKeySequence key(const char *text)
{
    return QKeySequence::fromString(QLatin1String(text), QKeySequence::PortableText);
}

// Shortcuts reach only the active window.
bool openActive(MainWindow &w, const QString &path)
{
    if (!openShown(w, path))
        return false;
    w.activateWindow();
    // Activation is answered by the window system some time later, so the request alone is not
    // enough. False after the timeout, which lets the caller fail here and not at a key that was
    // never heard.
    return QTest::qWaitForWindowActive(&w);
}

// Looks through all descendants of the window by object name, the same name the key table and the
// configuration use. Null when there is none; everyDefaultKeyReachesItsAction checks that for the
// whole table.
QAction *action(MainWindow &w, const QString &name)
{
    return w.findChild<QAction *>(name);
}

// Types key into a field of the dialog as the user does, then waits for the field to
// finish recording.
bool typeKey(QKeySequenceEdit *edit, const QKeySequence &k)
{
    // The spy has to exist before the keys are sent. QKeySequenceEdit waits a moment after the
    // last release in case another chord follows, so editingFinished comes from a timer and the
    // event loop must run for it.
    QSignalSpy finished(edit, &QKeySequenceEdit::editingFinished);
    QTest::keySequence(edit, k);
    return finished.wait(5000);
}

// The characters a menu text marks with "&" ("&&" is a "&" shown).
QString mnemonicsOf(const QString &text)
{
    QString marked;
    // Stops one short of the end, so a lone "&" as the last character marks nothing. "&1 Rock &&
    // Roll.wav" gives "1": the first "&" marks the 1 and the pair is passed over.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != '&')
            continue;
        // Upper case, because Alt with a letter does not tell "&s" from "&S" and the two must
        // count as the same mnemonic.
        if (text.at(i + 1) != '&')
            marked += text.at(i + 1).toUpper();
        // Steps over the character just looked at. Without this the second "&" of a pair would be
        // read as a mark of its own, and "&& Roll" would yield a space.
        ++i;
    }
    return marked;
}

// Every visible entry of a menu (or of the menu bar) with one mnemonic, none shared within
// its menu, and the same in each submenu.
QStringList mnemonicFaults(const QList<QAction *> &entries, const QString &where)
{
    QStringList faults;
    // Local to one call, so letters clash within one menu only; the recursion for a submenu starts
    // with an empty table. Faults are gathered and not stopped at the first, so a failing test
    // names them all.
    QHash<QChar, QString> taken;
    for (QAction *entry : entries) {
        // A hidden entry, such as an unused recent file, cannot be picked by its letter and may
        // share one. Its submenu is passed over with it.
        if (entry->isSeparator() || !entry->isVisible())
            continue;
        const QString text = entry->text();
        const QString marked = mnemonicsOf(text);
        if (marked.size() != 1)
            faults << QString("%1: \"%2\" has %3 mnemonics").arg(where, text).arg(marked.size());
        else if (taken.contains(marked.at(0)))
            faults << QString("%1: \"%2\" and \"%3\" share %4").arg(where, taken.value(marked.at(0)), text, marked);
        else
            taken.insert(marked.at(0), text);
        // Reached also when the entry itself was at fault, so the submenu below a badly marked
        // entry is still examined.
        if (entry->menu())
            faults += mnemonicFaults(entry->menu()->actions(), where + " > " + text);
    }
    return faults;
}

// Labels for the dialogs built without a window, by object name. They supply the names quoted in
// the refusals; "Move Cursor Left" is not among them, so the dialog has to know the waveform's
// keys by itself.
QHash<QString, QString> testLabels()
{
    return {{"actionOpen", "Open"},
            {"action_Undo", "Undo"},
            {"actionLoop", "Loop Selection"},
            {"actionBack2s", "Back 2 Seconds"}};
}

} // namespace

// Runs once before all tests. The recordings are only read afterwards, so every window can open
// the same files.
void TestShortcuts::initTestCase()
{
    QVERIFY(dir.isValid());
    recording = dir.filePath("six seconds.wav");
    QVERIFY(writeWav8k(recording, 6));
    shortRecording = dir.filePath("two seconds.wav");
    QVERIFY(writeWav8k(shortRecording, 2));
}

// Qt Test calls this before each test function and again before each data row. A finer engine or a
// changed key saved by one row would otherwise be the starting state of the next. The result is
// ignored because the file may not exist yet.
void TestShortcuts::init()
{
    QFile::remove(fixtures::configPath());
}

// Each key of the table, sent to the window, triggers its action and no other: what the
// actions do is taken away first, and those disabled now are enabled.
void TestShortcuts::everyDefaultKeyReachesItsAction()
{
    MainWindow w;
    QVERIFY(openActive(w, recording));
    QList<QAction *> actions;
    for (const KeyAction &entry : KeyBindings::table()) {
        QAction *a = action(w, entry.name);
        QVERIFY2(a, qPrintable(entry.name));
        // Holds only with no saved keys, which init has seen to. It also fixes the order of the
        // keys, since the lists are compared as they stand.
        QCOMPARE(a->shortcuts(), entry.defaults);
        // Drops every receiver of the signal, so no key of the loop below can open a dialog that
        // blocks the test or change the window. The shortcut of a disabled action does not fire,
        // hence the enabling.
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        a->setEnabled(true);
        actions << a;
    }
    for (QAction *a : qAsConst(actions)) {
        for (const QKeySequence &k : a->shortcuts()) {
            QList<QAction *> triggered;
            QList<QMetaObject::Connection> spies;
            // Every action of the table is listened to and not just the expected one, so a key
            // that also fires a second action, or fires another in its place, is seen.
            for (QAction *other : qAsConst(actions))
                spies << connect(other, &QAction::triggered, [&triggered, other] { triggered << other; });
            QTest::keySequence(&w, k);
            // The lambdas hold a reference to the local list, so they must be disconnected before
            // it goes out of scope at the end of this pass, and before the check below can return
            // early.
            for (const auto &spy : qAsConst(spies))
                disconnect(spy);
            // Comparing with a list of exactly one action fails alike for no trigger, a wrong one,
            // a double one and one too many.
            QVERIFY2(triggered == QList<QAction *>{a}, qPrintable(a->objectName() + " " + k.toString()));
        }
    }
}

// The platform's standard zoom keys are among the defaults.
void TestShortcuts::zoomKeysAreTheStandardOnes()
{
    const KeyBindings bindings;
    for (const auto &standard : {qMakePair(QString("actionZoomIn"), QKeySequence::ZoomIn),
                                 qMakePair(QString("actionZoomOut"), QKeySequence::ZoomOut)}) {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(standard.second);
        // An empty list would let the loop below pass without having checked a single key.
        QVERIFY(!keys.isEmpty());
        for (const QKeySequence &k : keys)
            QVERIFY2(bindings.defaults(standard.first).contains(k), qPrintable(standard.first + " " + k.toString()));
    }
}

void TestShortcuts::keysForEveryControl_data()
{
    // control: what is read before and after the key ("processor": the method, 1 PV and
    // 2 SOLA; "volume": the slider; "zoom": the plots' width; "live": Live Playback on;
    // "finer", "formants": the engine options of the settings; "file info": the dialog
    // shown); before is set first.
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    // The starting method is the other one, so the key has to make a change to pass; the same goes
    // for the on and off rows below.
    QTest::newRow("PV") << "F2" << "processor" << 2 << 1;
    QTest::newRow("SOLA") << "F3" << "processor" << 1 << 2;
    QTest::newRow("volume down") << "Ctrl+Down" << "volume" << 75 << 70;
    QTest::newRow("volume up") << "Ctrl+Up" << "volume" << 75 << 80;
    // A step is 5 and is cut at the ends of the range: 98 + 5 gives 100 and not 103, and 3 - 5
    // gives 0 and not -2.
    QTest::newRow("volume up to the top") << "Ctrl+Up" << "volume" << 98 << 100;
    QTest::newRow("volume down to the bottom") << "Ctrl+Down" << "volume" << 3 << 0;
    QTest::newRow("volume up at the top") << "Ctrl+Up" << "volume" << 100 << 100;
    // A step is a factor of the square root of 2.
    QTest::newRow("zoom in") << "Ctrl+=" << "zoom" << 5000 << 7071;
    QTest::newRow("zoom in with plus") << "Ctrl++" << "zoom" << 5000 << 7071;
    // 5000 / 1.41421 is 3535.53, so the width must be rounded to the nearest pixel; cutting it off
    // would give 3535. For zooming in, 7071.07 comes to 7071 either way.
    QTest::newRow("zoom out") << "Ctrl+-" << "zoom" << 5000 << 3536;
    // -1: the view's width, where the six seconds fit.
    QTest::newRow("fit") << "Ctrl+0" << "zoom" << 5000 << -1;
    QTest::newRow("live playback on") << "Ctrl+Shift+L" << "live" << 0 << 1;
    QTest::newRow("live playback off") << "Ctrl+Shift+L" << "live" << 1 << 0;
    QTest::newRow("finer engine on") << "F4" << "finer" << 0 << 1;
    QTest::newRow("finer engine off") << "F4" << "finer" << 1 << 0;
    QTest::newRow("keep formants on") << "K" << "formants" << 0 << 1;
    QTest::newRow("file info") << "Ctrl+I" << "file info" << 0 << 1;
}

// Each control of the window has a key that does what the control does.
void TestShortcuts::keysForEveryControl()
{
    QFETCH(QString, keyText);
    QFETCH(QString, control);
    QFETCH(int, before);
    QFETCH(int, after);

    MainWindow w;
    QVERIFY(openActive(w, recording));
    MainWindowForm *ui = Access::ui(w);
    bool fileInfoShown = false;
    // One reader for the value before and after the key, with switches read as 0 or 1. It captures
    // by reference, so the last case sees what the timer below has stored by the time it is
    // called.
    const std::function<int()> read = [&]() -> int {
        if (control == "processor")
            return Access::recordingSession(w)->settings().method;
        if (control == "volume")
            return ui->horizontalSliderVolume->value();
        if (control == "zoom")
            return Access::recordingSession(w)->view()->width();
        if (control == "live")
            return ui->actionLivePlayback->isChecked();
        if (control == "finer")
            return Access::recordingSession(w)->settings().finer;
        if (control == "formants")
            return Access::recordingSession(w)->settings().formants;
        return fileInfoShown;
    };
    // Brings the control to its starting value by another way than the key under test: a click,
    // typed text, the action or a direct call.
    if (control == "processor") {
        (before == 1 ? ui->btnProcessorPV : ui->btnProcessorSOLA)->click();
    } else if (control == "volume") {
        type(ui->txtVolume, QString::number(before));
    } else if (control == "zoom") {
        Access::plots(w)->setPlotWidth(before);
    } else if (control == "live") {
        ui->actionLivePlayback->setChecked(before);
    } else if (control == "finer" || control == "formants") {
        // trigger() flips the option, so it is called only when the state differs. setChecked()
        // would not do, as it emits toggled but not triggered.
        QAction *option = action(w, control == "finer" ? "actionFinerEngine" : "actionKeepFormants");
        if (option->isChecked() != bool(before))
            option->trigger();
    } else {
        // Gives the recording a tag, so that there is some file information to show when the key
        // arrives.
        Access::recordingSession(w)->addInfoList(wavbytes::infoList({{"INAM", "tone"}}));
        Access::updateActions(w);
        // The dialog is modal: seen and closed from its own loop.
        QTimer::singleShot(0, &w, [&] {
            FileInfoDialog *dialog = w.findChild<FileInfoDialog *>();
            // With no dialog the flag stays false and the comparison at the end fails, where using
            // the pointer unchecked would crash.
            fileInfoShown = dialog && dialog->isVisible();
            // Ends the modal loop. Without it the sending of the key would not return.
            if (dialog)
                dialog->reject();
        });
    }
    // Proves that the setup took effect. Otherwise a row such as volume 100 to 100 could pass from
    // a wrong starting value.
    QCOMPARE(read(), before);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    QTest::keySequence(&w, key(qPrintable(keyText)));
    // The fitted width depends on the size the window got, so it cannot stand in the table and is
    // read here, after the key.
    if (after < 0)
        after = ui->plotArea->width();
    QCOMPARE(read(), after);
    // The slider, the field and the player each keep the volume, and a key must bring all three to
    // the same number.
    if (control == "volume") {
        QCOMPARE(ui->txtVolume->text(), QString::number(after));
        QCOMPARE(Access::session(w)->mainPlayer()->volume(), after);
    }
    if (control == "finer") {
        // Kept for the next start, which begins with it.
        QCOMPARE(wavbytes::readBytes(fixtures::configPath()).contains("FinerEngine=1\n"), bool(after));
        // A second window, built while the first is still open, so the option can have reached it
        // only through what was already saved at the key press.
        MainWindow again;
        QCOMPARE(Access::recordingSession(again)->settings().finer, bool(after));
    }
}

// Alt and a letter opens a menu and picks an entry only where no other entry of that menu
// has the letter: every entry has one of its own, also once Undo and Redo name an edit and
// the recent files are listed (one with "&" in its name).
void TestShortcuts::menuMnemonicsStayUniqueThroughEdits()
{
    const QString ampersand = dir.filePath("Rock & Roll.wav");
    QVERIFY(writeWav8k(ampersand, 3));
    MainWindow w;
    // The order matters: the file opened last heads the recent list, so "Rock & Roll.wav" becomes
    // entry 1 and the six seconds entry 2.
    QVERIFY(openActive(w, recording));
    QVERIFY(openActive(w, ampersand));
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(ui->actionRecent1->text(), QString("&1 Rock && Roll.wav"));
    QVERIFY(ui->actionRecent2->isVisible());
    QStringList faults = mnemonicFaults(w.menuBar()->actions(), "menu bar");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    // The selection is set past the mouse handling, so the window is told to refresh its actions.
    // Triggering a disabled action does nothing, and the edit would never come.
    Access::recordingSession(w)->setSelection(500.0, 1000.0);
    Access::updateActions(w);
    ui->action_Delete_Selection->trigger();
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 1);
    // The text of Undo has just changed, and with it possibly the letters it marks, so the whole
    // menu bar is examined again after each such change.
    QVERIFY(ui->action_Undo->text().endsWith("Delete"));
    faults = mnemonicFaults(w.menuBar()->actions(), "after an edit");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    ui->action_Undo->trigger();
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 0);
    QVERIFY(ui->action_Redo->text().endsWith("Delete"));
    faults = mnemonicFaults(w.menuBar()->actions(), "after an undo");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    ui->action_Redo->trigger();
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 1);
    faults = mnemonicFaults(w.menuBar()->actions(), "after a redo");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestShortcuts::controlKeys_data()
{
    QTest::addColumn<QString>("speedBefore");
    QTest::addColumn<QString>("pitchBefore");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("speedText");
    QTest::addColumn<int>("speedSlider");
    QTest::addColumn<QString>("pitchText");
    QTest::addColumn<int>("pitchSlider");

    // The slider moves in steps of 5 from 25 and shows the step below: (101 - 25) / 5 is 15.2,
    // shown as 15, and (99 - 25) / 5 is 14.8, shown as 14. The field keeps the exact value.
    QTest::newRow("faster by 1 %") << "100" << "0" << "=" << "101" << 15 << "0" << 0;
    QTest::newRow("slower by 1 %") << "100" << "0" << "-" << "99" << 14 << "0" << 0;
    QTest::newRow("faster by 5 %") << "100" << "0" << "+" << "105" << 16 << "0" << 0;
    QTest::newRow("slower by 5 %") << "100" << "0" << "_" << "95" << 14 << "0" << 0;
    // 198 + 5 would be 203 and stops at 200, slider step (200 - 25) / 5 = 35. At the other end, 25
    // stays 25 on step 0.
    QTest::newRow("faster by 5 % up to 200") << "198" << "0" << "+" << "200" << 35 << "0" << 0;
    QTest::newRow("slower at 25 %") << "25" << "0" << "-" << "25" << 0 << "0" << 0;
    QTest::newRow("pitch up 1") << "100" << "0" << "." << "100" << 15 << "1" << 2;
    // The pitch slider counts halves: 0.5 - 1 is -0.5, which is step -1, and a pitch of 1 is step
    // 2.
    QTest::newRow("pitch down 1") << "100" << "0.5" << "," << "100" << 15 << "-0.5" << -1;
    QTest::newRow("pitch up 0.1") << "100" << "0" << ">" << "100" << 15 << "0.1" << 0;
    QTest::newRow("pitch down 0.1") << "100" << "0" << "<" << "100" << 15 << "-0.1" << 0;
    QTest::newRow("pitch up 0.1 past a slider step") << "100" << "0.5" << ">" << "100" << 15 << "0.6" << 1;
    QTest::newRow("pitch up 1 to the top") << "100" << "11.5" << "." << "100" << 15 << "12" << 24;
    QTest::newRow("pitch down 0.1 at the bottom") << "100" << "-12" << "<" << "100" << 15 << "-12" << -24;
    // Speed: 100 + 5 + 5 - 1 = 109, on slider step 16. Pitch: 0.1 + 0.1 + 1 = 1.2, on step 2. Each
    // key must start from the exact value the last one left; starting from the slider's step would
    // lose the small parts.
    QTest::newRow("several keys") << "100" << "0" << "+; +; -; >; >; ." << "109" << 16 << "1.2" << 2;
    QTest::newRow("pitch up a cent") << "100" << "0" << "Alt+." << "100" << 15 << "0.01" << 0;
    QTest::newRow("pitch down a cent past a slider step") << "100" << "0.5" << "Alt+," << "100" << 15 << "0.49" << 0;
    QTest::newRow("cents add up") << "100" << "0" << "Alt+.; Alt+.; Alt+." << "100" << 15 << "0.03" << 0;
    QTest::newRow("pitch up a cent at the top") << "100" << "12" << "Alt+." << "100" << 15 << "12" << 24;
    // Halves are cut toward zero: -0.49 is -0.98 steps, shown as 0. Rounding down would show -1.
    QTest::newRow("pitch up a cent from below") << "100" << "-0.5" << "Alt+." << "100" << 15 << "-0.49" << 0;
}

// A key sets the sliders and the fields as showing the settings does, and the settings are
// processed at once, as at a slider's release.
void TestShortcuts::controlKeys()
{
    QFETCH(QString, speedBefore);
    QFETCH(QString, pitchBefore);
    QFETCH(QString, keys);
    QFETCH(QString, speedText);
    QFETCH(int, speedSlider);
    QFETCH(QString, pitchText);
    QFETCH(int, pitchSlider);

    MainWindow w;
    QVERIFY(openActive(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    type(ui->txtPlaybackPct, speedBefore);
    type(ui->txtPitchPct, pitchBefore);
    // Waits until the typed settings are the ones heard, so that processing still under way for
    // them cannot be mistaken for the result of the keys.
    QTRY_VERIFY(Access::session(w)->heardSettings().soundsLike(Access::recordingSession(w)->settings()));

    // The list form separates sequences by semicolons, so "+; +; -" is three keys sent one after
    // another and not one sequence of three chords.
    for (const QKeySequence &k : QKeySequence::listFromString(keys, QKeySequence::PortableText))
        QTest::keySequence(&w, k);
    QCOMPARE(ui->txtPlaybackPct->text(), speedText);
    QCOMPARE(ui->horizontalSliderPlayback->value(), speedSlider);
    QCOMPARE(ui->txtPitchPct->text(), pitchText);
    QCOMPARE(ui->horizontalSliderPitch->value(), pitchSlider);
    // Checked at once, before any waiting: the key must not leave its change pending in the
    // controls.
    QVERIFY(!Access::soundControls(w)->state().changed);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->heardSettings().soundsLike(Access::recordingSession(w)->settings()), 10000);
    QCOMPARE(Access::session(w)->heardSettings().speed, speedText.toInt());
    // Steps of 0.1 and 0.01 have no exact binary form, so their sum is compared with a tolerance.
    QVERIFY(qAbs(Access::session(w)->heardSettings().pitch - pitchText.toDouble()) < 1e-9);
    // A key pressed at the end of its range stops there quietly, with no message.
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

void TestShortcuts::backKeys_data()
{
    QTest::addColumn<double>("cursorBefore");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<double>("cursorAfter");

    QTest::newRow("back 2 s") << 4000.0 << "B" << 2000.0;
    QTest::newRow("back 5 s") << 5500.0 << "Shift+B" << 500.0;
    // 1500 - 2000 would fall before the recording, so the cursor stops at 0; 4000 - 5000 in the
    // next row does the same.
    QTest::newRow("back 2 s near the start") << 1500.0 << "B" << 0.0;
    QTest::newRow("back 5 s near the start") << 4000.0 << "Shift+B" << 0.0;
}

void TestShortcuts::backKeys()
{
    QFETCH(double, cursorBefore);
    QFETCH(QString, keyText);
    QFETCH(double, cursorAfter);

    MainWindow w;
    QVERIFY(openActive(w, recording));
    Access::recordingSession(w)->setCursorMs(cursorBefore);
    QTest::keySequence(&w, QKeySequence::fromString(keyText, QKeySequence::PortableText));
    QCOMPARE(Access::recordingSession(w)->cursorMs(), cursorAfter);
}

// The playhead goes back and plays on from there.
void TestShortcuts::backWhilePlaying()
{
    MainWindow w;
    QVERIFY(openActive(w, recording));
    Access::recordingSession(w)->setCursorMs(4000.0);
    fixtures::play(w);
    // While a seek is pending the playhead may not yet show the place asked for, so both
    // conditions must hold before it is measured.
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(playheadSeconds(w) > 4.2, 3000);
    const double before = playheadSeconds(w);
    QTest::keyClick(&w, Qt::Key_B);
    // Half a second of the 2 s jump is left for playback going on meanwhile. From 4.2 s the key
    // leads to about 2.2 s, which must be seen below 2.7 s.
    QTRY_VERIFY_WITH_TIMEOUT(playheadSeconds(w) < before - 1.5, 3000);
    QVERIFY(Access::session(w)->isPlaying());
    // In the same example 2.9 s lies above the 2.7 s just passed, so it is reached only if
    // playback really goes on from the new place.
    QTRY_VERIFY_WITH_TIMEOUT(playheadSeconds(w) > before - 1.3, 3000);
}

void TestShortcuts::transportKeys()
{
    MainWindow w;
    QVERIFY(openActive(w, recording));
    // A selection is there to begin with, so that End is shown to drop it as well as to move the
    // cursor; a start of -1 means no selection.
    Access::recordingSession(w)->setSelection(1000.0, 2000.0);
    QTest::keyClick(&w, Qt::Key_End);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 6000.0);
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), -1.0);
    QTest::keyClick(&w, Qt::Key_Home);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 0.0);

    QTest::keyClick(&w, Qt::Key_Space);
    // Playback may begin only after the event loop has run, so the start is waited for, while the
    // second Space must have stopped it by the time the key returns.
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
    QTest::keyClick(&w, Qt::Key_Space);
    QVERIFY(!Access::session(w)->isPlaying());
}

void TestShortcuts::loopEndKeys_data()
{
    // Each step: "<ms>" puts the cursor there, "[" and "]" are the keys.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    QTest::newRow("start, then end") << QStringList{"1000", "[", "2500", "]"} << 1000.0 << 2500.0;
    QTest::newRow("start alone waits for its end") << QStringList{"1000", "["} << 1000.0 << -1.0;
    QTest::newRow("end alone: from the beginning") << QStringList{"2500", "]"} << 0.0 << 2500.0;
    // The start at 3000 lies behind the new end and cannot be kept. It falls back to the
    // beginning, as when no start was set, giving 0 to 2000.
    QTest::newRow("end before the start") << QStringList{"3000", "[", "2000", "]"} << 0.0 << 2000.0;
    // The reverse case: an end at 2000 before the new start is dropped, and -1 says the start
    // waits for a new one.
    QTest::newRow("start after the end") << QStringList{"1000", "[", "2000", "]", "3000", "["} << 3000.0 << -1.0;
    QTest::newRow("start moved inside") << QStringList{"1000", "[", "3000", "]", "2000", "["} << 2000.0 << 3000.0;
    QTest::newRow("end moved later") << QStringList{"1000", "[", "3000", "]", "5000", "]"} << 1000.0 << 5000.0;
    // A selection from 0 to 0 would be empty, so neither end is set.
    QTest::newRow("end at the beginning: none") << QStringList{"0", "]"} << -1.0 << -1.0;
}

void TestShortcuts::loopEndKeys()
{
    QFETCH(QStringList, steps);
    QFETCH(double, start);
    QFETCH(double, end);

    MainWindow w;
    QVERIFY(openActive(w, recording));
    for (const QString &step : qAsConst(steps)) {
        if (step == "[")
            QTest::keyClick(&w, Qt::Key_BracketLeft);
        else if (step == "]")
            QTest::keyClick(&w, Qt::Key_BracketRight);
        else
            Access::recordingSession(w)->setCursorMs(step.toDouble());
    }
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), start);
    QCOMPARE(Access::recordingSession(w)->selectionEndMs(), end);
    // A selection of both ends can be edited like one made with the mouse.
    QCOMPARE(Access::ui(w)->action_Delete_Selection->isEnabled(), end > -1.0);
}

// With the loop off, playback runs on past the selection's end.
void TestShortcuts::loopKeyTurnsTheLoopOff()
{
    MainWindow w;
    QVERIFY(openActive(w, recording));
    QAction *loop = action(w, "actionLoop");
    // The loop is on in a new window, so a single press turns it off; the action and the session
    // must agree on it.
    QTest::keyClick(&w, Qt::Key_L);
    QVERIFY(!loop->isChecked());
    QVERIFY(!Access::recordingSession(w)->loopSelection());

    Access::recordingSession(w)->setSelection(1000.0, 1500.0);
    Access::recordingSession(w)->setCursorMs(1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    // The selection ends at 1.5 s. A loop would have turned back there, so 2.2 s can be reached
    // only by running past it.
    QTRY_VERIFY_WITH_TIMEOUT(playheadSeconds(w) > 2.2, 5000);
    QCOMPARE(Access::recordingSession(w)->selectionEndMs(), 1500.0);

    // On again: back to the start of the selection.
    QTest::keyClick(&w, Qt::Key_L);
    QVERIFY(loop->isChecked());
    QVERIFY(Access::recordingSession(w)->loopSelection());
    // The playhead was beyond 2.2 s, so a place below 1.6 s means it was taken back into the
    // selection of 1.0 to 1.5 s; the rest is slack for the measurement.
    QTRY_VERIFY_WITH_TIMEOUT(playheadSeconds(w) < 1.6, 3000);
}

// Keyboard Shortcuts from the menu lists every action of the table by the name its menu
// gives it, with its keys.
void TestShortcuts::dialogListsEveryAction()
{
    MainWindow w;
    QVERIFY(openActive(w, recording));
    QStringList labels;
    QStringList wrongKeys;
    // Queued before the trigger, which blocks in the dialog's own loop. The lambda only collects:
    // a failing QVERIFY in it would return from the lambda alone and leave the dialog open.
    QTimer::singleShot(0, &w, [&] {
        auto *dialog = w.findChild<ShortcutsDialog *>();
        if (!dialog)
            return;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labels << label->text();
        for (const KeyAction &entry : KeyBindings::table()) {
            for (int slot = 0; slot < 2; ++slot) {
                QKeySequenceEdit *edit = dialog->keyEdit(entry.name, slot);
                // value() gives an empty sequence where the action has fewer than two default
                // keys, so an unused second field must be empty too.
                if (!edit || edit->keySequence() != entry.defaults.value(slot))
                    wrongKeys << entry.name + ":" + QString::number(slot);
            }
        }
        dialog->reject();
    });
    action(w, "actionKeyboardShortcuts")->trigger();
    // Also empty if no dialog was found, but then no labels were collected and the next check
    // fails.
    QCOMPARE(wrongKeys, QStringList());
    for (const char *label : {"PV Processor", "SOLA Processor", "Volume Down", "Volume Up", "Zoom In", "Zoom Out",
                              "Live Playback", "View File Info", "Undo", "Play/Pause"})
        QVERIFY2(labels.contains(label), label);
    // None shown by its object name for want of a menu entry.
    QCOMPARE(labels.filter(QRegularExpression("^action")), QStringList());
}

void TestShortcuts::dialogRefusesAKeyInUse_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QKeySequence>("typed");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("another action's key") << 0 << key("Ctrl+Z") << "Ctrl+Z is already used by \"Undo\".";
    QTest::newRow("a new action's key") << 1 << key("L") << "L is already used by \"Loop Selection\".";
    QTest::newRow("the waveform's key") << 0 << key("Left") << "Left is already used by \"Move Cursor Left\".";
    // Refused although the key belongs to the same action: the two fields may not hold the same
    // key.
    QTest::newRow("its own first key") << 1 << key("B") << "B is already used by \"Back 2 Seconds\".";
    // Ctrl+O alone already opens a file, so a sequence beginning with it would clash. Comparing
    // whole sequences would miss this.
    QTest::newRow("the start of another's") << 0 << key("Ctrl+O, X") << "Ctrl+O, X is already used by \"Open\".";
}

void TestShortcuts::dialogRefusesAKeyInUse()
{
    QFETCH(int, slot);
    QFETCH(QKeySequence, typed);
    QFETCH(QString, refusal);

    ShortcutsDialog dialog(KeyBindings(), testLabels());
    dialog.show();
    QKeySequenceEdit *edit = dialog.keyEdit("actionBack2s", slot);
    QVERIFY(edit);
    const QKeySequence before = edit->keySequence();
    QVERIFY(typeKey(edit, typed));
    QCOMPARE(dialog.refusal(), refusal);
    QCOMPARE(edit->keySequence(), before);
    // The refused key must be gone from the bindings as well as from the field, or OK would still
    // save it.
    QVERIFY(dialog.bindings().changedTexts().isEmpty());

    // A free key is taken, and the word of the refusal goes.
    QVERIFY(typeKey(edit, key("F13")));
    QCOMPARE(dialog.refusal(), QString());
    // In the first field F13 replaces B and is the only key left. In the second it joins B, which
    // stays in front.
    const QList<QKeySequence> taken = slot == 0 ? QList<QKeySequence>{key("F13")}
                                                : QList<QKeySequence>{key("B"), key("F13")};
    QCOMPARE(dialog.bindings().keys("actionBack2s"), taken);
}

// OK checks a key still being recorded, and keeps the dialog open when it is taken.
void TestShortcuts::dialogChecksAKeyNotYetFinished()
{
    ShortcutsDialog dialog(KeyBindings(), testLabels());
    dialog.show();
    // Setting the sequence from code does not emit editingFinished, so the dialog stands as it
    // does when OK is pressed before recording ends, and accept() has to do the check itself.
    dialog.keyEdit("actionLoop", 0)->setKeySequence(key("Ctrl+Z"));
    dialog.accept();
    // Rejected is also the result of a dialog never closed, so this alone proves little; the
    // visibility checked next shows that it stayed open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.refusal(), QString("Ctrl+Z is already used by \"Undo\"."));
    QCOMPARE(dialog.keyEdit("actionLoop", 0)->keySequence(), key("L"));

    dialog.keyEdit("actionLoop", 0)->setKeySequence(key("F16"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.bindings().changedTexts(), (QMap<QString, QString>{{"actionLoop", "F16"}}));
}

void TestShortcuts::dialogResetsAndClears()
{
    KeyBindings changed;
    // Starts from bindings already changed, so that the reset is seen to go back to the defaults
    // and not merely to the state the dialog was opened with.
    changed.applyTexts({{"actionBack2s", "F13"}, {"action_Undo", "F12"}});
    ShortcutsDialog dialog(changed, testLabels());
    dialog.show();
    QCOMPARE(dialog.keyEdit("actionBack2s", 0)->keySequence(), key("F13"));
    QCOMPARE(dialog.keyEdit("action_Delete_Selection", 1)->keySequence(), key("Del"));

    auto *clear = dialog.findChild<QToolButton *>("action_Delete_Selection:clear");
    QVERIFY(clear);
    clear->click();
    QCOMPARE(dialog.bindings().keys("action_Delete_Selection"), QList<QKeySequence>());
    // An action without keys is a change in its own right, kept as an empty text. The fallback
    // "none" tells that from an action missing in the map, which would mean its defaults still
    // hold.
    QCOMPARE(dialog.bindings().changedTexts().value("action_Delete_Selection", "none"), QString());
    // Backspace is free now.
    QVERIFY(typeKey(dialog.keyEdit("actionLoop", 1), key("Backspace")));
    QCOMPARE(dialog.refusal(), QString());

    auto *reset = dialog.findChild<QPushButton *>("resetToDefaults");
    QVERIFY(reset);
    QCOMPARE(reset->text(), QString("Reset to Defaults"));
    // Takes back all three kinds of change at once: the keys given at the start, the cleared
    // action and the Backspace just typed for the loop.
    reset->click();
    QVERIFY(dialog.bindings().changedTexts().isEmpty());
    QCOMPARE(dialog.keyEdit("actionBack2s", 0)->keySequence(), key("B"));
    QCOMPARE(dialog.keyEdit("actionLoop", 1)->keySequence(), QKeySequence());
}

// Through the window: the dialog from the Edit menu, its key in config.ini, and a new
// window reading that file.
void TestShortcuts::changedKeyIsSavedAndUsedAfterRestart()
{
    {
        MainWindow w;
        QVERIFY(openActive(w, recording));
        // Answered once it shows; closed whatever happens, so that the test goes on.
        QString title;
        // Stays false if the dialog was never found, so the check after the trigger fails instead
        // of passing unseen.
        bool typed = false;
        QTimer::singleShot(0, &w, [&] {
            auto *dialog = w.findChild<ShortcutsDialog *>();
            if (!dialog)
                return;
            title = dialog->windowTitle();
            typed = typeKey(dialog->keyEdit("actionBack2s", 0), key("F13")) && dialog->refusal().isEmpty();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        action(w, "actionKeyboardShortcuts")->trigger();
        QCOMPARE(title, QString("Keyboard Shortcuts"));
        QVERIFY(typed);
        // The new key holds in the open window at once, without a restart.
        QCOMPARE(action(w, "actionBack2s")->shortcuts(), QList<QKeySequence>{key("F13")});

        QFile file(fixtures::configPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // Only the action that differs from its defaults gets a line; the others are left out of
        // the file.
        QCOMPARE(lines.filter("Shortcut."), QStringList{"Shortcut.actionBack2s=F13"});
        QVERIFY(lines.first().startsWith("GraphQuality="));
        QCOMPARE(lines.last(), QString("Shortcut.actionBack2s=F13"));
    }

    MainWindow again;
    QVERIFY(openActive(again, recording));
    QCOMPARE(action(again, "actionBack2s")->shortcuts(), QList<QKeySequence>{key("F13")});
    Access::recordingSession(again)->setCursorMs(4000.0);
    // The old key must be dead in the new window, not merely joined by the new one: the cursor
    // stays at 4000, and only F13 takes it 2 s back.
    QTest::keyClick(&again, Qt::Key_B);
    QCOMPARE(Access::recordingSession(again)->cursorMs(), 4000.0);
    QTest::keyClick(&again, Qt::Key_F13);
    QCOMPARE(Access::recordingSession(again)->cursorMs(), 2000.0);
}

void TestShortcuts::unparsableSavedKeyIsIgnored()
{
    // The folder may not exist yet, and the file must be written before the window is built, since
    // that is when the keys are read.
    QDir().mkpath(QFileInfo(fixtures::configPath()).path());
    QVERIFY(wavbytes::writeBytes(fixtures::configPath(),
                                 "LivePlayback=0\nShortcut.actionBack2s=Foot Pedal\nShortcut.actionLoop=F14\n"));
    MainWindow w;
    QVERIFY(openActive(w, recording));
    // The text that is no key leaves the default B in place, and the valid line after it is still
    // read.
    QCOMPARE(action(w, "actionBack2s")->shortcuts(), QList<QKeySequence>{key("B")});
    QCOMPARE(action(w, "actionLoop")->shortcuts(), QList<QKeySequence>{key("F14")});
    Access::recordingSession(w)->setCursorMs(4000.0);
    QTest::keyClick(&w, Qt::Key_B);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 2000.0);
    QTest::keyClick(&w, Qt::Key_F14);
    QVERIFY(!Access::recordingSession(w)->loopSelection());
}

// Space plays no more, on the waveform or on a button, once Play/Pause has another key.
void TestShortcuts::playPauseKeyChangedFreesSpace()
{
    QDir().mkpath(QFileInfo(fixtures::configPath()).path());
    QVERIFY(wavbytes::writeBytes(fixtures::configPath(), "Shortcut.actionPlayPause=F15\n"));
    MainWindow w;
    QVERIFY(openActive(w, recording));
    MainWindowForm *ui = Access::ui(w);
    // Two holders of the focus, because a focused button takes Space for a click on its own, apart
    // from any shortcut.
    for (QWidget *widget : {static_cast<QWidget *>(ui->customPlotLeft), static_cast<QWidget *>(ui->btnEnd)}) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Space);
        QVERIFY(!Access::session(w)->isPlaying());
    }
    QTest::keyClick(ui->customPlotLeft, Qt::Key_F15);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
    // Also where no shortcut is tried: a key sent to the waveform itself.
    QKeyEvent pause(QEvent::KeyPress, Qt::Key_F15, Qt::NoModifier);
    // sendEvent hands the key straight to the widget, past the shortcut handling that
    // QTest::keyClick goes through first. The waveform's own key handling must therefore follow
    // the changed binding too.
    QApplication::sendEvent(ui->customPlotLeft, &pause);
    QVERIFY(!Access::session(w)->isPlaying());
}

// Builds the application object the windows need and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
