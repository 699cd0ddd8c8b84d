// The WAV container: byte-exact round trips, the repairs of damaged files,
// refusal of files that are not WAV, Unicode paths and the writer's failures.
#include <QtTest>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "wavbytes.h"
#include "core/audio/wavfile.h"
#include "core/audio/writtenaudio.h"

using namespace wavbytes;

// These tests build files byte by byte with the wavbytes helpers, write them into a temporary
// folder, pass them to the probe, the readers and the writer, and compare the results with bytes
// built the same way. A slot ending in _data fills a table, and the slot of the same name runs
// once per row, fetching the columns by name. Each run starts in a new folder made by init(), and
// cleanup() puts back the size limit that the RF64 tests lower. The gigabyte cases write only
// headers and extend the file to its full length, so reading must rely on declared sizes and
// offsets.
Q_DECLARE_METATYPE(QByteArrayList)
// Chunks after the fmt chunk: id and declared size.
using ChunkSizes = QList<QPair<QByteArray, quint64>>;
// The alias is needed as well as the registration: the comma inside QPair would split the macro's
// argument in two. Without the registration the type could not be a test column.
Q_DECLARE_METATYPE(ChunkSizes)

class TestWavFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // rows can reuse names such as in.wav without seeing one another's files.
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void repairs_data();
    void repairs();
    void refused_data();
    void refused();
    void probeOfHugeFiles_data();
    void probeOfHugeFiles();
    void unicodePath();
    void writerFailures_data();
    void writerFailures();
    void writerReplacesWholeFile();
    void formatAndHeader();
    void isFloat_data();
    void isFloat();
    void editsKeepHeaderAndAdjustRiffSize();
    void rf64Read_data();
    void rf64Read();
    void writerChoosesRf64BySize_data();
    void writerChoosesRf64BySize();
    void rf64OfAnySize();

private:
    QString path(const QString &name) const { return dir->filePath(name); }
    // Owns the folder of the current row. Replacing the pointer destroys the previous
    // QTemporaryDir, which deletes its folder and contents.
    QScopedPointer<QTemporaryDir> dir;
};

// The ids in file order. The fmt chunk is not among them: the reader turns it into header fields,
// so a file of fmt and data gives just "data".
static QByteArrayList idsOf(const WavFile &file)
{
    QByteArrayList ids;
    for (const WavChunk &c : file.chunks())
        ids << c.id();
    return ids;
}

// Test samples that expose shifts and swaps: byte i is i * 7 + 3 modulo 256, so the values begin
// 3, 10, 17. As 7 is odd, the pattern repeats only after 256 bytes, and a shift by less than that
// changes the content.
static QByteArray ramp(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7 + 3);
    return b;
}

void TestWavFile::cleanup()
{
    // Zero stands for the real limit. This also runs after a failed row, so a lowered limit cannot
    // reach the next test.
    setWavSizeLimitForTests(0);
}

void TestWavFile::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestWavFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("ids");
    QTest::addColumn<int>("lengthMs");

    // The lengths are given because the text contains zero bytes: without them QByteArray would
    // stop at the first zero, and the terminators stored in the tags would be lost.
    const QByteArray tags = infoList({{"INAM", QByteArray("Song\0", 5)}, {"IART", QByteArray("Me\0\0", 4)}});
    // One second is 44100 frames of 2 channels at 2 bytes each, which makes 176400 bytes.
    QTest::newRow("LIST before data")
        << riff(chunk("fmt ", fmtData(1, 2, 44100, 16)) + chunk("LIST", tags) + chunk("data", ramp(176400)))
        << QByteArrayList{"LIST", "data"} << 1000;
    // The id has to be recognised as sample data, or the length would be 0, and still be written
    // back in capitals.
    QTest::newRow("DATA in capitals") << riff(chunk("fmt ", fmtData(1, 1, 8000, 8)) + chunk("DATA", ramp(8000)))
                                      << QByteArrayList{"DATA"} << 1000;
    // A frame is 2 channels of 3 bytes, so 4800 * 6 bytes are 4800 frames: a tenth of a second at
    // 48000 Hz.
    QTest::newRow("extensible 24-bit with fact")
        << riff(chunk("fmt ", extensibleFmtData(2, 48000, 24, 1)) + chunk("fact", le32(4800))
                + chunk("data", ramp(4800 * 6)))
        << QByteArrayList{"fact", "data"} << 100;
    // The tag text, the samples and the last chunk all have odd sizes, so each is followed by a
    // pad byte that its size field does not count. 8001 one-byte frames last 1000.125 ms, reported
    // as 1000.
    QTest::newRow("odd chunks with their pads")
        << riff(chunk("fmt ", fmtData(1, 1, 8000, 8)) + chunk("LIST", infoList({{"INAM", "abcde"}}))
                + chunk("data", ramp(8001)) + chunk("id3 ", "xyz"))
        << QByteArrayList{"LIST", "data", "id3 "} << 1000;
    // Two extra bytes follow the 16 standard ones and must survive the round trip. The 88201 data
    // bytes are 44100 whole frames and one stray byte, which is kept in the file but adds nothing
    // to the length.
    QTest::newRow("fmt of 18 bytes") << riff(chunk("fmt ", fmtData(1, 1, 44100, 16, le16(0))) + chunk("data", ramp(88201)))
                                     << QByteArrayList{"data"} << 1000;
    QTest::newRow("ends after the header") << riff(chunk("fmt ", fmtData(1, 2, 44100, 16))) << QByteArrayList{} << 0;
    QTest::newRow("empty data") << simpleWav(2, 44100, 16, QByteArray()) << QByteArrayList{"data"} << 0;
}

