// The check of a file a tool has written: whole WAV, AIFF and MP3 files from the real
// ffmpeg pass with their duration; cut, unfinished, garbage and empty ones fail.
#include <QtTest>

#include <QRandomGenerator>

#include "toolfixtures.h"
#include "wavbytes.h"
#include "core/audio/writtenaudio.h"

// The tones are made once by the real ffmpeg, and the tables derive their damaged copies from
// them. Qt Test calls initTestCase before any table is filled, which the tables depend on because
// they read the paths in made.
class TestWrittenAudio : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void files_data();
    void files();
    void expectedDuration_data();
    void expectedDuration();
    void wavSecondsOfAnyName();

private:
    // A copy of the whole file `from`, made into a case by `change`.
    QString variant(const QString &from, const QString &name, const std::function<void(QByteArray &)> &change);

    // Shared by the whole class, so two variants with the same name would overwrite each other. It
    // is deleted together with the test object.
    QTemporaryDir dir;
    QMap<QString, QString> made; // "wav", "wav44", "aiff", "mp3", "mp3-44", "mp3-noxing"
};

void TestWrittenAudio::initTestCase()
{
    QVERIFY(dir.isValid());
    // Notes the path under its key and then has a tone of 6 seconds written there; the 6.0 in the
    // tables below is that length.
    auto make = [this](const QString &key, const QString &file, int rate, int channels, const QString &codec) {
        made[key] = dir.filePath(file);
        return fixtures::makeTone(made[key], 6, rate, channels, codec);
    };
    QVERIFY(make("wav", "tone.wav", 8000, 1, "pcm_s16le"));
    QVERIFY(make("wav44", "tone44.wav", 44100, 2, "pcm_f32le"));
    QVERIFY(make("aiff", "tone.aiff", 8000, 1, "pcm_s16be"));
    QVERIFY(make("mp3", "tone.mp3", 8000, 1, "libmp3lame"));
    QVERIFY(make("mp3-44", "tone44.mp3", 44100, 2, "libmp3lame"));
    // Without the Xing frame: a cut on a frame boundary shows only in the duration.
    made["mp3-noxing"] = dir.filePath("noxing.mp3");
    QProcess p;
    p.start(fixtures::realTool("ffmpeg"),
            {"-v", "error", "-y", "-i", made["wav"], "-write_xing", "0", made["mp3-noxing"]});
    // Waits without a time limit and also needs exit code 0, since ffmpeg can leave a file behind
    // even when it fails.
    QVERIFY(p.waitForFinished(-1) && p.exitCode() == 0);
}

// The original stays as it is; the change works on a copy in memory. The extension in name
// matters, because the check expects the content to match it.
QString TestWrittenAudio::variant(const QString &from, const QString &name,
                                  const std::function<void(QByteArray &)> &change)
{
    QByteArray bytes = wavbytes::readBytes(from);
    change(bytes);
    const QString path = dir.filePath(name);
    wavbytes::writeBytes(path, bytes);
    return path;
}

void TestWrittenAudio::files_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem"); // empty: whole
    QTest::addColumn<double>("seconds");

    const QString cut = cutShortProblem();
    const QString notAudio = notAudioProblem();
    // Cuts at a byte position, without regard to samples or frames.
    auto keep = [](double fraction) { return [fraction](QByteArray &b) { b.truncate(int(b.size() * fraction)); }; };
    // Keeps the size and replaces each byte, so the content alone gives it away and not the
    // length.
    auto garbage = [](QByteArray &b) {
        for (int i = 0; i < b.size(); ++i)
            b[i] = char(QRandomGenerator::global()->bounded(256));
    };

    QTest::newRow("wav") << made["wav"] << QString() << 6.0;
    QTest::newRow("wav 44.1 kHz stereo float") << made["wav44"] << QString() << 6.0;
    QTest::newRow("aiff") << made["aiff"] << QString() << 6.0;
    QTest::newRow("mp3 8 kHz") << made["mp3"] << QString() << 6.0;
    QTest::newRow("mp3 44.1 kHz stereo") << made["mp3-44"] << QString() << 6.0;

    QTest::newRow("wav cut") << variant(made["wav"], "cut.wav", keep(0.6)) << cut << 0.0;
    // 6 seconds at 8000 samples of 2 bytes are 96000 bytes, so about 96 remain: the header and
    // hardly any sound.
    QTest::newRow("wav header only") << variant(made["wav"], "header.wav", keep(0.001)) << cut << 0.0;
    // What ffmpeg leaves when its trailer cannot be written: sizes still placeholders.
    QTest::newRow("wav unfinished") << variant(made["wav"], "unfinished.wav", [](QByteArray &b) {
        // Bytes 4 to 7 hold the RIFF size. With the placeholder there, that field cannot tell how
        // long the file should be.
        b.replace(4, 4, wavbytes::le32(0xFFFFFFFF));
        b.truncate(b.size() / 2);
    }) << cut << 0.0;
    QTest::newRow("aiff cut") << variant(made["aiff"], "cut.aiff", keep(0.6)) << cut << 0.0;
    QTest::newRow("aiff unfinished") << variant(made["aiff"], "unfinished.aiff", [](QByteArray &b) {
        // AIFF keeps its overall size at the same offset. Nothing is cut here, so the zero size is
        // the only sign that the file was not finished.
        b.replace(4, 4, QByteArray(4, '\0'));
    }) << cut << 0.0;
    QTest::newRow("mp3 cut in a frame") << variant(made["mp3"], "cut.mp3", keep(0.6)) << cut << 0.0;
    QTest::newRow("mp3 short of its Xing count") << variant(made["mp3"], "short.mp3", [](QByteArray &b) {
        // Whole frames only: the frame count of the Info frame tells.
        const int keepBytes = b.size() * 6 / 10;
        int at = keepBytes;
        // Steps back to the start of a frame, marked by eleven set bits: a byte 0xFF and then the
        // top three bits of the next. Starting at 60 percent of the size keeps at + 1 within the
        // data.
        while (at > 0 && !(uchar(b[at]) == 0xFF && (uchar(b[at + 1]) & 0xE0) == 0xE0))
            --at;
        b.truncate(at);
    }) << cut << 0.0;

    for (const QString &ext : {"wav", "aiff", "mp3"}) {
        QTest::addRow("garbage .%s", qPrintable(ext))
            << variant(made[ext], "garbage." + ext, garbage) << notAudio << 0.0;
        QTest::addRow("empty .%s", qPrintable(ext))
            << variant(made[ext], "empty." + ext, [](QByteArray &b) { b.clear(); }) << emptyFileProblem() << 0.0;
    }
    QTest::newRow("missing") << dir.filePath("none.wav") << missingFileProblem() << 0.0;
    // The bytes are a whole WAV, but under .mp3 it does not count as the audio the name promises.
    QTest::newRow("wav bytes named .mp3") << variant(made["wav"], "wav.mp3", [](QByteArray &) {}) << notAudio << 0.0;
}

