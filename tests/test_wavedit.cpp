// Byte arithmetic of delete, crop, copy and paste, and the check of clipboard
// payloads that any program may have written.
#include <QtTest>

#include <QTemporaryDir>

#include <cmath>

#include "core/audio/edithistory.h"
#include "wavbytes.h"
#include "core/audio/wavedit.h"
#include "core/audio/wavfile.h"

using namespace wavbytes;

// Checks edits of WAV audio at three levels: the arithmetic that turns a fraction of a recording
// into a frame-aligned byte offset, the edits on a WavFile in memory, and the same edits streamed
// from one file to another. The edits in memory are compared with slices of a known byte pattern;
// the tests on disk then take the result in memory, written by writeWavFile, as the file to
// expect. Undo history is checked without audio, as a list of labels and an index. Qt runs a test
// once for each row that the slot of the same name ending in _data adds.
class TestWavEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this after each test and each data row, even when a failed QCOMPARE has returned
    // early, so the 1 MiB limit of editsOnRf64BySize does not reach the next test.
    void cleanup() { setWavSizeLimitForTests(0); }
    void alignedOffset_data();
    void alignedOffset();
    void selectionNeverReversed();
    void deleteAndCropKeepOtherChunks();
    void editsOnDisk_data();
    void editsOnDisk();
    void editOnDiskFailures();
    void editsOnRf64BySize_data();
    void editsOnRf64BySize();
    void payloadParsing_data();
    void payloadParsing();
    void insertion_data();
    void insertion();
    void historyActionTexts();
    void editHistoryMoves();
};

// Builds 16-bit stereo at 44100 Hz, so a frame is 4 bytes and a second is 176400 bytes. The chunks
// keep the order before, data, after, which the tests rely on when they look chunks up by index.
static WavFile stereo16(const QByteArray &data, const QList<WavChunk> &before = {},
                        const QList<WavChunk> &after = {})
{
    QList<WavChunk> chunks = before;
    chunks.append(WavChunk("data", data));
    chunks.append(after);
    // The RIFF size depends on the chunks, so a probe with size 0 is built first, asked what size
    // it would be written with, and copied with that size. Without this step the riffSize
    // comparisons would start from 0.
    WavFile probe(0, 1, 2, 44100, 176400, 4, 16, chunks);
    return probe.withChunks(chunks, quint32(probe.writtenRiffSize()));
}

void TestWavEdit::alignedOffset_data()
{
    QTest::addColumn<quint32>("size");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("frameBytes");
    QTest::addColumn<quint32>("offset");

    // 0.123 of 176400 is 21697.2, which is cut down to 21696, the start of frame 5424.
    QTest::newRow("0.123 of 176400 stereo") << 176400u << recordingFraction(1230, 10000) << 4 << 21696u;
    QTest::newRow("0.5 of 176400 stereo") << 176400u << recordingFraction(5000, 10000) << 4 << 88200u;
    // Fractions outside 0 to 1 are held to the ends: 1.001 gives the full size and the -0.03 of
    // the next row gives 0.
    QTest::newRow("1.001 is the end") << 176400u << recordingFraction(10010, 10000) << 4 << 176400u;
    QTest::newRow("left of time 0") << 176400u << recordingFraction(-300, 10000) << 4 << 0u;
    // A length of 0 would make the fraction a division by zero; the offset expected is 0.
    QTest::newRow("empty recording") << 176400u << recordingFraction(500, 0) << 4 << 0u;
    // NaN compares false with every number, so a plain range check lets it through. It has to come
    // out as 0.
    QTest::newRow("NaN") << 176400u << std::nan("") << 4 << 0u;
    // The end is aligned as well: 88201 bytes hold 44100 whole frames of 2 bytes, and the odd last
    // byte lies outside every offset.
    QTest::newRow("end with a partial frame") << 88201u << 1.0 << 2 << 88200u;
    // A frame of 6 bytes is no power of two, so alignment by masking bits would fail here; 19998
    // is 3333 frames.
    QTest::newRow("24-bit stereo") << 60000u << 0.3333 << 6 << 19998u;
    QTest::newRow("8-bit mono") << 8000u << 0.5 << 1 << 4000u;
}

