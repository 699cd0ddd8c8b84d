// Running a tool: where it is found, its outcome, its error text in the debug log.
#include <QtTest>

#include <QTimer>

#include <csignal>
#include <unistd.h>

#include "core/processing/toolcommands.h"
#include "toolfixtures.h"
#include "core/processing/tooloutput.h"
#include "core/processing/toolrunner.h"
#include "core/audio/writtenaudio.h"

using fixtures::StandInTools;

namespace {

// Global because a Qt message handler is a plain function and has no object to keep its messages
// in.
QStringList debugMessages;

// While this is installed, messages of other types are dropped and not passed on to the handler
// that was there before.
void collectDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        debugMessages << message;
}

// Debug messages of one block of code.
class DebugCapture
{
public:
    DebugCapture()
    {
        // Clearing at the start, not at the end, keeps the messages of a finished capture readable
        // until the next one begins.
        debugMessages.clear();
        previous = qInstallMessageHandler(collectDebug);
    }
    ~DebugCapture() { qInstallMessageHandler(previous); }

private:
    QtMessageHandler previous;
};

} // namespace

// Most tests put a small shell script on the search path, run it through runTool and compare the
// ToolResult with what the script did. Success is a narrow case: a missing, failing, crashed,
// timed out or cancelled run must each give a false succeeded(). The program has its own main,
// since toolDiesWithItsParent starts it a second time as a helper.
class TestToolRunner : public QObject
{
    Q_OBJECT

private slots:
    void locatesBesideFirstThenOnPath();
    void missingToolIsNotRun();
    void failureLogsTheWholeErrorTextOnce();
    void successLogsNothing();
    void argumentsStayWhole();
    void inputIsClosedAtStart();
    void converterNeverWaitsForAnOverwriteAnswer();
    void crashIsAFailure();
    void foregroundRunKeepsTheLoopGoing();
    void timeLimitKillsTheTool();
    void stopKillsTheRunAndRefusesNewOnes();
    void toolDiesWithItsParent();
    void writeFailures_data();
    void writeFailures();
    void reportedDuration_data();
    void reportedDuration();
};

void TestToolRunner::locatesBesideFirstThenOnPath()
{
    StandInTools onPath;
    QVERIFY(onPath.isValid());
    QVERIFY(onPath.add("tdvx-tool", "exit 0"));
    QVERIFY(onPath.add("tdvx-other", "exit 0"));
    QTemporaryDir beside;
    QVERIFY(beside.isValid());

    // A QVERIFY that fails in this lambda returns from the lambda only; the test is marked as
    // failed but goes on with the next line.
    auto put = [&](const QString &name, QFileDevice::Permissions perms) {
        QFile f(beside.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        QVERIFY(f.setPermissions(perms));
    };
    put("tdvx-tool", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    put("tdvx-other", QFileDevice::ReadOwner | QFileDevice::WriteOwner); // not executable

    QCOMPARE(locateTool("tdvx-tool", beside.path()), beside.filePath("tdvx-tool"));
    // The file beside the program has the right name but cannot be executed, so the search passes
    // over it and goes on to the path.
    QCOMPARE(locateTool("tdvx-other", beside.path()), onPath.filePath("tdvx-other"));
    QCOMPARE(locateTool("tdvx-none", beside.path()), QString());
    // Without a folder given, the program's own folder comes first; the tests have no tools there.
    QCOMPARE(locateTool("tdvx-tool"), onPath.filePath("tdvx-tool"));
}

void TestToolRunner::missingToolIsNotRun()
{
    StandInTools only(true);
    QVERIFY(only.isValid());
    DebugCapture capture;
    const ToolResult result = runTool("rubberband", {"a.wav", "b.wav"});
    QVERIFY(!result.ran);
    QVERIFY(!result.succeeded());
    QVERIFY(debugMessages.isEmpty());
}

void TestToolRunner::failureLogsTheWholeErrorTextOnce()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    // Far more than one pipe buffer, with printf directives that must stay text.
    QVERIFY(tools.add("tdvx-fail",
                      "i=0\nwhile [ $i -lt 4000 ]; do echo \"line $i %s %n %d\" >&2; i=$((i+1)); done\n"
                      "printf 'caf\\303\\251 end' >&2\nexit 7"));
    QString expected;
    for (int i = 0; i < 4000; ++i)
        expected += QString("line %1 %s %n %d\n").arg(i);
    // The two octal bytes of the script are one character in UTF-8. No newline follows, so this
    // also checks that an unfinished last line is kept.
    expected += QString::fromUtf8("caf\xc3\xa9 end");

    DebugCapture capture;
    // The numbered lines come to 74890 bytes: 15 fixed bytes in each of the 4000, plus 14890
    // digits. That exceeds the usual 64 KiB of a Linux pipe, so the script would block and never
    // exit if its error text were read only after its end.
    const ToolResult result = runTool("tdvx-fail", {});
    QVERIFY(result.ran);
    QCOMPARE(result.exitCode, 7);
    QVERIFY(!result.succeeded());
    QCOMPARE(result.errorText, expected);
    QCOMPARE(debugMessages.size(), 1);
    QCOMPARE(debugMessages.first(), expected);
}

void TestToolRunner::successLogsNothing()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("tdvx-ok", "echo chatter >&2\necho output\nexit 0"));
    DebugCapture capture;
    const ToolResult result = runTool("tdvx-ok", {});
    // The script writes to both streams, but errorText holds only what went to standard error.
    QVERIFY(result.succeeded());
    // Kept on success too: a converter reports a failed last write there with code 0.
    QCOMPARE(result.errorText, QString("chatter\n"));
    QVERIFY(debugMessages.isEmpty());
}

