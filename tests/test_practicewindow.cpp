// Markers and named loops in the window: made by key and panel, drawn on the plots, moved by
// the real edits and restored by Undo and Redo; and the practice record of a recording kept
// from one run of the program to the next.
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "core/practice/practicestore.h"
#include "core/session/practicekeeper.h"
#include "gui/panels/markspanel.h"
#include "gui/plots/plotpalette.h"
#include "practicefixtures.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

// Drives real main windows with keys, buttons and actions, then checks the marks and settings in
// the session, in the panel and in the practice record on disk. The tests share one temporary
// folder of recordings, while init() clears the stored records before each test and data row, so
// what a test finds on disk comes from that test alone. Most go through recording(), open() and
// the small helpers below, and compare marks as text from describeMarks(). Saving runs on its own
// some time after a change, so a test that looks at the disk with the window still open has to
// wait for it. A second program, practice_peer, plays the other process where one must be killed
// or share a file.
class TestPracticeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void marksFollowEdits();
    void markerKeysAndDrawing();
    void loopsList();
    void recordKeptAcrossRuns();
    void recordOfAChangedFileIgnored();
    void linkedRecordLeftAlone_data();
    void linkedRecordLeftAlone();
    void ignoredRecordLeftAlone_data();
    void ignoredRecordLeftAlone();
    void savedBeforeTheProgramIsKilled();
    void twoInstancesOnOneFile();
    void bigRecordCapped();
    void notSavedAtClose_data();
    void notSavedAtClose();

private:
    QString recording(const QString &name, double seconds);
    // A window showing the recording, its names asked answered from names in turn.
    bool open(MainWindow &w, const QString &path, QStringList *names = nullptr);

    // Lives as long as the test object, so recordings stay on disk between tests. A file name used
    // again is written over.
    QTemporaryDir dir;
};

// A failure here makes Qt Test skip the tests, which could not write their recordings without the
// folder.
void TestPracticeWindow::initTestCase()
{
    QVERIFY(dir.isValid());
}

// Qt Test calls this before each data row too. The rows of ignoredRecordLeftAlone() use the same
// file name, so a record left by one row would otherwise be found by the next.
void TestPracticeWindow::init()
{
    QVERIFY(fixtures::forgetPracticeRecords());
}

// Writes a recording of the given length and returns its path, or an empty path when writing
// fails.
QString TestPracticeWindow::recording(const QString &name, double seconds)
{
    const QString path = dir.filePath(name);
    return fixtures::writeWav8k(path, seconds) ? path : QString();
}

bool TestPracticeWindow::open(MainWindow &w, const QString &path, QStringList *names)
{
    // The asker must be in place before any action that wants a name, as it stands in for a dialog
    // that would block the test. It takes from the caller's own list, so names are used up in
    // order. With no list or an empty one it returns false, which counts as the user giving no
    // name.
    Access::edits(w)->marks()->setNameAsker([names](const QString &, const QString &, QString *name) {
        if (!names || names->isEmpty())
            return false;
        *name = names->takeFirst();
        return true;
    });
    return fixtures::openShown(w, path);
}

