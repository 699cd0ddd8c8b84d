// The main window's workspace and its background renders: work-file names, the release
// of replaced renders, and what closing the window, or killing the program, leaves behind.
#include <QtTest>

#include <QPointer>

#include <csignal>

#include "gui/mainwindow/mainwindow.h"
#include "core/processing/processthread.h"
#include "toolfixtures.h"
#include "core/files/workspace.h"
#include "windowaccess.h"

using fixtures::StandInTools;
using Access = MainWindowTestAccess;

namespace {

// A render of in at half speed and a pitch of 1.5.
PlaybackJob renderJob(const QString &in)
{
    PlaybackJob job;
    job.settings.method = 1;
    job.settings.speed = 50;
    job.settings.pitch = 1.5;
    job.inputPath = in;
    return job;
}

// The built program, run with this test's temp location (so that it shares the workspace
// with the windows of the test) and a data folder of its own.
class ProgramRun
{
public:
    explicit ProgramRun(const QByteArray &config = QByteArray())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!config.isEmpty()) {
            QDir().mkpath(data.filePath("tardivox"));
            QFile f(configPath());
            if (f.open(QIODevice::WriteOnly))
                f.write(config);
        }
    }
    ~ProgramRun()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    QString configPath() const { return data.filePath("tardivox/config.ini"); }

    // Started with the default handling of the signals it is sent here, whatever the test
    // runner left ignored.
    bool start()
    {
        const QString program = QCoreApplication::applicationDirPath() + "/../tardivox";
        process.start("env", {"--default-signal=HUP,INT,TERM", program});
        if (!data.isValid() || !process.waitForStarted(10000))
            return false;
        startedPid = process.processId();
        return true;
    }
    // Also once it has ended.
    qint64 pid() const { return startedPid; }

    // Waits up to 30 s for the program to catch SIGTERM: from then on it decides what a
    // signal does.
    bool waitForHandlers() const
    {
        for (int i = 0; i < 3000; ++i) {
            QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : status.readAll().split('\n')) {
                    if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1)
                        return true;
                }
            }
            QThread::msleep(10);
        }
        return false;
    }

    // The program's work files in folder.
    QStringList workFiles(const QString &folder) const
    {
        return QDir(folder).entryList({QString::number(pid()) + "_*"}, QDir::Files | QDir::Hidden);
    }

    // Waits up to 30 s for the program's edit state 0: it has opened its recording.
    bool waitForRecording(const QString &folder) const
    {
        const QString state0 = folder + "/" + workFileBaseName(pid(), "_", 0);
        for (int i = 0; i < 3000 && process.state() == QProcess::Running; ++i) {
            if (QFileInfo::exists(state0))
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    QProcess process;

private:
    QTemporaryDir data;
    qint64 startedPid = 0;
};

} // namespace

class TestShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workFileNames();
    void replacedRendersAreReleased();
    void closeCleansTheWorkspace();
    void closeRemovesTheEmptyWorkspace_data();
    void closeRemovesTheEmptyWorkspace();
    void killedInstanceIsCleanedAtTheNextStart();
    void signalsEndLikeClosing_data();
    void signalsEndLikeClosing();
    void closeKillsARunningRender();
    void destroyedWithoutCloseStopsItsRender();

private:
    QTemporaryDir dir;
    QString input;
};

void TestShutdown::initTestCase()
{
    QVERIFY(dir.isValid());
    input = dir.filePath("in.wav");
    QVERIFY(fixtures::makeTone(input, 2));
}

