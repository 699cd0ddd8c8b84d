// Failing tools, a workspace that cannot be made, and renders killed by the user's next
// step, all in the real window: a clear message where one is due, none for a killed
// render, and afterwards a window that works, no child process and no thread left over.
#include "robustfixtures.h"

#include <QPointer>

#include "core/view/controlmapping.h"

using namespace robust;
using fixtures::StandInTools;

namespace {

// A file system of its own of a given size, the temp location (TMPDIR) while it lives: a
// tmpfs, which only root can mount. Unmounted, and TMPDIR as it was, at the end.
class SmallTempFolder
{
public:
    SmallTempFolder(const QString &path, const QString &size) : mountPoint(path)
    {
        QDir().mkpath(path);
        mounted = run({"mount", "-t", "tmpfs", "-o", "size=" + size + ",mode=0700", "tmpfs", path});
        if (mounted)
            qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~SmallTempFolder()
    {
        qputenv("TMPDIR", savedTmpDir);
        if (mounted)
            run({"umount", mountPoint});
        QDir(mountPoint).removeRecursively();
    }
    bool isMounted() const { return mounted; }
    bool makeReadOnly() { return run({"mount", "-o", "remount,ro", mountPoint}); }
    // The folder itself goes: the workspace cannot be made again inside it. Detached at
    // once, as a device pulled out: the recording's analysis may still be reading from it.
    bool remove()
    {
        mounted = mounted && !run({"umount", "-l", mountPoint});
        return !mounted && QDir().rmdir(mountPoint);
    }

private:
    static bool run(const QStringList &command)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(command.first(), command.mid(1));
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString mountPoint;
    QByteArray savedTmpDir = qgetenv("TMPDIR");
    bool mounted = false;
};

} // namespace

// A removed file still held open (a worker reading a state that has been replaced) keeps
// its room, and a folder holding one cannot be made read-only: the window's background
// readers are waited for before the folder is filled or remounted.
static bool holdsRemovedFileIn(const QString &folder)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(folder) && target.endsWith(QLatin1String(" (deleted)")))
            return true;
    }
    return false;
}

class TestFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void missingTool_data();
    void missingTool();
    void toolFails_data();
    void toolFails();
    void workspaceCannotBeMade();
    void tempFolderFailureNamesFolderAndReason_data();
    void tempFolderFailureNamesFolderAndReason();
    void renderThatFillsTheDiskSaysSo();
    void editIntoAFullTempFolder();
    void longEditIntoAFailingTempFolder_data();
    void longEditIntoAFailingTempFolder();
    void speedMovedWhileRendersRun();
    void openWhileARenderRuns();
    void failedRunKeepsWhatIsHeard_data();
    void failedRunKeepsWhatIsHeard();
    void renderThatIsNotWholeIsRefused();
    void conversionThatIsNotWholeIsRefused();
    void recordingWithoutFramesIsNeverProcessed();
    void closeDuringAForegroundRun();

private:
    // Opens a recording, runs the processing steps and the saves that use each tool.
    void exercise(MainWindow &w, const QString &missing);
    // The window still edits, undoes and plays.
    void stillWorks(MainWindow &w);

    QTemporaryDir dir;
    QString shortWav;
    QString longWav;
    QString otherWav;
    QString mp3;
    QString longMp3;
    // Threads of the process after one playback, counted in initTestCase(). Later cases wait until
    // the count is back at this or lower.
    int baseThreads = 0;
};

void TestFailures::initTestCase()
{
    QVERIFY(dir.isValid());
    // Qt's pool keeps an idle thread for 30 s (a practice record saved after a change ran
    // on one): here it goes within a second, so a thread that stays is one left running.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);
    shortWav = dir.filePath("short take.wav");
    longWav = dir.filePath("long take.wav");
    otherWav = dir.filePath("other.wav");
    mp3 = dir.filePath("song.mp3");
    QVERIFY(writeWav16(shortWav, 6));
    QVERIFY(writeWav16(longWav, 91));
    QVERIFY(writeWav16(otherWav, 3, 7));
    QVERIFY(fixtures::makeTone(mp3, 4, 8000, 1, "libmp3lame"));
    longMp3 = dir.filePath("long song.mp3");
    QVERIFY(fixtures::makeTone(longMp3, 60, 8000, 1, "libmp3lame"));

    // The media back end keeps threads of its own once it has played.
    {
        MainWindow w;
        QVERIFY(openShown(w, shortWav));
        Access::ui(w)->btnPlay->click();
        QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
        Access::ui(w)->btnStop->click();
        w.close();
    }
    QTest::qWait(200);
    baseThreads = threadCount();
}

