// config.ini: reading its lines (the shortcut lines among them), the text written, the
// replace-by-rename save and the rules of the recent list.
#include <QtTest>

#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/files/settingsfile.h"

// Checks how the settings text is read, written and saved, and how the list of recent files is
// updated. The tests of single lines pass one text per row through readSettings into a fresh
// SettingsValues, so a key without a line shows its default, and fakeExists answers for the disk.
// The tests that save use a temporary folder of their own and then look at the bytes, the folder
// listing or the values that loadSettingsFile gives back. Qt Test pairs a slot with the one of the
// same name ending in _data and runs it once per row. The class has no fields, so no test depends
// on another.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void readLines_data();
    void readLines();
    void shortcutLines_data();
    void shortcutLines();
    void finerEngineLine_data();
    void finerEngineLine();
    void snapToBeatsLine_data();
    void snapToBeatsLine();
    void textFormat();
    void roundTrip();
    void missingFileKeepsDefaults();
    void saveCreatesFolders();
    void saveReplacesByRename();
    void failedSaveKeepsOldFile();
    void recentRules_data();
    void recentRules();
};

// Files named "a" to "g" exist, anything else does not.
static bool fakeExists(const QString &path)
{
    // The size test comes first, so at(0) is not reached for an empty path. "b=c" is the one
    // longer name that exists, for the row whose file name holds "=".
    return (path.size() == 1 && path.at(0) >= 'a' && path.at(0) <= 'g') || path == QLatin1String("b=c");
}

// Each row is a whole file text followed by the values expected from it, in the order of the
// columns. Quality 1, an empty list and live on are the defaults, so those values in a row can
// also mean that a line was passed over.
void TestSettingsFile::readLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<bool>("live");

    QTest::newRow("empty") << "" << 1 << QStringList() << true;
    QTest::newRow("only quality") << "GraphQuality=3\n" << 3 << QStringList() << true;
    // A value that is no number gives 0, not the default 1, so the line does count. Without "="
    // the line is skipped and 1 stays, as the next row shows.
    QTest::newRow("quality not a number") << "GraphQuality=abc\n" << 0 << QStringList() << true;
    QTest::newRow("quality without =") << "GraphQuality\n" << 1 << QStringList() << true;
    QTest::newRow("quality empty value") << "GraphQuality=\n" << 0 << QStringList() << true;
    QTest::newRow("quality key differs in case") << "graphquality=3\n" << 1 << QStringList() << true;
    // Reading does not clamp: whoever uses the quality must be ready for a number outside the
    // usual range.
    QTest::newRow("quality out of range kept") << "GraphQuality=7\n" << 7 << QStringList() << true;
    QTest::newRow("as written") << "GraphQuality=2\nRecent1=a\nRecent2=b\n" << 2 << QStringList{"a", "b"} << true;
    QTest::newRow("line order, not key number") << "Recent2=b\nRecent1=a\n" << 1 << QStringList{"b", "a"} << true;
    QTest::newRow("RecentX counts") << "RecentX=c\n" << 1 << QStringList{"c"} << true;
    QTest::newRow("recent key is case-sensitive") << "recent1=a\nRECENT2=b\n" << 1 << QStringList() << true;
    // "zz" is unknown to fakeExists and the third value is empty, so neither reaches the list.
    QTest::newRow("missing files dropped") << "Recent1=zz\nRecent2=a\nRecent3=\n" << 1 << QStringList{"a"} << true;
    // A file's name may hold "=": the value is all after the first one.
    QTest::newRow("name with =") << "Recent1=b=c\nRecent2=zz=a\n" << 1 << QStringList{"b=c"} << true;
    QTest::newRow("other keys ignored") << "Volume=3\nGraphQuality=2\nfoo\n=\n" << 2 << QStringList() << true;
    QTest::newRow("last quality wins") << "GraphQuality=2\nGraphQuality=0\n" << 0 << QStringList() << true;
    QTest::newRow("no final line feed") << "GraphQuality=3\nRecent1=a" << 3 << QStringList{"a"} << true;
    // A carriage return left on the value would make the path "a\r", two characters long, which
    // fakeExists rejects; the expected "a" shows that it is removed.
    QTest::newRow("CRLF lines") << "GraphQuality=3\r\nRecent1=a\r\n" << 3 << QStringList{"a"} << true;
    // A missing file takes up no place: "zz" is dropped first, then a to e fill the five places.
    // "f" exists too but comes sixth among the existing ones.
    QTest::newRow("first five existing kept")
        << "Recent1=a\nRecent2=zz\nRecent3=b\nRecent4=c\nRecent5=d\nRecent6=e\nRecent7=f\n" << 1
        << QStringList{"a", "b", "c", "d", "e"} << true;
    QTest::newRow("live off") << "LivePlayback=0\n" << 1 << QStringList() << false;
    QTest::newRow("live on") << "LivePlayback=1\n" << 1 << QStringList() << true;
    // Neither "no" nor an empty value switches playback off, so a damaged line leaves the default.
    // FinerEngine and SnapToBeats work the other way round: they start off and need exactly 1.
    QTest::newRow("live value not 0 stays on") << "LivePlayback=no\nLivePlayback=\n" << 1 << QStringList() << true;
    QTest::newRow("last live wins") << "LivePlayback=1\nLivePlayback=0\n" << 1 << QStringList() << false;
}

