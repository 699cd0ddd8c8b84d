// What is kept of a recording between sessions: the record file beside config.ini, read back
// only for the recording as it was saved, never harmed by a bad record or a failed write.
#include <QtTest>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/practice/practicemerge.h"
#include "core/practice/practicestore.h"
#include "practicefixtures.h"

// Saves practice records to disk, alters the stored JSON, the recording or the folder around them,
// and checks what a later load, save or merge makes of it. Every row gets a fresh temporary folder
// from init(), and saveSample() puts the usual starting record into it. Records are compared
// largely as text: describeRecord() prints one, recordFromText() reads one back. The merge tests
// work on three records in memory, while the tests with several writers pass what
// readPracticeRecord() returned on to storePracticeRecord(), which can so tell whether the file
// changed in between.
Q_DECLARE_METATYPE(SubtitleLines)
Q_DECLARE_METATYPE(FilterSettings)

namespace {

// The subtitles' and the lines' fields, those that are not none.
QString describeLineFields(const PracticeRecord &record)
{
    // Each piece starts with its own space, so a record without any of these fields adds nothing
    // between the cursor and the marks.
    QString text;
    // Track and line are printed with a path or not at all: lines that belong to no file leave
    // both out of the text, which is why linesKept() compares the line by itself.
    if (!record.subtitlePath.isEmpty())
        text += QString(" subtitles=%1 track=%2 line=%3").arg(record.subtitlePath).arg(record.subtitleTrack).arg(record.line);
    if (!record.translationPath.isEmpty())
        text += QString(" translation=%1 translationTrack=%2").arg(record.translationPath).arg(record.translationTrack);
    if (record.hideText)
        text += " hideText=1";
    if (record.revealAfterPlayed)
        text += " revealAfterPlayed=1";
    return text;
}

// The text form that the tables and comparisons use. The first five fields keep this order because
// roundTrip() reads them by index, and the marks come last because their names may hold spaces.
// Engine, formants, filters, pause and the lines themselves are not in it, so tests of those
// compare them directly.
QString describeRecord(const PracticeRecord &record)
{
    return QString("speed=%1 pitch=%2 processor=%3 volume=%4 cursor=%5%6 marks=%7")
        .arg(record.speedPercent)
        .arg(record.pitchSemitones)
        .arg(record.processingMethod)
        .arg(record.volume)
        .arg(record.cursorMs)
        .arg(describeLineFields(record))
        .arg(describeMarks(record.marks));
}

// "speed=70 cursor=5 marks=a@100 x:0-10" (describeRecord's fields): those not named keep
// the defaults.
PracticeRecord recordFromText(const QString &text)
{
    // Whatever follows the first "marks=" goes to the marks, spaces included; without it that part
    // is empty. "speed=70 marks=a@100 l:0-10" gives "a@100 l:0-10" here and leaves "speed=70 " for
    // the loop below.
    PracticeRecord record;
    record.marks = marksFromText(text.section("marks=", 1));
    for (const QString &field : text.section("marks=", 0, 0).split(' ', Qt::SkipEmptyParts)) {
        const QString key = field.section('=', 0, 0);
        // Cut at the first '=' alone, so a value may hold further ones. It can't hold a space,
        // since the fields were split at spaces: paths in the tables have to do without.
        const QString value = field.section('=', 1);
        // A key not listed here is passed over silently, so a misspelt field in a table row leaves
        // the default in place and does not fail by itself.
        if (key == "speed")
            record.speedPercent = value.toInt();
        else if (key == "pitch")
            record.pitchSemitones = value.toDouble();
        else if (key == "processor")
            record.processingMethod = value.toInt();
        else if (key == "volume")
            record.volume = value.toInt();
        else if (key == "cursor")
            record.cursorMs = value.toLongLong();
        else if (key == "subtitles")
            record.subtitlePath = value;
        else if (key == "track")
            record.subtitleTrack = value.toInt();
        else if (key == "line")
            record.line = value.toInt();
        else if (key == "translation")
            record.translationPath = value;
        else if (key == "translationTrack")
            record.translationTrack = value.toInt();
        else if (key == "hideText")
            record.hideText = value == "1";
        else if (key == "revealAfterPlayed")
            record.revealAfterPlayed = value == "1";
    }
    return record;
}

// The record that saveSample() stores. Its marks are repeated literally in broughtIntoRange_data()
// and mergedWithAnotherWriter(), so a change here has to be made there too. Subtitles, engine,
// filters and pause keep their defaults for the tests that set them.
PracticeRecord sampleRecord()
{
    PracticeRecord record;
    record.marks = marksFromText("verse@1200 chorus@45000 solo:60000-75500 ending:90000-95000");
    record.speedPercent = 75;
    record.pitchSemitones = -2.5;
    record.processingMethod = 2;
    record.volume = 40;
    record.cursorMs = 61234;
    return record;
}

// Counts the messages printed while it lives.
class MessageCounter
{
public:
    // A message handler is a plain function without an object, hence the static counters, set to
    // zero for each new counter. Two counters must not live at once: the second would take count()
    // itself for the previous handler, and count() would then call itself without end.
    MessageCounter()
    {
        s_all = 0;
        s_warnings = 0;
        s_previous = qInstallMessageHandler(&MessageCounter::count);
    }
    // Puts the former handler back, so messages printed after the scope go uncounted.
    ~MessageCounter() { qInstallMessageHandler(s_previous); }
    int all() const { return s_all; }
    int warnings() const { return s_warnings; }

private:
    static void count(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        ++s_all;
        // Debug and info messages raise the total alone; ignored() allows one of those but no
        // warning.
        if (type == QtWarningMsg || type == QtCriticalMsg)
            ++s_warnings;
        // Passed on to the handler that was there before, so the message still reaches the test's
        // log.
        s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_all = 0;
    static inline int s_warnings = 0;
};

// Gives empty bytes for an empty file and equally for a missing one, a folder or one that can't be
// opened. Tests that compare before and after lean on this: a record that is absent both times
// compares equal.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. The parent folder has to exist already, which is why failedWrite()
// calls mkpath() before it.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// QtTest runs each private slot as a test, once per row of the _data slot of the same name, with
// init() and cleanup() around every row. Files therefore don't carry over from row to row, but
// process-wide state does: a test that changes the current folder, a signal handler or a resource
// limit has to put it back.
class TestPracticeRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void storedFile();
    void recordName();
    void ignored_data();
    void ignored();
    void broughtIntoRange_data();
    void broughtIntoRange();
    void engineKept_data();
    void engineKept();
    void filtersKept_data();
    void filtersKept();
    void pauseAfterEachLineKept_data();
    void pauseAfterEachLineKept();
    void failedWrite_data();
    void failedWrite();
    void notThroughLinks_data();
    void notThroughLinks();
    void ignoredKeptAsBackup_data();
    void ignoredKeptAsBackup();
    void merge_data();
    void merge();
    void linesKept_data();
    void linesKept();
    void subtitlesMerged_data();
    void subtitlesMerged();
    void mergedWithAnotherWriter();
    void filtersMerged_data();
    void filtersMerged();
    void capped_data();
    void capped();

private:
    // A recording in a fresh folder, with a record saved for it.
    void saveSample();
    // Worked out anew at each call and creates nothing; the file need not exist.
    QString recordPath() const { return practiceRecordPath(m_data, m_recording); }
    // An empty object when the file is missing, is no JSON or holds something other than an object
    // at the top.
    QJsonObject storedJson() const { return QJsonDocument::fromJson(readAll(recordPath())).object(); }
    QStringList practiceEntries() const
    {
        // QDir::System is what makes dangling links and named pipes appear in the list;
        // notThroughLinks() needs to see both.
        return QDir(m_data + "/practice").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Owns the folder on disk: replacing or resetting the pointer deletes it with everything
    // inside.
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_data;
    QString m_recording;
};

void TestPracticeRecord::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Just a path: the folder is not created here, so the first save of a row has to make it,
    // along with "practice" below it.
    m_data = m_dir->filePath("data");
    m_recording = m_dir->filePath("song.wav");
    // storedFile() expects this size of 1000 bytes in the record.
    QVERIFY(writeAll(m_recording, QByteArray(1000, 'w')));
}

// Runs after a failed row as well, as a failed check leaves just the test function. Where a row
// made no practice folder, setting the permissions fails without effect and the result is not
// looked at.
void TestPracticeRecord::cleanup()
{
    // A folder left read-only by a failed check would not be removed.
    QFile::setPermissions(m_data + "/practice", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

// Loading right after saving shows that the record is accepted before a test tampers with it, so a
// later refusal can be put down to the change. A check that fails here returns from this helper
// alone; the calling test runs on, though it is reported as failed.
void TestPracticeRecord::saveSample()
{
    QVERIFY(savePracticeRecord(m_data, m_recording, sampleRecord()));
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
}

void TestPracticeRecord::roundTrip_data()
{
    // One text serves as both input and expected result: roundTrip() builds the record from it and
    // wants the same text back after loading.
    QTest::addColumn<QString>("record");

    QTest::newRow("as a recording first opens") << describeRecord(PracticeRecord());
    QTest::newRow("every field") << describeRecord(sampleRecord());
    // Two markers share position 0 and must come back in the order given. The names hold quotes, a
    // backslash and braces, which JSON has to escape or keep apart from its own syntax. 36000000
    // ms is ten hours.
    QTest::newRow("names of any text, markers at one place")
        << "speed=200 pitch=12 processor=1 volume=0 cursor=0 marks=\"é\"@0 a\\b@0 {}@36000000 «»:10-20";
    QTest::newRow("lowest values") << "speed=25 pitch=-12 processor=2 volume=0 cursor=0 marks=";
    // 0.1 has no exact binary form, yet the pitch has to compare equal after its trip through the
    // JSON text.
    QTest::newRow("ten hours in") << "speed=100 pitch=0.1 processor=1 volume=100 cursor=36000000 marks=x:35000000-36000000";
    QTest::newRow("subtitles, translation, Hide Text")
        << "speed=100 pitch=0 processor=1 volume=75 cursor=0 subtitles=/a/film.mkv track=1 line=7 "
           "translation=/a/film.de.srt translationTrack=-1 hideText=1 revealAfterPlayed=1 marks=";
}

void TestPracticeRecord::roundTrip()
{
    QFETCH(QString, record);

    // The text is parsed back the way describeRecord prints it.
    PracticeRecord saved;
    // Cut off at " marks=" first, as names of marks may contain spaces. The indexes below follow
    // describeRecord(): 0 speed, 1 pitch, 2 processor, 3 volume, 4 cursor.
    const QStringList fields = record.section(" marks=", 0, 0).split(' ');
    const auto value = [&](int i) { return fields.at(i).section('=', 1); };
    saved.speedPercent = value(0).toInt();
    saved.pitchSemitones = value(1).toDouble();
    saved.processingMethod = value(2).toInt();
    saved.volume = value(3).toInt();
    saved.cursorMs = value(4).toLongLong();
    saved.marks = marksFromText(record.section(" marks=", 1));
    // The subtitle and line fields appear in the text just when set, so they have no fixed index
    // and are looked up by key instead.
    const PracticeRecord lineFields = recordFromText(record);
    saved.subtitlePath = lineFields.subtitlePath;
    saved.subtitleTrack = lineFields.subtitleTrack;
    saved.line = lineFields.line;
    saved.translationPath = lineFields.translationPath;
    saved.translationTrack = lineFields.translationTrack;
    saved.hideText = lineFields.hideText;
    saved.revealAfterPlayed = lineFields.revealAfterPlayed;
    // Checks the parsing itself: without this, a field misread here would be saved and loaded
    // faithfully and the mistake would show up as a fault of the store.
    QCOMPARE(describeRecord(saved), record);

    QVERIFY(savePracticeRecord(m_data, m_recording, saved));
    PracticeRecord loaded;
    // A volume that no row spells out, so a load that left the field alone would be noticed.
    loaded.volume = 13;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    QCOMPARE(describeRecord(loaded), record);
    // The comparison with == also covers what the text leaves out, such as the filters.
    QVERIFY(loaded == saved);
}

void TestPracticeRecord::storedFile()
{
    saveSample();
    // The second save goes to the same path, so the file has to end up with the added marker,
    // which the last check of this test looks for.
    PracticeRecord changed = sampleRecord();
    changed.marks.addMarker(5, "again");
    QVERIFY(savePracticeRecord(m_data, m_recording, changed)); // replaces the first

    const QString other = m_dir->filePath("other.wav");
    QVERIFY(writeAll(other, "o"));
    QVERIFY(savePracticeRecord(m_data, other, PracticeRecord()));

    // No temporary file is left behind: only the two records.
    QStringList expected{QFileInfo(recordPath()).fileName(), QFileInfo(practiceRecordPath(m_data, other)).fileName()};
    // entryList() sorts by name, while the order of two hashes can't be known beforehand.
    expected.sort();
    QCOMPARE(QDir(m_data + "/practice").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), expected);

    // The record names the recording as it was saved.
    const QJsonObject json = storedJson();
    const QFileInfo recording(m_recording);
    QCOMPARE(json.value("version").toInt(), 1);
    QCOMPARE(json.value("path").toString(), recording.absoluteFilePath());
    // JSON numbers are read as doubles. Sizes and milliseconds since 1970 lie far below 2^53, so
    // the way back to qint64 is exact.
    QCOMPARE(qint64(json.value("size").toDouble()), qint64(1000));
    QCOMPARE(qint64(json.value("modified").toDouble()), recording.lastModified().toMSecsSinceEpoch());
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    QCOMPARE(describeMarks(loaded.marks), describeMarks(changed.marks));
}

void TestPracticeRecord::recordName()
{
    // The file name is the SHA-1 of the recording's absolute path in UTF-8, as 40 hex digits.
    // Computing it independently here pins the name: under any other scheme, records already saved
    // would no longer be found.
    const QByteArray hash = QCryptographicHash::hash(QFileInfo(m_recording).absoluteFilePath().toUtf8(),
        QCryptographicHash::Sha1).toHex();
    QCOMPARE(recordPath(), m_data + "/practice/" + hash + ".json");

    // The same recording reached another way has the same record.
    QVERIFY(QDir(m_dir->path()).mkdir("sub"));
    // The current folder belongs to the whole process, so it is remembered and set back before the
    // record is loaded by its absolute path.
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Has to lead to the same hash as the plain path, so both the relative start and the ".." must
    // be resolved first. "sub" was created because the system can't follow "sub/.." through a
    // folder that doesn't exist.
    const QString relative = "sub/../song.wav";
    QCOMPARE(practiceRecordPath(m_data, relative), recordPath());
    QVERIFY(savePracticeRecord(m_data, relative, sampleRecord()));
    QVERIFY(QDir::setCurrent(current));
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    QVERIFY(loaded == sampleRecord());
    QVERIFY(practiceRecordPath(m_data, m_dir->filePath("other.wav")) != recordPath());
}

void TestPracticeRecord::ignored_data()
{
    // "bytes": the record's bytes become value; "truncate": cut in half; "field": key set to
    // value in the record (removed when undefined); "recording"/"record": the file changed so.
    QTest::addColumn<QString>("change");
    // For "field" rows this is the JSON key; for "recording" and "record" rows it names what is
    // done to the file.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");

    // Undefined, not null: null is a value that could be stored in a field, whereas undefined
    // tells ignored() to take the field out.
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("not JSON") << "bytes" << "" << QJsonValue("this is no record");
    QTest::newRow("empty") << "bytes" << "" << QJsonValue("");
    QTest::newRow("truncated") << "truncate" << "" << none;
    QTest::newRow("JSON array") << "bytes" << "" << QJsonValue("[{\"version\": 1}]");
    QTest::newRow("another object") << "bytes" << "" << QJsonValue("{\"volume\": 50}");
    QTest::newRow("newer version") << "field" << "version" << QJsonValue(2);
    QTest::newRow("older version") << "field" << "version" << QJsonValue(0);
    // The right number in the wrong type is refused as well.
    QTest::newRow("version as text") << "field" << "version" << QJsonValue("1");
    QTest::newRow("no version") << "field" << "version" << none;
    QTest::newRow("speed as text") << "field" << "speed" << QJsonValue("75");
    // A wrong type makes the whole record ignored, whereas a missing "finer" is accepted as off,
    // as engineKept() checks.
    QTest::newRow("finer engine as a number") << "field" << "finer" << QJsonValue(1);
    QTest::newRow("no cursor") << "field" << "cursor" << none;
    QTest::newRow("size as text") << "field" << "size" << QJsonValue("1000");
    QTest::newRow("no loops") << "field" << "loops" << none;
    QTest::newRow("markers not a list") << "field" << "markers" << QJsonValue(QJsonObject{});
    QTest::newRow("marker a number") << "field" << "markers" << QJsonValue(QJsonArray{5});
    QTest::newRow("marker name a number") << "field" << "markers"
        << QJsonValue(QJsonArray{QJsonObject{{"position", 1}, {"name", 3}}});
    // One incomplete loop discards the entire record. Subtitle lines are treated more leniently:
    // linesKept() expects a bad item to be dropped and the others kept.
    QTest::newRow("loop without end") << "field" << "loops"
        << QJsonValue(QJsonArray{QJsonObject{{"name", "x"}, {"start", 1}}});
    // The file name still fits the recording, so it is the path stored inside that must give the
    // mismatch away.
    QTest::newRow("record of another recording") << "field" << "path" << QJsonValue("/elsewhere/song.wav");
    QTest::newRow("recording grown") << "recording" << "grow" << none;
    QTest::newRow("recording modified") << "recording" << "touch" << none;
    QTest::newRow("recording gone") << "recording" << "remove" << none;
    QTest::newRow("no record") << "record" << "remove" << none;
    QTest::newRow("record a folder") << "record" << "folder" << none;
}

void TestPracticeRecord::ignored()
{
    // Each branch spoils one thing after a good save; the load must then refuse, leave the
    // caller's record untouched, print no warning and leave the file as it is.
    QFETCH(QString, change);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);

    saveSample();
    const QString path = recordPath();
    QFile recording(m_recording);
    // Taken before the change, so that the "grow" row can set the old time again and differ in
    // size alone.
    const QDateTime modified = QFileInfo(m_recording).lastModified();
    if (change == "bytes") {
        QVERIFY(writeAll(path, value.toString().toUtf8()));
    } else if (change == "truncate") {
        // Half of the JSON text lacks its closing brace and can't be parsed.
        const QByteArray bytes = readAll(path);
        QVERIFY(writeAll(path, bytes.left(bytes.size() / 2)));
    } else if (change == "field") {
        QJsonObject json = storedJson();
        if (value.isUndefined())
            json.remove(key);
        else
            json.insert(key, value);
        QVERIFY(writeAll(path, QJsonDocument(json).toJson()));
    } else if (key == "grow") {
        // Same time, other size.
        QVERIFY(recording.open(QIODevice::Append) && recording.write("x") == 1 && recording.flush());
        // Follows the flush() on purpose: bytes still in the buffer would be written at close()
        // and give the file a new time again.
        QVERIFY(recording.setFileTime(modified, QFileDevice::FileModificationTime));
        recording.close();
    } else if (key == "touch") {
        QVERIFY(recording.open(QIODevice::ReadWrite));
        // The size stays the same and just the time moves, by two seconds, well above the
        // millisecond the record is kept in.
        QVERIFY(recording.setFileTime(modified.addSecs(2), QFileDevice::FileModificationTime));
        recording.close();
    } else if (change == "recording") {
        QVERIFY(recording.remove());
    } else {
        QVERIFY(QFile::remove(path));
        if (key == "folder")
            QVERIFY(QDir().mkdir(path));
    }
    // Read after the change, as what the load has to leave in place; empty where the record was
    // removed or is now a folder.
    const QByteArray stored = readAll(path);

    PracticeRecord loaded;
    loaded.volume = 13;
    // Created after the setup, so the messages counted are those of the load.
    MessageCounter messages;
    QVERIFY(!loadPracticeRecord(m_data, m_recording, &loaded));
    QCOMPARE(loaded.volume, 13); // untouched
    QCOMPARE(messages.warnings(), 0);
    QVERIFY(messages.all() <= 1);
    QCOMPARE(readAll(path), stored); // left in place
    // The record is missing in one row alone, the one that removed it without putting a folder in
    // its place.
    QCOMPARE(QFileInfo::exists(path), change != "record" || key == "folder");
}

void TestPracticeRecord::broughtIntoRange_data()
{
    // A field of a stored sample record set to value reads back as shown (the rest unchanged).
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("shown");

    // Positions are doubles here, as in JSON, so that rows can give values that no integer type
    // holds, such as 1e300 below.
    const auto marker = [](double position, const QString &name) {
        return QJsonObject{{"position", position}, {"name", name}};
    };
    const auto loop = [](const QString &name, double start, double end) {
        return QJsonObject{{"name", name}, {"start", start}, {"end", end}};
    };
    QTest::newRow("cursor before the start") << "cursor" << QJsonValue(-5) << "cursor=0";
    QTest::newRow("cursor not whole") << "cursor" << QJsonValue(99.6) << "cursor=100";
    QTest::newRow("speed too low") << "speed" << QJsonValue(10) << "speed=25";
    // Far beyond the range of int, so the value has to be limited while it is still a double;
    // converting it first would be undefined.
    QTest::newRow("speed too high") << "speed" << QJsonValue(1e300) << "speed=200";
    QTest::newRow("pitch too high") << "pitch" << QJsonValue(30) << "pitch=12";
    QTest::newRow("pitch in hundredths") << "pitch" << QJsonValue(1.26) << "pitch=1.26";
    // The pitch is kept to hundredths: 1.264 becomes 1.26, while 1.26 in the row above stays as it
    // is.
    QTest::newRow("pitch in thousandths") << "pitch" << QJsonValue(1.264) << "pitch=1.26";
    QTest::newRow("no such processor") << "processor" << QJsonValue(7) << "processor=1";
    QTest::newRow("volume too high") << "volume" << QJsonValue(150) << "volume=100";
    QTest::newRow("volume below 0") << "volume" << QJsonValue(-3) << "volume=0";
    // The marker at -100 moves to 0, then the three are put in order: a@0, c@20, b@50. The
    // sample's loops stay.
    QTest::newRow("markers out of order or before the start") << "markers"
        << QJsonValue(QJsonArray{marker(50, "b"), marker(-100, "a"), marker(20, "c")})
        << "marks=a@0 c@20 b@50 solo:60000-75500 ending:90000-95000";
    // x starts at -50 and is cut to 0-100. "reversed" and "empty" have no length and are dropped,
    // and so is the loop from -100 to -50, which shrinks to 0-0. The end of y, 1e300, comes down
    // to 9007199254740992, which is 2^53.
    QTest::newRow("loops out of range or empty") << "loops"
        << QJsonValue(QJsonArray{loop("x", -50, 100), loop("reversed", 300, 200), loop("empty", 100, 100),
               loop("before the start", -100, -50), loop("y", 100, 1e300)})
        << "marks=verse@1200 chorus@45000 x:0-100 y:100-9007199254740992";
}

void TestPracticeRecord::broughtIntoRange()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, shown);

    saveSample();
    QJsonObject json = storedJson();
    json.insert(key, value);
    QVERIFY(writeAll(recordPath(), QJsonDocument(json).toJson()));
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));

    // Taken from the expected text rather than from the key, since "markers" and "loops" both show
    // up under "marks".
    const QString name = shown.section('=', 0, 0);
    QString expected = describeRecord(sampleRecord());
    // Puts the expected field into the sample's text: "cursor=61234" becomes "cursor=0", for
    // instance. A plain field ends at the next space, but the marks contain spaces and run to the
    // end of the text. Every other field must then match the sample.
    expected.replace(QRegularExpression(name == "marks" ? QString("marks=.*") : "\\b" + name + "=\\S*"), shown);
    QCOMPARE(describeRecord(loaded), expected);
}

