// Which recording opens at start: the most recent one unless it is too large.
#include <QtTest>

#include "startupchoice.h"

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
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opened");

    QTest::newRow("mp3 one byte below 25 MiB") << "a.MP3" << qint64(26214399) << true;
    QTest::newRow("mp3 at 25 MiB, upper-case suffix") << "b.MP3" << qint64(26214400) << false;
    QTest::newRow("mp3 at 25 MiB, lower-case suffix") << "c.mp3" << qint64(26214400) << false;
    QTest::newRow("wav of 30 MiB") << "d.wav" << qint64(30 * 1024 * 1024) << true;
    QTest::newRow("wav at 100 MiB") << "e.wav" << qint64(104857600) << false;
    QTest::newRow("aiff one byte below 100 MiB") << "f.aiff" << qint64(104857599) << true;
}

void TestStartupChoice::choice()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(bool, opened);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size)); // sparse: no real bytes are written
    file.close();

    const StartupChoice choice = chooseStartupFile({path, dir.filePath("other.wav")}, "demo.wav");
    QCOMPARE(choice.path, opened ? path : QString("demo.wav"));
    QCOMPARE(choice.recentTooLarge, !opened);
}

QTEST_APPLESS_MAIN(TestStartupChoice)
#include "test_startupchoice.moc"