void TestSettingsFile::readLines()
{
    QFETCH(QString, text);
    QFETCH(int, quality);
    QFETCH(QStringList, recent);
    QFETCH(bool, live);

    QTextStream in(&text, QIODevice::ReadOnly);
    SettingsValues values;
    // The existence check is passed in as a function, which lets these rows use one-letter paths
    // without making files.
    readSettings(in, fakeExists, &values);
    QCOMPARE(values.graphQuality, quality);
    QCOMPARE(values.recentFiles, recent);
    QCOMPARE(values.livePlayback, live);
}

void TestSettingsFile::shortcutLines_data()
{
    using Texts = QMap<QString, QString>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Texts>("shortcuts");

    QTest::newRow("none") << "GraphQuality=2\n" << Texts();
    QTest::newRow("one") << "Shortcut.actionBack2s=F13\n" << Texts{{"actionBack2s", "F13"}};
    // The key may be "=" itself: the value is not cut at it.
    QTest::newRow("equals key") << "Shortcut.actionFaster1==\nShortcut.actionOpen=Ctrl+=; F2\n"
                                << Texts{{"actionFaster1", "="}, {"actionOpen", "Ctrl+=; F2"}};
    // An empty value is an entry of its own, a shortcut with no key, and differs from an action
    // that has no line. Dropping such entries would lose that difference.
    QTest::newRow("no key") << "Shortcut.action_Copy=\n" << Texts{{"action_Copy", ""}};
    QTest::newRow("last wins") << "Shortcut.actionLoop=F1\nShortcut.actionLoop=F2\n" << Texts{{"actionLoop", "F2"}};
    QTest::newRow("kept as written, unparsable too") << "Shortcut.actionLoop=Foot Pedal\r\n"
                                                     << Texts{{"actionLoop", "Foot Pedal"}};
    // Three near misses that must add nothing: an empty name after the dot, no dot at all, and a
    // prefix in the wrong case.
    QTest::newRow("no action name") << "Shortcut.=F1\nShortcut=F2\nshortcut.actionLoop=F3\n" << Texts();
    QTest::newRow("among the others") << "GraphQuality=2\nShortcut.actionLoop=L\nRecent1=a\nLivePlayback=0\n"
                                      << Texts{{"actionLoop", "L"}};
}

void TestSettingsFile::shortcutLines()
{
    using Texts = QMap<QString, QString>;
    QFETCH(QString, text);
    // The alias is needed here: QFETCH is a macro, and the comma in QMap<QString, QString> would
    // split its argument in two.
    QFETCH(Texts, shortcuts);

    QTextStream in(&text, QIODevice::ReadOnly);
    SettingsValues values;
    readSettings(in, fakeExists, &values);
    QCOMPARE(values.shortcuts, shortcuts);
}

void TestSettingsFile::finerEngineLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finer");
    QTest::newRow("absent is off") << "LivePlayback=1\n" << false;
    QTest::newRow("on") << "FinerEngine=1\n" << true;
    QTest::newRow("off") << "FinerEngine=0\n" << false;
    QTest::newRow("anything but 1 is off") << "FinerEngine=yes\n" << false;
    QTest::newRow("last wins") << "FinerEngine=1\nFinerEngine=0\n" << false;
    // The text comes from settingsText itself, so this row fails if the writer and the reader
    // disagree on the key or the value.
    QTest::newRow("as written when on") << settingsText([] { SettingsValues v; v.finerEngine = true; return v; }()) << true;
}

// The engine is remembered for recordings with no record of their own; a file of a time
// before the choice reads as R2.
void TestSettingsFile::finerEngineLine()
{
    QFETCH(QString, text);
    QFETCH(bool, finer);
    QTextStream in(&text, QIODevice::ReadOnly);
    SettingsValues values;
    readSettings(in, fakeExists, &values);
    QCOMPARE(values.finerEngine, finer);
    // No row turns live playback off, so it must stay on whatever the engine line says.
    QCOMPARE(values.livePlayback, true);
}

