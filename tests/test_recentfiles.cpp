// config.ini as the window reads it at start and writes it at close, the
// start-up file it chooses, and the five recent entries of the File menu.
#include "navfixtures.h"
#include "toolfixtures.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

#include <QCryptographicHash>

#include <sys/stat.h>
#include <unistd.h>

#include "core/files/localfilename.h"
#include "core/practice/practicestore.h"

using namespace nav;

// The settings before the window's geometry, which the window closed writes last.
static QByteArray withoutGeometry(const QByteArray &text)
{
    return text.left(text.indexOf("WindowGeometry="));
}

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startWithoutSettings();
    void startReadsSettings();
    void moreThanFiveAtStart();
    void tooLargeFirstEntry_data();
    void tooLargeFirstEntry();
    void closeWritesAndRestartKeeps();
    void listRules();
    void unwritableFolderIsSkipped();
    void brokenFileAtStart();
    void namedPipeAtStart();
    void undecodedNameRoundTrips();

private:
    void writeConfig(const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(configPath()).path());
        QVERIFY(wavbytes::writeBytes(configPath(), text));
    }
    QByteArray file(const QString &name) const { return QFile::encodeName(dir.filePath(name)); }
    // The file names the entries show, each after its number ("&1 ", "&2 ", ...).
    QStringList menuTexts(MainWindow &w) const
    {
        MainWindowForm *ui = Access::ui(w);
        QStringList texts;
        for (QAction *a : {ui->actionRecent1, ui->actionRecent2, ui->actionRecent3, ui->actionRecent4,
                           ui->actionRecent5}) {
            if (!a->isVisible())
                continue;
            const QString number = QString("&%1 ").arg(texts.size() + 1);
            texts << (a->text().startsWith(number) ? a->text().mid(number.size()).replace("&&", "&")
                                                   : "unnumbered: " + a->text());
        }
        return texts;
    }

    // Lives as long as the test object and deletes its content at the end. Nothing may create
    // gone.wav in here: several tests use that name for a file that does not exist.
    QTemporaryDir dir;
};

// Each WAV lasts one second, which startReadsSettings() relies on when it expects 1000 ms.
// Song.wav and song.wav need a file system that tells case apart, or the second would overwrite
// the first and listRules() could not have two files.
void TestRecentFiles::initTestCase()
{
    QVERIFY(dir.isValid());
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav", "Song.wav", "song.wav"})
        QVERIFY(writeWav8k(dir.filePath(name), 1));
    // config.ini sits in the data folder named after the program.
    QVERIFY(configPath().endsWith("/test_recentfiles/config.ini"));
}

// Runs before each test and each data row. The result of remove() is ignored because a missing
// file is the normal case.
void TestRecentFiles::init()
{
    QFile::remove(configPath());
}

// Runs after a failed test too, when the windows local to the test are already destroyed. Closing
// any message box that is still there keeps it from standing among the windows of the next test.
void TestRecentFiles::cleanup()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(top))
            top->close();
}

void TestRecentFiles::startWithoutSettings()
{
    MainWindow w;
    QCOMPARE(Access::settings(w).graphQuality, 1);
    QVERIFY(Access::settings(w).recentFiles.isEmpty());
    QVERIFY(menuTexts(w).isEmpty());
    QCOMPARE(Access::ui(w)->lblFilename->text(), MainWindow::demoFileName());
    QVERIFY(!QFileInfo::exists(configPath())); // reading creates nothing
}

void TestRecentFiles::startReadsSettings()
{
    writeConfig("GraphQuality=3\nRecent1=" + file("b.wav") + "\nRecent2=" + file("gone.wav") + "\nVolume=9\nRecentX="
                + file("a.wav") + "\nRecent3\n");
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(Access::settings(w).graphQuality, 3);
    QCOMPARE(Access::settings(w).recentFiles, (QStringList{dir.filePath("b.wav"), dir.filePath("a.wav")}));
    // The most recent file is open and its entry checked and disabled.
    QCOMPARE(ui->lblFilename->text(), QString("b.wav"));
    QCOMPARE(fixtures::durationMs(w), 1000);
    QCOMPARE(menuTexts(w), (QStringList{"b.wav", "a.wav"}));
    QCOMPARE(ui->actionRecent1->toolTip(), dir.filePath("b.wav"));
    QVERIFY(ui->actionRecent1->isChecked());
    QVERIFY(!ui->actionRecent1->isEnabled());
    QCOMPARE(ui->actionRecent2->toolTip(), dir.filePath("a.wav"));
    QVERIFY(ui->actionRecent2->isEnabled());

    // Choosing the second entry opens it and moves it to the front.
    ui->actionRecent2->trigger();
    fixtures::waitForOpen(w);
    QCOMPARE(ui->lblFilename->text(), QString("a.wav"));
    QCOMPARE(menuTexts(w), (QStringList{"a.wav", "b.wav"}));
    QVERIFY(!ui->actionRecent1->isEnabled());
}

