// Shadowing in the window: Ctrl+Shift+H asks how (Return takes what the dialog shows), the
// status bar names the line and the pass, and Escape or the key again ends it.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>
#include <QStatusBar>

#include "gui/dialogs/shadowingdialog.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace {

const QByteArray threeLines = "1\n00:00:00,500 --> 00:00:01,000\nfirst\n\n"
                              "2\n00:00:01,200 --> 00:00:02,000\nsecond\n\n"
                              "3\n00:00:02,400 --> 00:00:02,800\nthird\n";

// Answers the Shadowing dialog when it comes: passes set when given (and slower first
// passes when asked), then Return.
void answerDialog(int passes, bool *shown, bool slowerFirst = false)
{
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<ShadowingDialog *>(QApplication::activeModalWidget());
        *shown = dialog != nullptr;
        if (!dialog)
            return;
        if (passes > 0)
            dialog->findChild<QSpinBox *>("spinShadowingPasses")->setValue(passes);
        if (slowerFirst)
            dialog->findChild<QCheckBox *>("checkShadowingSlowerFirst")->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
}

} // namespace

class TestShadowingWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startAndEnd_data();
    void startAndEnd();
    void noLinesNoDialog();
    void openingAnotherRecordingEndsIt();

private:
    QTemporaryDir dir;
};

void TestShadowingWindow::init()
{
    QVERIFY(dir.isValid());
    QVERIFY(fixtures::forgetPracticeRecords());
    QFile::remove(fixtures::configPath());
}

void TestShadowingWindow::startAndEnd_data()
{
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<int>("passes"); // 0: the dialog's own
    QTest::addColumn<QString>("endKey");
    QTest::addColumn<QString>("status");

    QTest::newRow("from the current line, Escape ends") << 1500.0 << 0 << "Esc" << "Line 2 of 3, pass 1 of 3";
    QTest::newRow("before the first line: from the first") << 100.0 << 5 << "Ctrl+Shift+H" << "Line 1 of 3, pass 1 of 5";
    QTest::newRow("the last line") << 2600.0 << 1 << "Esc" << "Line 3 of 3, pass 1 of 1";
}

void TestShadowingWindow::startAndEnd()
{
    QFETCH(double, cursorMs);
    QFETCH(int, passes);
    QFETCH(QString, endKey);
    QFETCH(QString, status);

    QVERIFY(fixtures::writeWav8k(dir.filePath("talk.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(dir.filePath("talk.srt"), threeLines));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, dir.filePath("talk.wav")));
    RecordingSession *session = Access::recordingSession(w);
    session->setCursorMs(cursorMs);
    QAction *action = w.findChild<QAction *>("actionShadowing");
    bool shown = false;
    answerDialog(passes, &shown);
    QTest::keySequence(&w, QKeySequence("Ctrl+Shift+H"));
    QVERIFY(shown);
    QCOMPARE(w.statusBar()->currentMessage(), status);
    QCOMPARE(action->text(), QString("Stop &Shadowing"));
    // The pass plays its line from the line's start.
    const int line = status.section(' ', 1, 1).toInt() - 1;
    QCOMPARE(session->currentLine(), line);

    // The keys go to the window again once the dialog has gone.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keySequence(&w, QKeySequence(endKey));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Shadowing stopped."));
    QCOMPARE(action->text(), QString("&Shadowing..."));
    QVERIFY(!Access::session(w)->isPlaying());
    // Ended, Escape is the window's again: it stops nothing more.
    QTest::keySequence(&w, QKeySequence("Esc"));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Shadowing stopped."));
    QCOMPARE(session->settings().speed, 100);
}

void TestShadowingWindow::noLinesNoDialog()
{
    QVERIFY(fixtures::writeWav8k(dir.filePath("bare.wav"), 2.0));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, dir.filePath("bare.wav")));
    bool shown = false;
    answerDialog(0, &shown);
    QTest::keySequence(&w, QKeySequence("Ctrl+Shift+H"));
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("The recording has no subtitles: open them with File > Open Subtitles."));
    QCOMPARE(w.findChild<QAction *>("actionShadowing")->text(), QString("&Shadowing..."));
}

// A first pass at the Practice Loop's first speed, then another recording opened: the run
// ends as the open starts, and the speed set before it is the one for the new recording.
void TestShadowingWindow::openingAnotherRecordingEndsIt()
{
    QVERIFY(fixtures::writeWav8k(dir.filePath("talk.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(dir.filePath("talk.srt"), threeLines));
    QVERIFY(fixtures::writeWav8k(dir.filePath("next.wav"), 2.0));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, dir.filePath("talk.wav")));
    RecordingSession *session = Access::recordingSession(w);
    session->setCursorMs(1500.0);
    bool shown = false;
    answerDialog(3, &shown, true);
    QTest::keySequence(&w, QKeySequence("Ctrl+Shift+H"));
    QVERIFY(shown);
    QCOMPARE(session->settings().speed, PracticeSchedule().start());
    // Ended as the open starts, so that Escape is the open's alone.
    QVERIFY(fixtures::startOpen(w, dir.filePath("next.wav")));
    QCOMPARE(w.findChild<QAction *>("actionShadowing")->text(), QString("&Shadowing..."));
    QCOMPARE(session->settings().speed, 100);
    fixtures::waitForOpen(w);
    QCOMPARE(QFileInfo(session->recordingPath()).fileName(), QString("next.wav"));
    QCOMPARE(session->settings().speed, 100);
}

QTEST_MAIN(TestShadowingWindow)
#include "test_shadowingwindow.moc"
