// The practice loop in the window, with processed files (no sound server, so no live
// playback): P and the menu action open its dialog on a selection, a speed set by hand or a
// stop ends a run while a pitch change does not, and each speed step is processed and played
// from the loop's start until the run finishes at the target.
#include "playbackfixtures.h"

#include <QStatusBar>

#include "gui/dialogs/practicedialog.h"
#include "practicefixtures.h"

using pb::ToolLog;

namespace {

// Answers the dialog with `answer`, noting what it showed.
std::function<int(PracticeDialog *)> answer(const PracticeSchedule &answer, QList<PracticeSchedule> *shown)
{
    // Copies of the schedule and the list pointer are captured, so the runner still works after
    // this function has returned, but the caller's list must outlive it. The dialog's schedule is
    // noted before it is overwritten: the list holds what the window put in, not the answer given
    // here.
    return [=](PracticeDialog *dialog) {
        shown->append(dialog->schedule());
        dialog->setSchedule(answer);
        return int(QDialog::Accepted);
    };
}

QAction *practiceAction(MainWindow &w) { return w.findChild<QAction *>("actionPracticeLoop"); }

bool running(MainWindow &w) { return practiceAction(w)->text() == "Stop Pra&ctice Loop"; }

} // namespace

class TestPracticeLoop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void opening_data();
    void opening();
    void endingByHand_data();
    void endingByHand();
    void stepsAreProcessed();

private:
    // A shown window with the recording open and [startMs, endMs) selected.
    bool openWithSelection(MainWindow &w, double startMs, double endMs);

    // Removed with its contents when the test object goes, after the last window, since each
    // window is local to a test function.
    QTemporaryDir dir;
    QString recording;
};

void TestPracticeLoop::initTestCase()
{
    QVERIFY(dir.isValid());
    recording = dir.filePath("short.wav");
    QVERIFY(pb::writeWav8k(recording, 4));
    // Set before the first window exists; openWithSelection() then refuses a window whose session
    // is live all the same.
    QVERIFY(fixtures::setLivePlayback(false));
}

void TestPracticeLoop::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

bool TestPracticeLoop::openWithSelection(MainWindow &w, double startMs, double endMs)
{
    if (!pb::openShown(w, recording) || Access::session(w)->isLive())
        return false;
    Access::recordingSession(w)->setSelection(startMs, endMs);
    Access::updateActions(w);
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

void TestPracticeLoop::opening_data()
{
    QTest::addColumn<bool>("key");
    QTest::addColumn<bool>("selection");
    QTest::newRow("key P") << true << true;
    QTest::newRow("menu action") << false << true;
    QTest::newRow("key P without a selection") << true << false;
}

void TestPracticeLoop::opening()
{
    QFETCH(bool, key);
    QFETCH(bool, selection);

    ToolLog tools;
    QVERIFY(tools.isValid());
    MainWindow w;
    QVERIFY(openWithSelection(w, 1000.0, 1500.0));
    if (!selection)
        Access::recordingSession(w)->setSelection(-1.0, -1.0);
    QAction *action = practiceAction(w);
    QVERIFY(action);
    QCOMPARE(action->text(), QString("Pra&ctice Loop..."));
    QCOMPARE(action->shortcuts(), QList<QKeySequence>{QKeySequence("P")});

    QList<PracticeSchedule> shown;
    const PracticeSchedule first = practiceSchedule(70, 10, 99, 90);
    fixtures::setPracticeDialogRunner(w, answer(first, &shown));
    const auto open = [&] {
        if (key)
            QTest::keyClick(&w, Qt::Key_P);
        else
            action->trigger();
    };
    open();
    if (!selection) {
        QVERIFY(shown.isEmpty());
        QVERIFY(!running(w));
        QVERIFY2(w.statusBar()->currentMessage().contains("selection"), qPrintable(w.statusBar()->currentMessage()));
        return;
    }
    QCOMPARE(shown.size(), 1);
    QTRY_VERIFY(running(w));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Practice: pass 1 of 99 at 70 %"));
    QCOMPARE(Access::recordingSession(w)->settings().speed, 70.0);
    QVERIFY(Access::session(w)->isPlaying());

    // P again stops it; the next dialog shows the values given last.
    open();
    QVERIFY(!running(w));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Practice loop stopped."));
    QCOMPARE(shown.size(), 1);
    fixtures::setPracticeDialogRunner(w, [&](PracticeDialog *dialog) {
        shown.append(dialog->schedule());
        return int(QDialog::Rejected);
    });
    open();
    QCOMPARE(shown.size(), 2);
    const PracticeSchedule again = shown.last();
    QCOMPARE(QList<int>({again.startPercent, again.stepPercent, again.passesPerSpeed, again.targetPercent}),
             QList<int>({70, 10, 99, 90}));
    QVERIFY(!running(w));
}

// The text in "change" picks the branch in endingByHand(). A new row needs a branch there too:
// without one nothing is done, and a row that expects the run to go on would pass untested.
void TestPracticeLoop::endingByHand_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("ends");
    QTest::newRow("speed slider") << "speed slider" << true;
    QTest::newRow("speed field") << "speed field" << true;
    QTest::newRow("speed key") << "speed key" << true;
    QTest::newRow("Skip to Start") << "skip to start" << true;
    QTest::newRow("pitch field") << "pitch field" << false;
    // 60 is the speed the run starts at, so typing it again changes nothing.
    QTest::newRow("speed field left as it is") << "same speed field" << false;
}

