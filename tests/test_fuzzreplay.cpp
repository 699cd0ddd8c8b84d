// Runs the logic of every fuzz target over its committed seeds and over every input
// that once made it fail (fuzz/regressions/<target>/), without libFuzzer.
#include <QtTest>

#include <QDirIterator>

#include "fuzztargets.h"

// Replays stored inputs through the table that fuzz::targets returns. One test demands seeds for
// each target; the data function turns each stored file into a row holding a table index and a
// path, and replay runs that target on the file's bytes.
class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void everyTargetHasSeeds();
    void replay_data();
    void replay();
};

static QString fuzzFolder()
{
    // The macro must expand to a string literal, as QStringLiteral accepts nothing else.
    return QStringLiteral(TARDIVOX_FUZZ_DIR);
}

void TestFuzzReplay::everyTargetHasSeeds()
{
    int count = 0;
    const fuzz::Target *targets = fuzz::targets(&count);
    // Adding or removing a target means changing this number too.
    QCOMPARE(count, 7);
    for (int i = 0; i < count; ++i) {
        const QDir seeds(fuzzFolder() + "/corpus/" + targets[i].name);
        QVERIFY2(!seeds.entryList(QDir::Files).isEmpty(), targets[i].name);
    }
}

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");
    int count = 0;
    const fuzz::Target *targets = fuzz::targets(&count);
    for (int i = 0; i < count; ++i) {
        for (const char *kind : {"corpus", "regressions"}) {
            const QString folder = fuzzFolder() + "/" + kind + "/" + targets[i].name;
            // A folder that does not exist lists as empty, so a target without regressions simply
            // adds no rows.
            QStringList files = QDir(folder).entryList(QDir::Files);
            files.sort();
            for (const QString &file : files) {
                const QString row = QStringLiteral("%1/%2/%3").arg(kind, targets[i].name, file);
                QTest::newRow(qPrintable(row)) << i << folder + "/" + file;
            }
        }
    }
}

void TestFuzzReplay::replay()
{
    QFETCH(int, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    int count = 0;
    // An empty string means success; other text is the failure message.
    const QString failed = fuzz::targets(&count)[target].run(file.readAll());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "test_fuzzreplay.moc"
