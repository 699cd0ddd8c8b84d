// Running a tool: where it is found, its outcome, its error text in the debug log.
#include <QtTest>

#include "toolcommands.h"
#include "toolfixtures.h"
#include "toolrunner.h"

using fixtures::StandInTools;

namespace {

QStringList debugMessages;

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
        debugMessages.clear();
        previous = qInstallMessageHandler(collectDebug);
    }
    ~DebugCapture() { qInstallMessageHandler(previous); }

private:
    QtMessageHandler previous;
};

} // namespace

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
};

void TestToolRunner::locatesBesideFirstThenOnPath()
{
    StandInTools onPath;
    QVERIFY(onPath.isValid());
    QVERIFY(onPath.add("tdvx-tool", "exit 0"));
    QVERIFY(onPath.add("tdvx-other", "exit 0"));
    QTemporaryDir beside;
    QVERIFY(beside.isValid());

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
    expected += QString::fromUtf8("caf\xc3\xa9 end");

    DebugCapture capture;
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
    QVERIFY(result.succeeded());
    QVERIFY(result.errorText.isEmpty());
    QVERIFY(debugMessages.isEmpty());
}

void TestToolRunner::argumentsStayWhole()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addRecorder("rubberband", "args"));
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
    QVERIFY(result.errorText.contains("exists"));
}

void TestToolRunner::crashIsAFailure()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("tdvx-crash", "echo dying >&2\nkill -9 $$"));
    DebugCapture capture;
    const ToolResult result = runTool("tdvx-crash", {});
    QVERIFY(result.ran);
    QVERIFY(result.exitCode != 0);
    QCOMPARE(debugMessages, QStringList{"dying\n"});
}

QTEST_GUILESS_MAIN(TestToolRunner)
#include "test_toolrunner.moc"
