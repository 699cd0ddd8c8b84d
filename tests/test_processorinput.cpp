// What the SOLA processor is given to read: float recordings reach it as integer PCM,
// through the foreground run and the background render alike.
#include <QtTest>

#include <QSignalSpy>

#include "core/audio/wavfile.h"
#include "core/processing/processorinput.h"
#include "core/processing/processthread.h"
#include "tonecheck.h"
#include "toolfixtures.h"
#include "wavbytes.h"

using namespace wavbytes;

// Checks how a recording reaches the SOLA processor at three depths: the sample coding read from a
// WAV header, the choice between the recording and an integer copy of it, and whole renders
// through ProcessThread. The tests work in one temporary directory, where initTestCase first makes
// a float and an integer tone for later tests to read. Method 1 is PV (rubberband) and 2 is SOLA
// (soundstretch). The WAV size limit is state of the whole process, so cleanup puts it back after
// each row.
class TestProcessorInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this after each data row, also after one that a failed QVERIFY left early, so a
    // limit lowered by rf64OnlyToWhatReadsIt does not reach the next row.
    void cleanup() { setWavSizeLimitForTests(0); }
    void coding_data();
    void coding();
    void onlySolaOnNonIntegerGetsACopy_data();
    void onlySolaOnNonIntegerGetsACopy();
    void floatThroughSolaRender_data();
    void floatThroughSolaRender();
    void killedDuringTheCopyFails();
    void rf64OnlyToWhatReadsIt_data();
    void rf64OnlyToWhatReadsIt();

private:
    QTemporaryDir dir;
    QString floatTone;
    QString intTone;
};

void TestProcessorInput::initTestCase()
{
    // A failure in initTestCase keeps QtTest from running the tests that need the directory and
    // the tones.
    QVERIFY(dir.isValid());
    floatTone = dir.filePath("float.wav");
    intTone = dir.filePath("int.wav");
    // The two tones differ only in codec, so a different outcome between them comes from the
    // sample coding alone.
    QVERIFY(fixtures::makeTone(floatTone, 2, 22050, 1, "pcm_f32le"));
    QVERIFY(fixtures::makeTone(intTone, 2, 22050, 1, "pcm_s16le"));
}

void TestProcessorInput::coding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("coding");
    const QByteArray data(16, '\0');
    // The enum travels as int, which QtTest can store and print without a metatype declaration.
    const int pcm = int(WavSampleCoding::IntegerPcm);
    const int other = int(WavSampleCoding::Other);
    const int unknown = int(WavSampleCoding::Unknown);
    QTest::newRow("16-bit PCM") << simpleWav(1, 8000, 16, data) << pcm;
    // The first argument of fmtData is the format tag of the WAV header: 3 is IEEE float, 6 is
    // A-law.
    QTest::newRow("float") << riff(chunk("fmt ", fmtData(3, 1, 8000, 32)) + chunk("data", data)) << other;
    QTest::newRow("A-law") << riff(chunk("fmt ", fmtData(6, 1, 8000, 8)) + chunk("data", data)) << other;
    // An extensible header has one outer tag for all codings; the real one stands in its
    // sub-format, the last argument here: 1 for PCM, 3 for float. A reader that stopped at the
    // outer tag could not tell these two rows apart.
    QTest::newRow("extensible PCM") << riff(chunk("fmt ", extensibleFmtData(2, 8000, 24, 1)) + chunk("data", data))
                                    << pcm;
    QTest::newRow("extensible float") << riff(chunk("fmt ", extensibleFmtData(2, 8000, 32, 3)) + chunk("data", data))
                                      << other;
    // RIFF pads a chunk of odd size to an even one. After the three bytes of "abc", a walk that
    // forgot the pad byte would look for fmt one byte too early.
    QTest::newRow("fmt after an odd chunk")
        << riff(chunk("junk", "abc") + chunk("fmt ", fmtData(3, 1, 8000, 32)) + chunk("data", data)) << other;
    QTest::newRow("no fmt") << riff(chunk("data", data)) << unknown;
    // The chunk claims 1000000 bytes and holds two, so the walk to the next chunk leaves the file
    // and has to end as Unknown.
    QTest::newRow("chunk size past the end") << riff(chunkDeclared("junk", 1000000, "ab")) << unknown;
    QTest::newRow("not RIFF") << QByteArray("ID3 this is an mp3") << unknown;
    QTest::newRow("empty") << QByteArray() << unknown;
}