void TestWrittenAudio::files()
{
    QFETCH(QString, path);
    QFETCH(QString, problem);
    QFETCH(double, seconds);
    const WrittenAudio written = checkWrittenAudio(path);
    QCOMPARE(written.problem, problem);
    QCOMPARE(written.whole, problem.isEmpty());
    // The length is compared only for whole files; the 0.0 in the failing rows is a filler.
    if (written.whole)
        QVERIFY2(qAbs(written.seconds - seconds) < 0.01, qPrintable(QString::number(written.seconds)));
}

void TestWrittenAudio::expectedDuration_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("keepFraction"); // of the frames, cut on a frame boundary
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("onlyShorterFails");
    QTest::addColumn<QString>("problem");

    QTest::newRow("mp3 within two frames") << "mp3" << 1.0 << 6.0 << 0.31 << false << QString();
    // 6 seconds against 8 is 2 too few, far outside the tolerance of 0.31. The next row has 2 too
    // many, which is a different problem.
    QTest::newRow("mp3 asked longer") << "mp3" << 1.0 << 8.0 << 0.31 << false << cutShortProblem();
    QTest::newRow("mp3 asked shorter") << "mp3" << 1.0 << 4.0 << 0.31 << false << tooLongProblem();
    // The same 2 seconds too many as in the row above, but with onlyShorterFails set they are
    // accepted.
    QTest::newRow("mp3 longer may be") << "mp3" << 1.0 << 4.0 << 0.31 << true << QString();
    // About 4.8 of the 6 seconds remain, 1.2 too few.
    QTest::newRow("mp3 without Xing, cut on a frame") << "mp3-noxing" << 0.8 << 6.0 << 0.31 << false
                                                      << cutShortProblem();
    QTest::newRow("wav exact") << "wav" << 1.0 << 6.0 << 0.001 << false << QString();
}

void TestWrittenAudio::expectedDuration()
{
    QFETCH(QString, key);
    QFETCH(double, keepFraction);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    QFETCH(bool, onlyShorterFails);
    QFETCH(QString, problem);

    QString path = made[key];
    if (keepFraction < 1.0) {
        // The prefix goes in front so that the extension, and with it the expected format, stays
        // the same.
        path = variant(path, "frames-" + QFileInfo(path).fileName(), [keepFraction](QByteArray &b) {
            int at = int(b.size() * keepFraction);
            while (at > 0 && !(uchar(b[at]) == 0xFF && (uchar(b[at + 1]) & 0xE0) == 0xE0))
                --at;
            b.truncate(at);
        });
        // On its own, a shorter file without a frame count looks whole.
        QVERIFY(checkWrittenAudio(path).whole);
    }
    // The same file that just passed is checked again, now with the length it should have; only
    // this comparison can reveal the missing end.
    ExpectedDuration e;
    e.seconds = expected;
    e.tolerance = tolerance;
    e.onlyShorterFails = onlyShorterFails;
    QCOMPARE(checkWrittenAudio(path, e).problem, problem);
}

void TestWrittenAudio::wavSecondsOfAnyName()
{
    const QString renamed = variant(made["wav44"], "work file.tmp", [](QByteArray &) {});
    // Reads the length from the content, so the extension .tmp does not matter, unlike in
    // checkWrittenAudio.
    QVERIFY(qAbs(wavFileSeconds(renamed) - 6.0) < 0.001);
    // -1 means that this is no WAV file and must be kept apart from 0, which is a real length, as
    // the file without frames shows.
    QCOMPARE(wavFileSeconds(made["mp3"]), -1.0);
    // A WAV without frames lasts 0 seconds: a processor is never given it.
    const QString empty = dir.filePath("no frames.wav");
    QVERIFY(wavbytes::writeBytes(empty, wavbytes::simpleWav(1, 8000, 16, QByteArray())));
    QCOMPARE(wavFileSeconds(empty), 0.0);
}

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestWrittenAudio)
#include "test_writtenaudio.moc"