void TestShutdown::workFileNames()
{
    MainWindow w;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/TRDVX";
    const QString pid = QString::number(Access::processId(w));
    QCOMPARE(Access::processId(w), QCoreApplication::applicationPid());
    QCOMPARE(fixtures::tempFolder(w), folder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(fixtures::editStateFileName(w, 0), folder + "/" + pid + "_0.wav");
    QCOMPARE(fixtures::editStateFileName(w, 12), folder + "/" + pid + "_12.wav");
    QCOMPARE(fixtures::workFileName(w, "_s_", 2), folder + "/" + pid + "_s_2.wav");
    QCOMPARE(fixtures::workFileName(w, "_ps_", 2), folder + "/" + pid + "_ps_2.wav");
    QCOMPARE(fixtures::workFileName(w, "_p_", 2), folder + "/" + pid + "_p_2.wav");
    // Removed by hand while the program runs: the next name asked for brings it back.
    QVERIFY(QDir(folder).removeRecursively());
    fixtures::editStateFileName(w, 1);
    QVERIFY(QFileInfo(folder).isDir());
}

void TestShutdown::replacedRendersAreReleased()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));

    MainWindow w;
    Access::session(w)->startRender(renderJob(input), dir.filePath("first.wav"));
    QPointer<ProcessThread> first = Access::session(w)->renderThread();
    QVERIFY(first);
    QVERIFY(tools.waitForPid("pid") > 0);
    QVERIFY(QFile::remove(tools.filePath("pid")));

    // As a new processing run does: kill the old render, start the next.
    first->kill();
    Access::session(w)->startRender(renderJob(input), dir.filePath("second.wav"));
    QPointer<ProcessThread> second = Access::session(w)->renderThread();
    QVERIFY(second && second != first);
    QCOMPARE(Access::session(w)->retiredRenders().size(), 1);
    QVERIFY(tools.waitForPid("pid") > 0);

    // The old one goes once its finished() has been handled; the new one runs on.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(Access::session(w)->retiredRenders().size(), 0);
    QVERIFY(second && second->isRunning());
    QCOMPARE(Access::session(w)->renderThread(), second.data());

    second->kill();
    QTRY_VERIFY(second.isNull());
    QCOMPARE(Access::session(w)->renderThread(), nullptr);
}

void TestShutdown::closeCleansTheWorkspace()
{
    // Another instance that runs, and one that has ended.
    QProcess other;
    other.start("sleep", {"60"});
    QVERIFY(other.waitForStarted());
    QProcess ended;
    ended.start("true", QStringList());
    QVERIFY(ended.waitForStarted());
    const QString endedId = QString::number(ended.processId());
    QVERIFY(ended.waitForFinished());

    auto *w = new MainWindow;
    const QString folder = fixtures::tempFolder(*w);
    const qint64 pid = Access::processId(*w);
    const QString own = QString::number(pid);
    const QStringList mine = {own + "_0.wav", own + "_1.wav", own + "_s_0.wav", own + "_ps_0.wav", own + "_p_0.wav"};
    const QStringList others = {QString::number(other.processId()) + "_0.wav", "1_p_0.wav", ".keep"};
    const QStringList left = {endedId + "_0.wav", endedId + "_p_3.wav"};
    for (const QString &name : mine + others + left) {
        QFile f(folder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder).mkpath(own + "_sub"));
    QVERIFY(QDir(folder).mkpath("other"));

    w->show();
    QVERIFY(w->close());
    for (const QString &name : mine + left)
        QVERIFY2(!QFile::exists(folder + "/" + name), qPrintable(name));
    for (const QString &name : others + QStringList{own + "_sub", "other"})
        QVERIFY2(QFileInfo::exists(folder + "/" + name), qPrintable(name));
    delete w;
    other.kill();
    QVERIFY(other.waitForFinished());
}

void TestShutdown::closeRemovesTheEmptyWorkspace_data()
{
    QTest::addColumn<bool>("otherInstance");
    QTest::newRow("alone") << false;
    QTest::newRow("another instance's file in it") << true;
}

