// The foreground runs of the converter and the processors, and the boxes they show.
#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "gui/dialogs/tooldialogs.h"
#include "toolfixtures.h"
#include "core/processing/toolrunner.h"
#include "wavbytes.h"
#include "core/audio/writtenaudio.h"

using fixtures::StandInTools;

namespace {

// Looks through the application's top-level widgets, because the runs hand back no pointer to a
// box. The visibility check leaves out a box that is closed but not yet deleted.
QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

} // namespace

// The tests call runFfmpeg or runProcessor directly, then look at the return value, the reason or
// exit code handed back, and the boxes left on screen. Shell scripts stand in for the tools where
// a certain failure is needed. The slots share one folder and one input, so output names must
// differ between them: the converter refuses a file that exists.
class TestToolDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void converterRuns_data();
    void converterRuns();
    void converterFailureBox_data();
    void converterFailureBox();
    void converterMissing();
    void existingOutputFailsAtOnce();
    void processorRuns_data();
    void processorRuns();
    void processorFailureBox();
    void processorMissing();
    void converterOutputUnusable_data();
    void converterOutputUnusable();
    void processorOutputUnusable_data();
    void processorOutputUnusable();
    void recordingWithoutFramesIsNotProcessed();
    void toolThatNeverEndsIsStopped();
    void windowsTakeNoInputDuringARun();

private:
    QTemporaryDir dir;
    QString input;
};

void TestToolDialogs::initTestCase()
{
    // The box icon is found beside the program, as in the program itself.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QVERIFY(dir.isValid());
    // The space in the name would make the runs fail if a path were split into two arguments.
    input = dir.filePath("in put.wav");
    QVERIFY(fixtures::makeTone(input, 4, 22050, 2));
}

// Qt Test calls this after each test function and each data row. Without it, a box left open by
// one row would be counted in the next.
void TestToolDialogs::cleanup()
{
    for (QMessageBox *box : openBoxes())
        box->close();
    // A deferred delete normally waits until control is back in the event loop. Delivering it here
    // makes sure that a box waiting to be deleted is gone before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestToolDialogs::converterRuns_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("seconds");
    QTest::newRow("wav copy") << "whole.wav" << 0.0 << 0.0 << 4.0;
    // A length of 0 stands for the rest of the recording: from 2.5 to the end of the 4-second
    // input leaves 1.5 seconds.
    QTest::newRow("snippet to the end") << "-snippet s.wav" << 2.5 << 0.0 << 1.5;
    QTest::newRow("snippet") << "cut.wav" << 1.0 << 2.0 << 2.0;
    QTest::newRow("mp3") << "saved.mp3" << 0.0 << 0.0 << 4.0;
    QTest::newRow("aiff") << "saved.aiff" << 0.0 << 0.0 << 4.0;
}

void TestToolDialogs::converterRuns()
{
    QFETCH(QString, output);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(double, seconds);
    const QString path = dir.filePath(output);
    QVERIFY(runFfmpeg(input, path, start, length));
    QVERIFY(openBoxes().isEmpty());
    QVERIFY(qAbs(fixtures::durationOf(path) - seconds) < 0.1);
}

// The two spellings of the permission error show that the match is case sensitive: the capital P
// gets its own text, and the lower-case line falls back to the general one.
void TestToolDialogs::converterFailureBox_data()
{
    QTest::addColumn<QByteArray>("errorText");
    QTest::addColumn<QString>("text");
    QTest::newRow("permission denied") << QByteArray("/x/out.mp3: Permission denied")
                                       << "Error converting file (permission denied)";
    QTest::newRow("lower case") << QByteArray("/x/out.mp3: permission denied") << "Error converting file.";
    QTest::newRow("other error") << QByteArray("Invalid data found when processing input") << "Error converting file.";
}

