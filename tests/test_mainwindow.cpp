// The main window as built: its widget tree and actions, the constructor's
// own settings, the shared message box, and a start and close of the program.
#include <QtTest>

#include <QAction>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>

#include "core/files/workspace.h"
#include "core/practice/practicestore.h"
#include "gui/dialogs/aboutform.h"
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "gui/palettestyles.h"
#include "windowaccess.h"
#include "windowfixtures.h"

// Drives the window at two levels: the form cases lay MainWindowForm out on a bare QMainWindow and
// compare what setupUi alone gives, while the others build a real MainWindow and reach its inner
// parts through MainWindowTestAccess. A slot ending in _data fills a table, and the slot of the
// same name runs once for each row, reading it with QFETCH. Windows are locals of their case, but
// the application font, the current directory and the practice records outlast them, so cases that
// depend on such state reset or restore it themselves. The last cases go further, running the
// built program as a separate process and the application's event loop to its end.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void formWidgets_data();
    void formWidgets();
    void formActions_data();
    void formActions();
    void formMenus();
    void windowMenus();
    void windowSizeLimits();
    void constructorSettings();
    void defaultVolumeLeavesNoRecord();
    void aboutIsOneDialog();
    void pleaseWaitShowsItsWholeText_data();
    void pleaseWaitShowsItsWholeText();
    void twoMessagesShareOneBox();
    void startAndClose();
    void closingWithMessagesOpenEndsTheProgram();
};

// Qt Test calls this before each test function, and again before each row of a data-driven one. If
// the check fails, the body of that case is not run.
void TestMainWindow::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

// One row for each named widget of the form. The text column is compared just for labels, line
// edits and push buttons, so for frames, sliders and plots it stays empty and has no effect.
void TestMainWindow::formWidgets_data()
{
    // The columns stand in the order in which the row helper streams its values, and their names
    // and types have to agree with the QFETCH lines of formWidgets.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QSize>("minSize");
    QTest::addColumn<QSize>("maxSize");

    // An unset minimum reads back as 0 x 0 and an unset maximum as QWIDGETSIZE_MAX both ways.
    // These two values therefore say that the form sets no limit, and a limit added by mistake
    // fails the row.
    const QSize noMin(0, 0);
    const QSize noMax(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QString pvTip = "Phase Vocoder method for audio processing. Slower than SOLA, but generally gives better "
                          "sound quality.";
    const QString solaTip = "Synchronous Overlap Add method for audio processing. Faster than PV, but may produce "
                            "unwanted noise.";
    // The object name is also the row's name, so a failure in the log points straight at the
    // widget.
    auto row = [](const char *name, const char *cls, const QString &text, const QString &tip, QSize mn, QSize mx) {
        QTest::newRow(name) << QString(name) << QString(cls) << text << tip << mn << mx;
    };
    // Layouts place every widget: only the sizes the form sets are its own.
    row("frame_shim", "QFrame", QString(), QString(), noMin, noMax);
    row("lblTime", "QLabel", QString(), QString(), noMin, noMax);
    row("lblFilename", "QLabel", QString(), QString(), QSize(100, 0), noMax);
    row("frame_3", "QFrame", QString(), QString(), noMin, noMax);
    row("btnZoomOut", "QPushButton", QString(), "Zoom Out", QSize(32, 32), noMax);
    row("btnZoomIn", "QPushButton", QString(), "Zoom In", QSize(32, 32), noMax);
    row("plotArea", "QWidget", QString(), QString(), noMin, noMax);
    // The plots share what is left; each keeps room for its axis and a waveform.
    row("customPlotLeft", "QCustomPlot", QString(), QString(), QSize(0, 80), noMax);
    row("customPlotRight", "QCustomPlot", QString(), QString(), QSize(0, 80), noMax);
    row("plotScrollBar", "QScrollBar", QString(), QString(), noMin, noMax);
    row("frame", "QFrame", QString(), QString(), noMin, noMax);
    row("horizontalSliderPlayback", "QSlider", QString(), "Slows down or speeds up the recording.", QSize(80, 0),
        noMax);
    row("lblSpeed", "QLabel", "Speed (%)", "Slows down or speeds up the recording.", noMin, noMax);
    row("lblPitch", "QLabel", "Pitch (+/-)", "Adjusts the pitch by an offset (in semitones).", noMin, noMax);
    row("horizontalSliderPitch", "QSlider", QString(), "Adjusts the pitch by an offset (in semitones).", QSize(80, 0),
        noMax);
    // The window sets the fields' widths from the font.
    row("txtPlaybackPct", "QLineEdit", "100", "min: 25\nmax: 200", noMin, noMax);
    row("txtPitchPct", "QLineEdit", "0", "min: -12\nmax: 12", noMin, noMax);
    row("horizontalSliderVolume", "QSlider", QString(), "Adjusts the playback volume.", QSize(80, 0), noMax);
    row("txtVolume", "QLineEdit", "75", QString(), noMin, noMax);
    row("lblVolume", "QLabel", "Volume", "Adjusts the playback volume.", noMin, noMax);
    row("lblPleaseWait", "QLabel", "Buffering.  Please wait...", QString(), noMin, noMax);
    row("frame_playbackControls", "QFrame", QString(), QString(), noMin, noMax);
    // The three transport buttons may stretch with the layout, but only from 40 x 40 up to 80 x
    // 52.
    row("btnEnd", "QPushButton", QString(), "Skip to End", QSize(40, 40), QSize(80, 52));
    row("btnPlay", "QPushButton", QString(), "Play/Pause", QSize(40, 40), QSize(80, 52));
    row("btnStop", "QPushButton", QString(), "Skip to Start", QSize(40, 40), QSize(80, 52));
    row("frame_4", "QFrame", QString(), QString(), noMin, noMax);
    row("btnProcessorPV", "QPushButton", "PV", pvTip, QSize(60, 40), noMax);
    row("btnProcessorSOLA", "QPushButton", "SOLA", solaTip, QSize(60, 40), noMax);
    // Minimum and maximum are equal, which holds the label at exactly 16 x 16 although a layout
    // places it.
    row("lblBGThreadWorking", "QLabel", QString(), "Processing in background", QSize(16, 16), QSize(16, 16));
}

// Uses a plain QMainWindow, so what the MainWindow constructor changes later, such as hiding
// labels or setting styles, does not reach these comparisons.
void TestMainWindow::formWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QSize, minSize);
    QFETCH(QSize, maxSize);

    QMainWindow window;
    MainWindowForm form;
    form.setupUi(&window);

    // The search goes through the whole tree below the window, so the nesting of frames does not
    // matter. A missing name gives null, and the check after it ends the case before the pointer
    // is used.
    auto *w = window.findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    // The class name is that of the object itself. The qobject_cast calls further down would
    // accept a subclass too, so this is the line that notices a widget replaced by a derived one.
    QCOMPARE(QString(w->metaObject()->className()), className);
    QCOMPARE(w->toolTip(), toolTip);
    QCOMPARE(w->minimumSize(), minSize);
    QCOMPARE(w->maximumSize(), maxSize);
    // Placed by a layout, never at a fixed place.
    const QList<QLayout *> layouts = window.findChildren<QLayout *>();
    // indexOf gives -1 for a widget that a layout does not hold directly. A single hit among all
    // the layouts, nested ones included, is enough.
    QVERIFY2(std::any_of(layouts.begin(), layouts.end(), [w](QLayout *l) { return l->indexOf(w) >= 0; }),
             qPrintable(name));
    // A widget counts as disabled when a parent is disabled, so this covers the frames around it
    // as well.
    QVERIFY(w->isEnabled());
    // QWidget has no text of its own, so the class decides where to read it. A widget that is none
    // of the three falls through without a comparison.
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        QCOMPARE(edit->text(), text);
    else if (auto *button = qobject_cast<QPushButton *>(w))
        QCOMPARE(button->text(), text);
}

