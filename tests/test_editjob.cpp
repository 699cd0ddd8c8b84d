// A step of the edit stack on a thread of its own: how far it is, what it made, and what a
// stop part way leaves (nothing).
#include <QtTest>

#include <QTemporaryDir>

#include <cerrno>
#include <memory>

#include "core/audio/editjob.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"
#include "wavbytes.h"

namespace {

// 6 MiB of 16-bit stereo: six of the edits' blocks.
constexpr int sourceBytes = 6 << 20;

} // namespace

class TestEditJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stoppedPartWayLeavesNothing_data();
    void stoppedPartWayLeavesNothing();
    void jobTellsItsWayToTheEnd_data();
    void jobTellsItsWayToTheEnd();
    void cancelledJobLeavesNothing_data();
    void cancelledJobLeavesNothing();
    void failedWriteKeepsItsReason();
    void sharedAudioProblems_data();
    void sharedAudioProblems();

private:
    // Each kind of step, and the bytes of samples in the state it leads to.
    void kinds_data();
    EditRequest request(const QString &kind) const;
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString source;
    QString target;
    QString shared;
};

void TestEditJob::initTestCase()
{
    QVERIFY(dir.isValid());
    source = dir.filePath("state.wav");
    target = dir.filePath("next.wav");
    QVERIFY(wavbytes::writeBytes(source, wavbytes::simpleWav(2, 44100, 16, wavbytes::pattern(sourceBytes))));
    shared = dir.filePath("shared.wav");
    QVERIFY(wavbytes::writeBytes(shared, wavbytes::simpleWav(2, 44100, 16, wavbytes::pattern(1 << 20, 3))));
}

EditRequest TestEditJob::request(const QString &kind) const
{
    EditRequest r;
    r.kind = kind == "delete"                      ? EditRequest::Kind::Delete
             : kind == "crop"                      ? EditRequest::Kind::Crop
             : kind.startsWith("insert")           ? EditRequest::Kind::Insert
                                                   : EditRequest::Kind::Show;
    r.source = source;
    r.target = r.kind == EditRequest::Kind::Show ? QString() : target;
    r.startFraction = 0.25;
    r.endFraction = 0.5;
    r.audio = wavbytes::pattern(1 << 20, 3);
    if (kind == "insert shared") {
        // The same samples, from another program's file.
        r.audio.clear();
        r.sharedPath = shared;
        r.convertedPath = dir.filePath("converted.wav");
        r.maxSharedBytes = 1 << 24;
    }
    return r;
}

void TestEditJob::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("dataBytes");
    QTest::newRow("delete") << "delete" << qint64(sourceBytes - sourceBytes / 4);
    QTest::newRow("crop") << "crop" << qint64(sourceBytes / 4);
    QTest::newRow("insert") << "insert" << qint64(sourceBytes + (1 << 20));
    QTest::newRow("insert shared") << "insert shared" << qint64(sourceBytes + (1 << 20));
    QTest::newRow("show") << "show" << qint64(sourceBytes);
}

void TestEditJob::stoppedPartWayLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("stopAt");
    for (const char *kind : {"delete", "crop", "insert", "insert shared", "show"}) {
        QTest::addRow("%s, at once", kind) << QString(kind) << 0.0;
        QTest::addRow("%s, half way", kind) << QString(kind) << 0.5;
        QTest::addRow("%s, at the last block", kind) << QString(kind) << 1.0;
    }
}

// A stop at any point, even with every byte written, is a cancel: no target, no part file.
void TestEditJob::stoppedPartWayLeavesNothing()
{
    QFETCH(QString, kind);
    QFETCH(double, stopAt);
    const QStringList before = files();
    const QByteArray sourceBefore = wavbytes::readBytes(source);
    int calls = 0;
    const EditOutcome outcome = runEdit(request(kind), [&](double fraction) {
        ++calls;
        return fraction < stopAt;
    });
    QCOMPARE(int(outcome.result), int(FileEdit::Cancelled));
    QVERIFY(!outcome.summary);
    QVERIFY(calls > 0);
    QCOMPARE(files(), before);
    QVERIFY(wavbytes::readBytes(source) == sourceBefore);
}

void TestEditJob::jobTellsItsWayToTheEnd_data()
{
    kinds_data();
}

