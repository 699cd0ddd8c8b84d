// The loader without a window: each open ends once, as the recording staged or as a message
// naming the file; a new open leaves nothing of the one it replaces; a failed state 0 keeps
// the one before.
#include <QtTest>

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/audio/wavfile.h"
#include "core/files/openjob.h"
#include "core/files/recordingloader.h"
#include "core/files/workspace.h"
#include "core/view/waveformsummary.h"
#include "wavbytes.h"

Q_DECLARE_METATYPE(RecordingLoader::Problem)

namespace {

// One second of a 8 kHz 16-bit mono ramp.
QByteArray wavImage(int seed)
{
    return wavbytes::simpleWav(1, 8000, 16, wavbytes::pattern(16000, seed));
}

} // namespace

class TestRecordingLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void openEndsOnce_data();
    void openEndsOnce();
    void newOpenReplacesTheOneUnderWay();
    void failedStateZeroKeepsTheOldOne();

private:
    QTemporaryDir dir;
    QTemporaryDir temp;
    QString good;
};

void TestRecordingLoader::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(temp.isValid());
    qRegisterMetaType<RecordingLoader::Problem>();
    // The workspace of this test's own, in a folder nobody else writes.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    good = dir.filePath("take.wav");
    QVERIFY(wavbytes::writeBytes(good, wavImage(1)));
    QVERIFY(QDir(dir.path()).mkdir("folder.wav"));
}

void TestRecordingLoader::init()
{
    WorkFileNames names(QCoreApplication::applicationPid());
    removeOwnWorkFilesExcept(names.folder(), names.processId(), QString());
}

void TestRecordingLoader::openEndsOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("cancel");
    // Empty: the open is staged; else a text in the message that fails it.
    QTest::addColumn<QString>("said");

    QTest::newRow("wav") << "take.wav" << false << "";
    QTest::newRow("missing") << "none.wav" << false << "none.wav";
    QTest::newRow("folder") << "folder.wav" << false << "folder.wav";
    QTest::newRow("cancelled") << "take.wav" << true << "";
}

void TestRecordingLoader::openEndsOnce()
{
    QFETCH(QString, file);
    QFETCH(bool, cancel);
    QFETCH(QString, said);
    WorkFileNames names(QCoreApplication::applicationPid());
    RecordingLoader loader(&names);
    QSignalSpy started(&loader, &RecordingLoader::stepStarted);
    QSignalSpy ended(&loader, &RecordingLoader::stepEnded);
    QSignalSpy staged(&loader, &RecordingLoader::staged);
    QStringList messages;
    int failures = 0;
    connect(&loader, &RecordingLoader::failed, this, [&](const RecordingLoader::Problem &problem) {
        ++failures;
        messages << problem.text;
    });

    const QString path = dir.filePath(file);
    loader.start(path, good);
    QVERIFY(loader.busy());
    QCOMPARE(loader.fallback(), good);
    QCOMPARE(started.count(), 1);
    QVERIFY(started.first().at(0).toString().contains(file));
    if (cancel)
        loader.cancel();
    QTRY_VERIFY(!loader.busy());
    // The progress goes whatever the end; the cancel hides it at once, the end again.
    QCOMPARE(ended.count(), cancel ? 2 : 1);
    const bool fails = cancel || !said.isEmpty();
    QCOMPARE(staged.count(), fails ? 0 : 1);
    QCOMPARE(failures, fails ? 1 : 0);
    if (fails)
        QCOMPARE(messages.first().isEmpty(), said.isEmpty());
    if (!said.isEmpty())
        QVERIFY2(messages.first().contains(said), qPrintable(messages.first()));
    // Nothing staged is left behind by a failed open.
    if (fails)
        QVERIFY(!QFile::exists(names.workFileName(QStringLiteral("_o_"), 0)));
}

void TestRecordingLoader::newOpenReplacesTheOneUnderWay()
{
    WorkFileNames names(QCoreApplication::applicationPid());
    RecordingLoader loader(&names);
    const QString other = dir.filePath("other.wav");
    QVERIFY(wavbytes::writeBytes(other, wavImage(2)));
    QStringList staged;
    connect(&loader, &RecordingLoader::staged, this, [&](const QString &path) {
        staged << path;
        RecordingLoader::Loaded loaded;
        RecordingLoader::Problem problem;
        QVERIFY(loader.load(path, true, 0, false, nullptr, &loaded, &problem));
    });
    QSignalSpy failed(&loader, &RecordingLoader::failed);
    QSignalSpy aboutToOpen(&loader, &RecordingLoader::aboutToOpen);

    loader.start(good, QString());
    QPointer<OpenJob> first = loader.openJob();
    loader.start(other, QString());
    // The first has gone at once, without a word.
    QVERIFY(first.isNull());
    QCOMPARE(aboutToOpen.count(), 2);
    QTRY_VERIFY(!loader.busy());
    QCOMPARE(staged, QStringList{other});
    QCOMPARE(failed.count(), 0);
    QCOMPARE(wavbytes::readBytes(names.editStateFileName(0)), wavImage(2));
}

void TestRecordingLoader::failedStateZeroKeepsTheOldOne()
{
    WorkFileNames names(QCoreApplication::applicationPid());
    RecordingLoader loader(&names);
    int released = 0;
    loader.setMediaRelease([&] { ++released; });
    // At once, as the start opens its file: a plain WAV file is copied, not decoded.
    loader.setForegroundDecoder([](const QString &, const QString &, const ConversionProgress &) {
        ConversionVerdict verdict;
        verdict.reason = QStringLiteral("no decoder here");
        return verdict;
    });
    RecordingLoader::Loaded loaded;
    RecordingLoader::Problem problem;
    QVERIFY(loader.load(good, true, 0, false, nullptr, &loaded, &problem));
    QCOMPARE(released, 1);
    QCOMPARE(loaded.workingPath, names.editStateFileName(0));
    QVERIFY(loaded.summary);
    QCOMPARE(loaded.summary->frameCount(), qint64(8000));
    const QByteArray before = wavbytes::readBytes(names.editStateFileName(0));
    QCOMPARE(before, wavImage(1));

    const QString broken = dir.filePath("broken.mp3");
    QVERIFY(wavbytes::writeBytes(broken, "not audio"));
    QVERIFY(!loader.load(broken, true, 0, false, nullptr, &loaded, &problem));
    QVERIFY2(problem.text.contains("broken.mp3"), qPrintable(problem.text));
    QVERIFY(problem.text.contains("no decoder here"));
    // The players keep the old state, which is whole.
    QCOMPARE(released, 1);
    QCOMPARE(wavbytes::readBytes(names.editStateFileName(0)), before);
}

QTEST_GUILESS_MAIN(TestRecordingLoader)
#include "test_recordingloader.moc"