void TestWavEdit::alignedOffset()
{
    QFETCH(quint32, size);
    QFETCH(double, fraction);
    QFETCH(int, frameBytes);
    QFETCH(quint32, offset);
    QCOMPARE(frameAlignedOffset(size, fraction, frameBytes), offset);
}

void TestWavEdit::selectionNeverReversed()
{
    // With the end before the start the range collapses at the start, 88200, to length 0. The
    // offsets are unsigned, so a reversed range would otherwise give a huge length.
    const DataRange reversed = selectionRange(176400, 0.5, 0.123, 4);
    QCOMPARE(reversed.start, 88200u);
    QCOMPARE(reversed.length(), 0u);
    // A range past the data is cut to it rather than read beyond it.
    const WavFile file = stereo16(pattern(400));
    QCOMPARE(deleteRange(file, {100, 9000}).dataChunk().data(), pattern(100));
    // Only the last 4 of the 400 bytes lie in the range; the other 16 are the payload's header.
    QCOMPARE(clipboardPayload(file, {396, 9000}).size(), 16 + 4);
}

void TestWavEdit::deleteAndCropKeepOtherChunks()
{
    // The terminating zero is appended as a character of its own, because adding the literal "abc"
    // stops before its terminator. It makes up the 4 bytes that the IART size announces.
    const WavChunk list("LIST", QByteArray("INFOIART") + le32(4) + "abc" + '\0');
    const WavChunk tail("junk", QByteArray("xy"));
    const QByteArray data = pattern(176400);
    const WavFile file = stereo16(data, {list}, {tail});
    // The range runs from 21696 to 88200, which is 66504 bytes; the numbers below follow from it.
    const DataRange range = selectionRange(176400, 0.123, 0.5, 4);

    const WavFile deleted = deleteRange(file, range);
    QCOMPARE(deleted.chunks().size(), 3);
    QCOMPARE(deleted.chunks().at(0).data(), list.data());
    QCOMPARE(deleted.chunks().at(2).data(), tail.data());
    QCOMPARE(deleted.dataChunk().data(), data.left(21696) + data.mid(88200));
    // The RIFF size must shrink by exactly the bytes removed, as the chunks around the data stay
    // whole.
    QCOMPARE(deleted.riffSize(), file.riffSize() - 66504);

    const WavFile cropped = cropToRange(file, range);
    QCOMPARE(cropped.chunks().at(0).id(), QByteArray("LIST"));
    QCOMPARE(cropped.dataChunk().data(), data.mid(21696, 66504));
    // Crop removes what delete keeps: 176400 - 66504 = 109896 bytes.
    QCOMPARE(cropped.riffSize(), file.riffSize() - 109896);
    QCOMPARE(cropped.riffSize(), quint32(cropped.writtenRiffSize()));

    // Start equal to end: delete changes nothing, crop leaves no audio.
    const DataRange empty = selectionRange(176400, 0.5, 0.50001, 4);
    // 0.50001 of 176400 is about 88201.8, which aligns to 88200 like 0.5, so two different
    // fractions can still select nothing.
    QCOMPARE(empty.length(), 0u);
    QCOMPARE(deleteRange(file, empty).dataChunk().data(), data);
    QCOMPARE(cropToRange(file, empty).dataChunk().size(), 0u);
}