void TestSettingsFile::snapToBeatsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("snap");
    QTest::newRow("absent is off") << "FinerEngine=1\n" << false;
    QTest::newRow("on") << "SnapToBeats=1\n" << true;
    QTest::newRow("off") << "SnapToBeats=0\n" << false;
    QTest::newRow("anything but 1 is off") << "SnapToBeats=on\n" << false;
    QTest::newRow("as written when on") << settingsText([] { SettingsValues v; v.snapToBeats = true; return v; }()) << true;
    // The default text holds no SnapToBeats line, as textFormat shows, so off is stored by leaving
    // the line out.
    QTest::newRow("as written when off") << settingsText(SettingsValues()) << false;
}

// A switch of its own: it turns nothing else on.
void TestSettingsFile::snapToBeatsLine()
{
    QFETCH(QString, text);
    QFETCH(bool, snap);
    QTextStream in(&text, QIODevice::ReadOnly);
    SettingsValues values;
    readSettings(in, fakeExists, &values);
    QCOMPARE(values.snapToBeats, snap);
    // The expected engine value is taken from the row's own text: true for the first row, which
    // has FinerEngine=1 and no snap line, and false for the others.
    QCOMPARE(values.finerEngine, text.contains(QLatin1String("FinerEngine=1")));
}

void TestSettingsFile::textFormat()
{
    SettingsValues values;
    // With defaults only two lines are written. Empty lists and fields, and the switches that are
    // off, leave no line.
    QCOMPARE(settingsText(values), QString("GraphQuality=1\nLivePlayback=1\n"));
    values.graphQuality = 3;
    values.recentFiles = QStringList{"/home/u/My Song.mp3", "/x/a=b.wav"};
    values.livePlayback = false;
    QCOMPARE(settingsText(values),
             QString("GraphQuality=3\nRecent1=/home/u/My Song.mp3\nRecent2=/x/a=b.wav\nLivePlayback=0\n"));
    // After the others, by action name.
    values.shortcuts = {{"actionLoop", "F13"}, {"actionFaster1", "="}, {"action_Copy", ""}};
    // QMap sorts its keys by character code, and "F" < "L" < "_", so actionFaster1 comes first and
    // action_Copy last, whatever order they were added in.
    QCOMPARE(settingsText(values),
             QString("GraphQuality=3\nRecent1=/home/u/My Song.mp3\nRecent2=/x/a=b.wav\nLivePlayback=0\n"
                     "Shortcut.actionFaster1==\nShortcut.actionLoop=F13\nShortcut.action_Copy=\n"));
    // The folder and the window last, as base64 that no "=" of its padding cuts short.
    values.shortcuts.clear();
    values.lastFolder = "/home/u/a=b";
    // The length is given because the data holds a zero byte, at which the constructor would
    // otherwise stop after four bytes. Seven bytes make twelve base64 characters, the last two
    // being "=" padding.
    values.windowGeometry = QByteArray("\x01\xd9\xd0\xcb\0=\n", 7);
    QCOMPARE(settingsText(values), QString("GraphQuality=3\nRecent1=/home/u/My Song.mp3\nRecent2=/x/a=b.wav\n"
                                           "LivePlayback=0\nLastFolder=/home/u/a=b\nWindowGeometry=AdnQywA9Cg==\n"));
}

void TestSettingsFile::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString one = dir.filePath("Ä song.wav");
    const QString two = dir.filePath("two.MP3");
    const QString gone = dir.filePath("gone.wav");
    // loadSettingsFile takes no existence check from the caller, so the two files that should
    // survive must really be on disk. "gone" is never created.
    for (const QString &p : {one, two}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    SettingsValues saved;
    saved.graphQuality = 0;
    // The missing file stands between the two others, so the result also shows that dropping it
    // keeps their order.
    saved.recentFiles = QStringList{two, gone, one};
    saved.shortcuts = {{"actionFaster1", "Ctrl+="}, {"actionPlayPause", "Space; F13"}};
    saved.lastFolder = dir.filePath("Ä folder");
    // The bytes include a line feed and a carriage return, which would break the line format if
    // they were written raw.
    saved.windowGeometry = QByteArray("\x01\xd9\xd0\xcb\0\x03=\n\r", 9);
    const QString path = dir.filePath("config.ini");
    QVERIFY(saveSettingsFile(path, saved));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is decoded with the local 8-bit encoding, which matters for the "Ä" in the paths;
    // the text itself must be exactly what settingsText gives.
    QCOMPARE(QString::fromLocal8Bit(f.readAll()), settingsText(saved));

    SettingsValues read;
    QVERIFY(loadSettingsFile(path, &read));
    QCOMPARE(read.graphQuality, 0);
    QCOMPARE(read.recentFiles, (QStringList{two, one})); // the vanished file is dropped
    QCOMPARE(read.shortcuts, saved.shortcuts);
    QCOMPARE(read.lastFolder, saved.lastFolder);
    QCOMPARE(read.windowGeometry, saved.windowGeometry);
}