void TestToolDialogs::converterFailureBox()
{
    QFETCH(QByteArray, errorText);
    QFETCH(QString, text);
    StandInTools tools;
    QVERIFY(tools.isValid());
    // Single quotes make the shell print the message as it stands, so a row's text must not
    // contain a single quote itself.
    QVERIFY(tools.add("ffmpeg", "echo '" + errorText + "' >&2\nexit 1"));

    QVERIFY(!runFfmpeg(input, dir.filePath("out.mp3"), 0, 0));
    const QList<QMessageBox *> boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    QMessageBox *box = boxes.first();
    QCOMPARE(box->windowTitle(), QString("FFmpeg Error"));
    QCOMPARE(box->text(), text);
    QVERIFY(!box->isModal());
    QVERIFY(!box->iconPixmap().isNull());
    QVERIFY(box->parentWidget() == nullptr);
}

void TestToolDialogs::converterMissing()
{
    StandInTools only(true);
    QVERIFY(only.isValid());
    QVERIFY(!runFfmpeg(input, dir.filePath("none.wav"), 0, 0));
    QVERIFY(openBoxes().isEmpty());
}

// Left in place after a failed delete: the converter would ask on its input whether to overwrite.
void TestToolDialogs::existingOutputFailsAtOnce()
{
    const QString out = dir.filePath("exists.wav");
    QVERIFY(QFile::copy(input, out));
    // Starting at second 1 would leave about 3 seconds if the output were overwritten, so the 4
    // seconds measured below show that the old file was left alone.
    QVERIFY(!runFfmpeg(input, out, 1, 0));
    QCOMPARE(openBoxes().size(), 1);
    QCOMPARE(openBoxes().first()->text(), QString("Error converting file."));
    QVERIFY(qAbs(fixtures::durationOf(out) - 4.0) < 0.1);
}

void TestToolDialogs::processorRuns_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("tempo");
    QTest::addColumn<double>("pitch");
    QTest::newRow("PV 80%") << 1 << 80.0 << 0.0;
    QTest::newRow("PV pitch 0.3") << 1 << 100.0 << 0.3;
    QTest::newRow("SOLA 200%, pitch -1.5") << 2 << 200.0 << -1.5;
}

void TestToolDialogs::processorRuns()
{
    QFETCH(int, method);
    QFETCH(double, tempo);
    QFETCH(double, pitch);
    const QString out = dir.filePath(QString("processed %1.wav").arg(QTest::currentDataTag()));
    int exitCode = 42;
    QVERIFY(runProcessor(method, tempo, pitch, input, out, exitCode));
    QCOMPARE(exitCode, 0);
    QVERIFY(openBoxes().isEmpty());
    // The tempo is a percentage of the original speed: at 80% the 4 seconds become 4 * 100 / 80 =
    // 5, at 200% they become 2. A change of pitch must not alter the length.
    QVERIFY(qAbs(fixtures::durationOf(out) - 4.0 * 100 / tempo) < 0.1);
}

// Unlike runFfmpeg, runProcessor returns true when the tool ran and ended with an error, so the
// caller has to look at exitCode as well. False goes with an exitCode left untouched, as
// processorMissing and processorOutputUnusable show.
void TestToolDialogs::processorFailureBox()
{
    // The real soundstretch on an input that does not exist.
    int exitCode = 0;
    QVERIFY(runProcessor(2, 50, 0, dir.filePath("no such.wav"), dir.filePath("never.wav"), exitCode));
    QVERIFY(exitCode != 0);
    QList<QMessageBox *> boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QString("Error"));
    QCOMPARE(boxes.first()->text(), QString("Error calling audio processor, error code=%1").arg(exitCode));
    QVERIFY(!boxes.first()->isModal());
    // Closes the first box, so that the count of one further down is about the second run alone.
    cleanup();

    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("rubberband", "exit 1"));
    QVERIFY(runProcessor(1, 50, 0, input, dir.filePath("never.wav"), exitCode));
    QCOMPARE(exitCode, 1);
    boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), QString("Error calling audio processor, error code=1"));
    QVERIFY(!boxes.first()->iconPixmap().isNull());
}