// Runs after each case and each data row, also after a failed one. By then the case's local
// windows and tools are gone, so a child process still there after 10 s was left behind.
void TestFailures::cleanup()
{
    closeToolBoxes();
    QTRY_VERIFY2_WITH_TIMEOUT(childProcesses().isEmpty(), "a child process is left running", 10000);
    // Each case opens its files as new.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestFailures::stillWorks(MainWindow &w)
{
    QVERIFY(usable(w));
    hideBox(w);
    const int index = Access::recordingSession(w)->editState();
    select(w, 0.25, 0.5);
    Access::ui(w)->action_Delete_Selection->trigger();
    fixtures::waitForEdit(w);
    QCOMPARE(Access::recordingSession(w)->editState(), index + 1);
    Access::ui(w)->action_Undo->trigger();
    fixtures::waitForEdit(w);
    QCOMPARE(Access::recordingSession(w)->editState(), index);
    Access::ui(w)->btnPlay->click();
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
    Access::ui(w)->btnStop->click();
    QCOMPARE(boxText(w), QString());
}

void TestFailures::missingTool_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("no ffmpeg") << "ffmpeg";
    QTest::newRow("no rubberband") << "rubberband";
    QTest::newRow("no soundstretch") << "soundstretch";
}

void TestFailures::exercise(MainWindow &w, const QString &missing)
{
    MainWindowForm *ui = Access::ui(w);
    const QString notRun = "Error: Error calling audio processor.";

    // An MP3 needs the converter; without it the last recording comes back.
    hideBox(w);
    Access::openFile(w, mp3);
    if (missing == "ffmpeg") {
        QVERIFY(boxText(w).startsWith("FFmpeg Error: Error converting input file.\n" + mp3 + ": "));
        QCOMPARE(Access::durationMs(w), 6000);
    } else {
        QCOMPARE(boxText(w), QString());
        QVERIFY(qAbs(Access::durationMs(w) - 4000) < 100);
        Access::openFile(w, shortWav);
    }
    QVERIFY(usable(w));
    QCOMPARE(toolBoxes(&w), QStringList());

    // A short recording is processed whole, by PV and then by SOLA.
    hideBox(w);
    moveSlider(ui->horizontalSliderPitch, 2);
    QVERIFY(usable(w));
    QCOMPARE(boxText(w), missing == "rubberband" ? notRun : QString());
    QCOMPARE(Access::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0), missing != "rubberband");
    hideBox(w);
    ui->btnProcessorSOLA->click();
    QVERIFY(usable(w));
    QCOMPARE(boxText(w), missing == "soundstretch" ? notRun : QString());
    ui->btnProcessorPV->click();
    hideBox(w);

    // A long one: the snippet is cut by the converter, the render goes on regardless.
    Access::openFile(w, longWav);
    QCOMPARE(boxText(w), QString());
    moveSlider(ui->horizontalSliderPitch, 2);
    QVERIFY(usable(w));
    QCOMPARE(boxText(w), missing == "soundstretch" ? QString() : notRun);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->renderThread() == nullptr, 60000);
    if (missing == "rubberband") {
        QCOMPARE(boxText(w), QString("Error: Something went wrong. :("));
    } else {
        QCOMPARE(boxText(w), missing == "ffmpeg" ? notRun : QString());
        QVERIFY(Access::session(w)->isRenderReady());
        QVERIFY(Access::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0));
    }
    QVERIFY(!ui->lblBGThreadWorking->isVisible());
    QCOMPARE(toolBoxes(&w), QStringList());

    // WAV is copied; MP3 needs the converter.
    hideBox(w);
    Access::openFile(w, shortWav);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    saveAs(w, wavFilter, dir.filePath("saved-" + missing));
    QCOMPARE(boxText(w), QString());
    QVERIFY(QFile::exists(dir.filePath("saved-" + missing + ".wav")));
    saveAs(w, mp3Filter, dir.filePath("saved-" + missing));
    QCOMPARE(QFile::exists(dir.filePath("saved-" + missing + ".mp3")), missing != "ffmpeg");
    if (missing == "ffmpeg")
        QVERIFY(boxText(w).startsWith("Error: Error creating file.\n" + dir.filePath("saved-ffmpeg.mp3") + "\n"));
    else
        QCOMPARE(boxText(w), QString());
    // No half-written file is left beside the target.
    QStringList added = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : filesBefore)
        added.removeOne(name);
    QStringList saved = {"saved-" + missing + ".wav"};
    if (missing != "ffmpeg")
        saved << "saved-" + missing + ".mp3";
    saved.sort();
    QCOMPARE(added, saved);
    QCOMPARE(toolBoxes(&w), QStringList());
}

