// The background render: real renders, kills at every moment, and its report to the
// thread that started it.
#include <QtTest>

#include <QDir>
#include <QPointer>
#include <QTimer>

#include "core/processing/processthread.h"
#include "toolfixtures.h"
#include "wavbytes.h"
#include "core/audio/writtenaudio.h"

using fixtures::StandInTools;

namespace {

// Counts finished() as delivered to the thread the test runs on.
class FinishedProbe : public QObject
{
public:
    // Create the probe before startJob: a short render could otherwise end before the connection
    // exists, and its signal would be missed.
    explicit FinishedProbe(ProcessThread *worker)
    {
        // The probe as context object makes this a queued call: finished() is emitted in the
        // worker's thread, and the lambda runs in the probe's. It is therefore delivered only
        // while this thread's event loop runs, which the QTRY macros see to.
        connect(worker, &QThread::finished, this, [this] {
            ++count;
            onOwnThread = QThread::currentThread() == thread();
        });
    }
    // A plain int is enough, as both the lambda and the tests touch it on the same thread.
    int count = 0;
    bool onOwnThread = false;
};

// Fields of /proc/<pid>/stat after the name, from the state on (field 3 is index 0).
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process can end between being listed and being read; the empty list stands for that, so
    // callers check the size before they index.
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The name stands in parentheses and may itself hold spaces or a ')', so the split starts
    // after the last one. "12 (a b) S 7" gives "S" at index 0 and the parent's id "7" at index 1.
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The children of this process, by /proc.
QList<qint64> ownChildren()
{
    QList<qint64> out;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        // Entries that are not numbers, such as "self", convert to 0 and are dropped by the test
        // below. A tool started from a render's thread counts too, since a parent is a process and
        // not a thread.
        const QList<QByteArray> f = statFields(entry.toLongLong());
        if (entry.toLongLong() > 0 && f.size() > 1 && f[1].toLongLong() == QCoreApplication::applicationPid())
            out << entry.toLongLong();
    }
    return out;
}

char stateOf(qint64 pid)
{
    // 'T' is a process stopped by a signal. One that is gone gives '?', which also differs from
    // 'T'.
    const QList<QByteArray> f = statFields(pid);
    return f.isEmpty() || f[0].isEmpty() ? '?' : f[0][0];
}

} // namespace

class TestProcessThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realRender_data();
    void realRender();
    void jobReachesTheTool_data();
    void jobReachesTheTool();
    void killDuringRun();
    void toolYieldsAndWaitsWhenHeld_data();
    void toolYieldsAndWaitsWhenHeld();
    void killBeforeStart();
    void killAfterEnd();
    void startJobOnRunningThread();
    void missingTool();
    void failingTool();
    void unusableOutput_data();
    void unusableOutput();
    void recordingWithoutFramesIsNotProcessed();
    void toolThatNeverEndsIsStopped();
    void destroyedWhileRunning();
    void tenMinutesWithBothToolsWhileTheLoopRuns();

private:
    QTemporaryDir dir;
    QString input;
};

void TestProcessThread::initTestCase()
{
    QVERIFY(dir.isValid());
    // The space in the name shows that a path reaches the real tools as one argument.
    input = dir.filePath("tone 3s.wav");
    QVERIFY(fixtures::makeTone(input, 3, 22050));
}

void TestProcessThread::realRender_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<double>("pitch");
    QTest::newRow("PV 50%") << 1 << 50 << 0.0;
    QTest::newRow("PV 200%, pitch 1.5") << 1 << 200 << 1.5;
    QTest::newRow("PV 100%, pitch -2") << 1 << 100 << -2.0;
    QTest::newRow("SOLA 75%") << 2 << 75 << 0.0;
    QTest::newRow("SOLA 150%, pitch 0.3") << 2 << 150 << 0.3;
}