void TestWavEdit::payloadParsing_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("hasHeader");
    QTest::addColumn<int>("audioBytes");

    // The header is four little-endian 32-bit numbers, 16 bytes in all: format tag, channels,
    // sample rate and bits per sample. Audio follows it directly.
    const QByteArray stereo = le32(1) + le32(2) + le32(44100) + le32(16);
    const QByteArray mono8 = le32(1) + le32(1) + le32(8000) + le32(8);
    QTest::newRow("0 bytes") << QByteArray() << false << 0;
    QTest::newRow("7 bytes") << stereo.left(7) << false << 0;
    QTest::newRow("header only") << stereo << true << 0;
    // The same three bytes of audio are less than one 4-byte stereo frame here, but three whole
    // frames in the 8-bit mono row below.
    QTest::newRow("19 bytes stereo: no whole frame") << stereo + "abc" << true << 0;
    QTest::newRow("19 bytes 8-bit mono: 3 frames") << mono8 + "abc" << true << 3;
    QTest::newRow("partial frame trimmed") << stereo + pattern(4003) << true << 4000;
    // Zero channels make a frame size of 0, by which nothing can be divided. The audio is then
    // kept untrimmed.
    QTest::newRow("no frame size") << le32(1) + le32(0) + le32(8000) + le32(16) + "abcd" << true << 4;
    // Channels times bytes per sample goes far beyond 32 bits here. The product must not wrap to a
    // small or negative number: no whole frame fits in 4 bytes, so no audio is left.
    QTest::newRow("huge frame size") << le32(1) + le32(0x7fffffff) + le32(8000) + le32(0x7fffffff) + "abcd" << true
                                     << 0;
    // Read as signed, the channel count is -2 and the frame size negative; it is treated like a
    // frame size of 0 and the 4 bytes stay.
    QTest::newRow("negative frame size") << le32(1) + le32(quint32(-2)) + le32(8000) + le32(16) + "abcd" << true
                                         << 4;
}

void TestWavEdit::payloadParsing()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, hasHeader);
    QFETCH(int, audioBytes);
    const ClipboardAudio clip = parseClipboardPayload(payload);
    QCOMPARE(clip.hasHeader, hasHeader);
    // For a payload shorter than the header, mid(16) is empty, so these rows also check that no
    // audio is handed out.
    QCOMPARE(clip.audio, payload.mid(16, audioBytes));
}

void TestWavEdit::insertion_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("audioBytes");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("inserted");

    QTest::newRow("middle") << 0.5 << 4000 << 88200 << 4000;
    QTest::newRow("start") << 0.0 << 4000 << 0 << 4000;
    QTest::newRow("before the start") << -0.3 << 8 << 0 << 8;
    QTest::newRow("past the end") << 1.7 << 8 << 176400 << 8;
    // 0.1234567 of 176400 is about 21777.8, cut down to 21776, so the paste does not split a frame
    // and swap the bytes of everything after it.
    QTest::newRow("unaligned point") << 0.1234567 << 8 << 21776 << 8;
    // 4002 bytes hold 1000 whole frames; the last 2 bytes are dropped, or the audio after the
    // paste would be shifted by half a frame.
    QTest::newRow("partial frame") << 0.5 << 4002 << 88200 << 4000;
}

void TestWavEdit::insertion()
{
    QFETCH(double, fraction);
    QFETCH(int, audioBytes);
    QFETCH(int, pos);
    QFETCH(int, inserted);

    const QByteArray data = pattern(176400);
    const WavChunk list("LIST", QByteArray("INFO"));
    const WavFile file = stereo16(data, {}, {list});
    const QByteArray audio(audioBytes, '\x7f');

    WavFile result;
    QVERIFY(insertAudio(file, fraction, audio, &result));
    QCOMPARE(result.dataChunk().data(), data.left(pos) + audio.left(inserted) + data.mid(pos));
    // The RIFF size grows by the bytes really inserted, not by the size of the audio passed in.
    QCOMPARE(result.riffSize(), file.riffSize() + quint32(inserted));
    QCOMPARE(result.chunks().at(1).id(), QByteArray("LIST"));
}