namespace {

// The marker goes where the cursor is, so the cursor is set first. The name asker is not used: the
// marker names itself "Marker 1", "Marker 2" and so on, and the names in the list stay for loops
// and renames.
void addMarkerAt(MainWindow &w, double ms)
{
    Access::recordingSession(w)->setCursorMs(ms);
    QTest::keyClick(&w, Qt::Key_M);
}

// The actions are refreshed last, since triggering a disabled QAction does nothing and the edit
// under test would be silently left out.
void select(MainWindow &w, double startMs, double endMs)
{
    Access::recordingSession(w)->setSelection(startMs, endMs);
    Access::recordingSession(w)->setCursorMs(startMs);
    Access::updateActions(w);
}

// The folder of the configuration file; the records are in its "practice" subfolder.
QString dataFolder()
{
    return QFileInfo(fixtures::configPath()).absolutePath();
}

QString recordOf(const QString &path)
{
    return practiceRecordPath(dataFolder(), path);
}

// The marks of the record stored for path, or "(none)".
QString storedMarks(const QString &path)
{
    PracticeRecord record;
    return loadPracticeRecord(dataFolder(), path, &record) ? describeMarks(record.marks) : QString("(none)");
}

// A file that is missing or can't be opened reads as empty, the same as an empty file. Tests that
// need to tell them apart check that the file exists as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Expects a spy on a signal whose first argument is text, such as QStatusBar::messageChanged.
int countContaining(const QSignalSpy &spy, const QString &part)
{
    int count = 0;
    for (const QList<QVariant> &arguments : spy)
        count += arguments.value(0).toString().contains(part) ? 1 : 0;
    return count;
}

// The next line the peer says, or an empty one when it says none in time.
QString nextLine(QProcess &peer)
{
    // One deadline covers the whole wait, however many pieces the output comes in. The loop also
    // ends when the peer exits, so a crash fails the test at once and not after 30 seconds. The
    // wait is kept to at least 1 ms in case the deadline passes between the check and the call.
    QDeadlineTimer deadline(30000);
    while (!peer.canReadLine() && !deadline.hasExpired() && peer.state() == QProcess::Running)
        peer.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
    return QString::fromUtf8(peer.readLine()).trimmed();
}

// A window of its own process on path (practice_peer), with this test's data folder.
bool startPeer(QProcess &peer, const QString &path)
{
    // The peer's errors go straight to the test's own error output, leaving only its answers on
    // the channel that nextLine() reads.
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The peer is given this test's application name so that both processes look in the same data
    // folder. Waiting for "opened" means that no command is sent before the recording is there.
    peer.start(QCoreApplication::applicationDirPath() + "/practice_peer",
               {QCoreApplication::applicationName(), path});
    return peer.waitForStarted() && nextLine(peer) == "opened";
}

// One command, one answer line: an answer left unread would be taken for the reply to the next
// command. The wait blocks without running this process's event loop, so a window open here does
// nothing meanwhile.
bool tell(QProcess &peer, const QByteArray &command, const QString &answer)
{
    peer.write(command + "\n");
    return nextLine(peer) == answer;
}

} // namespace