void TestRecentFiles::moreThanFiveAtStart()
{
    QByteArray text = "GraphQuality=1\n";
    int n = 1;
    for (const char *name : {"a.wav", "gone.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav"})
        text += "Recent" + QByteArray::number(n++) + "=" + file(name) + "\n";
    writeConfig(text);
    {
        MainWindow w;
        QCOMPARE(menuTexts(w), (QStringList{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}));
        QCOMPARE(Access::settings(w).recentFiles.size(), 5);
        QVERIFY(w.close());
    }
    QFile f(configPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count("Recent"), 5);
}

void TestRecentFiles::tooLargeFirstEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("openedAtStart");
    QTest::addColumn<QString>("status");
    QTest::newRow("MP3 at the limit")
        << "big.MP3" << qint64(26214400) << false
        << "\"big.MP3\" was not reopened at start: it is 25 MiB or larger. Open it from the File menu.";
    QTest::newRow("MP3 a byte below") << "big.mp3" << qint64(26214399) << true << "";
}

void TestRecentFiles::tooLargeFirstEntry()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, openedAtStart);
    QFETCH(QString, status);

    // A real MP3 padded with zero bytes to the size: ffmpeg still decodes its frames.
    const QString big = dir.filePath(name);
    QFile::remove(big);
    QVERIFY(fixtures::makeTone(dir.filePath("tone.mp3"), 1, 16000, 1, "libmp3lame"));
    QVERIFY(QFile::rename(dir.filePath("tone.mp3"), big));
    {
        QFile f(big);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(size));
    }
    writeConfig("GraphQuality=1\nRecent1=" + QFile::encodeName(big) + "\nRecent2=" + file("a.wav") + "\n");

    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(menuTexts(w), (QStringList{name, "a.wav"}));
    // Without a sound server, what live playback said comes first.
    const QString shown = w.statusBar()->currentMessage();
    QVERIFY2(status.isEmpty() ? !shown.contains("reopened") : shown.endsWith(status), qPrintable(shown));
    if (openedAtStart) {
        QCOMPARE(ui->lblFilename->text(), name);
        QVERIFY(!ui->actionRecent1->isEnabled());
        QVERIFY(ui->actionRecent1->isChecked());
        return;
    }
    // The demo instead, and the large file offered in the menu.
    QCOMPARE(ui->lblFilename->text(), MainWindow::demoFileName());
    QVERIFY(ui->actionRecent1->isEnabled());
    QVERIFY(!ui->actionRecent1->isChecked());

    ui->actionRecent1->trigger();
    fixtures::waitForOpen(w);
    QCOMPARE(ui->lblFilename->text(), name);
    QVERIFY2(qAbs(fixtures::durationMs(w) - 1000) < 120, qPrintable(QString::number(fixtures::durationMs(w))));
    QVERIFY(!ui->actionRecent1->isEnabled());
    QVERIFY(ui->actionRecent1->isChecked());
    QCOMPARE(menuTexts(w), (QStringList{name, "a.wav"}));
}