void TestWavEdit::historyActionTexts()
{
    // Open, Delete, Crop, Undo, Undo, then Paste: the redo tail goes.
    QStringList labels = labelsAfterEdit({}, 0, selectionEditLabel(false, false));
    labels = labelsAfterEdit(labels, 1, selectionEditLabel(true, false));
    QCOMPARE(labels, QStringList({"Delete", "Crop"}));

    struct Row {
        int index;
        const char *undo;
        bool undoOn;
        const char *redo;
        bool redoOn;
    };
    // At index i undo names label i - 1 and redo names label i. At either end of the list there is
    // no such label, so the text is bare and the action disabled.
    for (const Row &row : {Row{2, "&Undo Crop", true, "&Redo", false}, Row{1, "&Undo Delete", true, "&Redo Crop", true},
                           Row{0, "&Undo", false, "&Redo Delete", true}}) {
        const HistoryActions a = historyActions(labels, row.index);
        QCOMPARE(a.undoText, QString(row.undo));
        QCOMPARE(a.undoEnabled, row.undoOn);
        QCOMPARE(a.redoText, QString(row.redo));
        QCOMPARE(a.redoEnabled, row.redoOn);
    }
    // Both targets stop at the ends instead of leaving the list: undo at 0 stays 0, redo at the
    // last state stays there.
    QCOMPARE(undoTarget(0), 0);
    QCOMPARE(redoTarget(2, 2), 2);
    // An edit made at index 0 drops both earlier labels, so only Cut is left.
    QCOMPARE(labelsAfterEdit(labels, 0, selectionEditLabel(false, true)), QStringList({"Cut"}));
    QCOMPARE(historyActions({}, 0).redoText, QString("&Redo"));
}

void TestWavEdit::editHistoryMoves()
{
    EditHistory history;
    // record also moves the index to the new state, whereas undoTarget and redoTarget only answer
    // where a move would lead; the caller assigns the index.
    history.record("Delete");
    history.record("Crop");
    QCOMPARE(history.index, 2);
    history.index = history.undoTarget();
    history.index = history.undoTarget();
    QCOMPARE(history.index, 0);
    QCOMPARE(history.undoTarget(), 0);
    QCOMPARE(history.redoTarget(), 1);
    QCOMPARE(history.actions().redoText, QString("&Redo Delete"));

    // An edit after two undos: the redo tail goes.
    history.record("Paste");
    QCOMPARE(history.labels, QStringList({"Paste"}));
    QCOMPARE(history.index, 1);
    QCOMPARE(history.redoTarget(), 1);

    // A state that could not be written takes the tail after it.
    history.record("Cut");
    // Stepping back to 1 makes Cut the redo tail, and dropRedoTail then removes the labels from
    // the index on while Paste stays.
    history.index = 1;
    history.dropRedoTail();
    QCOMPARE(history.labels, QStringList({"Paste"}));
    QVERIFY(!history.actions().redoEnabled);

    history.clear();
    QCOMPARE(history.index, 0);
    QVERIFY(history.labels.isEmpty());
    QVERIFY(!history.actions().undoEnabled);
}

void TestWavEdit::editsOnDisk_data()
{
    QTest::addColumn<bool>("crop");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("split");
    QTest::newRow("delete the middle") << false << 0.3 << 0.6 << false;
    QTest::newRow("crop to the middle") << true << 0.3 << 0.6 << false;
    QTest::newRow("delete all") << false << 0.0 << 1.0 << false;
    QTest::newRow("crop to nothing") << true << 0.5 << 0.5 << false;
    // The split lies near the half of the data, so 0.2 to 0.9 here and 0.1 to 0.7 below both reach
    // over it.
    QTest::newRow("delete across two data chunks") << false << 0.2 << 0.9 << true;
    QTest::newRow("crop across two data chunks") << true << 0.1 << 0.7 << true;
}