void TestPracticeWindow::marksFollowEdits()
{
    MainWindow w;
    QStringList names{"solo"};
    QVERIFY(open(w, recording("edits.wav", 10.0), &names));
    for (double ms : {1000.0, 5000.0, 8000.0})
        addMarkerAt(w, ms);
    // Selecting 4000 to 6000 and pressing Ctrl+L saves a loop, which takes the one name in the
    // list.
    select(w, 4000.0, 6000.0);
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    const QString start = "Marker 1@1000 Marker 2@5000 Marker 3@8000 solo:4000-6000";
    // The steps build on each other and on this state. The cut removes 1000 ms, so a mark at 5000
    // moves to 4000, and the paste puts the same 1000 ms back at 500, moving everything after it.
    // The crop to 3500-7500 drops Marker 1 at 1000, moves Marker 2 from 4000 to 500 and trims the
    // loop 3000-5000 to 0-1500.
    QCOMPARE(describeMarks(Access::recordingSession(w)->marks()), start);

    // Each step is what the user does, then the marks shown.
    const QList<QPair<QString, QString>> steps{
        {"cut 2000 3000", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
        {"paste at 500", "Marker 1@2000 Marker 2@5000 Marker 3@8000 solo:4000-6000"},
        {"undo", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
        {"undo", start},
        {"redo", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
        {"crop 3500 7500", "Marker 2@500 Marker 3@3500 solo:0-1500"},
        {"delete 0 1000", "Marker 3@2500 solo:0-500"},
        {"undo", "Marker 2@500 Marker 3@3500 solo:0-1500"},
        {"undo", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
    };
    for (const auto &step : steps) {
        const QStringList words = step.first.split(' ');
        MainWindowForm *ui = Access::ui(w);
        if (words[0] == "undo") {
            ui->action_Undo->trigger();
        } else if (words[0] == "redo") {
            ui->action_Redo->trigger();
        } else if (words[0] == "paste") {
            Access::recordingSession(w)->setCursorMs(words[2].toDouble());
            // Paste may become available only some time after the cut, and triggering it too early
            // would do nothing.
            QTRY_VERIFY(ui->action_Paste->isEnabled());
            ui->action_Paste->trigger();
        } else {
            select(w, words[1].toDouble(), words[2].toDouble());
            QAction *edit = words[0] == "cut" ? ui->action_Cut
                          : words[0] == "crop" ? ui->action_Crop_to_Selection
                                               : ui->action_Delete_Selection;
            edit->trigger();
        }
        // An edit that was refused would show its reason in the message box; checking that first
        // gives a clearer failure than wrong marks would.
        QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
        // QVERIFY2 is used so that the failure names the step, which a plain comparison inside the
        // loop would not.
        QVERIFY2(describeMarks(Access::recordingSession(w)->marks()) == step.second,
                 qPrintable(step.first + ": " + describeMarks(Access::recordingSession(w)->marks())));
        // The panel lists what the plots show.
        QCOMPARE(w.findChild<MarksPanel *>("marksPanel")->markersBox()->count(), Access::recordingSession(w)->marks().markers().size());
        QCOMPARE(w.findChild<MarksPanel *>("marksPanel")->loopsBox()->count(), Access::recordingSession(w)->marks().loops().size());
    }
}

void TestPracticeWindow::markerKeysAndDrawing()
{
    MainWindow w;
    QStringList names{"intro"};
    QVERIFY(open(w, recording("keys.wav", 6.0), &names));
    for (double ms : {1000.0, 3000.0, 4000.0})
        addMarkerAt(w, ms);

    // Ctrl+Right and Ctrl+Left go from marker to marker, and stop at the last.
    Access::recordingSession(w)->setCursorMs(0.0);
    // Four presses for three markers: the fourth has nowhere to go and must leave the cursor at
    // 4000. Ctrl+Left then goes back to 3000, not to 4000 again.
    QList<double> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&w, Qt::Key_Right, Qt::ControlModifier);
        visited << Access::recordingSession(w)->cursorMs();
    }
    QTest::keyClick(&w, Qt::Key_Left, Qt::ControlModifier);
    visited << Access::recordingSession(w)->cursorMs();
    QCOMPARE(visited, QList<double>({1000.0, 3000.0, 4000.0, 4000.0, 3000.0}));

    // Each marker is a line with its name on both plots.
    for (QCustomPlot *plot : {Access::ui(w)->customPlotLeft, Access::ui(w)->customPlotRight}) {
        const QImage image = plot->grab().toImage();
        const TimeAxis axis = Access::plots(w)->timeAxis();
        for (double ms : {1000.0, 3000.0, 4000.0}) {
            // The axis turns the marker's time into a pixel column, and the pixel halfway down
            // that column must have the marker colour of the plot's own palette.
            const int x = qRound(axis.xForMs(ms));
            QCOMPARE(image.pixelColor(x, image.height() / 2).rgb(), plotColors(plot->palette()).marker.rgb());
        }
    }

    // The panel renames and deletes the marker chosen in it.
    MarksPanel *panel = w.findChild<MarksPanel *>("marksPanel");
    // The buttons act on the entry chosen in the box. The rename uses up "intro", the only name in
    // the list; the delete then removes Marker 2 at 3000, and Marker 3 keeps its name.
    panel->markersBox()->setCurrentIndex(0);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnRenameMarker"), Qt::LeftButton);
    panel->markersBox()->setCurrentIndex(1);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnDeleteMarker"), Qt::LeftButton);
    QCOMPARE(describeMarks(Access::recordingSession(w)->marks()), QString("intro@1000 Marker 3@4000"));
    // No name given: nothing is renamed.
    QTest::mouseClick(panel->findChild<QPushButton *>("btnRenameMarker"), Qt::LeftButton);
    QCOMPARE(describeMarks(Access::recordingSession(w)->marks()), QString("intro@1000 Marker 3@4000"));
}

void TestPracticeWindow::loopsList()
{
    MainWindow w;
    QStringList names{"verse", "chorus", "refrain"};
    QVERIFY(open(w, recording("loops.wav", 8.0), &names));
    MainWindowForm *ui = Access::ui(w);

    // Loop Start and Loop End by key, then saved; a second one from a selection.
    Access::recordingSession(w)->setCursorMs(1000.0);
    // The two bracket keys set the ends of the selection at the cursor, giving 1000-2500, which
    // the save action turns into a loop.
    QTest::keyClick(&w, Qt::Key_BracketLeft);
    Access::recordingSession(w)->setCursorMs(2500.0);
    QTest::keyClick(&w, Qt::Key_BracketRight);
    w.findChild<QAction *>("actionSaveLoop")->trigger();
    select(w, 5000.0, 7000.0);
    w.findChild<QAction *>("actionSaveLoop")->trigger();
    QCOMPARE(describeMarks(Access::recordingSession(w)->marks()), QString("verse:1000-2500 chorus:5000-7000"));
    MarksPanel *panel = w.findChild<MarksPanel *>("marksPanel");
    // The loop just saved becomes the current one, here the second, at index 1.
    QCOMPARE(panel->currentLoop(), 1);

    // Without a selection there is nothing to save, and the window says so.
    Access::recordingSession(w)->clearSelection();
    w.findChild<QAction *>("actionSaveLoop")->trigger();
    QCOMPARE(Access::recordingSession(w)->marks().loops().size(), 2);
    QVERIFY(!w.statusBar()->currentMessage().isEmpty());

    // Choosing a loop while playing selects it and plays in it at once.
    fixtures::play(w);
    QTRY_VERIFY(Access::session(w)->isPlaying());
    // Setting the index in code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is emitted by hand.
    emit panel->loopsBox()->activated(0);
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), 1000.0);
    QCOMPARE(Access::recordingSession(w)->selectionEndMs(), 2500.0);
    // The cursor must jump into the loop from wherever playback was. The upper limit leaves 100 ms
    // beyond the loop's end at 2500.
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() >= 1000.0 && Access::recordingSession(w)->cursorMs() < 2600.0);
    ui->btnPlay->click();

    // Ctrl+] and Ctrl+[ step through the loops, round from the last to the first.
    QTest::keyClick(&w, Qt::Key_BracketRight, Qt::ControlModifier);
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), 5000.0);
    QTest::keyClick(&w, Qt::Key_BracketRight, Qt::ControlModifier);
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), 1000.0);
    QTest::keyClick(&w, Qt::Key_BracketLeft, Qt::ControlModifier);
    QCOMPARE(Access::recordingSession(w)->selectionEndMs(), 7000.0);
    QCOMPARE(panel->currentLoop(), 1);

    // Renamed and deleted through the panel.
    panel->loopsBox()->setCurrentIndex(0);
    // The third name, "refrain", replaces "verse"; deleting index 1 then removes "chorus".
    QTest::mouseClick(panel->findChild<QPushButton *>("btnRenameLoop"), Qt::LeftButton);
    panel->loopsBox()->setCurrentIndex(1);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnDeleteLoop"), Qt::LeftButton);
    QCOMPARE(describeMarks(Access::recordingSession(w)->marks()), QString("refrain:1000-2500"));
    QCOMPARE(panel->loopsBox()->count(), 1);
}