void TestProcessThread::realRender()
{
    QFETCH(int, method);
    QFETCH(int, tempo);
    QFETCH(double, pitch);
    // The row names hold percent signs, but none is followed by a digit, so the second arg()
    // replaces only %2.
    const QString output = dir.filePath(QString("out %1 %2.wav").arg(QTest::currentDataTag()).arg(tempo));

    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(method, tempo, pitch, input, output);
    // QTRY keeps the event loop turning while it waits; a plain blocking wait would never let the
    // queued finished() arrive.
    QTRY_COMPARE_WITH_TIMEOUT(probe.count, 1, 120000);
    QVERIFY(probe.onOwnThread);
    QVERIFY(thread.succeeded());
    QVERIFY(!thread.wasKilled());
    QCOMPARE(thread.outputPath(), output);
    // The length goes with the inverse of the tempo: 3 s become 6 s at 50%, 1.5 s at 200% and stay
    // 3 s at 100%, whatever the pitch.
    QVERIFY(qAbs(fixtures::durationOf(output) - 3.0 * 100 / tempo) < 0.1);
}

void TestProcessThread::jobReachesTheTool_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("options"); // around the two paths
    // A tempo of 100 adds no option at all. Option and value are recorded as a single entry, "-p
    // 1.5".
    QTest::newRow("PV pitch 1.5") << 1 << 100 << 1.5 << "rubberband" << QStringList{"-p 1.5"};
    // rubberband takes the factor of the length: 100 / 75 = 1.33333.
    QTest::newRow("PV 75%, pitch 0.3") << 1 << 75 << 0.3 << "rubberband" << QStringList{"-t 1.33333", "-p 0.3"};
    // soundstretch takes the change in percent: 80 - 100 = -20.
    QTest::newRow("SOLA 80%, pitch 1.5") << 2 << 80 << 1.5 << "soundstretch"
                                         << QStringList{"-tempo=-20", "-pitch=1.5"};
}

void TestProcessThread::jobReachesTheTool()
{
    QFETCH(int, method);
    QFETCH(int, tempo);
    QFETCH(double, pitch);
    QFETCH(QString, tool);
    QFETCH(QStringList, options);
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addRecorder(tool, "args"));

    ProcessThread thread;
    FinishedProbe probe(&thread);
    // Neither path exists. The tool is started all the same, and SOLA is given the input path
    // itself, not that of a copy.
    thread.startJob(method, tempo, pitch, "/w s/in.wav", "/w s/out.wav");
    QTRY_COMPARE(probe.count, 1);
    // The recorder writes no audio, so its render cannot be used.
    QVERIFY(!thread.succeeded());
    QCOMPARE(thread.failureReason(), missingFileProblem());
    // rubberband wants its options before the two paths, soundstretch after them.
    const QStringList expected = method == 1 ? options + QStringList{"/w s/in.wav", "/w s/out.wav"}
                                             : QStringList{"/w s/in.wav", "/w s/out.wav"} + options;
    QCOMPARE(tools.lines("args"), expected);
}

void TestProcessThread::killDuringRun()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));

    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(1, 50, 0, input, dir.filePath("killed.wav"));
    // The id appears only once the script runs, so the kill below meets a live tool and not a
    // render still starting.
    const qint64 pid = tools.waitForPid("pid");
    QVERIFY(pid > 0);
    QVERIFY(thread.isRunning());
    thread.kill();
    QTRY_COMPARE_WITH_TIMEOUT(probe.count, 1, 10000);
    QVERIFY(!thread.succeeded());
    QVERIFY(thread.wasKilled());
    // Ended and reaped: no zombie left behind.
    QVERIFY(!fixtures::processExists(pid));
}

void TestProcessThread::toolYieldsAndWaitsWhenHeld_data()
{
    QTest::addColumn<bool>("heldBeforeStart");
    QTest::newRow("held while it runs") << false;
    QTest::newRow("held before its tool starts") << true;
}

