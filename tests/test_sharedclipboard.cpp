// Audio exchanged with other programs through the clipboard as a WAV file: what Copy offers
// them, and what Paste makes of what they offer, checked byte by byte on the state files.
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>

#include "core/session/linepractice.h"
#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"

using namespace wavbytes;
// The recording is one second long: x - 40 is its time in ms.
using Access = MainWindowTestAccess;

namespace {

// The explicit length keeps the closing zero byte, which a plain C string would lose. With it the
// text has the 6 bytes its size field gives, and the chunk stays even at 18 bytes.
const QByteArray listData = QByteArray("INFOINAM") + le32(6) + QByteArray("Scale\0", 6);

// 16-bit stereo at 44100 Hz with a LIST chunk before the data: the copy carries only the samples.
QByteArray stereoFile(const QByteArray &data)
{
    // The extra chunk moves the samples away from the usual offset of 44, so code that assumes a
    // fixed header fails. Expected edit results are built here too, so an edit has to keep the
    // LIST chunk.
    return riff(chunk("fmt ", fmtData(1, 2, 44100, 16)) + chunk("LIST", listData) + chunk("data", data));
}

void offer(const QString &type, const QByteArray &bytes)
{
    auto *mime = new QMimeData;
    mime->setData(type, bytes);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

// Stereo 8-bit samples, and the 16-bit ones ffmpeg makes of them: (x - 128) * 256, exactly.
QByteArray widened(const QByteArray &u8)
{
    QByteArray out;
    // The cast to quint8 comes first because char may be signed. Byte 0 gives -32768, 128 gives 0
    // and 255 gives 127 * 256 = 32512.
    for (char c : u8)
        out += le16(quint16(qint16((int(quint8(c)) - 128) * 256)));
    return out;
}

} // namespace

// Each test opens the same one-second recording in a new window, puts the cursor or selection in
// place, triggers Copy or Paste and reads back the clipboard or the state file. State 0 is the
// recording as opened and state 1 the result of the first edit. The members are written once in
// initTestCase and only read afterwards.
class TestSharedClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void copyOffersTheSelectionAsWav();
    void copyLineOffersTheLine_data();
    void copyLineOffersTheLine();
    void largeSelectionIsNotOfferedAsWav_data();
    void largeSelectionIsNotOfferedAsWav();
    void pasteOfAnotherProgramsAudio_data();
    void pasteOfAnotherProgramsAudio();
    void pasteOfUnreadableAudio_data();
    void pasteOfUnreadableAudio();
    void privateFormatStillRefusesAMismatch();

private:
    void open(MainWindow &w);

    QTemporaryDir dir;
    QByteArray data;
    QString input;
};

void TestSharedClipboard::initTestCase()
{
    QVERIFY(dir.isValid());
    // One second of 16-bit stereo at 44100 Hz: 44100 * 4 = 176400 bytes. A fraction of the
    // recording times this number, cut down to a whole frame of 4 bytes, is a byte position.
    data = pattern(176400);
    input = dir.filePath("scale.wav");
    QVERIFY(writeBytes(input, stereoFile(data)));
}

