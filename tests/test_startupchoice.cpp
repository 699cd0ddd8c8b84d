// Which recording opens at start: the most recent one unless it is too large or is not
// a regular file.
#include <QtTest>

#include <sys/stat.h>

#include "core/files/startupchoice.h"

// Each row of choice_data() describes one directory entry by name, kind and size, and choice()
// creates it in a fresh temporary folder. It then offers the entry to chooseStartupFile() as the
// most recent recording, with a demo file as the fallback. A row passes if the path and the
// recentNotOpened flag agree on whether the entry was taken.
class TestStartupChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestStartupChoice::choice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opened");

    // The sizes are cast because a row's values must have exactly the type of their column.
    QTest::newRow("mp3 one byte below 25 MiB") << "a.MP3" << "file" << qint64(26214399) << true;
    QTest::newRow("mp3 at 25 MiB, upper-case suffix") << "b.MP3" << "file" << qint64(26214400) << false;
    QTest::newRow("mp3 at 25 MiB, lower-case suffix") << "c.mp3" << "file" << qint64(26214400) << false;
    // Above the mp3 limit but below the 100 MiB that applies to the other types here, so the
    // suffix decides.
    QTest::newRow("wav of 30 MiB") << "d.wav" << "file" << qint64(30 * 1024 * 1024) << true;
    QTest::newRow("wav at 100 MiB") << "e.wav" << "file" << qint64(104857600) << false;
    QTest::newRow("aiff one byte below 100 MiB") << "f.aiff" << "file" << qint64(104857599) << true;
    // Their sizes (0, or a folder's) say nothing about what reading them gives.
    QTest::newRow("named pipe") << "g.wav" << "fifo" << qint64(0) << false;
    QTest::newRow("folder") << "h.wav" << "folder" << qint64(0) << false;
    QTest::newRow("link to a device") << "i.wav" << "device link" << qint64(0) << false;
    QTest::newRow("link to a small file") << "j.wav" << "file link" << qint64(1000) << true;
}

void TestStartupChoice::choice()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(bool, opened);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    if (kind == "file" || kind == "file link") {
        QFile file(kind == "file" ? path : dir.filePath("target"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size)); // sparse: no real bytes are written
        file.close();
        if (kind == "file link")
            QVERIFY(QFile::link(file.fileName(), path));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else {
        QVERIFY(QFile::link("/dev/zero", path));
    }

    const StartupChoice choice = chooseStartupFile({path, dir.filePath("other.wav")}, "demo.wav");
    QCOMPARE(choice.path, opened ? path : QString("demo.wav"));
    QCOMPARE(choice.recentNotOpened, !opened);
    // Only a regular file (or a link to one) is passed over for its size.
    QCOMPARE(choice.recentTooLarge, !opened && (kind == "file" || kind == "file link"));
    if (choice.recentTooLarge)
        QVERIFY(size >= startupLimit(path));
}

QTEST_APPLESS_MAIN(TestStartupChoice)
#include "test_startupchoice.moc"