void TestWavFile::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, ids);
    QFETCH(int, lengthMs);

    QVERIFY(writeBytes(path("in.wav"), bytes));
    QVERIFY(probeWavFile(path("in.wav")));
    WavFile file;
    QVERIFY(readWavFile(path("in.wav"), &file));
    QCOMPARE(idsOf(file), ids);
    QCOMPARE(file.lengthMs(), lengthMs);
    // The RIFF size leaves out the first eight bytes, the id and the size field itself. The
    // 44-byte file of the "empty data" row therefore gives 36.
    QCOMPARE(file.riffSize(), quint32(bytes.size() - 8));
    QVERIFY(writeWavFile(file, path("out.wav")));
    QCOMPARE(readBytes(path("out.wav")), bytes);
}

// Files outside the standard layout are read as far as they go and written
// back as valid RIFF files.
void TestWavFile::repairs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected"); // the file as written back
    QTest::addColumn<int>("lengthMs");

    const QByteArray fmt = chunk("fmt ", fmtData(1, 1, 8000, 8));
    const QByteArray a = ramp(3000);
    // Starting at offset 7 makes this part begin with 52 where the first begins with 3, so parts
    // joined in the wrong order would not match. It holds 4993 bytes.
    const QByteArray b = ramp(5000).mid(7);
    const QByteArray list = chunk("LIST", infoList({{"INAM", "x"}}));

    // The joined samples take the place of the first data chunk and the LIST moves behind them. At
    // 8 bytes per millisecond, 7993 bytes give 999 ms after integer division.
    QTest::newRow("two data chunks joined")
        << riff(fmt + chunk("data", a) + list + chunk("data", b)) << riff(fmt + chunk("data", a + b) + list)
        << (3000 + 4993) / 8;
    // The declared size is cut to the 800 bytes that are there, and the file is written back with
    // true sizes.
    QTest::newRow("4 GB declared on a small file")
        << riff(fmt + chunkDeclared("data", 0xFFFFFFF0u, ramp(800)), 0xFFFFFFFFu) << simpleWav(1, 8000, 8, ramp(800))
        << 100;
    // The last data byte is also the last byte of the file. Writing adds the pad that an odd size
    // of 801 requires.
    QTest::newRow("pad missing at the end")
        << riff(fmt + chunk("data", ramp(801), false)) << simpleWav(1, 8000, 8, ramp(801)) << 100;
    const QByteArray oddList = "INFO" + chunk("INAM", "x", false); // 13 bytes
    // The data chunk starts directly at the position where the pad should be, so skipping a pad
    // blindly would miss its id by one byte. The repair concerns the outer chunk only: the 13
    // bytes inside LIST are carried over as they are.
    QTest::newRow("pad missing before the next chunk")
        << riff(fmt + chunk("LIST", oddList, false) + chunk("data", ramp(800)))
        << riff(fmt + chunk("LIST", oddList) + chunk("data", ramp(800))) << 100;
    // Seven bytes are too few for a chunk header of eight, so they are dropped and not taken for a
    // chunk.
    QTest::newRow("trailing fragment") << simpleWav(1, 8000, 8, ramp(800)) + "abcdefg" << simpleWav(1, 8000, 8, ramp(800))
                                       << 100;
    // Writing puts fmt first, whatever its place in the source; the other chunks keep their order
    // behind it.
    QTest::newRow("chunk before fmt")
        << riff(chunk("JUNK", QByteArray(28, '\0')) + fmt + chunk("data", ramp(800)))
        << riff(fmt + chunk("JUNK", QByteArray(28, '\0')) + chunk("data", ramp(800))) << 100;
    QTest::newRow("wrong RIFF size") << riff(fmt + chunk("data", ramp(800)), 0) << simpleWav(1, 8000, 8, ramp(800))
                                     << 100;
    // The chunk declares 40 bytes and the file ends after 16. Those 16 hold every basic field, so
    // the file is accepted and the chunk written back with its real size.
    QTest::newRow("fmt cut short with its tail") << riff(chunkDeclared("fmt ", 40, fmtData(1, 1, 8000, 8)))
                                                 << riff(chunk("fmt ", fmtData(1, 1, 8000, 8))) << 0;
}