void TestFailures::missingTool()
{
    QFETCH(QString, missing);
    // Declared ahead of the window, so the tool stays hidden until the window is destroyed.
    PathWithout path({missing});
    QVERIFY(path.isValid());
    QVERIFY(QStandardPaths::findExecutable(missing).isEmpty());

    MainWindow w;
    QVERIFY(openShown(w, shortWav));
    exercise(w, missing);
    stillWorks(w);
    w.close();
}

// The step says what toolFails() does with the broken tool. toolBox lists the texts of the
// separate boxes, message the text of the window's own box. A message that ends in a line break is
// compared as a beginning, with the tool's own complaint expected at the end.
void TestFailures::toolFails_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("toolBox");
    QTest::addColumn<QString>("message");

    const QByteArray invalid = "echo 'Invalid data found when processing input' >&2\nexit 1";
    const QByteArray denied = "echo 'out.wav: Permission denied' >&2\nexit 1";
    // Opening says what failed once, in the window's own box.
    QTest::newRow("ffmpeg fails to convert")
        << "ffmpeg" << invalid << "open mp3" << QStringList()
        << "Error: \"" + dir.filePath("song.mp3") + "\" holds no audio that can be read.";
    QTest::newRow("ffmpeg may not write")
        << "ffmpeg" << denied << "open mp3" << QStringList() << "FFmpeg Error: Error converting input file.\n";
    QTest::newRow("ffmpeg fails to encode")
        << "ffmpeg" << invalid << "save mp3" << QStringList{"FFmpeg Error: Error converting file."}
        << "Error: Error creating file.\n" + dir.filePath("failed save.mp3") + "\nInvalid data found when processing input";
    QTest::newRow("ffmpeg fails to cut the snippet")
        << "ffmpeg" << invalid << "long pitch" << QStringList{"FFmpeg Error: Error converting file."}
        << "Error: Error calling audio processor.\n";
    QTest::newRow("rubberband fails")
        << "rubberband" << QByteArray("exit 1") << "pitch" << QStringList{"Error: Error calling audio processor, error code=1"}
        << "Error: Something went wrong. :(";
    // The shell sends the signal to itself. On Unix QProcess gives the signal number as the exit
    // code of a crashed process, and SIGSEGV is 11, hence the code in the text.
    QTest::newRow("rubberband crashes")
        << "rubberband" << QByteArray("kill -SEGV $$") << "pitch"
        << QStringList{"Error: Error calling audio processor, error code=11"} << "Error: Something went wrong. :(";
    QTest::newRow("soundstretch fails")
        << "soundstretch" << QByteArray("exit 7") << "sola pitch"
        << QStringList{"Error: Error calling audio processor, error code=7"} << "Error: Something went wrong. :(";
}

void TestFailures::toolFails()
{
    QFETCH(QString, tool);
    QFETCH(QByteArray, body);
    QFETCH(QString, step);
    QFETCH(QStringList, toolBox);
    QFETCH(QString, message);

    MainWindow w;
    QVERIFY(openShown(w, step == "long pitch" ? longWav : shortWav));
    MainWindowForm *ui = Access::ui(w);
    const QString before = Access::currentWavPath(w);
    const QString beforeProcessed = Access::session(w)->heardPath();

    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add(tool, body));
    if (step.startsWith("sola")) {
        tools.add("rubberband", "exit 9");
        Access::recordingSession(w)->setMethod(2);
    }

    if (step == "open mp3") {
        Access::openFile(w, mp3);
        QCOMPARE(Access::currentWavPath(w), before);
    } else if (step == "save mp3") {
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        saveAs(w, mp3Filter, dir.filePath("failed save"));
        // Neither the target nor a half-written file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    } else {
        moveSlider(ui->horizontalSliderPitch, 2);
        QCOMPARE(Access::session(w)->heardPath(), beforeProcessed);
    }
    QVERIFY(usable(w));
    if (message.endsWith("\n"))
        QVERIFY2(boxText(w).startsWith(message)
                     && (boxText(w).endsWith(": Invalid data found when processing input.")
                         || boxText(w).endsWith(": out.wav: Permission denied.")),
                 qPrintable(boxText(w)));
    else
        QCOMPARE(boxText(w), message);
    QCOMPARE(toolBoxes(&w), toolBox);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->renderThread() == nullptr, 60000);
    closeToolBoxes();
    ui->horizontalSliderPitch->setValue(0);
    Access::recordingSession(w)->setMethod(1);
    stillWorks(w);
    w.close();
}