void TestPracticeLoop::endingByHand()
{
    QFETCH(QString, change);
    QFETCH(bool, ends);

    ToolLog tools;
    QVERIFY(tools.isValid());
    MainWindow w;
    QVERIFY(openWithSelection(w, 1000.0, 1500.0));
    QList<PracticeSchedule> shown;
    fixtures::setPracticeDialogRunner(w, answer(practiceSchedule(60, 20, 99, 100), &shown));
    practiceAction(w)->trigger();
    QTRY_VERIFY(running(w));
    QCOMPARE(Access::recordingSession(w)->settings().speed, 60.0);

    auto *ui = Access::ui(w);
    if (change == "speed slider") {
        ui->horizontalSliderPlayback->setValue(ui->horizontalSliderPlayback->value() + 1);
    } else if (change == "speed field") {
        pb::type(ui->txtPlaybackPct, "80");
    } else if (change == "same speed field") {
        pb::type(ui->txtPlaybackPct, "60");
    } else if (change == "speed key") {
        QTest::keySequence(&w, QKeySequence("+"));
    } else if (change == "skip to start") {
        ui->btnStop->click();
    } else if (change == "pitch field") {
        pb::type(ui->txtPitchPct, "2");
    }
    QCOMPARE(running(w), !ends);
    if (ends)
        QVERIFY2(w.statusBar()->currentMessage().startsWith("Practice loop stopped"),
                 qPrintable(w.statusBar()->currentMessage()));
}

void TestPracticeLoop::stepsAreProcessed()
{
    ToolLog tools;
    QVERIFY(tools.isValid());
    MainWindow w;
    // Passes of 0.5 s of the recording: 1 s at 50 %.
    QVERIFY(openWithSelection(w, 1000.0, 1500.0));
    QList<PracticeSchedule> shown;
    fixtures::setPracticeDialogRunner(w, answer(practiceSchedule(50, 50, 2, 100), &shown));
    QStringList steps;
    connect(w.statusBar(), &QStatusBar::messageChanged, [&](const QString &message) {
        if (!message.isEmpty() && (steps.isEmpty() || steps.last() != message))
            steps << message;
    });
    practiceAction(w)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!running(w), 30000);

    QCOMPARE(steps, QStringList({"Practice: pass 1 of 2 at 50 %", "Practice: pass 2 of 2 at 50 %",
                                 "Practice: pass 1 of 2 at 100 %", "Practice: pass 2 of 2 at 100 %",
                                 "Practice loop finished at 100 %."}));
    // 50 % processed once, in the foreground, from the recording, not again for its second
    // pass; 100 % plays the recording itself.
    const QList<QStringList> runs = tools.callsOf("rubberband");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].first(), QString("-t 2"));
    QCOMPARE(runs[0].at(runs[0].size() - 2), Access::currentWavPath(w));
    QCOMPARE(Access::recordingSession(w)->settings().speed, 100.0);
    QCOMPARE(Access::session(w)->timeScale(), 1.0);
    // The loop plays on at the target, within the selection.
    QVERIFY(Access::session(w)->isPlaying());
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() >= 1000.0 && Access::recordingSession(w)->cursorMs() <= 1550.0);
}

QTEST_MAIN(TestPracticeLoop)
#include "test_practiceloop.moc"