void TestWavFile::repairs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QFETCH(int, lengthMs);

    QVERIFY(writeBytes(path("in.wav"), bytes));
    QVERIFY(probeWavFile(path("in.wav")));
    WavFile file;
    QVERIFY(readWavFile(path("in.wav"), &file));
    QCOMPARE(file.lengthMs(), lengthMs);
    // The record holds the size of the repaired file, not the one declared in the source. For 800
    // data bytes that is 844 - 8 = 836, even where the source said 0 or 0xFFFFFFFF.
    QCOMPARE(file.riffSize(), quint32(expected.size() - 8));
    QVERIFY(writeWavFile(file, path("out.wav")));
    QCOMPARE(readBytes(path("out.wav")), expected);
}

void TestWavFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator random(42);
    QByteArray noise(4096, '\0');
    random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    // Rules out that the noise happens to begin with a RIFF id.
    noise[0] = 'X';

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("random bytes") << noise;
    QTest::newRow("text file") << QByteArray("Dear diary,\nthis is not a recording.\n").repeated(20);
    // The container and its fmt chunk are well formed; only the form type differs from WAVE.
    QTest::newRow("RIFF but not WAVE") << ("RIFF" + le32(100) + "AVI " + chunk("fmt ", fmtData(1, 1, 8000, 8)));
    // Only the first four bytes change. The rest is an ordinary file, so the id alone must lead to
    // the refusal.
    QTest::newRow("big-endian RIFX") << ("RIFX" + simpleWav(1, 8000, 16, ramp(100)).mid(4));
    QTest::newRow("RIFF header only") << riff(QByteArray());
    QTest::newRow("no fmt chunk") << riff(chunk("data", ramp(100)));
    // Fourteen bytes end just before the bits-per-sample field, without which the size of a sample
    // is unknown.
    QTest::newRow("fmt of 14 bytes") << riff(chunk("fmt ", fmtData(1, 1, 8000, 8).left(14)) + chunk("data", "ab"));
    // A single channel of 4 bits would make a frame of half a byte, which byte-wise frame
    // arithmetic cannot express.
    QTest::newRow("4-bit samples") << simpleWav(1, 8000, 4, ramp(100));
    QTest::newRow("no channels") << simpleWav(0, 8000, 16, ramp(100));
    QTest::newRow("sample rate 0") << simpleWav(1, 0, 16, ramp(100));
    // The field is unsigned in the file, but 0x80000000 becomes -2147483648 in a signed 32-bit
    // integer.
    QTest::newRow("negative sample rate") << simpleWav(1, 0x80000000u, 16, ramp(100));
}

void TestWavFile::refused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(path("in.wav"), bytes));
    WavFile file;
    QVERIFY(!readWavFile(path("in.wav"), &file));
    QVERIFY(!readWavFile(path("missing.wav"), &file));
    // The probe must agree with the reader, both on a file that is not WAV and on one that does
    // not exist.
    QVERIFY(!probeWavFile(path("in.wav")));
    QVERIFY(!probeWavFile(path("missing.wav")));
}

// Files of gigabytes are judged by their headers before anything is copied. They are
// sparse: only the headers take room on the disk. An empty chunk list stands for 4 GiB
// of zero bytes.
void TestWavFile::probeOfHugeFiles_data()
{
    QTest::addColumn<ChunkSizes>("chunks");
    QTest::addColumn<bool>("accepted");

    const quint64 gib = quint64(1) << 30;
    QTest::newRow("4 GiB of zero bytes") << ChunkSizes{} << false;
    // The samples are never held whole: their size is no reason to refuse a file.
    QTest::newRow("data of 3 GiB") << ChunkSizes{{"data", 3 * gib}} << true;
    // The limit for samples does not depend on how they are split: both chunks together come to 3
    // GiB, like the single one above.
    QTest::newRow("two data chunks of 1.5 GiB")
        << ChunkSizes{{"data", 3 * gib / 2}, {"data", 3 * gib / 2}} << true;
    // Every other chunk is.
    QTest::newRow("LIST of 3 GiB") << ChunkSizes{{"LIST", 3 * gib}, {"data", 100}} << false;
    // Neither JUNK chunk reaches 2 GiB and the data is smaller than in the accepted rows. Together
    // they come to 5 GiB less 8192 bytes.
    QTest::newRow("over 4 GiB in all") << ChunkSizes{{"JUNK", 2 * gib - 4096}, {"JUNK", 2 * gib - 4096},
                                                      {"data", 1 * gib}}
                                       << false;
    QTest::newRow("data of 1.5 GiB after 1 GiB of JUNK") << ChunkSizes{{"JUNK", gib}, {"data", 3 * gib / 2}} << true;
}