void TestPracticeWindow::recordKeptAcrossRuns()
{
    const QString path = recording("kept.wav", 6.0);
    const QString other = recording("other.wav", 3.0);
    {
        // This window is in its own scope so that it is gone before the second one is made, as if
        // the program had ended.
        MainWindow w;
        QStringList names{"solo"};
        QVERIFY(open(w, path, &names));
        addMarkerAt(w, 1500.0);
        select(w, 2000.0, 3000.0);
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        MainWindowForm *ui = Access::ui(w);
        ui->btnProcessorSOLA->click();
        ui->txtPlaybackPct->setText("70");
        // Setting the text in code does not emit editingFinished(), so without this the typed
        // value would never be applied.
        emit ui->txtPlaybackPct->editingFinished();
        ui->txtPitchPct->setText("-1.5");
        emit ui->txtPitchPct->editingFinished();
        ui->horizontalSliderVolume->setValue(40);
        Access::recordingSession(w)->clearSelection();
        Access::recordingSession(w)->setCursorMs(2500.0);
        // Opening another recording keeps this one's record; that one has none yet.
        fixtures::openFile(w, other);
        // The second recording must show the default speed, not the 70 set for the first: settings
        // belong to the recording, not to the window.
        QCOMPARE(ui->txtPlaybackPct->text(), QString("100"));
        QVERIFY(Access::recordingSession(w)->marks().isEmpty());
        fixtures::openFile(w, path);
        QCOMPARE(ui->txtPlaybackPct->text(), QString("70"));
        QVERIFY(w.close());
    }
    // The program started again with the file: everything is back.
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(describeMarks(Access::recordingSession(w)->marks()), QString("Marker 1@1500 solo:2000-3000"));
    QCOMPARE(ui->txtPlaybackPct->text(), QString("70"));
    QCOMPARE(ui->txtPitchPct->text(), QString("-1.5"));
    // The SOLA button clicked in the first run comes back as method 2.
    QCOMPARE(Access::recordingSession(w)->settings().method, 2);
    QCOMPARE(ui->horizontalSliderVolume->value(), 40);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 2500.0);
    // And it is heard so: the processed sound is at those settings.
    QTRY_COMPARE_WITH_TIMEOUT(Access::session(w)->heardSettings().speed, 70, 20000);
    QCOMPARE(w.findChild<MarksPanel *>("marksPanel")->loopsBox()->count(), 1);
}