void TestRecentFiles::closeWritesAndRestartKeeps()
{
    writeConfig("GraphQuality=abc\n");
    {
        MainWindow w;
        QCOMPARE(Access::settings(w).graphQuality, 0);
        for (const char *name : {"a.wav", "b.wav", "c.wav"})
            fixtures::openFile(w, dir.filePath(name));
        w.show();
        QVERIFY(w.close());
    }
    QFile f(configPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The window's geometry follows, from the window closed.
    QCOMPARE(withoutGeometry(f.readAll()), "GraphQuality=0\nRecent1=" + file("c.wav") + "\nRecent2=" + file("b.wav")
                                                 + "\nRecent3=" + file("a.wav") + "\nLivePlayback=1\n");
    f.close();

    MainWindow again;
    QCOMPARE(Access::settings(again).graphQuality, 0);
    QCOMPARE(menuTexts(again), (QStringList{"c.wav", "b.wav", "a.wav"}));
    QCOMPARE(Access::ui(again)->lblFilename->text(), QString("c.wav"));
}

void TestRecentFiles::listRules()
{
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
        fixtures::openFile(w, dir.filePath(name));
    QCOMPARE(menuTexts(w), (QStringList{"e.wav", "d.wav", "c.wav", "b.wav", "a.wav"}));

    // The third entry moves to the front; the list keeps its length.
    ui->actionRecent3->trigger();
    fixtures::waitForOpen(w);
    QCOMPARE(menuTexts(w), (QStringList{"c.wav", "e.wav", "d.wav", "b.wav", "a.wav"}));
    QCOMPARE(ui->actionRecent1->toolTip(), dir.filePath("c.wav"));

    // A sixth recording drops the oldest.
    fixtures::openFile(w, dir.filePath("f.wav"));
    QCOMPARE(menuTexts(w), (QStringList{"f.wav", "c.wav", "e.wav", "d.wav", "b.wav"}));

    // Names that differ only in case are two entries.
    fixtures::openFile(w, dir.filePath("Song.wav"));
    fixtures::openFile(w, dir.filePath("song.wav"));
    QCOMPARE(menuTexts(w), (QStringList{"song.wav", "Song.wav", "f.wav", "c.wav", "e.wav"}));

    // A failed open leaves the list alone.
    fixtures::openFile(w, dir.filePath("gone.wav"));
    QCOMPARE(menuTexts(w), (QStringList{"song.wav", "Song.wav", "f.wav", "c.wav", "e.wav"}));
    QVERIFY(!ui->actionRecent1->isEnabled());
}

void TestRecentFiles::unwritableFolderIsSkipped()
{
    // The data folder's place is taken by a file: nothing is written, nothing is said.
    const QString folder = QFileInfo(configPath()).path();
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(wavbytes::writeBytes(folder, "not a folder"));
    {
        MainWindow w;
        fixtures::openFile(w, dir.filePath("a.wav"));
        w.show();
        Access::messageBox(w).setText(QString());
        QVERIFY(w.close());
        QVERIFY(Access::messageBox(w).text().isEmpty());
    }
    QCOMPARE(wavbytes::readBytes(folder), QByteArray("not a folder"));
    QVERIFY(QFile::remove(folder));
}

void TestRecentFiles::brokenFileAtStart()
{
    // The most recent file cannot be read.
    const QString broken = dir.filePath("broken.wav");
    QVERIFY(wavbytes::writeBytes(broken, QByteArray(500, 'x')));
    writeConfig("GraphQuality=1\nRecent1=" + file("broken.wav") + "\nRecent2=" + file("a.wav") + "\n");
    MainWindow w;
    QMessageBox &box = Access::messageBox(w);
    // Not shown before the window, which would cover it.
    QVERIFY(!box.isVisible());
    QCOMPARE(box.text(), "\"" + broken + "\" holds no audio that can be read.");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(box.isVisible());
    // On top of the window, without blocking it.
    QCOMPARE(box.parentWidget(), &w);
    QVERIFY(box.windowHandle());
    QCOMPARE(box.windowHandle()->transientParent(), w.windowHandle());
    QCOMPARE(box.windowModality(), Qt::NonModal);

    // Nothing is open, so a failed open shows the most recent file instead, once it can be read.
    QVERIFY(Access::currentWavPath(w).isEmpty());
    QVERIFY(writeWav8k(broken, 2));
    fixtures::openFile(w, dir.filePath("gone.wav"));
    QCOMPARE(box.text(), "\"" + dir.filePath("gone.wav") + "\" cannot be opened: No such file or directory.");
    QCOMPARE(Access::ui(w)->lblFilename->text(), QString("broken.wav"));
    QCOMPARE(fixtures::durationMs(w), 2000);
    QVERIFY(QFile::remove(broken));
}

void TestRecentFiles::namedPipeAtStart()
{
    const QString fifo = dir.filePath("pipe.wav");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    writeConfig("GraphQuality=1\nRecent1=" + file("pipe.wav") + "\nRecent2=" + file("a.wav") + "\n");
    {
        ReaderWatch watch(fifo);
        MainWindow w;
        MainWindowForm *ui = Access::ui(w);
        // The demo instead, the pipe offered in the menu, and refused when chosen.
        QCOMPARE(ui->lblFilename->text(), MainWindow::demoFileName());
        QCOMPARE(menuTexts(w), (QStringList{"pipe.wav", "a.wav"}));
        QVERIFY(ui->actionRecent1->isEnabled());
        QVERIFY(!ui->actionRecent1->isChecked());
        w.show();
        ui->actionRecent1->trigger();
        fixtures::waitForOpen(w);
        QCOMPARE(Access::messageBox(w).text(),
                 "\"" + fifo + "\" is a named pipe, not a regular file, and cannot be opened.");
        QCOMPARE(ui->lblFilename->text(), MainWindow::demoFileName());
        QVERIFY2(!watch.readerSeen(), "the named pipe was opened for reading");
    }
    QVERIFY(QFile::remove(fifo));
}




// A name that is not UTF-8 joins the list, is written as a file URL of its bytes and opens
// again at the next start and from the menu, with its practice record, which is kept
// under the SHA-1 of the name's bytes.
void TestRecentFiles::undecodedNameRoundTrips()
{
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray bytes = folder + "/caf\xe9.wav";
    QVERIFY(writeWav8k(dir.filePath("latin.wav"), 1.5));
    QVERIFY(wavbytes::renameToBytes(dir.filePath("latin.wav"), bytes));
    const QString name = fileNameFromBytes(bytes);
    const QString shown = QString("caf\uFFFD.wav");
    {
        MainWindow w;
        fixtures::openFile(w, name);
        QCOMPARE(Access::ui(w)->lblFilename->text(), shown);
        Access::ui(w)->horizontalSliderVolume->setValue(37);
        fixtures::openFile(w, dir.filePath("a.wav"));
        QCOMPARE(menuTexts(w), (QStringList{"a.wav", shown}));
        QCOMPARE(Access::ui(w)->actionRecent2->toolTip(), dir.filePath(shown));
        w.show();
        QVERIFY(w.close());
    }
    const QString data = QFileInfo(configPath()).absolutePath();
    QCOMPARE(QFileInfo(practiceRecordPath(data, name)).fileName(),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() + ".json");
    QVERIFY(QFileInfo::exists(practiceRecordPath(data, name)));
    QCOMPARE(withoutGeometry(wavbytes::readBytes(configPath())), "GraphQuality=1\nRecent1=" + file("a.wav") + "\nRecent2=file://"
                                                    + folder.toPercentEncoding("/") + "/caf%E9.wav\nLivePlayback=1\n");

    MainWindow again;
    MainWindowForm *ui = Access::ui(again);
    QCOMPARE(Access::settings(again).recentFiles, (QStringList{dir.filePath("a.wav"), name}));
    ui->actionRecent2->trigger();
    fixtures::waitForOpen(again);
    QCOMPARE(ui->lblFilename->text(), shown);
    QCOMPARE(fixtures::durationMs(again), 1500);
    QCOMPARE(ui->horizontalSliderVolume->value(), 37);
    QCOMPARE(menuTexts(again), (QStringList{shown, "a.wav"}));
    QVERIFY(again.close());

    // Now the most recent: opened at start.
    MainWindow third;
    QCOMPARE(Access::ui(third)->lblFilename->text(), shown);
    QCOMPARE(fixtures::durationMs(third), 1500);
    QCOMPARE(Access::ui(third)->horizontalSliderVolume->value(), 37);
    // QTemporaryDir cannot see the name, so cannot remove it.
    QCOMPARE(::unlink(bytes.constData()), 0);
}

// Creates the application object and runs the private slots in the order they are declared. The
// .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRecentFiles)
#include "test_recentfiles.moc"