// One row for each action of the form, in the state setupUi leaves it, before a window has enabled
// or shown more of them.
void TestMainWindow::formActions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");

    // The last two parameters default to false, so only the rows of checkable actions have to give
    // them.
    auto row = [](const char *name, const char *text, const char *keys, bool en, bool vis, bool cka = false,
                  bool ckd = false) {
        QTest::newRow(name) << QString(name) << QString(text) << QString(keys) << en << vis << cka << ckd;
    };
    row("actionOpen", "&Open...", "Ctrl+O", true, true);
    row("actionQuit", "&Quit", "Ctrl+Q", true, true);
    row("action_About", "&About...", "F1", true, true);
    row("action_View_File_Info", "&View File Info...", "", true, true);
    row("actionLivePlayback", "&Live Playback", "", true, true, true, true);
    row("action_Save", "&Save As...", "Ctrl+Shift+S", false, true);
    // Unlike the other four recent entries, this one is checkable and already checked while it is
    // still hidden.
    row("actionRecent1", "Recent1", "", false, false, true, true);
    row("actionRecent2", "Recent2", "", false, false); // hidden actions report disabled
    row("actionRecent3", "Recent3", "", false, false); // hidden actions report disabled
    row("actionRecent4", "Recent4", "", false, false); // hidden actions report disabled
    row("actionRecent5", "Recent5", "", false, false); // hidden actions report disabled
    row("action_Reset_Current", "&Reset Controls", "Ctrl+R", false, true);
    row("action_Delete_Selection", "&Delete Selection", "Backspace", false, true);
    row("action_Crop_to_Selection", "Cr&op to Selection", "Shift+Backspace", false, true);
    row("action_Undo", "&Undo", "Ctrl+Z", false, true);
    row("action_Redo", "&Redo", "Ctrl+Shift+Z", false, true);
    row("action_Select_All", "Select &All", "Ctrl+A", true, true);
    row("action_Copy", "&Copy", "Ctrl+C", false, true);
    row("action_Cut", "Cu&t", "Ctrl+X", false, true);
    row("action_Paste", "&Paste", "Ctrl+V", false, true);
}

