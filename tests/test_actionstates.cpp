// Which actions and buttons are enabled, driven through the states of the real window.
#include "navfixtures.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace nav;

// Runs the main window through scripted user steps and compares the whole set of enabled actions
// and buttons with the set expected for that state. Each data row is a list of step names plus a
// string of object names. For each row a new window is shown, the steps are played through step(),
// and enabledNames() collects what is enabled at the end. The recordings are written once and
// shared by the rows, while the config file and the clipboard are reset before each row. Because
// complete sets are compared, a newly added action that is enabled fails every row until it is
// expected here.
class TestActionStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void enabledStates_data();
    void enabledStates();

private:
    // Runs one step of a row on the shown window.
    void step(MainWindow &w, const QString &name);

    // Holds the recordings for the whole run; the directory and its files go when the test object
    // is destroyed.
    QTemporaryDir dir;
};

namespace {

// Names of the enabled actions of the form and of its buttons, sorted.
QStringList enabledNames(MainWindow &w)
{
    QStringList names;
    // findChildren searches the whole object tree, so the name prefixes decide what counts.
    // Actions and buttons without such a name, like those Qt's own widgets create, are left out.
    for (QAction *action : w.findChildren<QAction *>()) {
        if (action->objectName().startsWith("action") && action->isEnabled())
            names << action->objectName();
    }
    for (QPushButton *button : w.findChildren<QPushButton *>()) {
        if (button->objectName().startsWith("btn") && button->isEnabled())
            names << button->objectName();
    }
    // The search order depends on how the window is built; sorting here and in the test makes the
    // comparison independent of it.
    names.sort();
    return names;
}

} // namespace

void TestActionStates::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(writeWav8k(dir.filePath("plain.wav"), 2));
    // 16000 one-byte samples at 8000 Hz last 2 s, as long as plain.wav, so the same zoom state is
    // expected for both. 128 is the zero level of unsigned 8-bit samples.
    const QByteArray tagged = wavbytes::riff(wavbytes::chunk("fmt ", wavbytes::fmtData(1, 1, 8000, 8))
                                             + wavbytes::chunk("LIST", wavbytes::infoList({{"INAM", "Scale"}}))
                                             + wavbytes::chunk("data", QByteArray(16000, char(128))));
    QVERIFY(wavbytes::writeBytes(dir.filePath("tagged.wav"), tagged));
    // The start-up file of the first row: found, but no recording.
    QVERIFY(wavbytes::writeBytes(dir.filePath("broken.wav"), QByteArray(500, 'x')));
}

void TestActionStates::init()
{
    // Qt Test calls this before each data row. A config file left by one row would bring its
    // recent files into the next, and a copied clip would leave Paste enabled.
    QFile::remove(configPath());
    QGuiApplication::clipboard()->clear();
}