void TestToolRunner::argumentsStayWhole()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addRecorder("rubberband", "args"));
    // A tempo of 80% becomes a time ratio of 100 / 80 = 1.25. The option and its value form one
    // argument, "-t 1.25". The output name contains $(out), which a shell would try to run as a
    // command; it must arrive unchanged.
    const ToolCommand command = processorCommand(1, 80, -1.5, "/tmp/a b/in put.wav", "/tmp/a b/$(out).wav");
    QVERIFY(runTool(command.program, command.arguments).succeeded());
    QCOMPARE(tools.lines("args"), (QStringList{"-t 1.25", "-p -1.5", "/tmp/a b/in put.wav", "/tmp/a b/$(out).wav"}));
}

void TestToolRunner::inputIsClosedAtStart()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    // Reads an answer: end of input makes it give up instead of waiting for ever.
    QVERIFY(tools.add("tdvx-ask", "if read answer; then exit 0; else exit 4; fi"));
    const ToolResult result = runTool("tdvx-ask", {});
    QVERIFY(result.ran);
    // Code 4 comes from the branch for end of input; an open but silent input would leave the
    // script waiting.
    QCOMPARE(result.exitCode, 4);
}

void TestToolRunner::converterNeverWaitsForAnOverwriteAnswer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath("in.wav");
    const QString out = dir.filePath("out.wav");
    QVERIFY(fixtures::makeTone(in, 1));
    QVERIFY(QFile::copy(in, out));

    DebugCapture capture;
    const ToolCommand command = converterCommand(in, out, 0, 0);
    const ToolResult result = runTool(command.program, command.arguments);
    QVERIFY(result.ran);
    QVERIFY(result.exitCode != 0);
    QCOMPARE(debugMessages.size(), 1);
    // The nonzero code alone could have another cause; this word ties the failure to the output
    // file that is already there.
    QVERIFY(result.errorText.contains("exists"));
}

void TestToolRunner::crashIsAFailure()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("tdvx-crash", "echo dying >&2\nkill -9 $$"));
    DebugCapture capture;
    const ToolResult result = runTool("tdvx-crash", {});
    // A crash still counts as a run: ran means that the tool was started, not that it ended well.
    // What it wrote before dying is kept and logged.
    QVERIFY(result.ran);
    QVERIFY(result.crashed);
    QVERIFY(!result.succeeded());
    QCOMPARE(debugMessages, QStringList{"dying\n"});
}