// Runs before every data row as well as every plain test, so neither clipboard content nor state
// files pass from one row to the next. A file that cannot be removed fails the row at once.
void TestSharedClipboard::init()
{
    QGuiApplication::clipboard()->clear();
    QDir workspace(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/TRDVX");
    for (const QString &name : workspace.entryList(QDir::Files))
        QVERIFY(workspace.remove(name));
}

void TestSharedClipboard::open(MainWindow &w)
{
    fixtures::openFile(w, input);
    QCOMPARE(Access::currentWavPath(w), fixtures::editStateFileName(w, 0));
    // Emptied after opening, so that any text found later comes from the action under test.
    Access::messageBox(w).setText(QString());
}

void TestSharedClipboard::copyOffersTheSelectionAsWav()
{
    MainWindow w;
    open(w);
    // Fractions 0.123 and 0.5: bytes 21696 to 88199.
    fixtures::select(w, 163.0, 540.0, 163.0);
    Access::ui(w)->action_Copy->trigger();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QVERIFY(mime);
    // 0.123 * 176400 is 21697.2, cut to the frame at 21696; the end is 88200, so 66504 bytes are
    // copied. The LIST chunk is not among them.
    const QByteArray expected = riff(chunk("fmt ", fmtData(1, 2, 44100, 16)) + chunk("data", data.mid(21696, 66504)));
    QCOMPARE(mime->data("audio/wav"), expected);
    QCOMPARE(mime->data("audio/x-wav"), expected);
    // Another instance still gets the format it checks.
    QCOMPARE(mime->data("trdvx").mid(16), data.mid(21696, 66504));
}

void TestSharedClipboard::copyLineOffersTheLine_data()
{
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<bool>("loopFirst"); // Loop Line on the first line, then the cursor moved
    QTest::addColumn<int>("start");      // bytes of the samples copied; -1 for nothing
    QTest::addColumn<int>("length");

    // Fractions 0.123 and 0.5, as above; then 0.6 to 0.9.
    QTest::newRow("the line the cursor is in") << 300.0 << false << 21696 << 66504;
    QTest::newRow("another line") << 700.0 << false << 105840 << 52920;
    QTest::newRow("between lines: the one before") << 550.0 << false << 21696 << 66504;
    // With a loop on, the looped line is copied although the cursor at 700 ms is in the second
    // line, and the bytes are exactly the line's own.
    QTest::newRow("the line looped, not its padding") << 700.0 << true << 21696 << 66504;
    QTest::newRow("before the first line: nothing") << 50.0 << false << -1 << 0;
}

void TestSharedClipboard::copyLineOffersTheLine()
{
    QFETCH(double, cursorMs);
    QFETCH(bool, loopFirst);
    QFETCH(int, start);
    QFETCH(int, length);

    const QString lines = dir.filePath("lines.srt");
    // The line times repeat the fractions of the selection test: 0.6 * 176400 = 105840, and 0.9
    // gives 158760, which makes 52920 bytes.
    QVERIFY(writeBytes(lines, "1\n00:00:00,123 --> 00:00:00,500\nup\n\n2\n00:00:00,600 --> 00:00:00,900\ndown\n"));
    MainWindow w;
    open(w);
    QVERIFY(Access::recordingSession(w)->lines()->openSubtitleFile(lines));
    RecordingSession *session = Access::recordingSession(w);
    if (loopFirst) {
        session->setCursorMs(300.0);
        QVERIFY(session->toggleLineLoop());
    }
    // Taken after the loop is set, because setting it may move the selection; what is checked is
    // that Copy Line leaves it alone.
    const RecordingSession::Place before = session->place();
    session->setCursorMs(cursorMs);
    w.findChild<QAction *>("actionCopyLine")->trigger();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (start < 0) {
        // init cleared the clipboard, so anything found here would have been put there by this
        // copy.
        QVERIFY(!mime || mime->formats().isEmpty());
        return;
    }
    QVERIFY(mime);
    QCOMPARE(mime->data("audio/wav"), riff(chunk("fmt ", fmtData(1, 2, 44100, 16)) + chunk("data", data.mid(start, length))));
    QCOMPARE(mime->data("trdvx").mid(16), data.mid(start, length));
    // The selection is not the line's: it stays as it was.
    QCOMPARE(session->selectionStartMs(), before.selectionStartMs);
    QCOMPARE(session->selectionEndMs(), before.selectionEndMs);
}

void TestSharedClipboard::largeSelectionIsNotOfferedAsWav_data()
{
    QTest::addColumn<int>("sampleBytes");
    QTest::addColumn<bool>("offered");
    // Both sizes are whole frames of 4 bytes, so Select All takes every byte and the sizes below
    // are exact.
    QTest::newRow("just under 50 MB") << 49990000 << true;
    QTest::newRow("50 MB") << 50000000 << false;
}

void TestSharedClipboard::largeSelectionIsNotOfferedAsWav()
{
    QFETCH(int, sampleBytes);
    QFETCH(bool, offered);

    const QString large = dir.filePath("large.wav");
    QVERIFY(writeBytes(large, simpleWav(2, 44100, 16, QByteArray(sampleBytes, '\x05'))));
    MainWindow w;
    fixtures::openFile(w, large);
    QCOMPARE(Access::currentWavPath(w), fixtures::editStateFileName(w, 0));
    Access::ui(w)->action_Select_All->trigger();
    Access::ui(w)->action_Copy->trigger();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    QVERIFY(mime);
    // The private format is offered at either size; the limit concerns the two WAV types alone.
    QCOMPARE(mime->data("trdvx").size(), 16 + sampleBytes);
    QCOMPARE(mime->hasFormat("audio/wav"), offered);
    QCOMPARE(mime->hasFormat("audio/x-wav"), offered);
    // 44 bytes is a plain WAV header: RIFF 12, fmt 24 and the data chunk's own 8.
    if (offered)
        QCOMPARE(mime->data("audio/wav").size(), 44 + sampleBytes);
    // Removed now, since the temporary folder would otherwise hold some 50 MB until the whole test
    // ends.
    QVERIFY(QFile::remove(large));
}

void TestSharedClipboard::pasteOfAnotherProgramsAudio_data()
{
    QTest::addColumn<QString>("type");
    // A WAV file's bytes, or for text/uri-list the file that holds them.
    QTest::addColumn<QByteArray>("offered");
    // "flac": offered is first encoded to FLAC by ffmpeg.
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("inserted");

    const QByteArray audio = pattern(4000, 100);
    const QByteArray same = simpleWav(2, 44100, 16, audio);
    QTest::newRow("audio/wav, the recording's format") << "audio/wav" << same << "" << audio;
    QTest::newRow("audio/x-wav, the recording's format") << "audio/x-wav" << same << "" << audio;
    QTest::newRow("extensible header, the same samples")
        << "audio/wav" << riff(chunk("fmt ", extensibleFmtData(2, 44100, 16, 1)) + chunk("data", audio)) << ""
        << audio;
    // 4002 bytes are 1000 frames of 4 and two bytes over. Inserting those two would shift every
    // later sample, so 4000 are expected.
    QTest::newRow("a cut-off frame is dropped") << "audio/wav" << simpleWav(2, 44100, 16, audio + "xy") << ""
                                                << audio;
    const QByteArray u8 = pattern(3000, 5);
    // Only the sample width differs, so no resampling blurs the comparison: 3000 bytes become
    // exactly 6000.
    QTest::newRow("8-bit, converted") << "audio/wav" << simpleWav(2, 44100, 8, u8) << "" << widened(u8);
    QTest::newRow("file list, a WAV file") << "text/uri-list" << same << "" << audio;
    QTest::newRow("file list, 8-bit WAV, converted")
        << "text/uri-list" << simpleWav(2, 44100, 8, u8) << "" << widened(u8);
    // FLAC is lossless, so the decoded samples can be compared byte for byte.
    QTest::newRow("file list, FLAC, decoded exactly") << "text/uri-list" << same << "flac" << audio;
}

void TestSharedClipboard::pasteOfAnotherProgramsAudio()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, offered);
    QFETCH(QString, encoding);
    QFETCH(QByteArray, inserted);

    QString file = dir.filePath("offered.wav");
    QVERIFY(writeBytes(file, offered));
    // This row needs ffmpeg on the path and fails without it. The -y lets it replace a file left
    // by an earlier run instead of asking.
    if (encoding == "flac") {
        const QString flac = dir.filePath("offered.flac");
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-i", file, flac});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QCOMPARE(ffmpeg.exitCode(), 0);
        file = flac;
    }
    MainWindow w;
    open(w);
    // Lines of a text/uri-list end in CR LF. The other types carry the file's bytes themselves.
    if (type == "text/uri-list")
        offer(type, QUrl::fromLocalFile(file).toEncoded() + "\r\n");
    else
        offer(type, readBytes(file));
    // Paste may be enabled only once the clipboard's change has been delivered, so this retries
    // while events are processed.
    QTRY_VERIFY(Access::ui(w)->action_Paste->isEnabled());

    // Fraction 0.5 of 176400 bytes: inserted at 88200.
    fixtures::placeCursor(w, 540.0);
    Access::ui(w)->action_Paste->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString());
    QCOMPARE(Access::recordingSession(w)->editState(), 1);
    // The whole file is compared, so the header sizes must have grown with the samples, and the
    // LIST chunk must still be there.
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 1)), stereoFile(data.left(88200) + inserted + data.mid(88200)));
}