// On disk, a block at a time, an edit writes the bytes the edit in memory makes, and gives
// the new data to its sink in order.
void TestWavEdit::editsOnDisk()
{
    QFETCH(bool, crop);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, split);
    QTemporaryDir dir;
    // 300007 frames of 4 bytes are 1200028 bytes. The split at 600001 is one byte into frame
    // 150000, so a frame has to be joined from two chunks.
    const QByteArray data = wavbytes::pattern(4 * 300007, 3);
    const QByteArray list = wavbytes::chunk("LIST", wavbytes::infoList({{"INAM", "take"}}));
    const QByteArray fmt = wavbytes::chunk("fmt ", wavbytes::fmtData(1, 2, 44100, 16));
    // Split in the middle of a frame, with a chunk between the halves.
    const QByteArray body = split ? fmt + wavbytes::chunk("data", data.left(600001)) + list
                                        + wavbytes::chunk("data", data.mid(600001))
                                  : fmt + list + wavbytes::chunk("data", data);
    const QString source = dir.filePath("source.wav");
    QVERIFY(wavbytes::writeBytes(source, wavbytes::riff(body)));

    WavFile whole;
    QVERIFY(readWavFile(source, &whole));
    // The expected file goes through the edit in memory, which takes a byte range; editWavFile
    // below gets the fractions and must arrive at the same range itself.
    const DataRange range = selectionRange(whole.dataChunk().size(), start, end, whole.frameBytes());
    const QString expectedPath = dir.filePath("expected.wav");
    QVERIFY(writeWavFile(crop ? cropToRange(whole, range) : deleteRange(whole, range), expectedPath));

    QByteArray sunk;
    WavFile headers;
    const QString target = dir.filePath("target.wav");
    const FileEdit edit = editWavFile(source, target, start, end, crop,
                                      [&](const WavFile &format, const char *bytes, qint64 n) {
                                          // A failed QCOMPARE returns from the lambda only: the
                                          // test is marked as failed, but the edit runs on.
                                          QCOMPARE(format.frameBytes(), 4);
                                          sunk.append(bytes, int(n));
                                      },
                                      &headers);
    QCOMPARE(int(edit), int(FileEdit::Done));
    QCOMPARE(wavbytes::readBytes(target), wavbytes::readBytes(expectedPath));
    WavFile written;
    QVERIFY(readWavFile(target, &written));
    QCOMPARE(sunk, written.dataChunk().data());
    // LIST and a single data chunk: even a source with two data chunks ends up with one, and the
    // format is not counted as a chunk.
    QCOMPARE(headers.chunks().size(), 2);
    // The edit writes through a file with .part added to the target's name, which must be gone
    // once it is done.
    QVERIFY(!QFile::exists(target + ".part"));
}

// A source that cannot be read and a target that cannot be written are told apart, and
// leave no file behind.
void TestWavEdit::editOnDiskFailures()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.wav");
    QVERIFY(wavbytes::writeBytes(source, wavbytes::simpleWav(2, 8000, 16, wavbytes::pattern(4000))));
    const EditSink ignore = [](const WavFile &, const char *, qint64) {};
    QCOMPARE(int(editWavFile(dir.filePath("missing.wav"), dir.filePath("t.wav"), 0.2, 0.4, false, ignore, nullptr)),
             int(FileEdit::ReadFailed));
    // This file can be opened and read but is no WAV file, which counts as a failed read just like
    // a missing file.
    QVERIFY(wavbytes::writeBytes(dir.filePath("text.wav"), "not audio"));
    QCOMPARE(int(editWavFile(dir.filePath("text.wav"), dir.filePath("t.wav"), 0.2, 0.4, false, ignore, nullptr)),
             int(FileEdit::ReadFailed));
    QCOMPARE(int(editWavFile(source, dir.filePath("no/such/folder/t.wav"), 0.2, 0.4, true, ignore, nullptr)),
             int(FileEdit::WriteFailed));
    QVERIFY(!QFile::exists(dir.filePath("t.wav")));
    // On Linux, writes to /dev/full fail with "no space left"; where the device does not exist
    // this part is skipped.
    if (QFile::exists("/dev/full")) {
        // A full disk: the edit fails as it writes, and only the link it wrote through is gone.
        const QString full = dir.filePath("full.wav");
        // The link takes the place of the .part file, so the edit opens it and its writes go to
        // the device.
        QVERIFY(QFile::link("/dev/full", full + ".part"));
        QCOMPARE(int(editWavFile(source, full, 0.2, 0.4, false, ignore, nullptr)), int(FileEdit::WriteFailed));
        QVERIFY(!QFile::exists(full));
    }
}