void TestPracticeWindow::recordOfAChangedFileIgnored()
{
    const QString path = recording("changed.wav", 4.0);
    {
        MainWindow w;
        QVERIFY(open(w, path));
        addMarkerAt(w, 1000.0);
        QVERIFY(w.close());
    }
    // Without a record on disk, the empty marks expected below would prove nothing.
    QVERIFY(QFile::exists(practiceRecordPath(QFileInfo(fixtures::configPath()).absolutePath(), path)));
    // The same name, other content: the old marks would be in the wrong places.
    QVERIFY(fixtures::writeWav8k(path, 5.0));
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    QCOMPARE(fixtures::durationMs(w), 5000);
    QVERIFY(Access::recordingSession(w)->marks().isEmpty());
    // The record is passed over without a message box.
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

void TestPracticeWindow::linkedRecordLeftAlone_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("link to a file outside the data folder") << "link";
    QTest::newRow("dangling link") << "dangling";
}

void TestPracticeWindow::linkedRecordLeftAlone()
{
    QFETCH(QString, kind);

    const QString path = recording(kind + ".wav", 4.0);
    const QString outside = dir.filePath(kind + "-target");
    QFile::remove(outside);
    if (kind == "link")
        QVERIFY(wavbytes::writeBytes(outside, "someone else's file"));
    QVERIFY(QDir().mkpath(dataFolder() + "/practice"));
    // The link stands exactly where the record would be written, so a save that followed it would
    // change the outside file, or create it in the dangling case.
    QCOMPARE(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(recordOf(path)).constData()), 0);
    {
        MainWindow w;
        QVERIFY(open(w, path));
        QSignalSpy messages(w.statusBar(), &QStatusBar::messageChanged);
        addMarkerAt(w, 1000.0);
        // No save pending means that the attempt is over, even if nothing was written. Waiting
        // before the second marker makes two separate attempts, so the count of 1 below shows that
        // the message is not repeated.
        QTRY_VERIFY(!Access::recordingSession(w)->practice()->savePending());
        addMarkerAt(w, 2000.0);
        QTRY_VERIFY(!Access::recordingSession(w)->practice()->savePending());
        QVERIFY(w.close());
        // Said once, not at every save.
        QCOMPARE(countContaining(messages, "are not saved"), 1);
    }
    QVERIFY(QFileInfo(recordOf(path)).isSymLink());
    if (kind == "link")
        QCOMPARE(readAll(outside), QByteArray("someone else's file"));
    else
        QVERIFY(!QFileInfo::exists(outside));
    // The link must be the only entry, with no temporary or backup file beside it. The System
    // filter is needed to list a dangling link, and Hidden to catch names that start with a dot.
    QCOMPARE(QDir(dataFolder() + "/practice").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList(QFileInfo(recordOf(path)).fileName()));
}