// A render's tool gets the CPU only when nothing else wants it; held, it is stopped where
// it is until released, and a kill still ends it.
void TestProcessThread::toolYieldsAndWaitsWhenHeld()
{
    QFETCH(bool, heldBeforeStart);
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));

    ProcessThread thread;
    FinishedProbe probe(&thread);
    // No tool exists yet, so the thread has to remember the hold and apply it to the tool it
    // starts later.
    if (heldBeforeStart)
        thread.hold(true);
    thread.startJob(1, 50, 0, input, dir.filePath("held.wav"));
    qint64 pid = 0;
    if (heldBeforeStart) {
        // Stopped before the script has written its id.
        QTRY_VERIFY_WITH_TIMEOUT(ownChildren().size() == 1 && stateOf(ownChildren().first()) == 'T', 10000);
        // The stopped script cannot report its id, so it is taken from /proc, where the tool is
        // the only child of this program.
        pid = ownChildren().first();
        QVERIFY(!QFile::exists(tools.filePath("pid")));
    } else {
        pid = tools.waitForPid("pid");
        QVERIFY(pid > 0);
        // Shows that the stop seen next comes from the hold.
        QVERIFY(stateOf(pid) != 'T');
        thread.hold(true);
        // A stop signal takes effect a little after it is sent, so the state is polled.
        QTRY_COMPARE_WITH_TIMEOUT(stateOf(pid), 'T', 10000);
    }
    // Read while the tool is stopped. Index 38 is field 41 of stat, the scheduling policy, and
    // index 16 is field 19, the nice value; the size check covers both.
    const QList<QByteArray> f = statFields(pid);
    QVERIFY(f.size() > 38);
    // SCHED_IDLE (5), or at least the lowest nice.
    QVERIFY2(f[38].toInt() == 5 || f[16].toInt() == 19, qPrintable(QString("policy %1, nice %2").arg(f[38].toInt()).arg(f[16].toInt())));

    thread.hold(false);
    QTRY_VERIFY_WITH_TIMEOUT(stateOf(pid) != 'T', 10000);
    // In the row held before the start, the script writes its id only now. The same id as before
    // means that the stopped process went on and was not replaced by a new one.
    QCOMPARE(tools.waitForPid("pid"), pid);
    QVERIFY(thread.isRunning());
    // Held again for the kill: a stopped process keeps a SIGTERM pending until it is continued, so
    // ending it takes more than a polite request.
    thread.hold(true);
    thread.kill();
    QTRY_COMPARE_WITH_TIMEOUT(probe.count, 1, 10000);
    QVERIFY(thread.wasKilled());
    QVERIFY(!fixtures::processExists(pid));
}

void TestProcessThread::killBeforeStart()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("rubberband", "touch '" + QFile::encodeName(tools.filePath("started")) + "'"));

    ProcessThread thread;
    FinishedProbe probe(&thread);
    // The kill comes on a thread that has never run; its mark has to survive the startJob that
    // follows.
    thread.kill();
    QVERIFY(thread.wasKilled());
    QVERIFY(!thread.succeeded());
    thread.startJob(1, 50, 0, input, dir.filePath("never.wav"));
    // The render still reports its end once, so whoever waits for finished() is not left waiting.
    QTRY_COMPARE(probe.count, 1);
    QVERIFY(!thread.succeeded());
    QVERIFY(thread.wasKilled());
    // A render killed this early never starts its tool: its successor writes the same file.
    QVERIFY(!QFile::exists(tools.filePath("started")));
}

void TestProcessThread::killAfterEnd()
{
    const QString output = dir.filePath("done.wav");
    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(2, 50, 0, input, output);
    QTRY_COMPARE_WITH_TIMEOUT(probe.count, 1, 60000);
    QVERIFY(thread.succeeded());
    // A late kill turns the result from succeeded to killed, yet the path and the finished file
    // stay.
    thread.kill();
    QVERIFY(!thread.succeeded());
    QVERIFY(thread.wasKilled());
    QCOMPARE(thread.outputPath(), output);
    QVERIFY(QFile::exists(output));
    // Whatever the kill posted has been delivered.
    QCoreApplication::processEvents();
    // The kill must neither start the thread again nor bring a second finished().
    QVERIFY(!thread.isRunning());
    QCOMPARE(probe.count, 1);
}