void TestPracticeRecord::engineKept_data()
{
    QTest::addColumn<bool>("finer");
    QTest::addColumn<bool>("formants");
    QTest::addColumn<bool>("stripped"); // the fields taken out, as a record of before them
    QTest::newRow("R2") << false << false << false;
    QTest::newRow("finer") << true << false << false;
    QTest::newRow("formants") << false << true << false;
    QTest::newRow("both") << true << true << false;
    QTest::newRow("older record reads as R2") << true << true << true;
}

// The engine and formants go with the record and come back as they were; a record written
// before they were kept still reads, with both off.
void TestPracticeRecord::engineKept()
{
    QFETCH(bool, finer);
    QFETCH(bool, formants);
    QFETCH(bool, stripped);
    PracticeRecord saved = sampleRecord();
    saved.finerEngine = finer;
    saved.keepFormants = formants;
    QVERIFY(savePracticeRecord(m_data, m_recording, saved));
    if (stripped) {
        QJsonObject json = storedJson();
        // Makes sure that the fields are stored under these names; if they were renamed, removing
        // them would change nothing and the row would no longer test an older record.
        QVERIFY(json.contains("finer") && json.contains("formants"));
        json.remove("finer");
        json.remove("formants");
        QVERIFY(writeAll(recordPath(), QJsonDocument(json).toJson()));
    }
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    QCOMPARE(loaded.finerEngine, finer && !stripped);
    QCOMPARE(loaded.keepFormants, formants && !stripped);
    // Neither setting is part of this text, so it shows that the other fields survive whether or
    // not the two are there.
    QCOMPARE(describeRecord(loaded), describeRecord(saved));
}