void TestToolDialogs::processorMissing()
{
    StandInTools only(true);
    QVERIFY(only.isValid());
    for (int method : {1, 2}) {
        int exitCode = 42;
        QVERIFY(!runProcessor(method, 50, 0, input, dir.filePath("none.wav"), exitCode));
        QCOMPARE(exitCode, 42);
        QVERIFY(openBoxes().isEmpty());
    }
}

namespace {

// A stand-in that runs the real tool, then spoils its output, $out: the last argument, or
// soundstretch's second.
QByteArray afterRealTool(const QString &tool, const QByteArray &body)
{
    // The loop walks through the arguments and leaves the last one in $out. For soundstretch the
    // output is picked by its position instead, as other arguments may follow the two file names.
    const QByteArray output = tool == "soundstretch" ? "out=$2\n" : "for a; do out=$a; done\n";
    return output + "'" + QFile::encodeName(fixtures::realTool(tool)) + "' \"$@\" || exit $?\n" + body;
}

} // namespace

// The toolBox column separates two kinds of failure: a tool that itself ends badly brings up a
// box, while an output refused after code 0 is reported through the reason alone.
void TestToolDialogs::converterOutputUnusable_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("toolBox");

    // ffmpeg 5.1 on a full disk: its trailer fails, and it ends with code 0.
    const QByteArray fullDisk = "truncate -s 8000 \"$out\"\necho \"Error writing trailer of $out: No space left on "
                                "device\" >&2\nexit 0";
    QTest::newRow("mp3 on a full disk") << "full.mp3" << fullDisk << "No space left on device" << false;
    QTest::newRow("wav cut short, nothing said") << "cut.wav" << QByteArray("truncate -s 20000 \"$out\"\nexit 0")
                                                 << cutShortProblem() << false;
    QTest::newRow("aiff garbage") << "garbage.aiff" << QByteArray("head -c 300000 /dev/urandom > \"$out\"\nexit 0")
                                  << notAudioProblem() << false;
    QTest::newRow("mp3 nothing") << "nothing.mp3" << QByteArray("rm -f \"$out\"\nexit 0") << missingFileProblem()
                                 << false;
    // The real ffmpeg has already succeeded when the script kills itself with a signal. The run
    // still counts as failed, and the printed line, without its newline, becomes the reason.
    QTest::newRow("crash after writing") << "crash.wav" << QByteArray("echo 'Segmentation fault' >&2\nkill -SEGV $$")
                                         << "Segmentation fault" << true;
}

void TestToolDialogs::converterOutputUnusable()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    QFETCH(bool, toolBox);
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("ffmpeg", afterRealTool("ffmpeg", body)));
    const QString path = dir.filePath("unusable " + output);
    QString why;
    QVERIFY(!runFfmpeg(input, path, 0, 0, &why));
    QCOMPARE(why, reason);
    QCOMPARE(openBoxes().size(), toolBox ? 1 : 0);
    // A file refused after code 0 is not left behind for anyone to use.
    if (!toolBox)
        QVERIFY(!QFile::exists(path));
}

void TestToolDialogs::processorOutputUnusable_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason");
    QTest::newRow("PV cut off on a full temp folder")
        << 1 << QByteArray("truncate -s 100000 \"$out\"\nexit 0") << cutShortProblem();
    QTest::newRow("SOLA wrote garbage") << 2 << QByteArray("head -c 300000 /dev/urandom > \"$out\"\nexit 0")
                                        << notAudioProblem();
    QTest::newRow("PV wrote nothing") << 1 << QByteArray("rm \"$out\"\nexit 0") << missingFileProblem();
}