void TestProcessThread::startJobOnRunningThread()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    // Each start appends a line to "runs", so a second one would show. exec puts sleep in the
    // place of the shell under the same id, so the kill reaches the sleeper and leaves no orphan.
    QVERIFY(tools.add("rubberband", "echo \"$@\" >> '" + QFile::encodeName(tools.filePath("runs")) + "'\n"
                                    "echo $$ > '" + QFile::encodeName(tools.filePath("pid")) + "'\nexec sleep 60"));
    QVERIFY(tools.add("soundstretch", "echo \"$@\" >> '" + QFile::encodeName(tools.filePath("runs")) + "'"));

    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(1, 50, 0, "/a/first.wav", "/a/first out.wav");
    QVERIFY(tools.waitForPid("pid") > 0);
    // A job given to a running thread is dropped, not queued: the output path stays that of the
    // first.
    thread.startJob(2, 80, 1, "/a/second.wav", "/a/second out.wav");
    QCOMPARE(thread.outputPath(), QString("/a/first out.wav"));
    thread.kill();
    QTRY_COMPARE(probe.count, 1);
    // finished() is emitted from the thread shortly before it has quite ended; wait() covers the
    // rest, so isRunning() below is reliable.
    QVERIFY(thread.wait(10000));
    // The second job is not started once the first has ended.
    QCoreApplication::processEvents();
    QVERIFY(!thread.isRunning());
    QCOMPARE(probe.count, 1);
    // One line means one start. Half speed doubles the length, hence "-t 2", and echo joins the
    // arguments with spaces, which is why the paths look unquoted.
    QCOMPARE(tools.lines("runs"), QStringList{"-t 2 /a/first.wav /a/first out.wav"});
}

void TestProcessThread::missingTool()
{
    StandInTools only(true);
    QVERIFY(only.isValid());
    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(1, 50, 0, input, dir.filePath("missing.wav"));
    // A tool that cannot be started ends in one finished() like any other render, as a failure and
    // not as a kill.
    QTRY_COMPARE(probe.count, 1);
    QVERIFY(!thread.succeeded());
    QVERIFY(!thread.wasKilled());
}

void TestProcessThread::failingTool()
{
    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(2, 50, 0, dir.filePath("no such input.wav"), dir.filePath("failed.wav"));
    QTRY_COMPARE(probe.count, 1);
    QVERIFY(!thread.succeeded());
    QVERIFY(!thread.wasKilled());
}

void TestProcessThread::unusableOutput_data()
{
    QTest::addColumn<QByteArray>("body"); // after the real tool has run; $out is its output
    QTest::addColumn<QString>("reason");
    // Truncating leaves the header as it was, so it still declares more audio than the file holds;
    // with exit code 0 only a look at the output can tell.
    QTest::newRow("cut off on a full disk, code 0") << QByteArray("truncate -s 20000 \"$out\"") << cutShortProblem();
    // A whole file, only too short: its duration tells.
    QTest::newRow("whole but short, code 0")
        << "'" + QFile::encodeName(fixtures::realTool("ffmpeg")) + "' -v error -i \"$out\" -t 1 \"$out.x.wav\" && mv "
           "\"$out.x.wav\" \"$out\""
        << cutShortProblem();
    // A file is there and it is not small, but its content is no audio.
    QTest::newRow("garbage, code 0") << QByteArray("head -c 300000 /dev/urandom > \"$out\"") << notAudioProblem();
    QTest::newRow("nothing, code 0") << QByteArray("rm \"$out\"") << missingFileProblem();
    // The reason is taken from what the tool wrote to its error output, without the "write: " in
    // front.
    QTest::newRow("disk full reported") << QByteArray("echo 'write: No space left on device' >&2")
                                        << QString("No space left on device");
}

void TestProcessThread::unusableOutput()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addAfterReal("rubberband", body));
    ProcessThread thread;
    FinishedProbe probe(&thread);
    const QString output = dir.filePath(QString("unusable %1.wav").arg(QTest::currentDataTag()));
    // The 3 s tone at 50% should give 6 s, which is what makes the one-second file of the second
    // row too short.
    thread.startJob(1, 50, 0, input, output);
    QTRY_COMPARE_WITH_TIMEOUT(probe.count, 1, 60000);
    QVERIFY(!thread.succeeded());
    QVERIFY(!thread.wasKilled());
    QCOMPARE(thread.failureReason(), reason);
}