void TestPracticeRecord::filtersKept_data()
{
    // The filters saved, what is done to the stored "filters" field, and what reads back.
    QTest::addColumn<FilterSettings>("saved");
    QTest::addColumn<QString>("change");
    QTest::addColumn<FilterSettings>("loaded");

    // Fields not set here keep their defaults, so each of these settings tries a few fields at a
    // time.
    FilterSettings monoBand;
    monoBand.channels = ChannelMode::Mono;
    monoBand.lowCutHz = 150.0;
    monoBand.highCutHz = 4000.0;
    FilterSettings leftNoCentre;
    leftNoCentre.channels = ChannelMode::LeftOnly;
    leftNoCentre.centre = CentreMode::RemoveCentre;
    leftNoCentre.centreAmount = 60;
    leftNoCentre.keepBassBelowHz = 220.0;
    FilterSettings swapCentre;
    swapCentre.channels = ChannelMode::Swap;
    swapCentre.centre = CentreMode::CentreOnly;
    swapCentre.highCutHz = 8000.0;
    FilterSettings right;
    right.channels = ChannelMode::RightOnly;
    // What the "out of range" change should read back as: a low cut of 3 Hz is raised to 20, a
    // high cut of 1e9 lowered to 20000 and a centre amount of 400 lowered to 100. Mono is not
    // touched by the change and stays.
    FilterSettings pastRange = monoBand;
    pastRange.lowCutHz = 20.0;
    pastRange.highCutHz = 20000.0;
    pastRange.centreAmount = 100;

    QTest::newRow("mono and a band") << monoBand << "" << monoBand;
    QTest::newRow("left only, part of the centre taken out") << leftNoCentre << "" << leftNoCentre;
    QTest::newRow("swapped, centre only, high cut") << swapCentre << "" << swapCentre;
    QTest::newRow("right only") << right << "" << right;
    QTest::newRow("none") << FilterSettings() << "" << FilterSettings();
    QTest::newRow("older record without them reads as none") << monoBand << "remove" << FilterSettings();
    QTest::newRow("not an object reads as none") << monoBand << "text" << FilterSettings();
    // Starts from a record whose sole filter is its channel mode, so once the unknown mode is
    // dropped the result equals no filters at all.
    QTest::newRow("a mode of a later program reads as none of it") << right << "unknown modes" << FilterSettings();
    QTest::newRow("frequencies beyond hearing brought into it") << monoBand << "out of range" << pastRange;
}