void TestActionStates::enabledStates_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("enabled");

    // Enabled in every state below (Select All even with nothing to select).
    const QString always = "actionOpen actionQuit action_About action_Select_All btnEnd btnPlay btnProcessorPV "
                           "btnProcessorSOLA btnStop actionKeyboardShortcuts actionPlayPause actionSkipToStart "
                           "actionSkipToEnd actionSlower1 actionFaster1 actionSlower5 actionFaster5 "
                           "actionPitchDown1 actionPitchUp1 actionPitchDownTenth actionPitchUpTenth actionPitchDownCent "
                           "actionPitchUpCent actionTuneToA440 actionBack2s "
                           "actionBack5s actionLoop actionLoopStart actionLoopEnd actionPracticeLoop actionProcessorPV "
                           "actionProcessorSOLA actionFinerEngine actionKeepFormants actionVolumeDown actionVolumeUp "
                           "actionChannelsStereo actionChannelsLeft actionChannelsRight actionChannelsMono "
                           "actionChannelsSwap actionRemoveCentre actionCentreOnly actionSoundFilters "
                           // Without beats they say why they do nothing.
                           "actionSnapToBeats actionLoopPreviousBar actionLoopNextBar ";
    // A two-second recording is drawn at the narrowest width: Zoom Out is disabled.
    const QString loaded = always + "action_Save btnZoomIn ";
    // The trailing space matters here and in the strings above: rows append further names
    // directly, and without it two names would run together into one that matches nothing.
    const QString selection = "action_Copy action_Crop_to_Selection action_Cut action_Delete_Selection ";

    QTest::newRow("nothing loaded") << QStringList{"start broken"} << always + "btnZoomIn btnZoomOut";
    QTest::newRow("loaded") << QStringList{"open plain"} << loaded;
    QTest::newRow("loaded with tags") << QStringList{"open tagged"} << loaded + "action_View_File_Info";
    QTest::newRow("mouse selection") << QStringList{"open plain", "drag"} << loaded + selection;
    QTest::newRow("select all: copy only") << QStringList{"open plain", "select all"} << loaded + "action_Copy";
    QTest::newRow("click drops the selection") << QStringList{"open plain", "drag", "click"} << loaded;
    // An edit ends the selection, so its four actions are expected to be gone and only Undo is
    // added.
    QTest::newRow("after delete") << QStringList{"open plain", "drag", "delete"} << loaded + "action_Undo";
    QTest::newRow("after undo") << QStringList{"open plain", "drag", "delete", "undo"} << loaded + "action_Redo";
    QTest::newRow("after undo and redo") << QStringList{"open plain", "drag", "delete", "undo", "redo"}
                                         << loaded + "action_Undo";
    QTest::newRow("tags gone after an edit") << QStringList{"open tagged", "drag", "delete"}
                                             << loaded + "action_Undo";
    // The recording opened before is offered in the recent files.
    QTest::newRow("opening again forgets the history")
        << QStringList{"open plain", "drag", "delete", "open tagged"}
        << loaded + "actionRecent2 action_View_File_Info";
    QTest::newRow("clipboard with our format") << QStringList{"open plain", "drag", "copy"}
                                               << loaded + selection + "action_Paste";
    // Unlike copying, pasting drops the selection's actions; Paste itself stays, so the same clip
    // can be pasted again.
    QTest::newRow("paste keeps the clipboard") << QStringList{"open plain", "drag", "copy", "paste"}
                                               << loaded + "action_Paste action_Undo";
    QTest::newRow("clipboard with text only") << QStringList{"open plain", "drag", "copy", "text"}
                                              << loaded + selection;
    QTest::newRow("zoomed in") << QStringList{"open plain", "zoom in"}
                               << loaded + "action_Reset_Current btnZoomOut";
    QTest::newRow("reset after zooming") << QStringList{"open plain", "zoom in", "reset"} << loaded;
    // Reset goes with the edit, but the view is still zoomed in, so Zoom Out stays enabled.
    QTest::newRow("an edit resets the zoom's change") << QStringList{"open plain", "zoom in", "drag", "delete"}
                                                      << loaded + "action_Undo btnZoomOut";
    QTest::newRow("save refused while only the preview is there")
        << QStringList{"open plain", "preview only", "save"} << always + "btnZoomIn";
    QTest::newRow("a load after a refused save") << QStringList{"open plain", "preview only", "save", "open plain"}
                                                 << loaded;
}

void TestActionStates::step(MainWindow &w, const QString &name)
{
    MainWindowForm *ui = Access::ui(w);
    QWidget *plot = ui->customPlotLeft;
    // Mouse positions are counted from the left edge of the time axis, so the drags start inside
    // the plotted area and not in its margin.
    const int margin = Access::plots(w)->timeAxis().left;
    if (name.startsWith("open ")) {
        // The file name follows the five characters of "open ": "open tagged" loads tagged.wav.
        fixtures::openFile(w, dir.filePath(name.mid(5) + ".wav"));
        QVERIFY(Access::messageBox(w).text().isEmpty());
    } else if (name == "drag") {
        drag(plot, margin + 100, margin + 300);
    } else if (name == "click") {
        // A drag that ends where it began stands for a plain click.
        drag(plot, margin + 50, margin + 50);
    } else if (name == "select all") {
        ui->action_Select_All->trigger();
    } else if (name == "delete") {
        ui->action_Delete_Selection->trigger();
    } else if (name == "undo") {
        ui->action_Undo->trigger();
    } else if (name == "redo") {
        ui->action_Redo->trigger();
    } else if (name == "copy") {
        ui->action_Copy->trigger();
    } else if (name == "paste") {
        // The window may hear of the copied clip only through the event loop, so the step waits
        // for Paste before using it.
        QTRY_VERIFY(ui->action_Paste->isEnabled());
        ui->action_Paste->trigger();
    } else if (name == "text") {
        QGuiApplication::clipboard()->setText("hello");
    } else if (name == "zoom in") {
        QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    } else if (name == "reset") {
        ui->action_Reset_Current->trigger();
    } else if (name == "preview only") {
        // A processed snippet plays while its full render is still being made.
        fixtures::setHeard(w, [](PlaybackSession::Heard &heard) {
            heard.snippet = true;
            heard.renderReady = false;
        });
        Access::updateActions(w);
    } else if (name == "save") {
        ui->action_Save->trigger();
        QCOMPARE(Access::messageBox(w).windowTitle(), QString("Please wait"));
        // Emptied because a later "open" step requires an empty message text, as in the row that
        // loads again after the refused save.
        Access::messageBox(w).setText(QString());
    } else {
        // Catches a misspelt step in a row, which would otherwise be skipped unnoticed.
        QFAIL(qPrintable("no step " + name));
    }
}