void TestProcessThread::recordingWithoutFramesIsNotProcessed()
{
    // The real rubberband never ends on it.
    StandInTools tools;
    QVERIFY(tools.isValid());
    // The sleep matters as well: a render that did start this tool would not end within the time
    // QTRY allows.
    QVERIFY(tools.add("rubberband", "touch '" + QFile::encodeName(tools.filePath("started")) + "'\nexec sleep 60"));
    const QString empty = dir.filePath("no frames.wav");
    // A valid header with an empty data chunk: the file can be read, it only has no frames.
    QVERIFY(wavbytes::writeBytes(empty, wavbytes::simpleWav(1, 8000, 16, QByteArray())));
    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(1, 50, 0, empty, dir.filePath("no frames out.wav"));
    QTRY_COMPARE(probe.count, 1);
    QVERIFY(!thread.succeeded());
    QCOMPARE(thread.failureReason(), QString("the recording holds no audio"));
    QVERIFY(!QFile::exists(tools.filePath("started")));
}

void TestProcessThread::toolThatNeverEndsIsStopped()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));
    // In milliseconds, and for the whole process: 500 is the "0.5 s" of the message below.
    setToolTimeLimitOverride(500);
    ProcessThread thread;
    FinishedProbe probe(&thread);
    thread.startJob(1, 50, 0, input, dir.filePath("never ends.wav"));
    const qint64 pid = tools.waitForPid("pid");
    QVERIFY(pid > 0);
    QTRY_COMPARE_WITH_TIMEOUT(probe.count, 1, 10000);
    // Lifted before the checks that follow, so that a failure in them does not leave later tests
    // with half a second per tool.
    setToolTimeLimitOverride(-1);
    QVERIFY(!thread.succeeded());
    // A tool stopped by the time limit counts as a failure with a reason; wasKilled() is kept for
    // kill().
    QVERIFY(!thread.wasKilled());
    QCOMPARE(thread.failureReason(), QString("rubberband did not finish within 0.5 s and was stopped"));
    QVERIFY(!fixtures::processExists(pid));
}

void TestProcessThread::destroyedWhileRunning()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("soundstretch", "pid"));
    // On the heap, so that the test can choose the moment of destruction.
    auto *thread = new ProcessThread;
    thread->startJob(2, 50, 0, input, dir.filePath("destroyed.wav"));
    const qint64 pid = tools.waitForPid("pid");
    QVERIFY(pid > 0);
    delete thread; // a running QThread destroyed would abort the program
    // Checked straight after the delete, without polling: the destructor itself has to end the
    // tool and wait until it is reaped.
    QVERIFY(!fixtures::processExists(pid));
}

void TestProcessThread::tenMinutesWithBothToolsWhileTheLoopRuns()
{
    const QString longInput = dir.filePath("ten minutes.wav");
    // One byte a sample at 8000 Hz keeps ten minutes at about 4.8 MB.
    QVERIFY(fixtures::makeTone(longInput, 600, 8000, 1, "pcm_u8"));

    int ticks = 0;
    QTimer timer;
    // The ticks are counted on this thread, so they stop if anything blocks its event loop.
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(10);

    ProcessThread pv;
    ProcessThread sola;
    FinishedProbe pvDone(&pv);
    FinishedProbe solaDone(&sola);
    pv.startJob(1, 75, 0, longInput, dir.filePath("ten pv.wav"));
    sola.startJob(2, 75, 0, longInput, dir.filePath("ten sola.wav"));
    // startJob has returned while the render is still going, so both renders run at the same time.
    QVERIFY(pv.isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(pvDone.count == 1 && solaDone.count == 1, 240000);
    timer.stop();

    QVERIFY(pv.succeeded());
    QVERIFY(sola.succeeded());
    // The event loop of this thread went on while the renders ran.
    QVERIFY(ticks > 10);
    // 600 s at 75% are 600 * 100 / 75 = 800 s.
    QVERIFY(qAbs(fixtures::durationOf(dir.filePath("ten pv.wav")) - 800) < 0.5);
    QVERIFY(qAbs(fixtures::durationOf(dir.filePath("ten sola.wav")) - 800) < 0.5);
}

// Queued signals and the timer need the event loop of a QCoreApplication; no window is shown, so
// no display is needed.
QTEST_GUILESS_MAIN(TestProcessThread)
#include "test_processthread.moc"
