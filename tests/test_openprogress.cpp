// A long open runs off the window's thread: the window shows at once, answers its keys,
// tells how far the open is, and a cancelled open leaves the recording open as it was.
#include "navfixtures.h"
#include "toolfixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/files/openjob.h"

using namespace nav;

class TestOpenProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void progressRunsToTheEnd_data();
    void progressRunsToTheEnd();
    void cancelledOpenKeepsTheRecording_data();
    void cancelledOpenKeepsTheRecording();
    void keysAnsweredDuringAnOpen();
    void windowShownBeforeTheGivenFileIsOpen();
    void newOpenReplacesTheOneUnderWay();

private:
    // The names in the workspace, sorted.
    QStringList workFiles(MainWindow &w)
    {
        return QDir(fixtures::tempFolder(w)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // An hour of 1 kHz mono 8-bit samples: 3.6 MB.
    QString longFile(const QString &suffix) const { return dir.filePath("hour." + suffix); }

    QTemporaryDir dir;
    QString first;
};

void TestOpenProgress::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(!fixtures::realTool("ffmpeg").isEmpty());
    QVERIFY(fixtures::makeTone(longFile("wav"), 3600, 1000, 1, "pcm_u8"));
    QVERIFY(fixtures::makeTone(longFile("aiff"), 3600, 1000, 1, "pcm_s8"));
    QVERIFY(fixtures::makeTone(longFile("flac"), 3600, 1000, 1, "flac"));
    first = dir.filePath("first.wav");
    QVERIFY(writeWav8k(first, 3));
}

void TestOpenProgress::init()
{
    QFile::remove(configPath());
}

void TestOpenProgress::cleanup()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(top))
            top->close();
}

void TestOpenProgress::progressRunsToTheEnd_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("copied WAV") << "wav";
    QTest::newRow("converted AIFF") << "aiff";
    QTest::newRow("converted FLAC") << "flac";
}

void TestOpenProgress::progressRunsToTheEnd()
{
    QFETCH(QString, suffix);
    MainWindow w;
    QVERIFY(fixtures::openShown(w, first));

    OpenJob *job = fixtures::startOpen(w, longFile(suffix));
    QVERIFY(job);
    QList<double> told;
    connect(job, &OpenJob::progress, this, [&](double fraction) { told.append(fraction); });
    // An event queued now is handled while the open is still under way.
    bool handledDuringOpen = false;
    QTimer::singleShot(0, this, [&] { handledDuringOpen = Access::loader(w)->openJob() != nullptr; });
    fixtures::waitForOpen(w);

    QVERIFY(handledDuringOpen);
    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(Access::ui(w)->lblFilename->text(), QFileInfo(longFile(suffix)).fileName());
    QCOMPARE(fixtures::durationMs(w), 3600000);
    QVERIFY(told.size() >= 2);
    QCOMPARE(told.first(), 0.0);
    QCOMPARE(told.last(), 1.0);
    for (int i = 1; i < told.size(); ++i)
        QVERIFY2(told.at(i) > told.at(i - 1), qPrintable(QString("%1 after %2").arg(told.at(i)).arg(told.at(i - 1))));
    QVERIFY(!Access::stepProgress(w)->isVisible());
}

void TestOpenProgress::cancelledOpenKeepsTheRecording_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("copied WAV, Cancel clicked") << "wav" << false;
    QTest::newRow("converted FLAC, Cancel clicked") << "flac" << false;
    QTest::newRow("converted AIFF, Escape pressed") << "aiff" << true;
    QTest::newRow("copied WAV, Escape pressed") << "wav" << true;
}