void TestPracticeWindow::ignoredRecordLeftAlone_data()
{
    // change: what happened to the record since it was written ("none": there is none);
    // practice: what the user does between open and close.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("practice");

    QTest::newRow("corrupt, opened and closed") << "corrupt" << "nothing";
    QTest::newRow("later version, cursor moved") << "version" << "cursor";
    QTest::newRow("tag edit, opened and closed") << "tag edit" << "nothing";
    QTest::newRow("corrupt, marker added") << "corrupt" << "marker";
    QTest::newRow("tag edit, speed changed") << "tag edit" << "speed";
    QTest::newRow("later version, volume changed") << "version" << "volume";
    QTest::newRow("no record, opened and closed") << "none" << "nothing";
    QTest::newRow("no record, cursor moved") << "none" << "cursor";
}

void TestPracticeWindow::ignoredRecordLeftAlone()
{
    QFETCH(QString, change);
    QFETCH(QString, practice);

    const QString path = recording("ignored.wav", 4.0);
    const QString record = recordOf(path);
    // First writes a valid record with a marker at 500, for the chosen change to spoil.
    if (change != "none") {
        MainWindow w;
        QVERIFY(open(w, path));
        addMarkerAt(w, 500.0);
        QVERIFY(w.close());
        QVERIFY(QFile::exists(record));
    }
    if (change == "corrupt") {
        // JSON cut off in the middle of a key, so it can't be parsed.
        QVERIFY(wavbytes::writeBytes(record, "{\"version\": 1, \"mar"));
    } else if (change == "version") {
        QJsonObject json = QJsonDocument::fromJson(readAll(record)).object();
        // The record stays well formed and only its version number differs.
        json.insert("version", 2);
        QVERIFY(wavbytes::writeBytes(record, QJsonDocument(json).toJson()));
    } else if (change == "tag edit") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The sound is untouched and only the modification time moves, by 10 seconds, which is
        // enough for the record no longer to match the file.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
    }
    // Taken after the change and before the window opens, so it is what must survive. With no
    // record it is empty.
    const QByteArray old = readAll(record);
    {
        MainWindow w;
        QVERIFY(open(w, path));
        MainWindowForm *ui = Access::ui(w);
        if (practice == "marker") {
            addMarkerAt(w, 1500.0);
        } else if (practice == "speed") {
            ui->txtPlaybackPct->setText("70");
            emit ui->txtPlaybackPct->editingFinished();
        } else if (practice == "volume") {
            ui->horizontalSliderVolume->setValue(30);
        } else if (practice == "cursor") {
            Access::recordingSession(w)->setCursorMs(2500.0);
        }
        QVERIFY(w.close());
    }
    // Moving the cursor does not count as practice: alone it must neither replace an ignored
    // record nor create a new one.
    const bool practised = practice != "nothing" && practice != "cursor";
    QCOMPARE(QFile::exists(record), practised || change != "none");
    if (!practised) {
        QCOMPARE(readAll(record), old);
        QVERIFY(!QFile::exists(record + ".bak"));
        return;
    }
    // The old record is kept beside the new one.
    QCOMPARE(QFile::exists(record + ".bak"), change != "none");
    QCOMPARE(readAll(record + ".bak"), old);
    PracticeRecord saved;
    QVERIFY(loadPracticeRecord(dataFolder(), path, &saved));
    // The new marker is "Marker 1" and stands alone: the ignored record's marker at 500 is neither
    // brought back nor counted in the numbering.
    QCOMPARE(describeMarks(saved.marks), QString(practice == "marker" ? "Marker 1@1500" : ""));
    QCOMPARE(saved.speedPercent, practice == "speed" ? 70 : 100);
    if (practice == "volume")
        QCOMPARE(saved.volume, 30);
}

