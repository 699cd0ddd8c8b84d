// The practice record kept by the recording's session: what the user changes reaches the
// disk once the changes pause, what a load or an edit sets alone writes nothing, a record
// read at open is taken whole, and two sessions of one recording merge what each added.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "core/practice/practicestore.h"
#include "core/session/recordingsession.h"
#include "practicefixtures.h"

class TestSessionRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void changesReachTheDisk_data();
    void changesReachTheDisk();
    void recordTakenAtOpen();
    void twoSessionsMerge();
    void filtersRestored_data();
    void filtersRestored();

private:
    // A session with the recording open and its record (none yet) read.
    void open(RecordingSession *session);
    // The marks on disk, or "none" without a record.
    QString marksOnDisk() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    QString m_recording;
};

void TestSessionRecord::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_data = m_dir->filePath(QStringLiteral("data"));
    m_recording = m_dir->filePath(QStringLiteral("take.wav"));
    // The record names the recording by its path, size and time; its bytes are not read.
    QFile file(m_recording);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(4096, 'x')) == 4096);
}

void TestSessionRecord::open(RecordingSession *session)
{
    session->beginRecording(m_recording);
    session->setLengthMs(10000.0);
    session->restorePractice(m_data, [](const PracticeRecord &) {});
}

QString TestSessionRecord::marksOnDisk() const
{
    const PracticeRecordFile file = readPracticeRecord(m_data, m_recording);
    if (file.state != PracticeRecordFile::State::Valid)
        return QStringLiteral("none");
    return describeMarks(file.record.marks);
}

void TestSessionRecord::changesReachTheDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("onDisk");
    QTest::newRow("marker set") << "marker" << "a@1500";
    QTest::newRow("speed changed by the user") << "speed" << "";
    QTest::newRow("pause after each line") << "pause" << "";
    // An edit moves no mark of the recording as opened: nothing was practised.
    QTest::newRow("edit alone") << "edit" << "none";
    // A setting a load applies is no change by the user.
    QTest::newRow("volume set unannounced") << "volume" << "none";
}

void TestSessionRecord::changesReachTheDisk()
{
    QFETCH(QString, change);
    QFETCH(QString, onDisk);
    RecordingSession session;
    open(&session);
    if (change == "marker") {
        session.setMarks(marksFromText("a@1500"));
    } else if (change == "speed") {
        session.setSpeed(70);
        session.practice()->changed();
    } else if (change == "pause") {
        session.setPauseAfterEachLine(true);
    } else if (change == "edit") {
        session.recordEdit(QStringLiteral("Delete"), MarksEdit{MarksEdit::Kind::Delete, 0, 1000});
    } else {
        session.setVolume(20);
    }
    QTRY_VERIFY(!session.practice()->savePending());
    QCOMPARE(marksOnDisk(), onDisk);
    if (change == "speed")
        QCOMPARE(readPracticeRecord(m_data, m_recording).record.speedPercent, 70);
    QCOMPARE(readPracticeRecord(m_data, m_recording).record.pauseAfterEachLine, change == "pause");
}

void TestSessionRecord::recordTakenAtOpen()
{
    PracticeRecord saved;
    saved.marks = marksFromText("intro@1000 verse:2000-4000");
    saved.speedPercent = 80;
    saved.volume = 40;
    saved.cursorMs = 3000;
    saved.pauseAfterEachLine = true;
    QVERIFY(savePracticeRecord(m_data, m_recording, saved));
    const QByteArray written = readPracticeRecord(m_data, m_recording).bytes;

    RecordingSession session;
    session.beginRecording(m_recording);
    session.setLengthMs(10000.0);
    QSignalSpy marks(&session, &RecordingSession::marksChanged);
    int speedGiven = 0;
    session.restorePractice(m_data, [&](const PracticeRecord &record) { speedGiven = record.speedPercent; });
    QCOMPARE(speedGiven, 80);
    QCOMPARE(marks.count(), 1);
    QCOMPARE(describeMarks(session.marks()), QString("intro@1000 verse:2000-4000"));
    QCOMPARE(session.settings().volume, 40);
    QCOMPARE(session.cursorMs(), 3000.0);
    QVERIFY(session.pauseAfterEachLine());
    // What the record set is where changes start from: nothing to save.
    QVERIFY(!session.practice()->savePending());
    QVERIFY(session.practice()->saveNow());
    QCOMPARE(readPracticeRecord(m_data, m_recording).bytes, written);

    // Another recording opened: this one's record is not written with the other's marks.
    session.beginRecording(m_dir->filePath(QStringLiteral("gone.wav")));
    session.setMarks(marksFromText("b@500"));
    QVERIFY(!session.practice()->savePending());
    QVERIFY(session.practice()->saveNow());
    QCOMPARE(marksOnDisk(), QString("intro@1000 verse:2000-4000"));
}

void TestSessionRecord::twoSessionsMerge()
{
    RecordingSession first;
    RecordingSession second;
    open(&first);
    open(&second);
    first.setMarks(marksFromText("a@1000"));
    QVERIFY(first.practice()->saveNow());
    second.setMarks(marksFromText("b@2000"));
    QVERIFY(second.practice()->saveNow());
    QCOMPARE(marksOnDisk(), QString("a@1000 b@2000"));
}

void TestSessionRecord::filtersRestored_data()
{
    QTest::addColumn<bool>("kept"); // the record holds the filters, or was written before them
    QTest::newRow("record with filters") << true;
    QTest::newRow("older record without them") << false;
}

// The filters the user chose are saved with the record and set again when the recording is
// opened; a record without them leaves none, not those of the recording open before.
void TestSessionRecord::filtersRestored()
{
    QFETCH(bool, kept);
    FilterSettings chosen;
    chosen.channels = ChannelMode::Mono;
    chosen.lowCutHz = 80.0;
    chosen.highCutHz = 5000.0;
    {
        RecordingSession session;
        open(&session);
        QVERIFY(session.chooseFilters(chosen));
        QTRY_VERIFY(!session.practice()->savePending());
    }
    PracticeRecordFile file = readPracticeRecord(m_data, m_recording);
    QCOMPARE(int(file.state), int(PracticeRecordFile::State::Valid));
    QVERIFY(file.record.filters == chosen);
    if (!kept) {
        QJsonObject json = QJsonDocument::fromJson(file.bytes).object();
        QVERIFY(json.contains("filters"));
        json.remove("filters");
        QFile out(practiceRecordPath(m_data, m_recording));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(out.write(QJsonDocument(json).toJson()) > 0);
    }

    RecordingSession reopened;
    FilterSettings before;
    before.channels = ChannelMode::Swap;
    before.centre = CentreMode::RemoveCentre;
    reopened.setFilters(before);
    open(&reopened);
    QVERIFY(reopened.settings().filters == (kept ? chosen : FilterSettings()));
    // What the record set is no change of the user's.
    QVERIFY(!reopened.practice()->savePending());
}

QTEST_GUILESS_MAIN(TestSessionRecord)
#include "test_sessionrecord.moc"