void TestWavEdit::editsOnRf64BySize_data()
{
    QTest::addColumn<int>("seconds");    // of the source
    QTest::addColumn<QString>("edit");   // delete, crop or paste
    QTest::addColumn<double>("start");   // paste: where
    QTest::addColumn<double>("end");     // paste: seconds pasted
    QTest::addColumn<bool>("rf64");      // of the result
    // The limit is 1048576 bytes and a second is 176400. Ten seconds less one leave 1587600 bytes,
    // still over it; less eight, in the next row, they leave 352800, under it.
    QTest::newRow("delete a second of RF64: RF64") << 10 << "delete" << 0.3 << 0.4 << true;
    QTest::newRow("delete most of RF64: RIFF") << 10 << "delete" << 0.1 << 0.9 << false;
    QTest::newRow("crop RF64 to 8 s: RF64") << 10 << "crop" << 0.1 << 0.9 << true;
    QTest::newRow("crop RF64 to 1 s: RIFF") << 10 << "crop" << 0.5 << 0.6 << false;
    QTest::newRow("paste into RF64: RF64") << 10 << "paste" << 0.25 << 1.0 << true;
    // 5 seconds are 882000 bytes, under the limit; with 2 more there are 1234800, so the paste
    // itself turns RIFF into RF64.
    QTest::newRow("paste into RIFF: RF64") << 5 << "paste" << 1.0 << 2.0 << true;
    QTest::newRow("paste into RIFF: RIFF") << 2 << "paste" << 0.0 << 1.0 << false;
}

// With the size limit lowered to 1 MiB, an edit on disk of a state over it or under it
// writes RF64 or RIFF by the size of its result, byte for byte as the edit in memory
// written by the writer.
void TestWavEdit::editsOnRf64BySize()
{
    QFETCH(int, seconds);
    QFETCH(QString, edit);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, rf64);
    // Set before the source is written, since the writer chooses the source's form by this limit
    // too.
    setWavSizeLimitForTests(qint64(1) << 20);
    QTemporaryDir dir;
    const QString source = dir.filePath("source.wav");
    const WavChunk list("LIST", wavbytes::infoList({{"INAM", "take"}}));
    const WavFile whole = stereo16(wavbytes::pattern(seconds * 44100 * 4, 5), {list});
    QVERIFY(writeWavFile(whole, source));
    QCOMPARE(wavbytes::readBytes(source).left(4), QByteArray(seconds * 44100 * 4 > (1 << 20) ? "RF64" : "RIFF"));

    // For a paste, end is a length in seconds: 1.0 gives 176400 bytes plus 3 of an unfinished
    // frame, which both ways of pasting must drop. In the other rows this audio goes unused.
    const QByteArray audio = wavbytes::pattern(int(end * 44100) * 4 + 3, 11);
    WavFile expected;
    const DataRange range = selectionRange(whole.dataChunk().size(), start, end, 4);
    if (edit == "paste")
        QVERIFY(insertAudio(whole, start, audio, &expected));
    else
        expected = edit == "crop" ? cropToRange(whole, range) : deleteRange(whole, range);
    const QString expectedPath = dir.filePath("expected.wav");
    QVERIFY(writeWavFile(expected, expectedPath));

    QByteArray sunk;
    const EditSink sink = [&](const WavFile &, const char *bytes, qint64 n) { sunk.append(bytes, int(n)); };
    const QString target = dir.filePath("target.wav");
    const FileEdit done = edit == "paste" ? insertIntoWavFile(source, target, start, audio, sink, nullptr)
                                          : editWavFile(source, target, start, end, edit == "crop", sink, nullptr);
    QCOMPARE(int(done), int(FileEdit::Done));
    const QByteArray written = wavbytes::readBytes(target);
    QCOMPARE(written.left(4), QByteArray(rf64 ? "RF64" : "RIFF"));
    QCOMPARE(written, wavbytes::readBytes(expectedPath));
    // The sink receives the whole data of the result, the kept parts as well as the pasted one.
    QCOMPARE(sunk, expected.dataChunk().data());
    WavFile back;
    QVERIFY(readWavFile(target, &back));
    QCOMPARE(back.dataChunk().data(), expected.dataChunk().data());
}

// Starts the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestWavEdit)
#include "test_wavedit.moc"