void TestToolRunner::foregroundRunKeepsTheLoopGoing()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("tdvx-slow", "sleep 0.5\nexit 0"));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(10);
    QSignalSpy ended(&ForegroundTools::instance(), &ForegroundTools::runEnded);
    bool runningSeen = false;
    // The 100 ms fall well within the half second the script sleeps, so the check happens in the
    // middle of the run.
    QTimer::singleShot(100, this, [&runningSeen] { runningSeen = ForegroundTools::instance().isRunning(); });

    QVERIFY(runTool("tdvx-slow", {}).succeeded());
    QVERIFY(ticks > 5);
    QVERIFY(runningSeen);
    QVERIFY(!ForegroundTools::instance().isRunning());
    QCOMPARE(ended.count(), 1);
}

void TestToolRunner::timeLimitKillsTheTool()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("tdvx-hang", "pid"));
    DebugCapture capture;
    // In the foreground (a local loop) and on a worker thread (a blocking wait).
    ToolResult inLoop = runTool("tdvx-hang", {}, 300);
    QVERIFY(inLoop.ran);
    QVERIFY(inLoop.timedOut);
    QVERIFY(!inLoop.succeeded());
    QVERIFY(!fixtures::processExists(tools.waitForPid("pid")));

    // With the old file in place, the check of the second run could read the process number of the
    // first, which is known to be gone.
    QFile::remove(tools.filePath("pid"));
    ToolResult blocking;
    QThread *worker = QThread::create([&blocking] { blocking = runTool("tdvx-hang", {}, 300); });
    worker->start();
    // The worker writes its result through a reference to a local variable, so nothing here may
    // read it before the thread has ended.
    QVERIFY(worker->wait(30000));
    delete worker;
    QVERIFY(blocking.timedOut);
    QVERIFY(!fixtures::processExists(tools.waitForPid("pid")));

    // The normal limits leave a slow machine plenty of time.
    QCOMPARE(toolTimeLimitMs(0), 30000);
    // These values fit a base of 30000 ms plus 5000 ms for each unit of the argument: 30000 + 60 *
    // 5000 = 330000.
    QCOMPARE(toolTimeLimitMs(60), 330000);
    setToolTimeLimitOverride(1500);
    QCOMPARE(toolTimeLimitMs(3600), 1500);
    setToolTimeLimitOverride(-1);
    // By the same arithmetic 1e9 would give about 5e12 ms, far beyond an int, so the limit stops
    // at the largest int and does not wrap round.
    QCOMPARE(toolTimeLimitMs(1e9), std::numeric_limits<int>::max());
}

void TestToolRunner::stopKillsTheRunAndRefusesNewOnes()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("tdvx-hang", "pid"));
    QVERIFY(tools.add("tdvx-ok", "touch '" + QFile::encodeName(tools.filePath("ran")) + "'"));
    ForegroundTools &foreground = ForegroundTools::instance();
    // Queued before the run because runTool does not return until the tool ends; the timer fires
    // inside its loop. Waiting for the process number first makes sure that stop() meets a running
    // tool and not one still starting.
    QTimer::singleShot(0, this, [&] {
        QVERIFY(tools.waitForPid("pid") > 0);
        foreground.stop();
    });
    DebugCapture capture;
    const ToolResult stopped = runTool("tdvx-hang", {});
    QVERIFY(stopped.cancelled);
    QVERIFY(!stopped.succeeded());
    QVERIFY(!fixtures::processExists(tools.waitForPid("pid")));

    const ToolResult refused = runTool("tdvx-ok", {});
    QVERIFY(refused.cancelled);
    QVERIFY(!QFile::exists(tools.filePath("ran")));
    // The refusal lasts beyond the stopped run, and the instance is shared by the whole program,
    // so without this call later foreground runs would be cancelled too.
    foreground.allow();
    QVERIFY(runTool("tdvx-ok", {}).succeeded());
    QVERIFY(QFile::exists(tools.filePath("ran")));
}