// The filters go with the record and come back as they were; a record written before they
// were kept, or with them unreadable, still reads, with no filter.
void TestPracticeRecord::filtersKept()
{
    QFETCH(FilterSettings, saved);
    QFETCH(QString, change);
    QFETCH(FilterSettings, loaded);
    PracticeRecord record = sampleRecord();
    record.filters = saved;
    QVERIFY(savePracticeRecord(m_data, m_recording, record));
    QJsonObject json = storedJson();
    // Holds for the row without filters too: the object is written even when it has nothing to
    // switch on.
    QVERIFY(json.value("filters").isObject());
    if (change == "remove") {
        json.remove("filters");
    } else if (change == "text") {
        json.insert("filters", "mono");
    } else if (change == "unknown modes") {
        QJsonObject filters = json.value("filters").toObject();
        filters.insert("channels", "surround");
        filters.insert("centre", "karaoke");
        json.insert("filters", filters);
    } else if (change == "out of range") {
        QJsonObject filters = json.value("filters").toObject();
        filters.insert("lowCut", 3.0);
        filters.insert("highCut", 1e9);
        filters.insert("centreAmount", 400);
        json.insert("filters", filters);
    }
    QVERIFY(writeAll(recordPath(), QJsonDocument(json).toJson()));
    PracticeRecord read;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &read));
    QVERIFY(read.filters == loaded);
    // The rest of the record is untouched by them.
    QCOMPARE(describeRecord(read), describeRecord(record));
    // Rows that changed the stored field have to read back a different record, so a new row with a
    // change must expect filters other than those it saved.
    QCOMPARE(read == record, change.isEmpty());
}