void TestFailures::workspaceCannotBeMade()
{
    // Even root cannot make a folder below a regular file.
    const QString blocker = dir.filePath("not a folder");
    QVERIFY(wavbytes::writeBytes(blocker, "x"));
    struct TmpDir {
        QByteArray saved = qgetenv("TMPDIR");
        ~TmpDir() { qputenv("TMPDIR", saved); }
    } tmpDir;
    qputenv("TMPDIR", QFile::encodeName(blocker + "/tmp"));

    {
        // The start-up recording cannot be copied either.
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The message names the file, the folder and why, and how to choose another folder.
        const auto refused = [&w](const QString &verb, const QString &file) {
            return QString("Error: Cannot %1 \"%2\" into the working folder %3: Not a directory. "
                           "Set TMPDIR to use another folder.")
                .arg(verb, file, Access::tempFolder(w));
        };
        // With nothing open, a failed open is followed by the most recent file's, which fails too.
        const QString fallback = QFileInfo(Access::settings(w).recentFiles.value(0, shortWav)).fileName();
        QCOMPARE(boxText(w), refused("copy", fallback));
        QVERIFY(usable(w));
        // Nowhere else either: not in the root folder, not in the fallback location.
        QVERIFY(Access::tempFolder(w).startsWith(blocker + "/tmp/"));
        QVERIFY(!QFileInfo::exists(Access::tempFolder(w)));

        hideBox(w);
        Access::openFile(w, shortWav);
        QCOMPARE(boxText(w), refused("copy", "short take.wav"));
        hideBox(w);
        Access::openFile(w, mp3);
        QCOMPARE(boxText(w), refused("copy", fallback));
        QVERIFY(toolBoxes(&w).size() <= 1);
        closeToolBoxes();

        // Nothing is loaded; the controls and the edits find nothing to work on.
        hideBox(w);
        moveSlider(Access::ui(w)->horizontalSliderPitch, 2);
        closeToolBoxes();
        QVERIFY(usable(w));
        Access::ui(w)->action_Select_All->trigger();
        Access::ui(w)->action_Delete_Selection->trigger();
        QCOMPARE(Access::recordingSession(w)->editState(), 0);
        QVERIFY(usable(w));
        w.close();
    }
    QVERIFY(QFileInfo(blocker).isFile());
    closeToolBoxes();

    // Once the temp location is back, so is everything else.
    qputenv("TMPDIR", tmpDir.saved);
    MainWindow w;
    QVERIFY(openShown(w, shortWav));
    stillWorks(w);
    w.close();
}

void TestFailures::tempFolderFailureNamesFolderAndReason_data()
{
    QTest::addColumn<QString>("change"); // what becomes of the temp folder once a recording is open
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");

    QTest::newRow("full, a WAV file") << "none" << longWav << "copy \"long take.wav\"" << "No space left on device";
    QTest::newRow("full, an MP3 file") << "none" << longMp3 << "decode \"long song.mp3\""
                                       << "No space left on device";
    QTest::newRow("read-only, a WAV file") << "read-only" << otherWav << "copy \"other.wav\""
                                           << "Read-only file system";
    QTest::newRow("read-only, an MP3 file") << "read-only" << mp3 << "decode \"song.mp3\""
                                            << "Read-only file system";
    QTest::newRow("gone, a WAV file") << "gone" << otherWav << "copy \"other.wav\"" << "No such file or directory";
    QTest::newRow("gone, an MP3 file") << "gone" << mp3 << "decode \"song.mp3\"" << "No such file or directory";
}

// A temp folder that cannot take the working copy: the message says which file, which folder
// and why, and how to choose another; the recording open stays open.
void TestFailures::tempFolderFailureNamesFolderAndReason()
{
    QFETCH(QString, change);
    QFETCH(QString, file);
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    SmallTempFolder temp(dir.filePath("small temp"), "640k");
    if (!temp.isMounted())
        QSKIP("mounting a tmpfs takes root");
    {
        MainWindow w;
        QVERIFY(openShown(w, shortWav));
        const QString folder = Access::tempFolder(w);
        QVERIFY(folder.startsWith(dir.filePath("small temp/")));
        QTRY_VERIFY_WITH_TIMEOUT(!holdsRemovedFileIn(folder), 20000);
        if (change == "read-only")
            QTRY_VERIFY_WITH_TIMEOUT(temp.makeReadOnly(), 10000);
        else if (change == "gone")
            QVERIFY(temp.remove());
        hideBox(w);

        Access::openFile(w, file);
        QCOMPARE(boxText(w), QString("Error: Cannot %1 into the working folder %2: %3. Set TMPDIR to use another "
                                     "folder.")
                                 .arg(failure, folder, reason));
        QCOMPARE(toolBoxes(&w), QStringList());
        QCOMPARE(Access::durationMs(w), 6000);
        QVERIFY(usable(w));
        w.close();
    }
    closeToolBoxes();
}

