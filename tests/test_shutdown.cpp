// The main window's workspace and its background renders: work-file names, the release
// of replaced renders, and what closing the window leaves behind.
#include <QtTest>

#include <QPointer>

#include "mainwindow.h"
#include "processthread.h"
#include "toolfixtures.h"

using fixtures::StandInTools;

struct MainWindowTestAccess {
    static qint64 processId(MainWindow &w) { return w.processId; }
    static QString tempFolder(MainWindow &w) { return w.tempFolder(); }
    static QString editStateFileName(MainWindow &w, int n) { return w.editStateFileName(n); }
    static QString workFileName(MainWindow &w, const QString &infix, int n) { return w.workFileName(infix, n); }
    static ProcessThread *renderThread(MainWindow &w) { return w.renderThread; }
    static int retiredCount(MainWindow &w) { return w.retiredThreads.size(); }
    static void startRender(MainWindow &w, const QString &in, const QString &out)
    {
        w.startRenderThread(1, 50, 1.5, in, out);
    }
};
using Access = MainWindowTestAccess;

class TestShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void workFileNames();
    void replacedRendersAreReleased();
    void closeCleansTheWorkspace();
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
    QCOMPARE(Access::tempFolder(w), folder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(Access::editStateFileName(w, 0), folder + "/" + pid + "_0.wav");
    QCOMPARE(Access::editStateFileName(w, 12), folder + "/" + pid + "_12.wav");
    QCOMPARE(Access::workFileName(w, "_s_", 2), folder + "/" + pid + "_s_2.wav");
    QCOMPARE(Access::workFileName(w, "_ps_", 2), folder + "/" + pid + "_ps_2.wav");
    QCOMPARE(Access::workFileName(w, "_p_", 2), folder + "/" + pid + "_p_2.wav");
    // Removed by hand while the program runs: the next name asked for brings it back.
    QVERIFY(QDir(folder).removeRecursively());
    Access::editStateFileName(w, 1);
    QVERIFY(QFileInfo(folder).isDir());
}

void TestShutdown::replacedRendersAreReleased()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));

    MainWindow w;
    Access::startRender(w, input, dir.filePath("first.wav"));
    QPointer<ProcessThread> first = Access::renderThread(w);
    QVERIFY(first);
    QVERIFY(tools.waitForPid("pid") > 0);
    QVERIFY(QFile::remove(tools.filePath("pid")));

    // As a new processing run does: kill the old render, start the next.
    first->kill();
    Access::startRender(w, input, dir.filePath("second.wav"));
    QPointer<ProcessThread> second = Access::renderThread(w);
    QVERIFY(second && second != first);
    QCOMPARE(Access::retiredCount(w), 1);
    QVERIFY(tools.waitForPid("pid") > 0);

    // The old one goes once its finished() has been handled; the new one runs on.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(Access::retiredCount(w), 0);
    QVERIFY(second && second->isRunning());
    QCOMPARE(Access::renderThread(w), second.data());

    second->kill();
    QTRY_VERIFY(second.isNull());
    QCOMPARE(Access::renderThread(w), nullptr);
}

void TestShutdown::closeCleansTheWorkspace()
{
    auto *w = new MainWindow;
    const QString folder = Access::tempFolder(*w);
    const qint64 pid = Access::processId(*w);
    const QString own = QString::number(pid);
    const QStringList mine = {own + "_0.wav", own + "_1.wav", own + "_s_0.wav", own + "_ps_0.wav", own + "_p_0.wav"};
    // Another instance's files of today, one whose id starts with ours.
    const QStringList others = {own + "3_0.wav", "1_p_0.wav", ".keep"};
    for (const QString &name : mine + others) {
        QFile f(folder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder).mkpath(own + "_sub"));
    QVERIFY(QDir(folder).mkpath("other"));

    w->show();
    QVERIFY(w->close());
    for (const QString &name : mine)
        QVERIFY2(!QFile::exists(folder + "/" + name), qPrintable(name));
    for (const QString &name : others + QStringList{own + "_sub", "other"})
        QVERIFY2(QFileInfo::exists(folder + "/" + name), qPrintable(name));
    delete w;
}

void TestShutdown::closeKillsARunningRender()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));

    auto *w = new MainWindow;
    const QString output = Access::workFileName(*w, "_p_", 0);
    Access::startRender(*w, input, output);
    ProcessThread *render = Access::renderThread(*w);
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
    Access::startRender(*w, input, dir.filePath("third.wav"));
    const qint64 child = tools.waitForPid("pid");
    QVERIFY(child > 0);
    delete w;
    QVERIFY(!fixtures::processExists(child));
}

QTEST_MAIN(TestShutdown)
#include "test_shutdown.moc"