void TestPracticeRecord::filtersMerged_data()
{
    // The channels of the base record, ours, theirs and the merge.
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("ours");
    QTest::addColumn<int>("theirs");
    QTest::addColumn<int>("merged");
    // The columns hold the modes as int because ChannelMode is not declared as a metatype here.
    const int stereo = int(ChannelMode::Stereo), mono = int(ChannelMode::Mono), left = int(ChannelMode::LeftOnly);
    QTest::newRow("changed by us") << stereo << mono << stereo << mono;
    QTest::newRow("changed by them") << stereo << stereo << left << left;
    QTest::newRow("changed by both: ours") << stereo << mono << left << mono;
    // Base and ours agree on mono, so the change is theirs, and taking a filter off counts as a
    // change like any other.
    QTest::newRow("taken off by them") << mono << mono << stereo << stereo;
}

// Two windows of one recording: the filters one of them changed are kept with the other's
// record, as the speed is.
void TestPracticeRecord::filtersMerged()
{
    QFETCH(int, base);
    QFETCH(int, ours);
    QFETCH(int, theirs);
    QFETCH(int, merged);
    const auto record = [](int channels) {
        PracticeRecord r = sampleRecord();
        r.filters.channels = ChannelMode(channels);
        // The low cut goes with mono, so a merge that carried over the channels alone is caught:
        // "changed by us" expects mono with 150 Hz and would get mono with 0.
        r.filters.lowCutHz = channels == int(ChannelMode::Mono) ? 150.0 : 0.0;
        return r;
    };
    const PracticeRecord result = mergePracticeRecords(record(base), record(ours), record(theirs));
    QVERIFY(result.filters == record(merged).filters);
}

void TestPracticeRecord::pauseAfterEachLineKept_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("stripped"); // the field taken out, as a record of before it
    QTest::newRow("off") << false << false;
    QTest::newRow("on") << true << false;
    QTest::newRow("older record reads as off") << true << true;
}

void TestPracticeRecord::pauseAfterEachLineKept()
{
    QFETCH(bool, on);
    QFETCH(bool, stripped);
    PracticeRecord saved = sampleRecord();
    saved.pauseAfterEachLine = on;
    QVERIFY(savePracticeRecord(m_data, m_recording, saved));
    if (stripped) {
        QJsonObject json = storedJson();
        QVERIFY(json.contains("pauseAfterEachLine"));
        json.remove("pauseAfterEachLine");
        QVERIFY(writeAll(recordPath(), QJsonDocument(json).toJson()));
    }
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    // A record without the field loads and reads as off, even though the saved one had it on.
    QCOMPARE(loaded.pauseAfterEachLine, on && !stripped);
    // Another writer's change of it is kept in a merge; ours wins over theirs.
    PracticeRecord theirs = saved;
    theirs.pauseAfterEachLine = !on;
    // Base and ours are the same record here, so the one change is theirs and must be taken.
    QCOMPARE(mergePracticeRecords(saved, saved, theirs).pauseAfterEachLine, !on);
    // Now base and theirs agree and ours differs, so ours is kept. Both sides changing a bool
    // would mean the same new value, so there is no conflict to try.
    QCOMPARE(mergePracticeRecords(theirs, saved, theirs).pauseAfterEachLine, on);
}

void TestPracticeRecord::failedWrite_data()
{
    QTest::addColumn<QString>("failure");

    QTest::newRow("practice folder is a file") << "folder is a file";
    QTest::newRow("record is a folder") << "record is a folder";
    QTest::newRow("practice folder read-only") << "read-only";
    QTest::newRow("disk full while writing") << "full";
    QTest::newRow("recording gone") << "no recording";
}

void TestPracticeRecord::failedWrite()
{
    QFETCH(QString, failure);

    const QString folder = m_data + "/practice";
    if (failure == "folder is a file") {
        // With a plain file called "practice", the folder can't be created and no record can be
        // placed below it.
        QVERIFY(QDir().mkpath(m_data) && writeAll(folder, "in the way"));
    } else if (failure == "record is a folder") {
        // mkpath() turns the record's own path into a folder, and makes the practice folder on the
        // way.
        QVERIFY(QDir().mkpath(recordPath()));
    } else {
        saveSample();
    }
    // Empty for the two rows that began without a record; the check for an intact old record
    // further down skips them for that reason.
    const QByteArray stored = readAll(recordPath());
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // Must come out longer than the stored record, or the size limit of the "full" row would not
    // be reached.
    PracticeRecord larger = sampleRecord();
    for (int i = 0; i < 20; ++i)
        larger.marks.addMarker(i * 100, "a longer name than most");
    // Starts as true so that a branch which forgot to save would fail the check below.
    bool saved = true;
    if (failure == "read-only") {
        // Root is not bound by folder permissions, so the save would succeed and the row would
        // prove nothing.
        if (geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        // Reading and entering stay allowed, creating files does not: the old record can be read
        // but no new file put beside it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        saved = savePracticeRecord(m_data, m_recording, larger);
        // Given back at once, before any other check can leave the function.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else if (failure == "full") {
        // Files may grow no larger than the old record: the write fails part way, as on a full disk.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        rlimit limit = oldLimit;
        // Lowers the soft limit alone, which the process may raise again afterwards. Going past it
        // would normally end the process with SIGXFSZ; with that signal ignored, the write returns
        // an error that the save can report.
        limit.rlim_cur = rlim_t(stored.size());
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        saved = savePracticeRecord(m_data, m_recording, larger);
        // Restored before the result is checked, because the limit applies to every file the
        // process writes, a test log included.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        std::signal(SIGXFSZ, oldHandler);
    } else {
        if (failure == "no recording")
            QVERIFY(QFile::remove(m_recording));
        saved = savePracticeRecord(m_data, m_recording, larger);
    }
    QVERIFY(!saved);

    // Nothing changed: the old record (if any) and no file beside it.
    QCOMPARE(readAll(recordPath()), stored);
    // A temporary file left over from the failed save would show up as an extra entry.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    // Loading needs the recording's size and time, so the row that deleted it can't make this
    // check.
    if (!stored.isEmpty() && failure != "no recording") {
        PracticeRecord loaded;
        QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
        QVERIFY(loaded == sampleRecord());
    }
}

void TestPracticeRecord::notThroughLinks_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("link to a record outside the data folder") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to a folder") << "folder link";
    QTest::newRow("named pipe") << "pipe";
}