// rubberband stops on a full disk, says nothing and ends with code 0: what it wrote, the
// snippet or the render, whichever filled the disk, is refused for what it is.
void TestFailures::renderThatFillsTheDiskSaysSo()
{
    // Room for the recording's working copy, not for a processed copy of it as well.
    SmallTempFolder temp(dir.filePath("small temp"), "2200k");
    if (!temp.isMounted())
        QSKIP("mounting a tmpfs takes root");
    {
        MainWindow w;
        QVERIFY(openShown(w, longWav));
        moveSlider(Access::ui(w)->horizontalSliderPitch, 2);
        QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->renderThread() == nullptr, 60000);
        const QString processed = QRegularExpression::escape(Access::workFileName(w, "_p", 0).chopped(5));
        const QRegularExpression message("^Error: Error calling audio processor\\.\n" + processed
                                         + "(s_0|_0)-\\d+\\.wav: No space left on device\\.$");
        QVERIFY2(message.match(boxText(w)).hasMatch(), qPrintable(boxText(w)));
        QVERIFY(!Access::session(w)->isRenderReady());
        QVERIFY(usable(w));
        w.close();
    }
    closeToolBoxes();
}

// An edit whose state file does not fit says where and why; the recording is as it was.
void TestFailures::editIntoAFullTempFolder()
{
    SmallTempFolder temp(dir.filePath("small temp"), "640k");
    if (!temp.isMounted())
        QSKIP("mounting a tmpfs takes root");
    {
        MainWindow w;
        QVERIFY(openShown(w, shortWav));
        QTRY_VERIFY_WITH_TIMEOUT(!holdsRemovedFileIn(Access::tempFolder(w)), 20000);
        QFile filler(Access::tempFolder(w) + "/.filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        select(w, 0.25, 0.5);
        Access::ui(w)->action_Delete_Selection->trigger();
        QCOMPARE(boxText(w), QString("Error: Cannot write the edit into the working folder %1: No space left on "
                                     "device. Set TMPDIR to use another folder.")
                                 .arg(Access::tempFolder(w)));
        QCOMPARE(Access::recordingSession(w)->editState(), 0);
        QCOMPARE(Access::durationMs(w), 6000);
        filler.remove();
        stillWorks(w);
        w.close();
    }
    closeToolBoxes();
}

void TestFailures::longEditIntoAFailingTempFolder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full, Delete") << "full" << false << "No space left on device";
    QTest::newRow("full, Crop") << "full" << true << "No space left on device";
    QTest::newRow("read-only, Delete") << "read-only" << false << "Read-only file system";
    QTest::newRow("read-only, Crop") << "read-only" << true << "Read-only file system";
}

// An edit long enough to run off the window's thread fails as a short one does: one
// message with the folder and the reason, and the state shown, its file, its history and
// the workspace as they were.
void TestFailures::longEditIntoAFailingTempFolder()
{
    QFETCH(QString, change);
    QFETCH(bool, crop);
    QFETCH(QString, reason);
    // 18.4 MB of samples, and room for them and one edit of them.
    const QString hugeWav = dir.filePath("huge take.wav");
    QVERIFY(QFileInfo::exists(hugeWav) || writeWav16(hugeWav, 1150));
    SmallTempFolder temp(dir.filePath("small temp"), "40m");
    if (!temp.isMounted())
        QSKIP("mounting a tmpfs takes root");
    {
        MainWindow w;
        QVERIFY(openShown(w, hugeWav));
        const QString folder = Access::tempFolder(w);
        const QString shown = Access::currentWavPath(w);
        const QByteArray bytes = wavbytes::readBytes(shown);
        QFile filler(folder + "/.filler");
        QTRY_VERIFY_WITH_TIMEOUT(!holdsRemovedFileIn(folder), 20000);
        if (change == "full") {
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(temp.makeReadOnly(), 10000);
        }
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        hideBox(w);

        select(w, 0.25, 0.5);
        Access::updateActions(w);
        (crop ? Access::ui(w)->action_Crop_to_Selection : Access::ui(w)->action_Delete_Selection)->trigger();
        QVERIFY(Access::edits(w)->job());
        fixtures::waitForEdit(w);
        QCOMPARE(boxText(w), QString("Error: Cannot write the edit into the working folder %1: %2. Set TMPDIR to use "
                                     "another folder.")
                                 .arg(folder, reason));
        QCOMPARE(Access::recordingSession(w)->editState(), 0);
        QVERIFY(Access::recordingSession(w)->editLabels().isEmpty());
        QCOMPARE(Access::durationMs(w), 1150000);
        QCOMPARE(Access::currentWavPath(w), shown);
        QVERIFY(wavbytes::readBytes(shown) == bytes);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        QCOMPARE(toolBoxes(&w), QStringList());
        if (change == "full") {
            filler.remove();
            stillWorks(w);
        }
        w.close();
    }
    closeToolBoxes();
}