void TestActionStates::enabledStates()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, enabled);

    // This step has to happen before the window exists, as it prepares the config file for
    // start-up. It is then removed from the list, since step() doesn't know it. first() needs
    // every row to have at least one step.
    if (steps.first() == "start broken") {
        QDir().mkpath(QFileInfo(configPath()).path());
        QVERIFY(wavbytes::writeBytes(configPath(), "Recent1=" + dir.filePath("broken.wav").toUtf8() + "\n"));
        steps.removeFirst();
    }
    MainWindow w;
    QVERIFY(showWindow(w));
    // Clears any message shown at start-up, so that the "open" steps see only their own.
    Access::messageBox(w).setText(QString());
    for (const QString &name : qAsConst(steps)) {
        step(w, name);
        // A failed QVERIFY or QCOMPARE inside step() returns only from step(), so the row has to
        // be ended here.
        if (QTest::currentTestFailed())
            return;
    }
    QStringList expected = enabled.split(' ', Qt::SkipEmptyParts);
    // The zoom's actions follow its buttons; Fit follows Zoom Out, Zoom to Selection Copy.
    for (const char *zoom : {"ZoomIn", "ZoomOut"}) {
        // With nothing loaded, btnZoomIn and btnZoomOut bring in actionZoomIn, actionZoomOut and
        // then actionZoomFit; with a recording at its narrowest width only actionZoomIn is added.
        if (expected.contains(QString("btn") + zoom))
            expected << QString("action") + zoom;
    }
    if (expected.contains("btnZoomOut"))
        expected << "actionZoomFit";
    if (expected.contains("action_Copy"))
        expected << "actionZoomToSelection";
    // Choices that hold in every state: without a recording or a selection, the marks'
    // actions do nothing but say so; without subtitles, the line actions too, and without a
    // recording Find Sentences.
    expected << "actionLivePlayback" << "actionAddMarker" << "actionPreviousMarker" << "actionNextMarker"
             << "actionSaveLoop" << "actionPreviousLoop" << "actionNextLoop" << "actionShowMarks"
             << "btnAddMarker" << "btnSaveLoop" << "actionOpenSubtitles" << "actionShowNoteStrip" << "actionShowTranscript"
             << "actionOpenTranslation" << "actionHideText" << "actionRevealLine" << "actionRevealOnRequest"
             << "actionRevealAfterPlayed"
             << "actionLoopLine" << "actionPreviousLine" << "actionNextLine" << "actionPauseAfterEachLine"
             << "btnPreviousLine" << "btnNextLine" << "btnLoopLine" << "btnPauseAfterLine"
             << "actionFindSentences" << "actionMergeLines" << "actionSplitLine" << "actionSaveSubtitles"
             << "actionShadowing" << "actionSaveLineAs" << "actionCopyLine";
    // Has to come after the last name is added, to match the sorted list from enabledNames().
    expected.sort();
    // The clipboard's news may come through the event loop.
    QTRY_COMPARE(enabledNames(w), expected);
}

// QTEST_MAIN creates the QApplication that the window and the clipboard need.
QTEST_MAIN(TestActionStates)
#include "test_actionstates.moc"