void TestPracticeWindow::savedBeforeTheProgramIsKilled()
{
    const QString path = recording("killed.wav", 4.0);
    QProcess peer;
    QVERIFY(startPeer(peer, path));
    QVERIFY(tell(peer, "marker 1500", "added"));
    // Written soon after the change, not only at close.
    QTRY_COMPARE_WITH_TIMEOUT(storedMarks(path), QString("Marker 1@1500"), 20000);
    // SIGKILL can't be caught, so the peer gets no chance to save on its way out and the record
    // can only come from the earlier save.
    QCOMPARE(::kill(pid_t(peer.processId()), SIGKILL), 0);
    QVERIFY(peer.waitForFinished());

    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    QCOMPARE(describeMarks(Access::recordingSession(w)->marks()), QString("Marker 1@1500"));
}

void TestPracticeWindow::twoInstancesOnOneFile()
{
    const QString path = recording("shared.wav", 4.0);
    MainWindow w;
    QVERIFY(open(w, path));
    QProcess peer;
    QVERIFY(startPeer(peer, path));

    // Each adds a marker in turn, each once the other's is written.
    QVERIFY(tell(peer, "marker 1000", "added"));
    // Each side waits for the other's marker to reach the disk before adding its own. The test is
    // about joining changes made in turn, not at the same moment.
    QTRY_COMPARE_WITH_TIMEOUT(storedMarks(path), QString("Marker 1@1000"), 20000);
    addMarkerAt(w, 3000.0);
    // Both markers are called "Marker 1", since each process numbers its own. The window's save
    // must add to the peer's record, not replace it, and a shared name must not make two markers
    // one.
    QTRY_COMPARE_WITH_TIMEOUT(storedMarks(path), QString("Marker 1@1000 Marker 1@3000"), 20000);
    QVERIFY(tell(peer, "marker 2000", "added"));
    QTRY_COMPARE_WITH_TIMEOUT(storedMarks(path), QString("Marker 1@1000 Marker 2@2000 Marker 1@3000"), 20000);

    // Closing keeps them all, whichever closes last.
    QVERIFY(tell(peer, "close", "closed"));
    QVERIFY(peer.waitForFinished());
    QVERIFY(w.close());
    QCOMPARE(storedMarks(path), QString("Marker 1@1000 Marker 2@2000 Marker 1@3000"));
}