void TestPracticeRecord::notThroughLinks()
{
    QFETCH(QString, kind);

    // The target is a record of this very recording: read through the link, it would be used.
    saveSample();
    // Lies beside the data folder within the same temporary folder, so the record can simply be
    // renamed out of it.
    const QString outside = m_dir->filePath("outside.json");
    const QString absent = m_dir->filePath("absent.json");
    QVERIFY(QFile::rename(recordPath(), outside));
    const QByteArray target = readAll(outside);
    // The POSIX calls below take bytes, so the path is converted to the encoding the file system
    // uses.
    const QByteArray name = QFile::encodeName(recordPath());
    if (kind == "link")
        QCOMPARE(symlink(QFile::encodeName(outside).constData(), name.constData()), 0);
    else if (kind == "dangling")
        QCOMPARE(symlink(QFile::encodeName(absent).constData(), name.constData()), 0);
    else if (kind == "folder link")
        QCOMPARE(symlink(QFile::encodeName(m_dir->path()).constData(), name.constData()), 0);
    else
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
    // Listed after the link or pipe was put in place, so the later comparison shows whether the
    // save added or removed something.
    const QStringList entries = practiceEntries();

    // A pipe is not waited on.
    const PracticeRecordFile read = readPracticeRecord(m_data, m_recording);
    // Getting here at all is part of the test: an ordinary open of a pipe for reading blocks until
    // someone opens it for writing. The states are compared as int so that a failure can print
    // them.
    QCOMPARE(int(read.state), int(PracticeRecordFile::State::NotAFile));
    PracticeRecord loaded;
    QVERIFY(!loadPracticeRecord(m_data, m_recording, &loaded));

    PracticeSave save;
    save.ours = sampleRecord();
    save.ours.marks.addMarker(5, "through the link");
    save.known = read;
    // The save must refuse as well. Replacing the link with a proper file would also leave the
    // target alone, but is not what is wanted here.
    QCOMPARE(int(storePracticeRecord(m_data, m_recording, save).state), int(PracticeSaveResult::State::NotAFile));
    QVERIFY(!savePracticeRecord(m_data, m_recording, save.ours));

    // Left alone: the target as it was, nothing where a dangling link points, nothing beside it.
    QCOMPARE(readAll(outside), target);
    // Writing through a dangling link would have created this file.
    QVERIFY(!QFileInfo::exists(absent));
    QCOMPARE(practiceEntries(), entries);
    // The link itself is still there; a file renamed over it would have taken its place.
    QCOMPARE(QFileInfo(recordPath()).isSymLink(), kind != "pipe");
}

void TestPracticeRecord::ignoredKeptAsBackup_data()
{
    // change: what makes the stored record ignored; olderBackup: what is at <record>.bak before.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("olderBackup");

    QTest::newRow("corrupt") << "corrupt" << "none";
    QTest::newRow("later version, older backup replaced") << "version" << "file";
    QTest::newRow("recording changed since, backup a link") << "recording" << "link";
}