void TestFailures::speedMovedWhileRendersRun()
{
    // Snippets are processed for real; every full render hangs until it is killed.
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("rubberband", "for a; do out=$a; done\n"
                                    "case \"$out\" in *_p_*) echo $$ >> '" + QFile::encodeName(tools.filePath("pids"))
                                        + "'; exec sleep 60;; esac\nexec '"
                                        + QFile::encodeName(fixtures::realTool("rubberband")) + "' \"$@\""));

    QList<QPointer<ProcessThread>> renders;
    QString workspace;
    QString own;
    {
        MainWindow w;
        QVERIFY(openShown(w, longWav));
        workspace = Access::tempFolder(w);
        own = QString::number(Access::processId(w)) + "_";
        QSlider *speed = Access::ui(w)->horizontalSliderPlayback;
        for (int i = 0; i < 20; ++i) {
            moveSlider(speed, i % 2 ? speedSliderForPercent(50) : speedSliderForPercent(75));
            QVERIFY(usable(w));
            QVERIFY(Access::session(w)->renderThread());
            renders << Access::session(w)->renderThread();
            QCOMPARE(boxText(w), QString());
        }
        // Each move killed the render before it, some before their tool had even started;
        // only the last one runs on.
        QTRY_VERIFY_WITH_TIMEOUT(childProcesses().size() == 1
                                     && tools.lines("pids").contains(QString::number(childProcesses().firstKey())),
                                 30000);
        const qint64 last = childProcesses().firstKey();
        const QStringList pids = tools.lines("pids");
        QVERIFY(pids.size() <= 20);
        for (const QString &pid : pids) {
            if (pid.toLongLong() != last)
                QVERIFY(!fixtures::processExists(pid.toLongLong()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->retiredRenders().isEmpty(), 10000);
        for (int i = 0; i < 19; ++i)
            QTRY_VERIFY(renders.at(i).isNull());
        QVERIFY(renders.last() && renders.last()->isRunning());
        QVERIFY(Access::ui(w)->lblBGThreadWorking->isVisible());
        QCOMPARE(boxText(w), QString());
        QCOMPARE(toolBoxes(&w), QStringList());

        // Closing does not wait for the last render, but stops it.
        QVERIFY(w.close());
        QTRY_VERIFY_WITH_TIMEOUT(!fixtures::processExists(last), 10000);
        QCOMPARE(boxText(w), QString());
    }
    QVERIFY(renders.last().isNull());
    QVERIFY(childProcesses().isEmpty());
    // Not even a killed render's output is left behind.
    QCOMPARE(QDir(workspace).entryList({own + "*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= baseThreads, 10000);
}

void TestFailures::openWhileARenderRuns()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("rubberband", "for a; do in=$out; out=$a; done\n"
                                    "case \"$out\" in *_p_*) echo $$ > '" + QFile::encodeName(tools.filePath("pid"))
                                        + "'; exec sleep 60;; esac\nexec cp \"$in\" \"$out\""));

    {
        MainWindow w;
        QVERIFY(openShown(w, longWav));
        moveSlider(Access::ui(w)->horizontalSliderPitch, 3);
        QPointer<ProcessThread> render = Access::session(w)->renderThread();
        QVERIFY(render);
        const qint64 child = tools.waitForPid("pid");
        QVERIFY(child > 0);

        Access::openFile(w, otherWav);
        QTRY_VERIFY_WITH_TIMEOUT(!fixtures::processExists(child), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(render.isNull(), 10000);
        QCOMPARE(Access::session(w)->renderThread(), nullptr);
        QCOMPARE(boxText(w), QString());
        QVERIFY(!Access::ui(w)->lblBGThreadWorking->isVisible());
        QCOMPARE(Access::durationMs(w), 3000);
        QVERIFY(Access::session(w)->heardPath().isEmpty());
        QVERIFY(childProcesses().isEmpty());
        stillWorks(w);
        w.close();
    }
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= baseThreads, 10000);
}

// All bodies but the last begin with a successful real run, so the damage is done to good output.
// Three rows spoil or remove the file and still end with 0, which shows that the exit code alone
// cannot decide. %1 is filled in with the path of the failed output.
void TestFailures::failedRunKeepsWhatIsHeard_data()
{
    QTest::addColumn<QByteArray>("body"); // $out is the output, $real the real rubberband
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("toolBox");

    const QString wrong = "Error: Something went wrong. :(";
    const QString detail = "Error: Error calling audio processor.\n%1: ";
    const QByteArray real = "\"$real\" \"$@\" || exit $?\n";
    QTest::newRow("ends with 1 after writing part")
        << real + "truncate -s 30000 \"$out\"\nexit 1" << wrong
        << QStringList{"Error: Error calling audio processor, error code=1"};
    QTest::newRow("crashes after writing part")
        << real + "truncate -s 30000 \"$out\"\nkill -SEGV $$" << wrong
        << QStringList{"Error: Error calling audio processor, error code=11"};
    QTest::newRow("full temp folder, code 0") << real + "truncate -s 30000 \"$out\"\nexit 0"
                                              << detail + "the written file is cut short." << QStringList();
    // The file has a plausible size but no wave header, so a check of existence or size alone
    // would accept it.
    QTest::newRow("garbage, code 0") << real + "head -c 300000 /dev/urandom > \"$out\"\nexit 0"
                                     << detail + "the written file is not audio." << QStringList();
    QTest::newRow("nothing, code 0") << real + "rm \"$out\"\nexit 0" << detail + "the written file is missing."
                                     << QStringList();
    QTest::newRow("never ends") << QByteArray("exec sleep 60")
                                << detail + "rubberband did not finish within 0.5 s and was stopped."
                                << QStringList();
}

void TestFailures::failedRunKeepsWhatIsHeard()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QStringList, toolBox);

    MainWindow w;
    QVERIFY(openShown(w, shortWav));
    MainWindowForm *ui = Access::ui(w);
    moveSlider(ui->horizontalSliderPlayback, speedSliderForPercent(50));
    QCOMPARE(boxText(w), QString());
    const QString heard = Access::session(w)->heardPath();
    QVERIFY(qAbs(fixtures::durationOf(heard) - 12.0) < 0.1);
    const QByteArray heardBytes = wavbytes::readBytes(heard);

    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("rubberband", "for a; do out=$a; done\nreal='"
                                        + QFile::encodeName(fixtures::realTool("rubberband")) + "'\n" + body));
    if (QByteArray(QTest::currentDataTag()) == "never ends")
        Access::setToolTimeLimit(500);
    moveSlider(ui->horizontalSliderPlayback, speedSliderForPercent(75));
    Access::setToolTimeLimit(-1);
    QVERIFY(usable(w));
    const QString failed = Access::workFileName(w, "_p_", 0).chopped(4);
    QCOMPARE(boxText(w), message.contains("%1") ? message.arg(failed + "-2.wav") : message);
    QCOMPARE(toolBoxes(&w), toolBox);

    // Still the 50 % file, whole, and the controls say so.
    QCOMPARE(Access::session(w)->heardPath(), heard);
    QCOMPARE(wavbytes::readBytes(heard), heardBytes);
    QCOMPARE(Access::session(w)->timeScale(), 0.5);
    QCOMPARE(ui->horizontalSliderPlayback->value(), speedSliderForPercent(50));
    QCOMPARE(ui->txtPlaybackPct->text(), QString("50"));
    // What Save As writes is what is heard.
    hideBox(w);
    saveAs(w, wavFilter, dir.filePath("after failure"));
    QCOMPARE(boxText(w), QString());
    QCOMPARE(wavbytes::readBytes(dir.filePath("after failure.wav")), heardBytes);
    QFile::remove(dir.filePath("after failure.wav"));
    // The failed run's leftovers go; the file heard stays.
    QTRY_VERIFY(!QFile::exists(failed + "-2.wav"));
    closeToolBoxes();
    // The tool works again: an edit, processed at the 50 % the controls keep, and its undo.
    QVERIFY(tools.add("rubberband", "exec '" + QFile::encodeName(fixtures::realTool("rubberband")) + "' \"$@\""));
    stillWorks(w);
    QCOMPARE(Access::session(w)->heardSettings().speed, 50);
    w.close();
}