void TestPracticeWindow::bigRecordCapped()
{
    const QString path = recording("big.wav", 4.0);
    PracticeFileStamp stamp;
    // The record must carry the recording's real stamp, or it would be ignored as belonging to
    // another file and the limits would not be reached.
    QVERIFY(practiceFileStamp(path, &stamp));
    QVERIFY(QDir().mkpath(dataFolder() + "/practice"));
    const QByteArray bytes = bigRecordBytes(PracticeRecord(), stamp, 300000, 1500);
    QVERIFY(wavbytes::writeBytes(recordOf(path), bytes));

    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    QCOMPARE(Access::recordingSession(w)->marks().markers().size(), 10000);
    QCOMPARE(Access::recordingSession(w)->marks().loops().size(), 1000);
    QCOMPARE(w.findChild<MarksPanel *>("marksPanel")->markersBox()->count(), 10000);
    // The pattern allows one optional character where a locale may group the thousands, so both
    // 10000 and 10,000 match.
    QVERIFY2(QRegularExpression("^Only the first 10.?000 markers and 1.?000 loops of \"big.wav\" were read.$")
                 .match(w.statusBar()->currentMessage()).hasMatch(),
             qPrintable(w.statusBar()->currentMessage()));
    // Nothing practised: the record stays whole.
    QVERIFY(w.close());
    // Compared byte for byte: writing back the marks in memory would cut the record down to 10000
    // markers and 1000 loops.
    QCOMPARE(readAll(recordOf(path)), bytes);
}

void TestPracticeWindow::notSavedAtClose_data()
{
    // The answers given to the box, in turn; "fix" is Retry once the folder is fixed.
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("Retry once fixed") << QStringList{"fix"};
    QTest::newRow("Retry while it still fails, then Close Anyway") << QStringList{"retry", "close"};
    QTest::newRow("Close Anyway") << QStringList{"close"};
}

void TestPracticeWindow::notSavedAtClose()
{
    QFETCH(QStringList, answers);

    const QString path = recording("unsaved.wav", 4.0);
    MainWindow w;
    QVERIFY(open(w, path));
    // Nothing can be made in a practice folder that is a file, not even by root.
    const QString folder = dataFolder() + "/practice";
    // Removing a folder that does not exist also succeeds, so this works whether or not a save has
    // made it yet.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(wavbytes::writeBytes(folder, "in the way"));

    // While the window is open, the status bar says so, once.
    QSignalSpy messages(w.statusBar(), &QStatusBar::messageChanged);
    addMarkerAt(w, 1000.0);
    // The failed attempt has to end before the next marker is added; otherwise one save could
    // cover both, and the single message would prove nothing.
    QTRY_VERIFY(!Access::recordingSession(w)->practice()->savePending());
    addMarkerAt(w, 2000.0);
    QTRY_VERIFY(!Access::recordingSession(w)->practice()->savePending());
    QCOMPARE(countContaining(messages, "could not be saved in " + QDir::toNativeSeparators(folder)), 1);

    // At close, a box asks, naming the folder and the reason.
    QStringList asked;
    // Stands in for showing the box, which would block the test. It keeps the text for the checks
    // below and returns the button to press.
    fixtures::setPracticeSaveFailureRunner(w, [&](QMessageBox *box) {
        asked << box->text();
        // The number of boxes so far picks the answer: the first box gets index 0. Past the end of
        // the list the answer is "close", so one box too many ends the questions and fails the
        // count below instead of looping for ever.
        const QString answer = answers.value(asked.size() - 1, "close");
        if (answer == "fix")
            QFile::remove(folder);
        return answer == "close" ? QMessageBox::Discard : QMessageBox::Retry;
    });
    QVERIFY(w.close());
    QCOMPARE(asked.size(), answers.size());
    for (const QString &text : asked) {
        // ENOTDIR is the system's error when part of a path is a file and not a folder, as here.
        // Its text comes from strerror(), so the check holds in any system language.
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder)) && text.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))),
                 qPrintable(text));
    }
    // After the fix, both markers added while saving failed must be stored. Otherwise the file in
    // the way must be unchanged.
    if (answers.last() == "fix")
        QCOMPARE(storedMarks(path), QString("Marker 1@1000 Marker 2@2000"));
    else
        QCOMPARE(readAll(folder), QByteArray("in the way"));
    QFile::remove(folder);
}

QTEST_MAIN(TestPracticeWindow)
#include "test_practicewindow.moc"