// Looks each action up by object name on a bare window, so the states compared are the form's and
// not those the program sets later.
void TestMainWindow::formActions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);

    QMainWindow window;
    MainWindowForm form;
    form.setupUi(&window);

    auto *action = window.findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    // As a child of the window the action is deleted together with it.
    QCOMPARE(action->parent(), &window);
    QCOMPARE(action->text(), text);
    // Comparing key sequences rather than strings ignores how the keys are spelled. An empty
    // string makes an empty sequence, which equals that of an action without a shortcut.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->isVisible(), visible);
    QCOMPARE(action->isCheckable(), checkable);
    QCOMPARE(action->isChecked(), checked);
    // An action without a tool tip of its own derives one from its text, dropping the mnemonic
    // sign and the dots, so "&Open..." gives "Open". Any other text would be a tip the form had
    // set.
    QVERIFY(action->toolTip().isEmpty() || action->toolTip() == QString(text).remove('&').remove("..."));
    QVERIFY(action->icon().isNull());
}

// Covers what the two tables above cannot express: the order of the menus, the ranges of the
// sliders, and how the plots are stacked.
void TestMainWindow::formMenus()
{
    QMainWindow window;
    MainWindowForm form;
    form.setupUi(&window);

    // Turns a menu into a list of object names with "-" for a separator. One list comparison then
    // notices a missing, added or moved entry, separators included.
    auto entries = [](QMenu *menu) {
        QStringList names;
        for (QAction *a : menu->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return names;
    };
    QCOMPARE(window.menuBar()->actions().size(), 3);
    QCOMPARE(form.menu_File->title(), QString("&File"));
    QCOMPARE(form.menu_Edit->title(), QString("&Edit"));
    QCOMPARE(form.menu_Help->title(), QString("&Help"));
    QCOMPARE(window.menuBar()->actions().at(0), form.menu_File->menuAction());
    QCOMPARE(window.menuBar()->actions().at(2), form.menu_Help->menuAction());
    // A QMenu does not show its entries' tool tips unless this is switched on.
    QVERIFY(form.menu_File->toolTipsVisible());
    QCOMPARE(entries(form.menu_File),
             QStringList({"actionOpen", "action_Save", "-", "action_Reset_Current", "action_View_File_Info",
                          "actionLivePlayback", "-", "actionRecent1", "actionRecent2", "actionRecent3", "actionRecent4", "actionRecent5", "-", "actionQuit"}));
    QCOMPARE(entries(form.menu_Edit),
             QStringList({"action_Undo", "action_Redo", "-", "action_Select_All", "action_Copy", "action_Cut",
                          "action_Paste", "action_Delete_Selection", "action_Crop_to_Selection"}));
    QCOMPARE(entries(form.menu_Help), QStringList({"action_About"}));

    // Slider ranges and start values.
    QCOMPARE(form.horizontalSliderPlayback->minimum(), 0);
    // The slider counts steps, not percent. Starting at 25 with 5 percent a step, position 15
    // gives 25 + 15 * 5 = 100 and position 35 gives 200, which agrees with the field's text and
    // its tool tip.
    QCOMPARE(form.horizontalSliderPlayback->maximum(), 35);
    QCOMPARE(form.horizontalSliderPlayback->pageStep(), 5);
    QCOMPARE(form.horizontalSliderPlayback->value(), 15);
    // The pitch field's tool tip gives -12 to 12, so the ends of the two meet when one step of the
    // slider is half a semitone.
    QCOMPARE(form.horizontalSliderPitch->minimum(), -24);
    QCOMPARE(form.horizontalSliderPitch->maximum(), 24);
    QCOMPARE(form.horizontalSliderPitch->pageStep(), 1);
    QCOMPARE(form.horizontalSliderPitch->value(), 0);
    QCOMPARE(form.horizontalSliderVolume->maximum(), 100);
    QCOMPARE(form.horizontalSliderVolume->value(), 75);
    QCOMPARE(form.horizontalSliderPlayback->tickPosition(), QSlider::TicksBelow);
    QVERIFY(!form.btnProcessorPV->isDefault());
    // The plots one above the other, the scroll bar below them.
    QCOMPARE(form.plotAreaLayout->indexOf(form.customPlotLeft), 0);
    // indexOf would give -1 for a widget in another layout, so these positions also show that the
    // plots and the scroll bar share one.
    QCOMPARE(form.plotAreaLayout->indexOf(form.customPlotRight), 1);
    QCOMPARE(form.plotAreaLayout->indexOf(form.plotScrollBar), 2);
    QCOMPARE(form.plotScrollBar->orientation(), Qt::Horizontal);
    QCOMPARE(form.btnZoomIn->iconSize(), QSize(24, 24));
    QCOMPARE(form.btnEnd->iconSize(), QSize(28, 24));
    QVERIFY(!form.btnPlay->icon().isNull());
}

// The window adds a View and a Playback menu and Keyboard Shortcuts to the form's menus.
void TestMainWindow::windowMenus()
{
    // The window is never shown here: its menus have to be complete when the constructor returns.
    MainWindow window;
    MainWindowForm *ui = MainWindowTestAccess::ui(window);
    QStringList titles;
    for (QAction *menu : window.menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&View", "&Playback", "&Help"}));
    // Taking menus by position relies on the comparison of titles just before, which ends the case
    // if a menu is missing or out of order.
    QMenu *viewMenu = window.menuBar()->actions().at(2)->menu();
    QVERIFY(viewMenu);
    QCOMPARE(viewMenu->objectName(), QString("menu_View"));
    QMenu *playback = window.menuBar()->actions().at(3)->menu();
    QVERIFY(playback);
    QCOMPARE(playback->objectName(), QString("menu_Playback"));

    // A submenu's entry is named by its menu.
    const QList<QPair<QString, QString>> entries{
        {"actionPlayPause", "&Play/Pause"},
        {"actionSkipToStart", "Skip to &Start"},
        {"actionSkipToEnd", "Skip to &End"},
        {"-", ""},
        {"actionSlower1", "Slower by &1 %"},
        {"actionFaster1", "&Faster by 1 %"},
        {"actionSlower5", "Slower by &5 %"},
        {"actionFaster5", "Faster b&y 5 %"},
        {"menu_Pitch", "Pitc&h"},
        {"-", ""},
        {"actionBack2s", "&Back 2 Seconds"},
        {"actionBack5s", "Bac&k 5 Seconds"},
        {"-", ""},
        {"actionLoop", "&Loop Selection"},
        {"actionLoopStart", "Loop S&tart"},
        {"actionLoopEnd", "Loop En&d"},
        {"actionPracticeLoop", "Pra&ctice Loop..."},
        {"menu_Bars", "Bars of &4 Beats"},
        {"-", ""},
        {"actionLoopLine", "Loop L&ine"},
        {"actionPreviousLine", "Go to Previo&us Line"},
        {"actionNextLine", "Go to Ne&xt Line"},
        {"actionPauseAfterEachLine", "P&ause After Each Line"},
        {"menu_AdjustLines", "Ad&just Lines"},
        {"menu_Shadowing", "Memori&ze Lines"},
        {"-", ""},
        {"actionProcessorPV", "P&V Processor"},
        {"actionProcessorSOLA", "S&OLA Processor"},
        {"actionFinerEngine", "Finer En&gine"},
        {"actionKeepFormants", "Keep Fo&rmants"},
        {"-", ""},
        {"actionVolumeDown", "Volume Do&wn"},
        {"actionVolumeUp", "Volu&me Up"},
        {"-", ""},
        {"menu_Channels", "Cha&nnels"},
        {"=", "View"},
        {"actionZoomIn", "Zoom &In"},
        {"actionZoomOut", "Zoom &Out"},
        {"actionZoomFit", "&Fit"},
        {"actionZoomToSelection", "Zoom to &Selection"},
        {"-", ""},
        {"actionShowNoteStrip", "&Note Strip"},
        {"actionShowTranscript", "&Transcript"},
        {"actionHideText", "&Hide Text"},
        {"actionRevealLine", "&Reveal Line"},
        {"menu_RevealLines", "Reveal Lines &When"},
    };
    // The Playback menu's entries, then after "=" the View menu's.
    const QList<QAction *> actions = playback->actions() + QList<QAction *>{nullptr} + viewMenu->actions();
    // Compared before the loop, because the loop runs over the expected entries and uses the same
    // index into the actions. The null put between the two menus lines up with the "=" entry.
    QCOMPARE(actions.size(), entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        QAction *action = actions.at(i);
        // This branch has to come first, since the ones after it use the action pointer, which is
        // null here.
        if (entries.at(i).first == "=") {
            QVERIFY(!action);
            continue;
        }
        if (entries.at(i).first == "-") {
            QVERIFY(action->isSeparator());
            continue;
        }
        // The object name sits on the QMenu and not on the action that opens it. The checks of
        // parent, shortcut context and checkable state below are for commands, so a submenu skips
        // them.
        if (entries.at(i).first.startsWith("menu_")) {
            QVERIFY(action->menu());
            QCOMPARE(action->menu()->objectName(), entries.at(i).first);
            QCOMPARE(action->text(), entries.at(i).second);
            continue;
        }
        QCOMPARE(action->objectName(), entries.at(i).first);
        QCOMPARE(action->text(), entries.at(i).second);
        // Its keys work wherever the focus is in the window.
        QCOMPARE(action->parent(), &window);
        QVERIFY(window.actions().contains(action));
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        // The zoom's follow its buttons.
        if (!action->objectName().startsWith("actionZoom"))
            QVERIFY(action->isEnabled());
        const QStringList switches{"actionLoop", "actionFinerEngine", "actionKeepFormants", "actionLoopLine", "actionPauseAfterEachLine", "actionShowNoteStrip", "actionShowTranscript", "actionHideText"};
        // The comparison works both ways: a switch that lost its check mark fails, and so does a
        // plain command that gained one. A new checkable entry therefore has to be added to the
        // list above.
        QCOMPARE(action->isCheckable(), switches.contains(action->objectName()));
    }
    // The submenus' entries, "-" a separator.
    const auto entriesOf = [&window](const char *menu) {
        // Name and text are joined into one string, so a single comparison covers both. The
        // ampersands are kept, which makes a changed mnemonic fail as well.
        QStringList names;
        for (QAction *action : window.findChild<QMenu *>(menu)->actions())
            names << (action->isSeparator() ? QString("-") : action->objectName() + " " + action->text());
        return names;
    };
    QCOMPARE(entriesOf("menu_Pitch"),
             QStringList({"actionPitchDown1 Pitch &Down 1 Semitone", "actionPitchUp1 Pitch &Up 1 Semitone",
                          "actionPitchDownTenth Pitch Down &0.1 Semitone", "actionPitchUpTenth Pitch Up 0.&1 Semitone",
                          "actionPitchDownCent Pitch Down 1 &Cent", "actionPitchUpCent Pitch Up 1 Ce&nt", "-",
                          "actionTuneToA440 &Tune to A440"}));
    QCOMPARE(entriesOf("menu_Bars"),
             QStringList({"actionLoopPreviousBar Loop &Previous Bar", "actionLoopNextBar Loop &Next Bar"}));
    QCOMPARE(entriesOf("menu_Channels"),
             QStringList({"actionChannelsStereo &Stereo", "actionChannelsLeft &Left Only",
                          "actionChannelsRight &Right Only", "actionChannelsMono &Mono", "actionChannelsSwap S&wap",
                          "-", "actionRemoveCentre Remove &Centre", "actionCentreOnly Centre &Only", "-",
                          "actionSoundFilters So&und..."}));
    QCOMPARE(entriesOf("menu_RevealLines"),
             QStringList({"actionRevealOnRequest &Asked (Reveal Line)", "actionRevealAfterPlayed The Line Has &Played"}));
    // Revealing a line when asked is the choice a new window starts with.
    QVERIFY(window.findChild<QAction *>("actionRevealOnRequest")->isChecked());
    QCOMPARE(entriesOf("menu_AdjustLines"),
             QStringList({"actionFindSentences &Find Sentences...", "-", "actionMergeLines &Merge With Next Line",
                          "actionSplitLine &Split Line at Cursor"}));
    QCOMPARE(entriesOf("menu_Shadowing"), QStringList({"actionShadowing &Shadowing..."}));
    QVERIFY(window.findChild<QAction *>("actionLoop")->isChecked());

    const QList<QAction *> edit = ui->menu_Edit->actions();
    // The fixed positions below count on this size. The form brings nine entries and the window
    // adds thirteen: Copy Line at 5, a separator, the beat switch, a separator, six entries for
    // marks and loops, the panel's entry, a separator and Keyboard Shortcuts.
    QCOMPARE(edit.size(), 22);
    // Copy Line beside Copy.
    QCOMPARE(edit.at(4)->objectName(), QString("action_Copy"));
    QCOMPARE(edit.at(5)->objectName() + " " + edit.at(5)->text(), QString("actionCopyLine Copy Lin&e"));
    // After the selection's edits, the switch of where a dragged selection's ends go.
    QVERIFY(edit.at(10)->isSeparator());
    QCOMPARE(edit.at(11)->objectName() + " " + edit.at(11)->text(), QString("actionSnapToBeats Snap to &Beats"));
    QVERIFY(edit.at(11)->isCheckable());
    QVERIFY(!edit.at(11)->isChecked());
    QCOMPARE(edit.at(11)->parent(), &window);
    QVERIFY(window.actions().contains(edit.at(11)));
    QVERIFY(edit.at(12)->isSeparator());
    QStringList marks;
    // Positions 13 to 18 are the six entries between the separator at 12 and the panel's entry at
    // 19.
    for (int i = 13; i < 19; ++i)
        marks << edit.at(i)->objectName() + " " + edit.at(i)->text();
    QCOMPARE(marks, QStringList({"actionAddMarker Add &Marker", "actionPreviousMarker Pre&vious Marker",
                                 "actionNextMarker &Next Marker", "actionSaveLoop Save &Loop...",
                                 "actionPreviousLoop Prev&ious Loop", "actionNextLoop Ne&xt Loop"}));
    // The panel of loops and markers can be hidden and shown again.
    QCOMPARE(edit.at(19)->text(), QString("Loop&s and Markers"));
    QVERIFY(edit.at(19)->isCheckable());
    QVERIFY(edit.at(20)->isSeparator());
    QCOMPARE(edit.at(21)->objectName(), QString("actionKeyboardShortcuts"));
    QCOMPARE(edit.at(21)->text(), QString("&Keyboard Shortcuts..."));
    QVERIFY(edit.at(21)->shortcuts().isEmpty());
    // Save Line As under Save As.
    const QList<QAction *> file = ui->menu_File->actions();
    // value gives null past the end of the list, where at would assert, so the next check can
    // report Save As being the last entry. If Save As were not in the menu, indexOf would give -1
    // and this would take entry 0, whose name then fails the comparison.
    QAction *saveLine = file.value(file.indexOf(ui->action_Save) + 1);
    QVERIFY(saveLine);
    QCOMPARE(saveLine->objectName() + " " + saveLine->text(), QString("actionSaveLineAs Save L&ine As..."));
}

// Checks the limits first without showing the window, then lets the window system apply two sizes,
// one above and one below what the layouts need.
void TestMainWindow::windowSizeLimits()
{
    MainWindow window;
    QCOMPARE(window.objectName(), QString("MainWindow"));
    // The file opened at start names the window.
    QCOMPARE(window.windowTitle(), MainWindow::demoFileName() + QString("[*] \u2014 Tardivox"));
    // The [*] in the title is Qt's placeholder. windowTitle returns it as written, and it is shown
    // as a mark only while this flag is set.
    QVERIFY(!window.isWindowModified());
    // No fixed size: the layouts give the smallest, and any larger one is taken.
    QCOMPARE(window.minimumSize(), QSize(0, 0));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The hint is worked out from the layouts, whereas minimumSize above reports what was set
    // explicitly. It is read once here and serves as the lower bound after the window is made
    // small.
    const QSize smallest = window.minimumSizeHint();
    // Both sides have to fit: a hint of 820 x 480 would fail for its width alone, and the message
    // would print 820x480.
    QVERIFY2(smallest.width() <= 800 && smallest.height() <= 500,
             qPrintable(QString("%1x%2").arg(smallest.width()).arg(smallest.height())));
    window.show();
    window.resize(1400, 900);
    // The window system may apply a resize later than the call, so the size is polled instead of
    // being compared at once.
    QTRY_COMPARE(window.size(), QSize(1400, 900));
    // Narrower than both rows of marks, the window takes the height of the two.
    window.resize(300, 200);
    // The 300 asked for is less than the layouts allow, so the width settles at the smallest one.
    QTRY_COMPARE(window.width(), smallest.width());
    QVERIFY(window.height() >= smallest.height() && window.height() <= 500);
}

// Reads the window right after construction, without showing it, so what is seen comes from the
// constructor and not from a show event.
void TestMainWindow::constructorSettings()
{
    MainWindow window;
    MainWindowForm *ui = MainWindowTestAccess::ui(window);

    // isHidden tells whether the label itself was hidden. isVisible would be false for every child
    // of a window not yet shown and would prove nothing.
    QVERIFY(ui->lblPleaseWait->isHidden());
    QVERIFY(ui->lblBGThreadWorking->isHidden());
    // Bold red, a red that reads on the palette's window colour.
    QCOMPARE(ui->lblPleaseWait->styleSheet(),
             QString("font-weight: bold; color: %1").arg(warningColor(QApplication::palette()).name()));
    QCOMPARE(ui->lblFilename->styleSheet(), QString("font: 12pt"));
    // The current directory belongs to the whole process, so relative paths resolve beside the
    // program whatever folder it was started from.
    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
    QCOMPARE(MainWindowTestAccess::processId(window), QCoreApplication::applicationPid());
    // Method 1 goes with the PV button, which is the one styled as chosen further down.
    QCOMPARE(MainWindowTestAccess::recordingSession(window)->settings().method, 1);
    // Both ends at -1 stand for no selection. Zero could not serve, as it is a real position: the
    // start of the recording.
    QCOMPARE(MainWindowTestAccess::recordingSession(window)->selectionStartMs(), -1.0);
    QCOMPARE(MainWindowTestAccess::recordingSession(window)->selectionEndMs(), -1.0);
    QCOMPARE(MainWindowTestAccess::session(window)->timeScale(), 1.0);
    QCOMPARE(ui->btnProcessorPV->styleSheet(), modeButtonStyle(true, QApplication::palette()));
    QCOMPARE(ui->btnProcessorSOLA->styleSheet(), modeButtonStyle(false, QApplication::palette()));

    // The cast gives null for a missing validator and for one of another type, so the check after
    // it covers both.
    auto *volume = qobject_cast<const QIntValidator *>(ui->txtVolume->validator());
    QVERIFY(volume);
    QCOMPARE(volume->bottom(), 0);
    QCOMPARE(volume->top(), 100);
    QCOMPARE(volume->parent(), &window);
    // A whole percent, but a fraction typed with either separator is let through to be rounded.
    auto *speed = qobject_cast<const QDoubleValidator *>(ui->txtPlaybackPct->validator());
    QVERIFY(speed);
    QCOMPARE(speed->bottom(), 0.0);
    // The range is wider than the 25 to 200 of the field's tool tip: 210 passes the validator, so
    // any such limit has to be applied after it.
    QCOMPARE(speed->top(), 999.0);
    auto *pitch = qobject_cast<const QDoubleValidator *>(ui->txtPitchPct->validator());
    QVERIFY(pitch);
    QCOMPARE(pitch->bottom(), -999.0);
    QCOMPARE(pitch->top(), 999.0);
    // Two decimals are hundredths of a semitone, the size of the one-cent steps in the Pitch menu:
    // 0.01 can be typed, 0.001 cannot.
    QCOMPARE(pitch->decimals(), 2);
}

// A fresh window's volume is that of a record never changed: a recording opened and
// closed again, untouched, leaves no record.
void TestMainWindow::defaultVolumeLeavesNoRecord()
{
    // A new folder gives the recording a path that no earlier run has used. It is declared outside
    // the inner block, so the recording stays on disk until the window is gone.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("untouched.wav");
    QVERIFY(fixtures::writeWav8k(path, 2));
    // The folder of the configuration file together with the recording's path gives the record's
    // path, so the same call before and after asks about the same file.
    const QString records = QFileInfo(fixtures::configPath()).absolutePath();
    // Checked beforehand, so that a record found at the end can only have been written by this
    // case.
    QVERIFY(!QFile::exists(practiceRecordPath(records, path)));
    {
        // The block destroys the window before the last check, so a record written during
        // destruction would be noticed as well as one written on closing.
        MainWindow window;
        MainWindowForm *ui = MainWindowTestAccess::ui(window);
        QCOMPARE(ui->horizontalSliderVolume->value(), 75);
        QCOMPARE(ui->txtVolume->text(), QString("75"));
        // Ties the window's starting volume to the default of the record. If just one of the two
        // were changed, a recording nobody touched would differ from the default.
        QCOMPARE(PracticeRecord().volume, 75);
        QVERIFY(fixtures::openShown(window, path));
        // Opening the recording must leave the volume where it was.
        QCOMPARE(ui->horizontalSliderVolume->value(), 75);
        QVERIFY(window.close());
    }
    QVERIFY(!QFile::exists(practiceRecordPath(records, path)));
}

// Opens the dialog twice and expects the same object both times, hidden and shown again instead of
// built anew.
void TestMainWindow::aboutIsOneDialog()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<AboutForm *> shown;
    // The closing step is queued before the action is triggered. The trigger does not return while
    // the modal dialog is open, so a step placed after it would never get its turn.
    for (int i = 0; i < 2; ++i) {
        // Modal: seen and closed from its own loop, whichever forms there are.
        QTimer::singleShot(0, &window, [&] {
            // The forms are looked up when the timer fires, since on the first round there may be
            // none before the trigger. Only a visible one is recorded and closed.
            for (AboutForm *form : window.findChildren<AboutForm *>()) {
                if (form->isVisible()) {
                    shown << form;
                    form->reject();
                }
            }
        });
        MainWindowTestAccess::ui(window)->action_About->trigger();
    }
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(1), shown.at(0));
    // One form in the tree after two triggers shows that the second added none.
    QCOMPARE(window.findChildren<AboutForm *>().size(), 1);
}