void TestFailures::renderThatIsNotWholeIsRefused()
{
    // The snippets are processed for real; the full render stops short on a full temp
    // folder and still ends with code 0.
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addAfterReal("rubberband", "case \"$out\" in *_p_*) truncate -s 500000 \"$out\";; esac"));
    MainWindow w;
    QVERIFY(openShown(w, longWav));
    moveSlider(Access::ui(w)->horizontalSliderPitch, 2);
    QVERIFY(Access::session(w)->isSnippetHeard());
    const QString render = Access::workFileName(w, "_p_", 0).chopped(4) + "-2.wav";
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->renderThread() == nullptr, 60000);
    QCOMPARE(boxText(w), "Error: Error calling audio processor.\n" + render + ": the written file is cut short.");
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY(!Access::session(w)->isRenderReady());
    QVERIFY(Access::isRunFile(w, Access::session(w)->heardPath(), "_ps_", 0));

    // The snippet is not the whole recording: nothing is saved.
    hideBox(w);
    saveAs(w, wavFilter, dir.filePath("short render"));
    QVERIFY(!QFile::exists(dir.filePath("short render.wav")));
    QCOMPARE(boxText(w), QString("Please wait: Processing still in progress. Please wait a moment."));
    w.close();
}

void TestFailures::conversionThatIsNotWholeIsRefused()
{
    // ffmpeg 5.1 on a full disk: the trailer is not written, and the exit code is 0.
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addAfterReal("ffmpeg", "truncate -s 20000 \"$out\"\n"
                                         "echo \"Error writing trailer of $out: No space left on device\" >&2"));
    MainWindow w;
    QVERIFY(openShown(w, shortWav));
    const QString before = Access::currentWavPath(w);
    Access::openFile(w, mp3);
    // What ffmpeg said of its write is the working folder's.
    QCOMPARE(boxText(w), QString("Error: Cannot decode \"song.mp3\" into the working folder %1: No space left on "
                                 "device. Set TMPDIR to use another folder.")
                             .arg(Access::tempFolder(w)));
    QCOMPARE(Access::durationMs(w), 6000);
    QCOMPARE(toolBoxes(&w), QStringList());
    QVERIFY(usable(w));
    w.close();
}