void TestOpenProgress::cancelledOpenKeepsTheRecording()
{
    QFETCH(QString, suffix);
    QFETCH(bool, byKey);
    MainWindow w;
    QVERIFY(fixtures::openShown(w, first));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Access::recordingSession(w)->setSelection(500.0, 1500.0);
    const QString state0 = Access::currentWavPath(w);
    const QByteArray bytes = wavbytes::readBytes(state0);
    const QStringList filesBefore = workFiles(w);
    const QStringList recentBefore = Access::settings(w).recentFiles;

    OpenJob *job = fixtures::startOpen(w, longFile(suffix));
    QVERIFY(job);
    QSignalSpy cancelled(job, &OpenJob::cancelled);
    // Cancelled as the first word of progress comes, before any later event of the open.
    bool cancelSent = false;
    fixtures::cancelAtFirstProgress(w, job, byKey, &cancelSent);
    // However far the work had come, the cancel wins.
    fixtures::waitForOpen(w);
    QVERIFY(cancelSent);
    QCOMPARE(cancelled.count(), 1);

    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(Access::ui(w)->lblFilename->text(), QString("first.wav"));
    QCOMPARE(fixtures::durationMs(w), 3000);
    QCOMPARE(Access::currentWavPath(w), state0);
    QCOMPARE(wavbytes::readBytes(state0), bytes);
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), 500.0);
    QCOMPARE(Access::recordingSession(w)->selectionEndMs(), 1500.0);
    QCOMPARE(Access::settings(w).recentFiles, recentBefore);
    // Nothing staged is left in the workspace.
    QCOMPARE(workFiles(w), filesBefore);
    QVERIFY(!Access::stepProgress(w)->isVisible());
}

// A converter that never ends by itself holds the open until it is cancelled.
void TestOpenProgress::keysAnsweredDuringAnOpen()
{
    fixtures::StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("ffmpeg", "pid"));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, first));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QStringList filesBefore = workFiles(w);

    QVERIFY(fixtures::startOpen(w, longFile("flac")));
    const qint64 pid = tools.waitForPid("pid");
    QVERIFY(pid > 0);
    const bool loop = Access::recordingSession(w)->loopSelection();
    QTest::keyClick(&w, Qt::Key_L);
    QCOMPARE(Access::recordingSession(w)->loopSelection(), !loop);
    QVERIFY(Access::loader(w)->openJob());
    // Past the short wait, the open shows how far it is and how to stop it.
    QTRY_VERIFY(Access::stepProgress(w)->isVisible());

    QTest::keyClick(&w, Qt::Key_Escape);
    fixtures::waitForOpen(w);
    QTRY_VERIFY(!fixtures::processExists(pid));
    QCOMPARE(Access::ui(w)->lblFilename->text(), QString("first.wav"));
    QCOMPARE(workFiles(w), filesBefore);
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

void TestOpenProgress::windowShownBeforeTheGivenFileIsOpen()
{
    fixtures::StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("ffmpeg", "pid"));
    MainWindow w(longFile("flac"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(Access::loader(w)->openJob());
    QVERIFY(tools.waitForPid("pid") > 0);
    QTRY_VERIFY(Access::stepProgress(w)->isVisible());

    // Cancelled with nothing open: the start-up file, the demo here, instead.
    Access::stepProgress(w)->cancelButton()->click();
    fixtures::waitForOpen(w);
    QCOMPARE(Access::ui(w)->lblFilename->text(), MainWindow::demoFileName());
    QVERIFY(Access::currentWavPath(w).endsWith("_0.wav"));
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

void TestOpenProgress::newOpenReplacesTheOneUnderWay()
{
    fixtures::StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("ffmpeg", "pid"));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, first));

    QVERIFY(fixtures::startOpen(w, longFile("flac")));
    const qint64 pid = tools.waitForPid("pid");
    QVERIFY(pid > 0);
    // A WAV file needs no converter: it opens while the other is stopped.
    fixtures::openFile(w, longFile("wav"));
    QVERIFY(!Access::loader(w)->openJob());
    QTRY_VERIFY(!fixtures::processExists(pid));
    QCOMPARE(Access::ui(w)->lblFilename->text(), QString("hour.wav"));
    QCOMPARE(fixtures::durationMs(w), 3600000);
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

QTEST_MAIN(TestOpenProgress)
#include "test_openprogress.moc"