void TestToolDialogs::processorOutputUnusable()
{
    QFETCH(int, method);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    const QString tool = method == 1 ? "rubberband" : "soundstretch";
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add(tool, afterRealTool(tool, body)));
    const QString out = dir.filePath(QString("unusable %1.wav").arg(QTest::currentDataTag()));
    int exitCode = 42;
    QString why;
    // The tool ended with code 0, yet the call gives false and leaves exitCode at 42, so after
    // false only the reason tells what happened.
    QVERIFY(!runProcessor(method, 50, 0, input, out, exitCode, &why));
    QCOMPARE(why, reason);
    QCOMPARE(exitCode, 42);
    QVERIFY(openBoxes().isEmpty());
    QVERIFY(!QFile::exists(out));
}

void TestToolDialogs::recordingWithoutFramesIsNotProcessed()
{
    // The real rubberband would never end on it.
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addRecorder("rubberband", "called"));
    const QString empty = dir.filePath("no frames.wav");
    // The header is well formed and the data chunk is empty, so the zero frames are the reason for
    // refusing it. The recorder would create the file "called" if it ran, and its absence shows
    // that no tool was started.
    QVERIFY(wavbytes::writeBytes(empty, wavbytes::simpleWav(1, 8000, 16, QByteArray())));
    int exitCode = 42;
    QString why;
    QVERIFY(!runProcessor(1, 50, 0, empty, dir.filePath("no frames out.wav"), exitCode, &why));
    QCOMPARE(why, QString("the recording holds no audio"));
    QVERIFY(!QFile::exists(tools.filePath("called")));
}

void TestToolDialogs::toolThatNeverEndsIsStopped()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("ffmpeg", "ffmpeg pid"));
    QVERIFY(tools.addSleeper("rubberband", "rubberband pid"));
    setToolTimeLimitOverride(300);
    QString converterWhy;
    QString processorWhy;
    int exitCode = 42;
    // The error text of a stopped tool is logged, and the sleepers write none, so one empty debug
    // message is expected from each of the two runs. Qt Test fails the test if an expected message
    // does not come.
    QTest::ignoreMessage(QtDebugMsg, "");
    QTest::ignoreMessage(QtDebugMsg, "");
    const bool converted = runFfmpeg(input, dir.filePath("never.mp3"), 0, 0, &converterWhy);
    const bool processed = runProcessor(1, 50, 0, input, dir.filePath("never.wav"), exitCode, &processorWhy);
    // The override stays in force until it is set back, so this comes before the first check: a
    // failed QVERIFY returns at once and would leave the 300 ms limit to later tests.
    setToolTimeLimitOverride(-1);
    QVERIFY(!converted);
    QVERIFY(!processed);
    QCOMPARE(converterWhy, QString("ffmpeg did not finish within 0.3 s and was stopped"));
    QCOMPARE(processorWhy, QString("rubberband did not finish within 0.3 s and was stopped"));
    QVERIFY(!fixtures::processExists(tools.waitForPid("ffmpeg pid")));
    QVERIFY(!fixtures::processExists(tools.waitForPid("rubberband pid")));
    QVERIFY(openBoxes().isEmpty());
}

// The timer can tick only because runFfmpeg keeps an event loop going in this thread. Its ticks
// see the window during the run, which code after the call could not.
void TestToolDialogs::windowsTakeNoInputDuringARun()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int ticks = 0;
    bool enabledDuringRun = true;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        ++ticks;
        // One tick that finds the window disabled turns the flag false for good. With no tick it
        // would stay true, hence the separate check of the count.
        enabledDuringRun = enabledDuringRun && window.isEnabled();
    });
    timer.start(5);
    QVERIFY(runFfmpeg(input, dir.filePath("while blocked.aiff"), 0, 0));
    timer.stop();
    QVERIFY(ticks > 0);
    QVERIFY(!enabledDuringRun);
    QVERIFY(window.isEnabled());
}

QTEST_MAIN(TestToolDialogs)
#include "test_tooldialogs.moc"