void TestSharedClipboard::pasteOfUnreadableAudio_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QString>("reason");

    // The file a.wav is not written by this test: two names are refused for their number, whatever
    // they point to.
    const QByteArray wavUrl = QUrl::fromLocalFile(dir.filePath("a.wav")).toEncoded();
    QTest::newRow("not a WAV file") << "audio/wav" << QByteArray("not a wave file, only words") << "no audio";
    // Valid RIFF with samples but no fmt chunk, so nothing tells how to read them.
    QTest::newRow("a WAV header without samples' format")
        << "audio/x-wav" << riff(chunk("data", pattern(400))) << "no audio";
    QTest::newRow("no data") << "audio/wav" << QByteArray() << "gave no data";
    QTest::newRow("two files") << "text/uri-list" << wavUrl + "\r\n" + wavUrl + "\r\n" << "2 files";
    QTest::newRow("no file") << "text/uri-list" << QByteArray("\r\n") << "names no file";
    QTest::newRow("a web address") << "text/uri-list" << QByteArray("https://example.org/a.wav\r\n")
                                   << "not a local file";
    QTest::newRow("a folder") << "text/uri-list" << QUrl::fromLocalFile(dir.path()).toEncoded() << "is a folder";
    QTest::newRow("a missing file") << "text/uri-list" << QUrl::fromLocalFile(dir.filePath("gone.wav")).toEncoded()
                                    << "No such file";
    // Rows are built after initTestCase has set input, and the text file itself is written in the
    // test body before the paste.
    QTest::newRow("a text file") << "text/uri-list" << QUrl::fromLocalFile(input + ".txt").toEncoded() << "no audio";
}