void TestToolRunner::toolDiesWithItsParent()
{
    // This program, started again as a helper, starts a sleeper and waits; the helper is
    // then killed outright, with no chance to clean up.
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("tdvx-orphan", "pid"));
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(), {"--start-tool", "tdvx-orphan"});
    QVERIFY(helper.waitForStarted());
    const qint64 sleeper = tools.waitForPid("pid");
    QVERIFY(sleeper > 0);
    QVERIFY(fixtures::processExists(sleeper));
    ::kill(pid_t(helper.processId()), SIGKILL);
    QVERIFY(helper.waitForFinished());

    // Gone, or dead and not yet reaped by its new parent.
    auto ended = [sleeper] {
        QFile stat(QString("/proc/%1/stat").arg(sleeper));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        // The line has the form "812 (sh) Z 1 ...". The name in parentheses may itself contain
        // spaces or parentheses, so the last ")" is searched for; two places after it stands the
        // state, and Z is a zombie.
        return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 10000);
}

void TestToolRunner::writeFailures_data()
{
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("reason");
    // The failure follows progress output on the same line, and the path lies between the message
    // and its cause, so only the text after the path may be returned.
    QTest::newRow("ffmpeg on a full disk, code 0")
        << "size=       0kB time=-00:00:00.06 bitrate=N/A speed=N/A    Error writing trailer of /x/.a-1.mp3: No space "
           "left on device\nError closing file /x/.a-1.mp3: No space left on device\n"
        << "No space left on device";
    QTest::newRow("another reason") << "Error writing trailer of out.wav: Invalid argument\n" << "Invalid argument";
    QTest::newRow("quota") << "write error: Disk quota exceeded" << "Disk quota exceeded";
    // The message shows that a write failed but names no cause, so the general text about a file
    // cut short is given.
    QTest::newRow("no reason given") << "av_interleaved_write_frame()\n" << cutShortProblem();
    QTest::newRow("chatter") << "  Duration: 00:00:26.00, start: 0.000000\nsize=26kB time=00:00:26.06\n" << QString();
}

void TestToolRunner::writeFailures()
{
    QFETCH(QString, errorText);
    QFETCH(QString, reason);
    QCOMPARE(writeFailureIn(errorText), reason);
}

void TestToolRunner::reportedDuration_data()
{
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<double>("seconds");
    const QString mp3 = "Input #0, mp3, from 'a.mp3':\n  Duration: 01:02:26.21, start: 0.138125, bitrate: 8 kb/s\n"
                        "  Stream #0:0: Audio: mp3, 8000 Hz, mono, fltp, 8 kb/s\n";
    // 01:02:26.21 is 3600 + 2 * 60 + 26.21 = 3746.21 seconds.
    QTest::newRow("mp3") << mp3 << 3746.21;
    QTest::newRow("mp3 with a cover picture")
        << mp3 + "  Stream #0:1: Video: mjpeg (Baseline), yuvj420p(pc), 300x300, 90k tbr, 90k tbn (attached pic)\n"
        << 3746.21;
    // The duration line is the same as in the first row, but the notice about an estimate makes it
    // unusable. Here -1 stands for a length that is not known.
    QTest::newRow("estimated from the bit rate")
        << "[mp3 @ 0x55] Estimating duration from bitrate, this may be inaccurate\n" + mp3 << -1.0;
    QTest::newRow("a film: the video may be longer")
        << "  Duration: 00:00:20.00, start: 0.000000, bitrate: 19 kb/s\n  Stream #0:0[0x1](und): Video: h264 (High), "
           "yuv420p, 32x32\n  Stream #0:1[0x2](und): Audio: aac (LC), 8000 Hz, mono\n"
        << -1.0;
    QTest::newRow("none") << "Duration: N/A, bitrate: N/A" << -1.0;
}

void TestToolRunner::reportedDuration()
{
    QFETCH(QString, errorText);
    QFETCH(double, seconds);
    QCOMPARE(reportedInputSeconds(errorText), seconds);
}

// Started with "--start-tool name", this program is the parent of a tool and waits until killed.
int main(int argc, char *argv[])
{
    // Checked before Qt Test sees the arguments, because it would reject an option it does not
    // know.
    if (argc == 3 && qstrcmp(argv[1], "--start-tool") == 0) {
        ToolProcess tool;
        if (!startTool(tool, QString::fromLocal8Bit(argv[2]), {}))
            return 1;
        // pause() returns after a signal that was handled, so the loop goes back to waiting. This
        // scope is never left, and the tool object stays alive until the helper is killed.
        for (;;)
            ::pause();
    }
    QCoreApplication app(argc, argv);
    TestToolRunner test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_toolrunner.moc"