void TestFailures::recordingWithoutFramesIsNeverProcessed()
{
    // The real rubberband would never end on it; this one notes that it was called.
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addRecorder("rubberband", "called"));
    QVERIFY(tools.addRecorder("soundstretch", "called"));
    const QString empty = dir.filePath("no frames.wav");
    QVERIFY(wavbytes::writeBytes(empty, wavbytes::simpleWav(1, 8000, 16, QByteArray())));

    MainWindow w;
    QVERIFY(openShown(w, empty));
    MainWindowForm *ui = Access::ui(w);
    moveSlider(ui->horizontalSliderPlayback, speedSliderForPercent(50));
    moveSlider(ui->horizontalSliderPitch, 3);
    ui->btnProcessorSOLA->click();
    QVERIFY(usable(w));
    QCOMPARE(boxText(w), QString());
    QVERIFY(!QFile::exists(tools.filePath("called")));
    QCOMPARE(Access::session(w)->heardPath(), Access::currentWavPath(w));
    QVERIFY(!Access::session(w)->renderThread());
    // Nothing processed sounds the same at any setting: Save As writes the recording.
    saveAs(w, wavFilter, dir.filePath("empty saved"));
    QCOMPARE(boxText(w), QString());
    QCOMPARE(wavbytes::readBytes(dir.filePath("empty saved.wav")), wavbytes::readBytes(empty));
    w.close();
}

void TestFailures::closeDuringAForegroundRun()
{
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.addSleeper("rubberband", "pid"));
    QPointer<MainWindow> w = new MainWindow;
    QVERIFY(openShown(*w, shortWav));
    qint64 pid = 0;
    bool closed = true;
    // The close request comes while the tool runs; the window answers it at once.
    QTimer poll;
    connect(&poll, &QTimer::timeout, w, [&] {
        if (!QFile::exists(tools.filePath("pid")))
            return;
        poll.stop();
        pid = tools.waitForPid("pid");
        QVERIFY(!w->isEnabled());
        closed = w->close();
    });
    poll.start(5);
    QElapsedTimer clock;
    clock.start();
    moveSlider(Access::ui(*w)->horizontalSliderPitch, 2);
    QVERIFY(clock.elapsed() < 30000);
    QVERIFY(pid > 0);
    QVERIFY(!closed);
    QVERIFY(!fixtures::processExists(pid));
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(boxText(*w), QString());
    QVERIFY(childProcesses().isEmpty());
    QVERIFY(!Access::session(*w)->renderThread());
    delete w;
}

QTEST_MAIN(TestFailures)
#include "test_failures.moc"