void TestSettingsFile::missingFileKeepsDefaults()
{
    QTemporaryDir dir;
    SettingsValues values;
    values.graphQuality = 1;
    // The false return tells the caller that nothing was read; the values passed in stay as they
    // were.
    QVERIFY(!loadSettingsFile(dir.filePath("nothere/config.ini"), &values));
    QCOMPARE(values.graphQuality, 1);
    QVERIFY(values.recentFiles.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("nothere"))); // reading creates no folder
}

void TestSettingsFile::saveCreatesFolders()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a/b/c/config.ini");
    QVERIFY(saveSettingsFile(path, SettingsValues()));
    QVERIFY(QFileInfo(path).isFile());

    // A folder that cannot be made: nothing written, false.
    QFile blocker(dir.filePath("file"));
    // A plain file stands where a folder is needed. This fails for every user, while a folder
    // without write permission would not stop root.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!saveSettingsFile(dir.filePath("file/config.ini"), SettingsValues()));
}

void TestSettingsFile::saveReplacesByRename()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    SettingsValues first;
    first.recentFiles = QStringList{"/first"};
    QVERIFY(saveSettingsFile(path, first));

    // A second name for the old file sees it unchanged: the new text went to a new file
    // that took the name, the old one was never truncated or rewritten.
    const QString oldLink = dir.filePath("old-link");
    // A hard link gives the same file a second name. Writing in place would show through both
    // names; a rename moves only config.ini to the new file.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(oldLink).constData()) == 0);

    SettingsValues second;
    second.graphQuality = 2;
    QVERIFY(saveSettingsFile(path, second));

    QFile oldFile(oldLink);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), QByteArray("GraphQuality=1\nRecent1=/first\nLivePlayback=1\n"));
    QFile newFile(path);
    QVERIFY(newFile.open(QIODevice::ReadOnly));
    QCOMPARE(newFile.readAll(), QByteArray("GraphQuality=2\nLivePlayback=1\n"));
    // Hidden files are listed too, so a temporary file left behind by the save would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"config.ini", "old-link"}));
}

void TestSettingsFile::failedSaveKeepsOldFile()
{
    // A full disk, made with a file size limit: the write fails part way, either while the
    // text is written (a long one) or only when the buffered rest is flushed (a short one).
    for (const int length : {3000, 40}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        SettingsValues old;
        old.recentFiles = QStringList{"/old"};
        QVERIFY(saveSettingsFile(path, old));

        SettingsValues big;
        big.recentFiles = QStringList{"/" + QString(length, 'x'), "/" + QString(length, 'y')};

        struct rlimit saved;
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that saveSettingsFile can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        small.rlim_cur = 100;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        // The result is kept and checked only after the limit and the handler are restored. A
        // failing QVERIFY returns at once and would leave both changed for the rest of the run.
        const bool ok = saveSettingsFile(path, big);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY2(!ok, qPrintable(QString::number(length)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("GraphQuality=1\nRecent1=/old\nLivePlayback=1\n"));
        // The failed save must also remove its partly written file: config.ini is all that may
        // remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    }
}

void TestSettingsFile::recentRules_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("first file") << QStringList() << "/a" << QStringList{"/a"};
    QTest::newRow("new goes first") << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
    QTest::newRow("third moves to front") << QStringList{"/a", "/b", "/c", "/d"} << "/c"
                                          << QStringList{"/c", "/a", "/b", "/d"};
    QTest::newRow("first stays first") << QStringList{"/a", "/b"} << "/a" << QStringList{"/a", "/b"};
    // The list holds five at most: "/f" goes in front and "/e", the last one, falls off.
    QTest::newRow("sixth drops oldest") << QStringList{"/a", "/b", "/c", "/d", "/e"} << "/f"
                                        << QStringList{"/f", "/a", "/b", "/c", "/d"};
    // Paths are compared with case, as two files may differ in nothing else; the earlier entry
    // stays and moves down one place.
    QTest::newRow("case makes another entry") << QStringList{"/x/Song.wav", "/b"} << "/x/song.wav"
                                              << QStringList{"/x/song.wav", "/x/Song.wav", "/b"};
}

void TestSettingsFile::recentRules()
{
    QFETCH(QStringList, before);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    // The new list is the return value, so the rules can be tested without a settings file.
    QCOMPARE(withRecentFile(before, opened), after);
}

// Makes a main with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