// The folder goes with the last instance's files; another's running files keep it.
void TestShutdown::closeRemovesTheEmptyWorkspace()
{
    QFETCH(bool, otherInstance);
    QProcess other;
    other.start("sleep", {"60"});
    QVERIFY(other.waitForStarted());

    auto *w = new MainWindow;
    const QString folder = fixtures::tempFolder(*w);
    QVERIFY(folder.endsWith("/TRDVX"));
    // What an earlier test left there.
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY(QFileInfo(folder + "/" + name).isDir() ? QDir(folder + "/" + name).removeRecursively()
                                                         : QFile::remove(folder + "/" + name));
    const QString othersFile = folder + "/" + QString::number(other.processId()) + "_0.wav";
    if (otherInstance)
        QVERIFY(QFile(othersFile).open(QIODevice::WriteOnly));
    QVERIFY(Access::load(*w, input, true, false, false));
    QVERIFY(QFileInfo::exists(fixtures::editStateFileName(*w, 0)));

    w->show();
    QVERIFY(w->close());
    QCOMPARE(QFileInfo::exists(folder), otherInstance);
    QCOMPARE(QFileInfo::exists(othersFile), otherInstance);
    delete w;
    other.kill();
    QVERIFY(other.waitForFinished());
    QFile::remove(othersFile);
}

void TestShutdown::killedInstanceIsCleanedAtTheNextStart()
{
    const QString folder = prepareWorkspaceFolder();
    ProgramRun killed;
    ProgramRun running;
    QVERIFY(killed.start());
    QVERIFY(running.start());
    QVERIFY(killed.waitForRecording(folder));
    QVERIFY(running.waitForRecording(folder));
    QVERIFY(::kill(pid_t(killed.pid()), SIGKILL) == 0);
    QVERIFY(killed.process.waitForFinished(10000));
    QVERIFY(!killed.workFiles(folder).isEmpty());

    // The next start removes what the killed one left, however recent; the files of the
    // one that runs stay, through that start and its close.
    {
        MainWindow w;
        QCOMPARE(killed.workFiles(folder), QStringList());
        w.show();
        QVERIFY(w.close());
    }
    QVERIFY(!running.workFiles(folder).isEmpty());
}

void TestShutdown::signalsEndLikeClosing_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("withMessages");
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    // The start-up file fails to convert: the program's box and the converter's are open.
    QTest::newRow("SIGTERM with message boxes open") << int(SIGTERM) << true;
}

void TestShutdown::signalsEndLikeClosing()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, withMessages);
    const QString folder = prepareWorkspaceFolder();
    const QString badMp3 = dir.filePath("not really.mp3");
    QVERIFY(QFile(badMp3).open(QIODevice::WriteOnly) && QFile::resize(badMp3, 100));
    ProgramRun run(withMessages ? "GraphQuality=1\nRecent1=" + QFile::encodeName(badMp3) + "\n" : QByteArray());
    QVERIFY(run.start());
    if (!withMessages)
        QVERIFY(run.waitForRecording(folder));
    QVERIFY(run.waitForHandlers());

    QVERIFY(::kill(pid_t(run.pid()), signalNumber) == 0);
    QVERIFY2(run.process.waitForFinished(20000), "still running");
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);
    // As closing the window does: the settings written, the work files gone.
    QVERIFY(QFileInfo::exists(run.configPath()));
    QCOMPARE(run.workFiles(folder), QStringList());
}

void TestShutdown::closeKillsARunningRender()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));

    auto *w = new MainWindow;
    const QString output = fixtures::workFileName(*w, "_p_", 0);
    Access::session(*w)->startRender(renderJob(input), output);
    ProcessThread *render = Access::session(*w)->renderThread();
    const qint64 child = tools.waitForPid("pid");
    QVERIFY(child > 0);

    w->show();
    QVERIFY(w->close());
    QVERIFY(render->wasKilled());
    delete w; // waits for the killed render; a running QThread destroyed would abort
    QVERIFY(!fixtures::processExists(child));
}

void TestShutdown::destroyedWithoutCloseStopsItsRender()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));

    auto *w = new MainWindow;
    Access::session(*w)->startRender(renderJob(input), dir.filePath("third.wav"));
    const qint64 child = tools.waitForPid("pid");
    QVERIFY(child > 0);
    delete w;
    QVERIFY(!fixtures::processExists(child));
}

QTEST_MAIN(TestShutdown)
#include "test_shutdown.moc"