// A pointSize of 0 leaves the application font as it is. The roomy column tells whether the label
// must also stay clear of the widgets around it.
void TestMainWindow::pleaseWaitShowsItsWholeText_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("roomy");
    QTest::newRow("the default font") << 0 << true;
    QTest::newRow("a larger font") << 14 << true;
    // Wider than the room the form gives it: the label grows.
    QTest::newRow("a very large font") << 20 << false;
}

void TestMainWindow::pleaseWaitShowsItsWholeText()
{
    QFETCH(int, pointSize);
    QFETCH(bool, roomy);
    // The font is read before anything changes it, so the guard below puts back what the other
    // cases expect.
    const QFont font = QApplication::font();
    // A failing check returns from the function at once, so a restoring line at the end could be
    // skipped. The destructor runs on each way out, and because the guard is declared before the
    // window, it runs after the window is destroyed.
    struct RestoreFont {
        QFont font;
        ~RestoreFont() { QApplication::setFont(font); }
    } restore{font};
    if (pointSize > 0) {
        QFont large = font;
        large.setPointSize(pointSize);
        // Set before the window is built, so that its constructor already sizes things from the
        // larger font.
        QApplication::setFont(large);
    }
    MainWindow window;
    MainWindowForm *ui = MainWindowTestAccess::ui(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QLabel *label = ui->lblPleaseWait;
    // The constructor hides the label, so it has to be shown before the layout gives it a place to
    // measure.
    label->show();
    QVERIFY(label->font().bold());
    // The hint is the room the text needs in the current font. A label smaller than this in either
    // direction would cut the text off.
    const QSize needed = label->sizeHint();
    QVERIFY2(label->width() >= needed.width() && label->height() >= needed.height(),
             qPrintable(QString("%1x%2 for %3x%4").arg(label->width()).arg(label->height()).arg(needed.width()).arg(needed.height())));
    // A child's geometry is relative to its parent, hence a rectangle starting at 0, 0 with the
    // frame's size and not the frame's own geometry.
    QVERIFY(QRect(QPoint(0, 0), ui->frame->size()).contains(label->geometry()));
    if (!roomy)
        return;
    // Clear of its neighbours.
    for (QWidget *other : {static_cast<QWidget *>(ui->lblVolume), static_cast<QWidget *>(ui->frame_playbackControls),
                           static_cast<QWidget *>(ui->frame_4), static_cast<QWidget *>(ui->lblSpeed)})
        QVERIFY2(!label->geometry().intersects(other->geometry()), qPrintable(other->objectName()));
}

// Raises a second message while the first is still open and expects it to take over the same box.
void TestMainWindow::twoMessagesShareOneBox()
{
    MainWindow window;
    QMessageBox &box = MainWindowTestAccess::messageBox(window);
    // The box is not modal, so the call returns while the box is open and the checks can go on.
    window.showMessage("First", "One");
    QVERIFY(box.isVisible());
    QVERIFY(!box.isModal());
    QCOMPARE(box.windowModality(), Qt::NonModal);
    window.showUnexpectedError();
    QCOMPARE(box.windowTitle(), QString("Error"));
    QCOMPARE(box.text(), QString("Something went wrong. :("));
    QVERIFY(!box.iconPixmap().isNull()); // img/icon_64x64.png beside the program

    // A message box is a top-level widget even when it has a parent, so this list holds it. A
    // second box opened by the error would bring the count to 2.
    int boxes = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(w) && w->isVisible())
            ++boxes;
    QCOMPARE(boxes, 1);
}