void TestPracticeRecord::ignoredKeptAsBackup()
{
    QFETCH(QString, change);
    QFETCH(QString, olderBackup);

    saveSample();
    if (change == "corrupt") {
        // Starts like a record of the right version and breaks off in the middle of a value, as a
        // partly written file might.
        QVERIFY(writeAll(recordPath(), "{\"version\": 1, \"markers\": [tru"));
    } else if (change == "version") {
        QJsonObject json = storedJson();
        json.insert("version", 2);
        QVERIFY(writeAll(recordPath(), QJsonDocument(json).toJson()));
    } else {
        // As a tag editor leaves it: other bytes, other time.
        QVERIFY(writeAll(m_recording, QByteArray(1000, 't')));
        QFile recording(m_recording);
        QVERIFY(recording.open(QIODevice::ReadWrite));
        // The new content is 1000 bytes long like the old, so the time alone tells the two apart.
        // Five seconds ahead makes it differ even though the test runs within moments of the save.
        QVERIFY(recording.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    const QByteArray old = readAll(recordPath());
    const QString backup = recordPath() + ".bak";
    const QString outside = m_dir->filePath("outside");
    // The link row points the backup at this file; a backup written through the link would
    // overwrite it.
    QVERIFY(writeAll(outside, "not to be touched"));
    if (olderBackup == "file")
        QVERIFY(writeAll(backup, "an older backup"));
    else if (olderBackup == "link")
        QCOMPARE(symlink(QFile::encodeName(outside).constData(), QFile::encodeName(backup).constData()), 0);

    const PracticeRecordFile read = readPracticeRecord(m_data, m_recording);
    // Ignored, unlike NotAFile in notThroughLinks(), still lets a new record be stored, once the
    // old file has been set aside.
    QCOMPARE(int(read.state), int(PracticeRecordFile::State::Ignored));
    PracticeSave save;
    save.ours.marks = marksFromText("new@500");
    save.ours.speedPercent = 80;
    save.known = read;
    const PracticeSaveResult result = storePracticeRecord(m_data, m_recording, save);
    QCOMPARE(int(result.state), int(PracticeSaveResult::State::Saved));

    // The ignored record is beside the new one as it was, the older backup gone, the link's
    // target untouched.
    QCOMPARE(readAll(backup), old);
    // Asked separately, because readAll() follows links and would be content with the right bytes
    // at the far end of one.
    QVERIFY(!QFileInfo(backup).isSymLink());
    QCOMPARE(readAll(outside), QByteArray("not to be touched"));
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    QCOMPARE(describeRecord(loaded), describeRecord(save.ours));
    // Lists the folder with hidden and special entries, so a leftover temporary file would fail
    // this too.
    QCOMPARE(practiceEntries(), QStringList({QFileInfo(recordPath()).fileName(), QFileInfo(backup).fileName()}));
}

void TestPracticeRecord::merge_data()
{
    // Records as recordFromText reads them.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("merged");

    QTest::newRow("nothing changed") << "speed=70 marks=a@100 l:0-10" << "speed=70 marks=a@100 l:0-10"
                                     << "speed=70 marks=a@100 l:0-10" << "speed=70 marks=a@100 l:0-10";
    // The new markers of both sides are sorted in by position: c@50 comes before a@100, though it
    // was added by them.
    QTest::newRow("each added a marker") << "marks=a@100" << "marks=a@100 b@200" << "marks=a@100 c@50"
                                         << "marks=c@50 a@100 b@200";
    QTest::newRow("theirs removed one") << "marks=a@100 b@200" << "marks=a@100 b@200" << "marks=b@200"
                                        << "marks=b@200";
    QTest::newRow("ours removed one, theirs added one") << "marks=a@100 b@200" << "marks=b@200"
                                                        << "marks=a@100 b@200 c@300" << "marks=b@200 c@300";
    QTest::newRow("both removed the same") << "marks=a@100 b@200" << "marks=b@200" << "marks=b@200"
                                           << "marks=b@200";
    QTest::newRow("both added the same") << "marks=" << "marks=a@100" << "marks=a@100" << "marks=a@100";
    // A marker is known by its name and place together, so a rename is a removal plus an addition:
    // a@100 goes and both new names stay.
    QTest::newRow("renamed on each side") << "marks=a@100" << "marks=x@100" << "marks=y@100"
                                          << "marks=x@100 y@100";
    // Equal markers are counted, not folded into one: two in ours and none in the base means two
    // were added.
    QTest::newRow("two equal markers stay two") << "marks=" << "marks=a@100 a@100" << "marks="
                                                << "marks=a@100 a@100";
    // Two in the base and one in theirs means that one was removed, so one is left.
    QTest::newRow("one of two equal markers removed") << "marks=a@100 a@100" << "marks=a@100 a@100"
                                                      << "marks=a@100" << "marks=a@100";
    QTest::newRow("loops: ours added, theirs removed") << "marks=l:0-10 m:20-30" << "marks=l:0-10 m:20-30 n:5-50"
                                                       << "marks=l:0-10" << "marks=l:0-10 n:5-50";
    // Loops are not sorted by place. Ours keep their order and the new ones of theirs follow, so
    // t:3-4 ends up last although it stood first in their list.
    QTest::newRow("loops: theirs new ones after ours") << "marks=l:0-10" << "marks=l:0-10 o:1-2"
                                                       << "marks=t:3-4 l:0-10" << "marks=l:0-10 o:1-2 t:3-4";
    // Like a renamed marker, a moved loop is the old one removed and a new one added; as they left
    // it alone, one loop remains.
    QTest::newRow("a loop moved on one side") << "marks=l:0-10" << "marks=l:0-20" << "marks=l:0-10"
                                              << "marks=l:0-20";
    QTest::newRow("speed changed by us") << "speed=100" << "speed=70" << "speed=100" << "speed=70";
    QTest::newRow("speed changed by them") << "speed=100" << "speed=100" << "speed=80" << "speed=80";
    QTest::newRow("speed changed by both: ours, the later") << "speed=100" << "speed=70" << "speed=80"
                                                              << "speed=70";
    // An empty text is a record of defaults. Each setting is merged by itself, so both sides'
    // changes come through.
    QTest::newRow("each changed other settings") << "" << "volume=40 cursor=900" << "pitch=-1.5 processor=2"
                                                 << "pitch=-1.5 processor=2 volume=40 cursor=900";
    // They removed a@1 and changed speed and pitch, we added b@2: all of it is kept.
    QTest::newRow("settings and marks at once") << "speed=90 marks=a@1" << "speed=90 marks=a@1 b@2"
                                                << "speed=60 pitch=0.5 marks=" << "speed=60 pitch=0.5 marks=b@2";
    QTest::newRow("subtitles and line kept from ours")
        << "" << "subtitles=/a/talk.srt track=-1 line=4" << "speed=80"
        << "speed=80 subtitles=/a/talk.srt track=-1 line=4";
    QTest::newRow("another track of theirs")
        << "subtitles=/a/film.mkv track=0 line=1" << "subtitles=/a/film.mkv track=0 line=1"
        << "subtitles=/a/film.mkv track=2 line=1" << "subtitles=/a/film.mkv track=2 line=1";
    QTest::newRow("translation ours, Hide Text theirs")
        << "" << "translation=/a/talk.de.srt translationTrack=-1" << "hideText=1 revealAfterPlayed=1"
        << "translation=/a/talk.de.srt translationTrack=-1 hideText=1 revealAfterPlayed=1";
    // We turned it off while they left it on as in the base, so it is off in the result; their new
    // translation is taken all the same.
    QTest::newRow("Hide Text turned off by us")
        << "hideText=1" << "" << "hideText=1 translation=/a/x.srt translationTrack=-1"
        << "translation=/a/x.srt translationTrack=-1";
}

void TestPracticeRecord::merge()
{
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, merged);

    const PracticeRecord result = mergePracticeRecords(recordFromText(base), recordFromText(ours),
        recordFromText(theirs));
    // The expected text is parsed and printed again, so a row names just the fields that matter
    // and the defaults fill in the rest.
    QCOMPARE(describeRecord(result), describeRecord(recordFromText(merged)));
}

namespace {

// Makes a line from each part between '|' signs, 800 ms long and starting every 1000 ms: "one|two
// words" gives 0-800 and 1000-1800. Empty parts count, so "||" makes three lines without text.
SubtitleLines someLines(const QString &texts, double from = 0.0)
{
    SubtitleLines lines;
    for (const QString &text : texts.split('|'))
        lines.append({from + lines.size() * 1000.0, from + lines.size() * 1000.0 + 800.0, text});
    return lines;
}

} // namespace

void TestPracticeRecord::linesKept_data()
{
    QTest::addColumn<QString>("subtitles");
    QTest::addColumn<SubtitleLines>("lines");
    QTest::addColumn<int>("line");

    QTest::newRow("found, no file") << QString() << someLines("||") << 1;
    QTest::newRow("edited lines of a file") << "/home/me/talk.srt" << someLines("one|two words") << 0;
    // The text holds a line break, quotes and a backslash, which JSON must escape, and letters
    // outside ASCII.
    QTest::newRow("any text") << "/home/me/film.mkv" << someLines("Grüße\nzwei|\"quoted\" \\ 日本語") << -1;
    QTest::newRow("ten hours in") << QString() << someLines("late", 36000000.0) << 0;
}

// Lines found or edited exist nowhere else: saved and read back whole.
void TestPracticeRecord::linesKept()
{
    QFETCH(QString, subtitles);
    QFETCH(SubtitleLines, lines);
    QFETCH(int, line);
    PracticeRecord saved = sampleRecord();
    saved.subtitlePath = subtitles;
    saved.lines = lines;
    saved.line = line;
    // Saved with the lines inside the record, as no subtitle file could give edited or found lines
    // back.
    QVERIFY(savePracticeRecord(m_data, m_recording, saved));
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    QCOMPARE(loaded.lines, lines);
    QCOMPARE(loaded.subtitlePath, subtitles);
    QCOMPARE(loaded.line, line);
    QVERIFY(loaded == saved);

    // An item that is no line is left out; the rest, and the record, stay.
    QJsonObject json = QJsonDocument::fromJson(readAll(recordPath())).object();
    QJsonArray items = json.value("lines").toArray();
    // One bad item goes before the good ones and one after them, so reading must carry on past the
    // first and keep the order of the rest.
    items.insert(0, QJsonValue("not a line"));
    items.append(QJsonObject{{"start", 5.0}, {"text", "no end"}});
    json.insert("lines", items);
    QVERIFY(writeAll(recordPath(), QJsonDocument(json).toJson()));
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    QCOMPARE(loaded.lines, lines);
}

void TestPracticeRecord::subtitlesMerged_data()
{
    QTest::addColumn<QString>("changedBy"); // "", "ours", "theirs", "both"
    QTest::addColumn<QString>("kept");

    QTest::newRow("nobody") << "" << "base";
    QTest::newRow("ours") << "ours" << "ours";
    QTest::newRow("theirs") << "theirs" << "theirs";
    QTest::newRow("both: ours, the later") << "both" << "ours";
}

// The subtitles shown and their lines go together: a line's number from one side and lines
// from the other would be a place in other lines.
void TestPracticeRecord::subtitlesMerged()
{
    QFETCH(QString, changedBy);
    QFETCH(QString, kept);
    PracticeRecord base;
    base.subtitlePath = "/home/me/talk.srt";
    base.line = 0;
    PracticeRecord ours = base;
    PracticeRecord theirs = base;
    if (changedBy == "ours" || changedBy == "both") {
        // Ours changes the lines but not the path, theirs below the path but not the lines. A
        // merge field by field would then pair our lines with their path in the "both" row; the
        // expected result takes path, line and lines from one side.
        ours.lines = someLines("ours|found");
        ours.line = 1;
    }
    if (changedBy == "theirs" || changedBy == "both") {
        theirs.subtitlePath = "/home/me/talk.de.srt";
        theirs.line = 4;
    }
    // Changed by them in every row, to show that the speed is merged apart from the subtitles: it
    // is 80 even where ours are kept.
    theirs.speedPercent = 80;
    const PracticeRecord merged = mergePracticeRecords(base, ours, theirs);
    const PracticeRecord &expected = kept == "ours" ? ours : kept == "theirs" ? theirs : base;
    QCOMPARE(merged.subtitlePath, expected.subtitlePath);
    QCOMPARE(merged.line, expected.line);
    QCOMPARE(merged.lines, expected.lines);
    QCOMPARE(merged.speedPercent, 80);
}

void TestPracticeRecord::mergedWithAnotherWriter()
{
    saveSample();
    // Two instances read the same record.
    const PracticeRecordFile first = readPracticeRecord(m_data, m_recording);
    QCOMPARE(int(first.state), int(PracticeRecordFile::State::Valid));
    // Base and ours start out equal, and the third part is the file as it was read. What is
    // changed in ours from here on is this writer's own edit.
    PracticeSave other{first.record, first.record, first};
    other.ours.marks.addMarker(7000, "other");
    const PracticeSaveResult otherSaved = storePracticeRecord(m_data, m_recording, other);
    QCOMPARE(int(otherSaved.state), int(PracticeSaveResult::State::Saved));

    // This one saves since: the other's marker stays, and our speed goes with it.
    PracticeSave ours{first.record, first.record, first};
    // Their save has replaced the file since "first" was read, so this store has to merge with
    // what is on disk now instead of overwriting it.
    ours.ours.marks.addMarker(3000, "ours");
    ours.ours.speedPercent = 60;
    const PracticeSaveResult oursSaved = storePracticeRecord(m_data, m_recording, ours);
    QCOMPARE(int(oursSaved.state), int(PracticeSaveResult::State::Saved));
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    PracticeRecord expected = sampleRecord();
    // Our marker at 3000 and theirs at 7000 both fall between verse and chorus of the sample.
    expected.marks = marksFromText("verse@1200 ours@3000 other@7000 chorus@45000 solo:60000-75500 ending:90000-95000");
    expected.speedPercent = 60;
    QCOMPARE(describeRecord(loaded), describeRecord(expected));

    // The other removes a marker next, from what it wrote: ours stays, as does our speed.
    other.base = other.ours;
    // The base must be copied before the marker is removed, or the removal would not count as a
    // change. The known file is the one this writer stored itself, which by now is out of date
    // again.
    other.known = otherSaved.file;
    // Index 0 is verse@1200, the earliest marker. The other's speed is still the sample's 75, the
    // same as in its base, so our 60 on disk is not undone.
    other.ours.marks.removeMarker(0);
    QCOMPARE(int(storePracticeRecord(m_data, m_recording, other).state), int(PracticeSaveResult::State::Saved));
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    expected.marks.removeMarker(0);
    QCOMPARE(describeRecord(loaded), describeRecord(expected));
}

void TestPracticeRecord::capped_data()
{
    QTest::addColumn<int>("markers");
    QTest::addColumn<int>("loops");
    QTest::addColumn<bool>("capped");

    QTest::newRow("300,000 markers and 1,500 loops") << 300000 << 1500 << true;
    // Exactly at both caps nothing is left out, so the record does not count as capped and no
    // backup is made.
    QTest::newRow("as many as are read") << practiceMarkerCap << practiceLoopCap << false;
    // A single list over its limit is enough, even when the other is tiny.
    QTest::newRow("one loop too many") << 5 << practiceLoopCap + 1 << true;
}

void TestPracticeRecord::capped()
{
    QFETCH(int, markers);
    QFETCH(int, loops);
    QFETCH(bool, capped);

    // Markers in no order: those read are the first of the file, sorted.
    saveSample();
    // The size and time of the recording go into the bytes, otherwise the record would be ignored
    // as belonging to a changed recording.
    PracticeFileStamp stamp;
    QVERIFY(practiceFileStamp(m_recording, &stamp));
    const QByteArray bytes = bigRecordBytes(sampleRecord(), stamp, markers, loops);
    QVERIFY(writeAll(recordPath(), bytes));
    QVector<qint64> firstPositions;
    // Has to match the positions bigRecordBytes() gives to its markers. They jump about: marker 1
    // is at 79190, marker 38 at 9220, as 38 * 7919 = 300922 leaves 922. The factor shares no
    // divisor with 300000, so no position repeats within 300000 markers. The cast keeps the
    // product from overflowing int.
    for (int i = 0; i < qMin(markers, practiceMarkerCap); ++i)
        firstPositions << qint64(i) * 7919 % 300000 * 10;

    const PracticeRecordFile read = readPracticeRecord(m_data, m_recording);
    // Too many entries don't make a record invalid; it is read up to the caps and flagged.
    QCOMPARE(int(read.state), int(PracticeRecordFile::State::Valid));
    QCOMPARE(read.capped, capped);
    const QVector<PracticeMarker> &kept = read.record.marks.markers();
    QCOMPARE(kept.size(), qMin(markers, practiceMarkerCap));
    QCOMPARE(read.record.marks.loops().size(), qMin(loops, practiceLoopCap));
    // The loops are named by their number in the file, so a last name of size - 1 shows that those
    // kept are the first ones.
    QCOMPARE(read.record.marks.loops().last().name, QString::number(read.record.marks.loops().size() - 1));
    // The record keeps its markers sorted, so the expected positions are sorted too. Had the
    // reader sorted before cutting off, it would have kept the lowest positions of the file
    // instead of the first entries.
    std::sort(firstPositions.begin(), firstPositions.end());
    QVector<qint64> keptPositions;
    for (const PracticeMarker &marker : kept)
        keptPositions << marker.positionMs;
    QVERIFY(keptPositions == firstPositions);

    // Saving what was read would lose the rest: the whole record is kept beside it.
    PracticeSave save{read.record, read.record, read};
    save.ours.speedPercent = 55;
    QCOMPARE(int(storePracticeRecord(m_data, m_recording, save).state), int(PracticeSaveResult::State::Saved));
    // Without a cap nothing would be lost by saving, so no backup may appear.
    QCOMPARE(QFileInfo::exists(recordPath() + ".bak"), capped);
    if (capped)
        QCOMPARE(readAll(recordPath() + ".bak"), bytes);
    PracticeRecord loaded;
    QVERIFY(loadPracticeRecord(m_data, m_recording, &loaded));
    // The new record holds what was read and no more; the entries beyond the caps are now in the
    // backup alone.
    QCOMPARE(loaded.marks.markers().size(), kept.size());
    QCOMPARE(loaded.speedPercent, 55);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPracticeRecord)
#include "test_practicerecord.moc"