void TestProcessorInput::coding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, coding);
    const QString path = dir.filePath("coding.wav");
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(int(wavSampleCoding(path)), coding);
}

void TestProcessorInput::onlySolaOnNonIntegerGetsACopy_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("floatInput");
    QTest::addColumn<bool>("copy");
    // SOLA on integer shows that the coding matters, PV on float that the method does: it takes
    // both for a copy.
    QTest::newRow("SOLA, float") << 2 << true << true;
    QTest::newRow("SOLA, integer") << 2 << false << false;
    QTest::newRow("PV, float") << 1 << true << false;
}

void TestProcessorInput::onlySolaOnNonIntegerGetsACopy()
{
    QFETCH(int, method);
    QFETCH(bool, floatInput);
    QFETCH(bool, copy);
    const QString input = floatInput ? floatTone : intTone;
    const QString output = dir.filePath("812_p_3.wav");
    QString copyPath;
    {
        // The block sets the lifetime of the copy: the destructor of ProcessorInput removes it, so
        // the object has to outlive the tool that reads path().
        ProcessorInput in(method, input, output);
        QCOMPARE(in.needsCopy(), copy);
        if (!copy) {
            // Without a copy the processor reads the recording itself, and there is nothing to
            // reserve or remove.
            QCOMPARE(in.path(), input);
            return;
        }
        // Reserving already creates the file, before ffmpeg has run, and from here on path() names
        // the copy instead of the recording.
        QVERIFY(in.reserveCopy());
        copyPath = in.path();
        // Beside the output and named after it, so the workspace cleanup knows it as ours.
        QCOMPARE(QFileInfo(copyPath).absolutePath(), QFileInfo(output).absolutePath());
        QVERIFY(QFileInfo(copyPath).fileName().startsWith("812_p_3"));
        QVERIFY(QFile::exists(copyPath));
        const ToolCommand c = in.copyCommand();
        QCOMPARE(c.program, QString("ffmpeg"));
        // The reserved file exists already, so ffmpeg needs -y to overwrite it without asking. -vn
        // leaves out a cover picture, and "-rf64 auto" switches to an RF64 header only when the
        // data outgrow the sizes of plain RIFF.
        QCOMPARE(c.arguments, QStringList({"-y", "-i", input, "-vn", "-c:a", "pcm_s32le", "-rf64", "auto", copyPath}));
    }
    QVERIFY(!QFile::exists(copyPath));
}

void TestProcessorInput::floatThroughSolaRender_data()
{
    QTest::addColumn<QString>("codec");
    QTest::newRow("32-bit float") << "pcm_f32le";
    QTest::newRow("64-bit float") << "pcm_f64le";
    // The control row: integer input goes to SOLA without a copy and has to meet the same limits.
    QTest::newRow("16-bit integer") << "pcm_s16le";
}

void TestProcessorInput::floatThroughSolaRender()
{
    QFETCH(QString, codec);
    const QString input = dir.filePath("in-" + codec + ".wav");
    QVERIFY(fixtures::makeTone(input, 2, 22050, 1, codec));
    const tone::Measure before = tone::measure(input);
    QVERIFY(before.ok);

    const QString output = dir.filePath("out-" + codec + ".wav");
    ProcessThread render;
    QSignalSpy finished(&render, &QThread::finished);
    // Tempo 100 keeps the length; 12 semitones double the frequency, from 440 Hz to the 880 Hz
    // expected below.
    render.startJob(2, 100, 12.0, input, output);
    // wait() counts only a signal that comes after it was called. A render that ended before that
    // is caught by isFinished().
    QVERIFY(finished.wait(30000) || render.isFinished());
    QVERIFY(render.succeeded());

    const tone::Measure after = tone::measure(output);
    QVERIFY(after.ok);
    // An octave up at the same level: float read as integers comes out as loud noise.
    QVERIFY2(qAbs(after.frequency / 880.0 - 1.0) < 0.01, qPrintable(QString::number(after.frequency)));
    // The level is measured against the input's own: ratios between 0.8 and 1.2 pass, while the
    // frequency has to lie between 871.2 and 888.8 Hz.
    QVERIFY2(qAbs(after.rms / before.rms - 1.0) < 0.2, qPrintable(QString::number(after.rms / before.rms)));
    // No copy is left behind.
    QCOMPARE(QDir(dir.path()).entryList({"*_int_*"}), QStringList());
}