void TestSharedClipboard::pasteOfUnreadableAudio()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, offered);
    QFETCH(QString, reason);

    QVERIFY(writeBytes(input + ".txt", "These are words, not sounds.\n"));
    MainWindow w;
    open(w);
    offer(type, offered);
    QTRY_VERIFY(Access::ui(w)->action_Paste->isEnabled());
    fixtures::placeCursor(w, 540.0);
    Access::ui(w)->action_Paste->trigger();

    const QString message = Access::messageBox(w).text();
    // The opening words are fixed, while the reason is matched as a fragment, so the text around
    // it may vary.
    QVERIFY2(message.startsWith("The audio on the clipboard cannot be pasted: ") && message.contains(reason),
             qPrintable(message));
    // A refused paste must leave no trace: no new edit state, no file for one, and the current
    // file unchanged to the byte.
    QCOMPARE(Access::recordingSession(w)->editState(), 0);
    QVERIFY(!QFileInfo::exists(fixtures::editStateFileName(w, 1)));
    QCOMPARE(readBytes(Access::currentWavPath(w)), stereoFile(data));
    // Nothing the paste made is left in the working folder.
    QCOMPARE(QDir(QFileInfo(Access::currentWavPath(w)).path()).entryList({"*_c_*"}, QDir::Files), QStringList());
}

void TestSharedClipboard::privateFormatStillRefusesAMismatch()
{
    MainWindow w;
    open(w);
    // Mono 8 kHz under the private format, with a WAV beside it that another program could take.
    auto *mime = new QMimeData;
    // The header says 8000 Hz where the recording has 44100, so the formats differ.
    mime->setData("trdvx", le32(1) + le32(1) + le32(8000) + le32(16) + pattern(400));
    // This WAV has the recording's own format and could be pasted. The refusal below shows that
    // the private format is looked at first and that its mismatch is not covered up by falling
    // back to the WAV.
    mime->setData("audio/wav", simpleWav(2, 44100, 16, pattern(400)));
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    fixtures::placeCursor(w, 540.0);
    Access::ui(w)->action_Paste->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString("Source and destination audio formats do not match."));
    QCOMPARE(Access::recordingSession(w)->editState(), 0);
}

// The window and its clipboard need a full GUI application, which this macro creates.
QTEST_MAIN(TestSharedClipboard)
#include "test_sharedclipboard.moc"