void TestEditJob::jobTellsItsWayToTheEnd()
{
    QFETCH(QString, kind);
    QFETCH(qint64, dataBytes);
    EditJob job(request(kind));
    QList<double> told;
    connect(&job, &EditJob::progress, this, [&](double fraction) { told.append(fraction); });
    QSignalSpy finished(&job, &EditJob::finished);
    job.start();
    QVERIFY(finished.wait(60000));
    QVERIFY(job.outcome().ok());
    QVERIFY(told.size() > 2);
    QCOMPARE(told.first(), 0.0);
    QCOMPARE(told.last(), 1.0);
    for (int i = 1; i < told.size(); ++i)
        QVERIFY(told.at(i) > told.at(i - 1));
    // The summary is of what the state holds.
    QVERIFY(job.outcome().summary);
    QCOMPARE(job.outcome().summary->frameCount(), dataBytes / 4);
    QCOMPARE(job.outcome().headers.frameBytes(), 4);
    if (kind != "show") {
        WavFile written;
        QVERIFY(readWavFile(target, &written));
        QCOMPARE(qint64(written.dataChunk().size()), dataBytes);
    }
}

void TestEditJob::cancelledJobLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"delete", "crop", "insert", "insert shared", "show"})
        QTest::addRow("%s", kind) << QString(kind);
}

// Cancelled as soon as it tells anything: however far it had come, cancelled() is told and
// nothing is left; a job gone with its result not taken leaves nothing either.
void TestEditJob::cancelledJobLeavesNothing()
{
    QFETCH(QString, kind);
    const QStringList before = files();
    {
        auto job = std::make_unique<EditJob>(request(kind));
        QSignalSpy cancelled(job.get(), &EditJob::cancelled);
        QSignalSpy finished(job.get(), &EditJob::finished);
        connect(job.get(), &EditJob::progress, job.get(), &EditJob::cancel);
        job->start();
        QVERIFY(cancelled.wait(60000));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(int(job->outcome().result), int(FileEdit::Cancelled));
        QCOMPARE(files(), before);
    }
    {
        EditJob job(request(kind));
        QSignalSpy finished(&job, &EditJob::finished);
        job.start();
        QVERIFY(finished.wait(60000));
    }
    QCOMPARE(files(), before);
    {
        EditJob job(request(kind));
        job.runHere();
        QVERIFY(job.outcome().ok());
        job.takeResult();
    }
    // Taken, the file is the caller's.
    if (kind != "show")
        QVERIFY(QFile::remove(target));
    QCOMPARE(files(), before);
}

// The system's reason is the worker's errno, kept for the window's message.
void TestEditJob::failedWriteKeepsItsReason()
{
    EditRequest r = request("delete");
    r.target = dir.filePath("no such folder/next.wav");
    EditJob job(r);
    QSignalSpy failed(&job, &EditJob::failed);
    job.start();
    QVERIFY(failed.wait(60000));
    QCOMPARE(int(job.outcome().result), int(FileEdit::WriteFailed));
    QCOMPARE(job.outcome().error, ENOENT);
}

void TestEditJob::sharedAudioProblems_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("result");
    const QByteArray frames = wavbytes::pattern(4000, 5);
    QTest::newRow("taken") << wavbytes::simpleWav(2, 44100, 16, frames) << qint64(1 << 20)
                           << int(EditOutcome::Shared::Taken) << int(FileEdit::Done);
    QTest::newRow("not one frame") << wavbytes::simpleWav(2, 44100, 16, QByteArray(3, 'x')) << qint64(1 << 20)
                                   << int(EditOutcome::Shared::NoAudio) << int(FileEdit::ReadFailed);
    QTest::newRow("too large") << wavbytes::simpleWav(2, 44100, 16, frames) << qint64(1000)
                               << int(EditOutcome::Shared::TooLarge) << int(FileEdit::ReadFailed);
}

// Another program's file, received as a work file, goes whatever came of the paste; what
// it held decides the outcome before anything is written.
void TestEditJob::sharedAudioProblems()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxBytes);
    QFETCH(int, problem);
    QFETCH(int, result);
    const QStringList before = files();
    const QString received = dir.filePath("received.wav");
    QVERIFY(wavbytes::writeBytes(received, bytes));
    EditRequest r = request("insert shared");
    r.sharedPath = received;
    r.sharedIsWorkFile = true;
    r.maxSharedBytes = maxBytes;
    const EditOutcome outcome = runEdit(r);
    QCOMPARE(int(outcome.shared), problem);
    QCOMPARE(int(outcome.result), result);
    QVERIFY(!QFile::exists(received));
    QCOMPARE(QFile::exists(target), outcome.ok());
    QFile::remove(target);
    QCOMPARE(files(), before);
}

QTEST_GUILESS_MAIN(TestEditJob)
#include "test_editjob.moc"