void TestWavFile::probeOfHugeFiles()
{
    QFETCH(ChunkSizes, chunks);
    QFETCH(bool, accepted);

    QFile f(path("huge.wav"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // With an empty chunk list nothing is written, and the resize below turns the empty file into
    // 4 GiB of zeros.
    quint64 end = quint64(4) << 30;
    if (!chunks.isEmpty()) {
        // Twelve bytes of RIFF header and 24 of fmt chunk make 36, where the first listed chunk
        // begins.
        QVERIFY(f.write(riff(chunk("fmt ", fmtData(1, 1, 8000, 8)), 0xFFFFFFFFu)) == 36);
        end = 36;
        for (const auto &c : chunks) {
            // Seeking past the end and writing there leaves a hole for the previous chunk's
            // content. The sizes in the table are all even, so no pad byte has to be counted.
            QVERIFY(f.seek(qint64(end)));
            QVERIFY(f.write(c.first + le32(quint32(c.second))) == 8);
            end += 8 + c.second;
        }
    }
    // The last chunk has only its header so far. Extending the file gives it the content it
    // declares; otherwise it would count as cut short.
    QVERIFY(f.resize(qint64(end)));
    f.close();
    QVERIFY(QFileInfo(f).size() == qint64(end));

    QFile in(path("huge.wav"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(probeWavFile(in), accepted);
    // Removed at once, so that a file of this nominal size does not stay until the folder is
    // deleted.
    QVERIFY(in.remove());
}

// A name outside Latin-1 must reach that file and no other, also the one
// whose name it would turn into as Latin-1 bytes.
void TestWavFile::unicodePath()
{
    const QString name = QStringLiteral("Запись ✓ 日本語.wav");
    // Latin-1 has no Cyrillic or Japanese letters, so the conversion loses them and yields another
    // name. The file stored under it has 2 channels and lasts about 2 ms, so opening it by mistake
    // would fail both checks on the record.
    const QString decoy = QString::fromLatin1(name.toLatin1());
    QVERIFY(decoy != name);
    const QByteArray wanted = simpleWav(1, 8000, 8, ramp(8000));
    QVERIFY(writeBytes(path(decoy), simpleWav(2, 44100, 16, ramp(400))));
    QVERIFY(writeBytes(path(name), wanted));

    WavFile file;
    QVERIFY(readWavFile(path(name), &file));
    QCOMPARE(file.lengthMs(), 1000);
    QCOMPARE(int(file.numChannels()), 1);

    const QString copy = QStringLiteral("Kopie – ñandú 音.wav");
    QVERIFY(writeWavFile(file, path(copy)));
    QCOMPARE(readBytes(path(copy)), wanted);
    // The writer gets the same check: no file may appear under the name with its letters lost.
    QVERIFY(!QFile::exists(path(QString::fromLatin1(copy.toLatin1()))));
}

void TestWavFile::writerFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("missing folder") << QStringLiteral("no/such/folder/out.wav");
    // Here the target exists as a directory, so the failure comes from the name being taken and
    // not from the path.
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestWavFile::writerFailures()
{
    QFETCH(QString, target);
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
    // After the leading 0 the arguments are format tag, channels, sample rate, byte rate, block
    // align and bits per sample, then the chunks.
    const WavFile file(0, 1, 1, 8000, 8000, 1, 8, {WavChunk("data", ramp(10))});
    QVERIFY(!writeWavFile(file, path(target)));
    QVERIFY(QFileInfo(path("folder")).isDir());
    // A failed write must not leave its partial output beside the target.
    QVERIFY(!QFile::exists(path(target) + ".part"));
}

void TestWavFile::writerReplacesWholeFile()
{
    const WavFile longer(0, 1, 1, 8000, 8000, 1, 8, {WavChunk("data", ramp(5000))});
    const WavFile shorter(0, 1, 1, 8000, 8000, 1, 8, {WavChunk("data", ramp(7))});
    QVERIFY(writeWavFile(longer, path("state.wav")));
    QVERIFY(writeWavFile(shorter, path("state.wav")));
    WavFile back;
    QVERIFY(readWavFile(path("state.wav"), &back));
    QCOMPARE(back.dataChunk().data(), ramp(7));
    // The seven samples are followed by one pad byte, hence 8 after the 44 bytes of headers. Any
    // rest of the longer file would show up here.
    QCOMPARE(QFileInfo(path("state.wav")).size(), qint64(44 + 8));
    // The target must be the only file left, with no temporary one beside it.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{"state.wav"});
}

void TestWavFile::formatAndHeader()
{
    // Six channels of 3 bytes make a frame of 18, so the data is exactly one frame.
    QVERIFY(writeBytes(path("in.wav"), riff(chunk("fmt ", fmtData(0xFFFE, 6, 48000, 24)) + chunk("data", ramp(18)))));
    WavFile file;
    QVERIFY(readWavFile(path("in.wav"), &file));
    QCOMPARE(file.audioFormat(), -2); // the 16-bit tag, sign-extended
    QCOMPARE(int(file.numChannels()), 6);
    QCOMPARE(file.sampleRate(), 48000);
    QCOMPARE(file.byteRate(), 48000 * 18);
    QCOMPARE(int(file.blockAlign()), 18);
    QCOMPARE(int(file.bitsPerSample()), 24);
    QCOMPARE(file.frameBytes(), 18);

    const WavFormat format = file.format();
    const QByteArray image = format.toBytes();
    // The image is four little-endian 32-bit values: tag, channels, sample rate and bits. The tag
    // -2 is stored as FE FF FF FF.
    QCOMPARE(image, le32(0xFFFFFFFEu) + le32(6) + le32(48000) + le32(24));
    QCOMPARE(WavFormat::fromBytes(image), format);
    // Only the first 16 bytes count, so a format can be read from the front of a longer block.
    // With 15 bytes the result is a default format, not a partly filled one.
    QCOMPARE(WavFormat::fromBytes(image + "audio follows"), format);
    QCOMPARE(WavFormat::fromBytes(image.left(15)), WavFormat());

    // byteRate and blockAlign take no part in the match; the other four do.
    const WavFile other(0, -2, 6, 48000, 1, 1, 24, {});
    QVERIFY(other.format() == format);
    QVERIFY(WavFile(0, -2, 6, 44100, 1, 1, 24, {}).format() != format);
    QVERIFY(WavFile(0, 1, 6, 48000, 1, 1, 24, {}).format() != format);
    QVERIFY(WavFile(0, -2, 5, 48000, 1, 1, 24, {}).format() != format);
    QVERIFY(WavFile(0, -2, 6, 48000, 1, 1, 16, {}).format() != format);
}

void TestWavFile::isFloat_data()
{
    QTest::addColumn<QByteArray>("fmt");
    QTest::addColumn<bool>("isFloat");
    // All rows have 32 bits per sample, so the width cannot decide: the tag does, or for
    // extensible files the format stored in the extension.
    QTest::newRow("PCM") << fmtData(1, 2, 44100, 32) << false;
    QTest::newRow("IEEE float") << fmtData(3, 2, 44100, 32) << true;
    QTest::newRow("extensible PCM") << extensibleFmtData(2, 44100, 32, 1) << false;
    QTest::newRow("extensible float") << extensibleFmtData(2, 44100, 32, 3) << true;
    // The tag points to an extension that is not there. The file is still read and counts as not
    // float.
    QTest::newRow("extensible without extension") << fmtData(0xFFFE, 2, 44100, 32) << false;
}

void TestWavFile::isFloat()
{
    QFETCH(QByteArray, fmt);
    QFETCH(bool, isFloat);
    QVERIFY(writeBytes(path("in.wav"), riff(chunk("fmt ", fmt) + chunk("data", ramp(16)))));
    WavFile file;
    QVERIFY(readWavFile(path("in.wav"), &file));
    QCOMPARE(file.isFloat(), isFloat);
}

// Edits keep every header value, the fmt extension included, carry the other
// chunks over and change riffSize by the bytes they add or remove.
void TestWavFile::editsKeepHeaderAndAdjustRiffSize()
{
    const QByteArray list = chunk("LIST", infoList({{"INAM", "Song"}}));
    const QByteArray bytes = riff(chunk("fmt ", extensibleFmtData(2, 44100, 16, 1)) + list + chunk("data", ramp(176400)));
    QVERIFY(writeBytes(path("in.wav"), bytes));
    WavFile file;
    QVERIFY(readWavFile(path("in.wav"), &file));

    // Delete bytes 21696 to 88199: 66504 bytes fewer.
    const QByteArray data = file.dataChunk().data();
    // The cut falls on frame borders: with 4 bytes per frame, 21696 is frame 5424 and 88200 is
    // frame 22050. 109896 bytes remain.
    const WavFile deleted = file.withData(data.left(21696) + data.mid(88200));
    QCOMPARE(deleted.riffSize(), file.riffSize() - 66504);
    QCOMPARE(deleted.fmtExtra(), file.fmtExtra());
    QCOMPARE(deleted.format(), file.format());
    // Equal addresses prove that the edit did not copy the tags. constData() is used because
    // data() on a non-const array could detach and make a copy itself.
    QCOMPARE(deleted.chunks().at(0).data().constData(), file.chunks().at(0).data().constData()); // shared
    QVERIFY(writeWavFile(deleted, path("deleted.wav")));
    QCOMPARE(readBytes(path("deleted.wav")),
             riff(chunk("fmt ", extensibleFmtData(2, 44100, 16, 1)) + list
                  + chunk("data", data.left(21696) + data.mid(88200))));

    // A new chunk list keeps the header and takes the riffSize it is given.
    const WavFile listOnly = file.withChunks({file.chunks().at(0)}, 1234);
    // The given number is taken unchecked, although it does not fit the chunks; the caller has to
    // supply the right one.
    QCOMPARE(listOnly.riffSize(), 1234u);
    QCOMPARE(listOnly.fmtExtra(), file.fmtExtra());
    QCOMPARE(listOnly.byteRate(), file.byteRate());
    // With no data chunk the index is -1, so callers must test it before using it as a position in
    // the list.
    QCOMPARE(listOnly.dataChunkIndex(), -1);
    QCOMPARE(listOnly.lengthMs(), 0);

    // An odd data size gains a pad byte; the size field follows.
    const WavFile odd = WavFile(0, 1, 1, 8000, 8000, 1, 8, {WavChunk("data", ramp(800))}).withData(ramp(801));
    QVERIFY(writeWavFile(odd, path("odd.wav")));
    QCOMPARE(readBytes(path("odd.wav")), simpleWav(1, 8000, 8, ramp(801)));
}

// RF64 is read wherever WAV is: the sizes from ds64 stand for the fields that say 0xFFFFFFFF.
void TestWavFile::rf64Read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("ids"); // empty: refused
    QTest::addColumn<QByteArray>("data");

    const QByteArray fmt = chunk("fmt ", fmtData(1, 2, 8000, 16));
    const QByteArray d = ramp(4000);
    const QByteArray list = chunk("LIST", infoList({{"INAM", "abcde"}}));
    QTest::newRow("data size in ds64") << rf64(fmt + rf64DataChunk(d), 4000, 1000) << QByteArrayList{"data"} << d;
    QTest::newRow("BW64") << rf64(fmt + rf64DataChunk(d), 4000, 1000, {}, "BW64") << QByteArrayList{"data"} << d;
    // The ds64 sizes are 0 here. As the data chunk states a real size, that one holds and the 0
    // must not replace it.
    QTest::newRow("data chunk of its own size") << rf64(fmt + chunk("data", d), 0, 0) << QByteArrayList{"data"} << d;
    const QByteArray odd = ramp(4001).left(4001);
    // With one byte per frame, the byte count and the frame count given to ds64 are both 4001. The
    // odd size also needs a pad byte.
    QTest::newRow("tags before odd 8-bit data")
        << rf64(chunk("fmt ", fmtData(1, 1, 8000, 8)) + list + rf64DataChunk(odd), 4001, 4001)
        << QByteArrayList{"LIST", "data"} << odd;
    // JUNK itself says 0xFFFFFFFF. Only the 10 in the ds64 table tells where the next chunk
    // begins, and without it the data chunk would not be found.
    QTest::newRow("another chunk's size from the table")
        << rf64(fmt + "JUNK" + le32(0xFFFFFFFFu) + QByteArray(10, 'j') + rf64DataChunk(d), 4000, 1000,
                {{"JUNK", 10}})
        << QByteArrayList{"JUNK", "data"} << d;
    // Read as far as it goes, as a RIFF file is; the tools' output check calls it cut short.
    QTest::newRow("data size past the end") << rf64(fmt + rf64DataChunk(d), 1ull << 40, 0) << QByteArrayList{"data"}
                                            << d;
    QTest::newRow("no ds64") << "RF64" + le32(0xFFFFFFFFu) + "WAVE" + fmt + chunk("data", d) << QByteArrayList{}
                             << QByteArray();
    // Sixteen bytes hold two of the 64-bit sizes but neither the sample count nor the table
    // length, so the chunk is incomplete and the file is refused.
    QTest::newRow("ds64 of 16 bytes") << "RF64" + le32(0xFFFFFFFFu) + "WAVE" + chunk("ds64", le64(0) + le64(4000))
                                             + fmt + rf64DataChunk(d)
                                      << QByteArrayList{} << QByteArray();
}

void TestWavFile::rf64Read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, ids);
    QFETCH(QByteArray, data);
    const bool accepted = !ids.isEmpty();
    QVERIFY(writeBytes(path("in.wav"), bytes));
    // The probe, the full reader and the header reader must give the same verdict on the same
    // bytes.
    QCOMPARE(probeWavFile(path("in.wav")), accepted);
    WavFile file;
    QCOMPARE(readWavFile(path("in.wav"), &file), accepted);
    WavFile headers;
    QVector<WavDataSpan> spans;
    QCOMPARE(readWavHeaders(path("in.wav"), &headers, &spans), accepted);
    if (!accepted)
        return;
    QCOMPARE(idsOf(file), ids);
    QCOMPARE(file.dataChunk().data(), data);
    QCOMPARE(wavDataBytes(spans), qint64(data.size()));
    QFile in(path("in.wav"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(wavKind(in), WavKind::Plain);
    QByteArray frames;
    // The spans stand in for the samples: they say where the data lies, and the frames are fetched
    // from the open file on request.
    QVERIFY(readWavFrames(in, spans, file.frameBytes(), 0, data.size() / file.frameBytes(), &frames));
    QCOMPARE(frames, data.left(frames.size()));
    // The tools' output check reads it as well.
    const WrittenAudio written = checkWrittenAudio(path("in.wav"));
    // The readers clip this file to its 4000 bytes, while the check of finished output reports the
    // missing rest as an error.
    if (QByteArray(QTest::currentDataTag()) == "data size past the end") {
        QCOMPARE(written.problem, cutShortProblem());
        return;
    }
    QVERIFY2(written.whole, qPrintable(written.problem));
    // 4000 bytes are 1000 frames of 4 bytes, so 0.125 seconds at 8000 Hz.
    QCOMPARE(written.seconds, double(data.size() / file.frameBytes()) / 8000.0);
}

// The writer writes RF64 exactly when the RIFF size exceeds the limit, lowered here so that
// ten seconds of stereo at 44.1 kHz (1.7 MB) are over it; read back, the samples are the same.
void TestWavFile::writerChoosesRf64BySize_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<qint64>("limit"); // 0: the real one
    QTest::addColumn<bool>("streamed");
    QTest::addColumn<bool>("rf64");
    // Ten seconds are 1764000 bytes against a limit of 1048576; one second is 176400 and stays
    // below it. Both ways of writing have to make the same choice.
    QTest::newRow("10 s over 1 MiB") << 10 << (qint64(1) << 20) << false << true;
    QTest::newRow("10 s over 1 MiB, streamed") << 10 << (qint64(1) << 20) << true << true;
    QTest::newRow("1 s under 1 MiB") << 1 << (qint64(1) << 20) << false << false;
    QTest::newRow("1 s under 1 MiB, streamed") << 1 << (qint64(1) << 20) << true << false;
    QTest::newRow("10 s under the real limit") << 10 << qint64(0) << true << false;
}

void TestWavFile::writerChoosesRf64BySize()
{
    QFETCH(int, seconds);
    QFETCH(qint64, limit);
    QFETCH(bool, streamed);
    QFETCH(bool, rf64);
    setWavSizeLimitForTests(limit);

    const QByteArray data = pattern(seconds * 44100 * 4);
    const QByteArray list = chunk("LIST", infoList({{"INAM", "Long"}}));
    const QByteArray fmt = chunk("fmt ", fmtData(1, 2, 44100, 16));
    QVERIFY(writeBytes(path("in.wav"), riff(fmt + list + chunk("data", data))));
    WavFile file;
    QVector<WavDataSpan> spans;
    if (streamed) {
        // Here the record has the headers and the spans, and the samples reach the writer through
        // the callback below.
        QVERIFY(readWavHeaders(path("in.wav"), &file, &spans));
        StreamedData stream;
        stream.size = data.size();
        stream.write = [&](const std::function<bool(const char *, qint64)> &put) {
            // The total announced in stream.size is delivered in pieces: 1764000 bytes make 17
            // blocks of 100000 and one of 64000. When put() returns false, the callback stops and
            // passes the failure on.
            for (int at = 0; at < data.size(); at += 100000)
                if (!put(data.constData() + at, qMin(100000, data.size() - at)))
                    return false;
            return true;
        };
        QVERIFY(writeWavFile(file, path("out.wav"), stream));
    } else {
        QVERIFY(readWavFile(path("in.wav"), &file));
        QVERIFY(writeWavFile(file, path("out.wav")));
    }

    const QByteArray out = readBytes(path("out.wav"));
    if (!rf64) {
        QCOMPARE(out, riff(fmt + list + chunk("data", data)));
    } else {
        // The layout by offset: id at 0, 0xFFFFFFFF at 4, WAVE at 8, ds64 at 12 and its size 28 at
        // 16. Then come the RIFF size at 20, the data size at 28, the frame count at 36 and the
        // table length at 44. The ordinary chunks follow from 48.
        QCOMPARE(out.left(4), QByteArray("RF64"));
        QCOMPARE(out.mid(4, 4), le32(0xFFFFFFFFu));
        // Adding an empty QByteArray turns the literal into one, since QCOMPARE wants the same
        // type on both sides.
        QCOMPARE(out.mid(8, 8), "WAVEds64" + QByteArray());
        QCOMPARE(out.mid(16, 4), le32(28));
        QCOMPARE(out.mid(20, 8), le64(quint64(out.size() - 8)));
        QCOMPARE(out.mid(28, 8), le64(quint64(data.size())));
        // The count is in frames, not single samples: 1764000 / 4 = 441000 for ten seconds.
        QCOMPARE(out.mid(36, 8), le64(quint64(data.size() / 4)));
        QCOMPARE(out.mid(44, 4), le32(0));
        QCOMPARE(out.mid(48), fmt + list + rf64DataChunk(data));
    }

    WavFile back;
    QVERIFY(readWavFile(path("out.wav"), &back));
    QCOMPARE(back.dataChunk().data(), data);
    QCOMPARE(idsOf(back), QByteArrayList({"LIST", "data"}));
    QCOMPARE(back.format(), file.format());
    // Under the real limit the same record is plain RIFF again.
    setWavSizeLimitForTests(0);
    // The choice is made anew at each write; a record read from RF64 carries no wish to stay RF64.
    QVERIFY(writeWavFile(back, path("again.wav")));
    QCOMPARE(readBytes(path("again.wav")), riff(fmt + list + chunk("data", data)));
}

// An RF64 file of 5 GiB of samples (sparse: only its headers take room) is judged and
// placed from its headers; only reading it whole into memory is refused.
void TestWavFile::rf64OfAnySize()
{
    const qint64 dataSize = qint64(5) << 30;
    // This holds everything up to the first sample: the data chunk has its header but no content
    // yet.
    const QByteArray head = rf64(chunk("fmt ", fmtData(1, 2, 44100, 16)) + "data" + le32(0xFFFFFFFFu),
                                 quint64(dataSize), quint64(dataSize / 4));
    QFile f(path("huge.wav"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray fixed = head;
    // Bytes 20 to 27 are the 64-bit RIFF size in ds64. It must count the 5 GiB that the file gets
    // below, which head does not contain.
    fixed.replace(20, 8, le64(quint64(head.size() - 8 + dataSize)));
    QCOMPARE(f.write(fixed), qint64(fixed.size()));
    QVERIFY(f.resize(fixed.size() + dataSize));
    f.close();

    QVERIFY(probeWavFile(path("huge.wav")));
    QFile in(path("huge.wav"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(wavKind(in), WavKind::Plain);
    WavFile headers;
    QVector<WavDataSpan> spans;
    QVERIFY(readWavHeaders(in, &headers, &spans));
    QCOMPARE(spans.size(), 1);
    // The samples start right after the headers, and their size comes from ds64, as the chunk's
    // own field holds only the marker.
    QCOMPARE(spans.first().offset, qint64(head.size()));
    QCOMPARE(spans.first().size, dataSize);
    QByteArray last;
    // Reads the last 10 of 1342177280 frames. They start more than 5 billion bytes into the file,
    // so an offset held in 32 bits would miss them.
    QVERIFY(readWavFrames(in, spans, 4, dataSize / 4 - 10, 10, &last));
    QCOMPARE(last, QByteArray(40, '\0'));
    QCOMPARE(wavFileSeconds(path("huge.wav")), double(dataSize / 4) / 44100.0);
    WavFile whole;
    // The same file passes the probe, so a caller may not take a positive probe as a promise that
    // the samples fit in memory.
    QVERIFY(!readWavFile(path("huge.wav"), &whole));
    QVERIFY(in.remove());
}

QTEST_GUILESS_MAIN(TestWavFile)
#include "test_wavfile.moc"