// Covers closing twice: a window inside this process, then the built program as a process of its
// own.
void TestMainWindow::startAndClose()
{
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // close returns true only when the window accepts it, so a close that was refused would
        // fail here.
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }

    // The real program starts and keeps running until it is stopped.
    QProcess program;
    // The program's output goes straight to the test's own, where it can be read beside a failure.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // The test runs from a folder one level below the program's.
    const QString path = QCoreApplication::applicationDirPath() + "/../tardivox";
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    program.start(path, QStringList());
    QVERIFY(program.waitForStarted());
    // Running once it has made the recording it opened its edit state 0.
    const QString stateZero = prepareWorkspaceFolder() + '/' + workFileBaseName(program.processId(), "_", 0);
    // Waits for either outcome, so a program that ends early fails at the next line at once
    // instead of after 30 seconds. The file name holds the program's process id, so a file left by
    // another run is not taken for this one's.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(stateZero) || program.state() != QProcess::Running, 30000);
    QCOMPARE(program.state(), QProcess::Running);
    // Asks the program to end instead of killing it, so it gets the chance to close down, with ten
    // seconds to do so.
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

// Qt ends the event loop when the last window without a parent closes. The window's own box has a
// parent and does not hold the loop open, but a box without one does, so closing the main window
// has to take that box along.
void TestMainWindow::closingWithMessagesOpenEndsTheProgram()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMessage("Error", "Something");
    QMessageBox &box = MainWindowTestAccess::messageBox(window);
    QVERIFY(box.isVisible());
    QCOMPARE(box.parentWidget(), &window);
    // A converter's box is a window of its own.
    QPointer<QMessageBox> toolBox = new QMessageBox;
    // A box closed by the window then deletes itself and the QPointer turns null, which is why the
    // checks at the end accept either a null pointer or a hidden box.
    toolBox->setAttribute(Qt::WA_DeleteOnClose);
    toolBox->setWindowModality(Qt::NonModal);
    toolBox->show();

    // The program's own event loop, which ends when its last window closes.
    QTimer::singleShot(0, &window, &QWidget::close);
    // A window left open would keep the loop running for good. After 20 seconds this timer ends it
    // with code 1, which turns a hang into a failure.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    giveUp.start(20000);
    // Code 0 means the loop ended by itself because the windows closed; 1 can only have come from
    // the timer above.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!box.isVisible());
    QVERIFY(toolBox.isNull() || !toolBox->isVisible());
    // Does nothing if the box has already deleted itself, and frees it if it was merely hidden.
    delete toolBox.data();
}

// Supplies a main that creates the application object the widgets need and runs the private slots.
// The include after it brings in the meta-object code, which a Q_OBJECT class declared in a source
// file needs there.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