void TestProcessorInput::killedDuringTheCopyFails()
{
    fixtures::StandInTools tools;
    QVERIFY(tools.addSleeper("ffmpeg", "pid"));
    QVERIFY(tools.addRecorder("soundstretch", "sola.log"));

    ProcessThread render;
    QSignalSpy finished(&render, &QThread::finished);
    // The input has to be the float tone: an integer one needs no copy, and the render would go
    // straight to soundstretch.
    render.startJob(2, 50, 0.0, floatTone, dir.filePath("killed.wav"));
    // Once the id is there the copy is under way, so the kill hits that step and not the time
    // before it.
    QVERIFY(tools.waitForPid("pid") > 0);
    render.kill();
    QVERIFY(finished.wait(30000) || render.isFinished());
    QVERIFY(!render.succeeded());
    QVERIFY(render.wasKilled());
    // The processor never started on a copy that was not made.
    QVERIFY(!QFile::exists(tools.filePath("sola.log")));
}

void TestProcessorInput::rf64OnlyToWhatReadsIt_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("rf64");
    QTest::addColumn<bool>("runs");
    QTest::newRow("PV on RF64") << 1 << true << true;
    QTest::newRow("SOLA on RF64") << 2 << true << false;
    QTest::newRow("SOLA on RIFF") << 2 << false << true;
}

// rubberband (libsndfile) reads RF64; soundstretch's own reader does not, so a recording over
// the WAV size limit (lowered to 1 MiB here) is refused before it starts, naming the limit.
void TestProcessorInput::rf64OnlyToWhatReadsIt()
{
    QFETCH(int, method);
    QFETCH(bool, rf64);
    QFETCH(bool, runs);
    const QString tone = dir.filePath("long.wav");
    // The length matters: at two bytes a sample, 30 s of 22050 Hz make 1323000 bytes, above the
    // lowered limit of 1048576.
    QVERIFY(fixtures::makeTone(tone, 30, 22050, 1));
    WavFile file;
    // The tone is read and written again because writeWavFile picks the header by the limit in
    // force.
    QVERIFY(readWavFile(tone, &file));
    const QString input = dir.filePath("state.wav");
    // The limit stays lowered for the run: the message names it.
    setWavSizeLimitForTests(rf64 ? qint64(1) << 20 : 0);
    QVERIFY(writeWavFile(file, input));
    // Confirms the premise of the row: with a RIFF header in the RF64 rows, soundstretch would
    // have nothing to refuse.
    QCOMPARE(wavbytes::readBytes(input).left(4), QByteArray(rf64 ? "RF64" : "RIFF"));
    if (rf64) {
        // The real soundstretch fails on it, late and without saying why.
        QProcess sola;
        sola.start(fixtures::realTool("soundstretch"), {input, dir.filePath("direct.wav"), "-tempo=50"});
        QVERIFY(sola.waitForFinished(60000));
        // A crash and an exit code other than 0 both count as failing.
        QVERIFY(sola.exitStatus() != QProcess::NormalExit || sola.exitCode() != 0);
    }

    // Named after the row, so the check that no output exists cannot meet the file of a row that
    // ran.
    const QString output = dir.filePath(QStringLiteral("out-%1.wav").arg(QTest::currentDataTag()));
    ProcessThread render;
    QSignalSpy finished(&render, &QThread::finished);
    render.startJob(method, 100, 12.0, input, output);
    QVERIFY(finished.wait(60000) || render.isFinished());
    QCOMPARE(render.succeeded(), runs);
    if (runs) {
        QVERIFY(qAbs(fixtures::durationOf(output) - 30.0) < 0.1);
        return;
    }
    QCOMPARE(render.failureReason(), QString("soundstretch cannot read a recording over the WAV size limit of 1 MiB, "
                                             "as this one is; choose another processor or turn on Live Playback"));
    QVERIFY(!QFile::exists(output));
}

// The tests need an event loop for QSignalSpy::wait() but no display.
QTEST_GUILESS_MAIN(TestProcessorInput)
#include "test_processorinput.moc"
