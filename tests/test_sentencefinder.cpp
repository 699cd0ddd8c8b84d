// Find Sentences: a speech recording split at its pauses into lines without text, from the
// frame levels and from a working copy on disk.
#include <QtTest>

#include <cmath>

#include "core/analysis/sentencefinder.h"
#include "toolfixtures.h"
#include "wavbytes.h"

// Checks how frame levels are measured from samples, how a list of levels becomes timed lines, and
// how the whole path from a sound file to lines behaves, including failure and cancelling. The
// level tables skip audio altogether: a short text becomes one float per 10 ms frame, goes through
// the finder, and the lines come back as a text to compare. Qt Test calls a slot ending in _data
// first, then runs its partner once per row. The speech check needs espeak-ng and sox and is
// skipped without them; the other checks make their own input.
class TestSentenceFinder : public QObject
{
    Q_OBJECT

private slots:
    void threeSpokenPhrases();
    void splitAtPauses_data();
    void splitAtPauses();
    void frameLevels_data();
    void frameLevels();
    void framesKeepTimeAtOddRates();
    void unreadableFileNamed();
    void cancelledGivesNoLines();
};

namespace {

// Waits without a time limit. A tool that cannot start, crashes or exits with a code other than 0
// gives false, so the caller's QVERIFY stops the test at the step that failed.
bool run(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(fixtures::realTool(tool), arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// "40x10 -" levels: 40 frames at full level, 10 frames silent ('-'), or at a level in dB
// ("20x@-25"). The frames' levels the finder is given.
std::vector<float> levelsFromText(const QString &text)
{
    std::vector<float> levels;
    for (const QString &run : text.split(' ', Qt::SkipEmptyParts)) {
        const int count = run.section('x', 0, 0).toInt();
        const QString level = run.section('x', 1);
        // Full level is 0.5, and a level in dB is relative to it: "@-20" gives 0.05, "@30" about
        // 15.8, more than any real sample but fine for a plain number.
        float value = 0.5f;
        if (level == "-")
            value = 0.0f;
        else if (level.startsWith('@'))
            value = float(0.5 * std::pow(10.0, level.mid(1).toDouble() / 20.0));
        levels.insert(levels.end(), size_t(count), value);
    }
    return levels;
}

// Whole milliseconds print without decimals, so two lines read "0-500 800-1300"; no lines give an
// empty text, which is what the silent rows expect.
QString linesText(const SubtitleLines &lines)
{
    QStringList spans;
    for (const SubtitleLine &line : lines)
        spans << QString("%1-%2").arg(line.startMs).arg(line.endMs);
    return spans.join(' ');
}

// A 16-bit mono WAV of a 440 Hz tone, `seconds` long.
QByteArray toneWav(double seconds, int rate = 8000)
{
    QByteArray data;
    const int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i)
        data += wavbytes::le16(quint16(qint16(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate))));
    return wavbytes::simpleWav(1, quint32(rate), 16, data);
}

} // namespace

// Three phrases spoken with pauses of 0.7 s between them: three lines, each within 0.1 s of
// where its phrase is.
void TestSentenceFinder::threeSpokenPhrases()
{
    if (fixtures::realTool("espeak-ng").isEmpty() || fixtures::realTool("sox").isEmpty())
        QSKIP("espeak-ng and sox make the speech");
    QTemporaryDir dir;
    const QStringList phrases{"The cat sat on the mat.", "Open the window please.", "We walked home together."};
    const QString silence = dir.filePath("pause.wav");
    QVERIFY(run("sox", {"-n", "-r", "22050", "-c", "1", "-b", "16", silence, "trim", "0", "0.7"}));
    QStringList pieces{silence};
    QVector<QPair<double, double>> expected;
    // The recording begins with one pause, so the first phrase starts at 0.7 s. Each later start
    // adds the phrase's measured length and one more pause, in step with the pieces joined by sox.
    double at = 0.7;
    for (int i = 0; i < phrases.size(); ++i) {
        const QString spoken = dir.filePath(QString("spoken%1.wav").arg(i));
        const QString trimmed = dir.filePath(QString("phrase%1.wav").arg(i));
        QVERIFY(run("espeak-ng", {"-w", spoken, phrases[i]}));
        // Without espeak-ng's own silence around it, so that the phrase is where it is said to be.
        QVERIFY(run("sox", {spoken, trimmed, "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01",
                            "0.5%", "reverse"}));
        const double seconds = fixtures::durationOf(trimmed);
        QVERIFY(seconds > 0.5);
        expected.append({at * 1000.0, (at + seconds) * 1000.0});
        at += seconds + 0.7;
        pieces << trimmed << silence;
    }
    const QString recording = dir.filePath("three.wav");
    QVERIFY(run("sox", pieces + QStringList{recording}));

    SubtitleLines lines;
    QString reason;
    // Starts at 0 so that the check at the end fails if progress is never reported or stops short
    // of 1.
    double lastProgress = 0.0;
    QVERIFY2(findSentencesInFile(recording, SentenceSettings(), &lines, &reason,
                                 [&](double done) { lastProgress = done; }),
             qPrintable(reason));
    QCOMPARE(lines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(qAbs(lines[i].startMs - expected[i].first) <= 100.0,
                 qPrintable(QString("line %1 starts at %2, not %3").arg(i).arg(lines[i].startMs).arg(expected[i].first)));
        QVERIFY2(qAbs(lines[i].endMs - expected[i].second) <= 100.0,
                 qPrintable(QString("line %1 ends at %2, not %3").arg(i).arg(lines[i].endMs).arg(expected[i].second)));
        QVERIFY(lines[i].text.isEmpty());
    }
    QVERIFY(qAbs(lastProgress - 1.0) < 1e-9);
}

void TestSentenceFinder::splitAtPauses_data()
{
    QTest::addColumn<QString>("levels"); // levelsFromText, 10 ms frames
    QTest::addColumn<double>("levelDb");
    QTest::addColumn<double>("shortestPauseMs");
    QTest::addColumn<QString>("lines");

    // Frames 10 to 59 sound, so the line runs from 10 x 10 ms to 60 x 10 ms: the end is where the
    // first silent frame begins.
    QTest::newRow("silence around one sound") << "10x- 50x 10x-" << -30.0 << 300.0 << "100-600";
    // 30 frames are exactly 300 ms: a pause equal to the shortest one splits already, while the
    // 290 ms of the next row do not.
    QTest::newRow("a pause long enough splits") << "50x 30x- 50x" << -30.0 << 300.0 << "0-500 800-1300";
    QTest::newRow("a shorter pause does not") << "50x 29x- 50x" << -30.0 << 300.0 << "0-1290";
    QTest::newRow("the shortest pause is settable") << "50x 29x- 50x" << -30.0 << 200.0 << "0-500 790-1290";
    // Below the level is a pause, though not silent.
    QTest::newRow("quiet frames are a pause") << "50x 40x@-35 50x" << -30.0 << 300.0 << "0-500 900-1400";
    // The level is relative to the recording's loudness. The quiet frames are about 0.0089, some
    // -41 dB against full scale, so an absolute limit of -40 dB would still make them a pause; 35
    // dB under the loud frames, they are not.
    QTest::newRow("the level is settable") << "50x 40x@-35 50x" << -40.0 << 300.0 << "0-1400";
    // The 5 frames are 50 ms of sound between two long pauses and are dropped. The last line
    // starts after 50 + 40 + 5 + 40 frames, at 1350 ms.
    QTest::newRow("a click is no line") << "50x 40x- 5x 40x- 50x" << -30.0 << 300.0 << "0-500 1350-1850";
    QTest::newRow("all silent") << "100x-" << -30.0 << 300.0 << "";
    QTest::newRow("nothing") << "" << -30.0 << 300.0 << "";
    // Loudness is what most of the sound reaches: one loud burst does not make the rest quiet.
    QTest::newRow("loudness not from one burst") << "2x@30 100x@0 40x- 100x@0" << -30.0 << 300.0
                                                  << "0-1020 1420-2420";
}

void TestSentenceFinder::splitAtPauses()
{
    QFETCH(QString, levels);
    QFETCH(double, levelDb);
    QFETCH(double, shortestPauseMs);
    QFETCH(QString, lines);
    SentenceSettings settings;
    settings.levelDb = levelDb;
    settings.shortestPauseMs = shortestPauseMs;
    QCOMPARE(linesText(findSentences(levelsFromText(levels), settings)), lines);
}

void TestSentenceFinder::frameLevels_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("blockSize");

    QTest::newRow("8 kHz, one block") << 8000 << 100000;
    // A frame is 80 samples here, so blocks of 33 end in the middle of frames and a sum must be
    // carried from one feed to the next.
    QTest::newRow("8 kHz, blocks across frames") << 8000 << 33;
    QTest::newRow("44.1 kHz, odd blocks") << 44100 << 1001;
}

// The levels do not depend on how the samples come in blocks; a part frame at the end counts.
void TestSentenceFinder::frameLevels()
{
    QFETCH(int, rate);
    QFETCH(int, blockSize);
    const int frame = rate / 100;
    std::vector<float> samples;
    // The first frame is silent. The next two alternate between 0.5 and -0.5, whose root mean
    // square is exactly 0.5 although their mean is 0.
    for (int i = 0; i < 3 * frame; ++i)
        samples.push_back(i < frame ? 0.0f : (i % 2 ? 0.5f : -0.5f));
    // Half a frame at a quarter level. Its expected 0.25 holds if the mean is taken over the
    // samples present; over a whole frame it would be about 0.18.
    samples.insert(samples.end(), size_t(frame / 2), 0.25f);
    FrameLevels levels;
    levels.start(rate);
    for (size_t at = 0; at < samples.size(); at += size_t(blockSize))
        levels.feed(samples.data() + at, std::min(size_t(blockSize), samples.size() - at));
    levels.finish();
    QCOMPARE(levels.rms().size(), size_t(4));
    QCOMPARE(levels.rms()[0], 0.0f);
    QCOMPARE(levels.rms()[1], 0.5f);
    QCOMPARE(levels.rms()[2], 0.5f);
    QCOMPARE(levels.rms()[3], 0.25f);
}

// At 22050 Hz a frame is not a whole number of samples: 50 s in is still frame 5000.
void TestSentenceFinder::framesKeepTimeAtOddRates()
{
    // A frame is 220.5 samples. Counting 220 for each would put the sound, at sample 1102500, in
    // frame 5011 instead of 5000.
    const int rate = 22050;
    std::vector<float> samples(size_t(rate) * 50, 0.0f);
    samples.insert(samples.end(), size_t(rate), 0.5f);
    FrameLevels levels;
    levels.start(rate);
    levels.feed(samples.data(), samples.size());
    levels.finish();
    const auto first = std::find_if(levels.rms().begin(), levels.rms().end(), [](float v) { return v > 0.0f; });
    QCOMPARE(int(first - levels.rms().begin()), 5000);
    QCOMPARE(int(levels.rms().size()), 5100);
}

void TestSentenceFinder::unreadableFileNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("not-sound.wav");
    QVERIFY(wavbytes::writeBytes(path, "plain text, no RIFF"));
    // Filled beforehand, so that the test sees whether a failed call leaves the caller's lines
    // alone.
    SubtitleLines lines{{1.0, 2.0, "kept"}};
    QString reason;
    QVERIFY(!findSentencesInFile(path, SentenceSettings(), &lines, &reason));
    QVERIFY2(reason.contains("not-sound.wav"), qPrintable(reason));
    QCOMPARE(lines.size(), 1);
}

void TestSentenceFinder::cancelledGivesNoLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    QVERIFY(wavbytes::writeBytes(path, toneWav(2.0)));
    SubtitleLines lines;
    QString reason;
    QVERIFY(findSentencesInFile(path, SentenceSettings(), &lines, &reason));
    // An uncancelled run first shows that the file can be read and gives one line, so the failure
    // below comes from the cancel flag.
    QCOMPARE(linesText(lines), QString("0-2000"));
    lines.clear();
    const std::atomic_bool cancelled{true};
    QVERIFY(!findSentencesInFile(path, SentenceSettings(), &lines, &reason, nullptr, &cancelled));
    QVERIFY(lines.isEmpty());
}

QTEST_GUILESS_MAIN(TestSentenceFinder)
#include "test_sentencefinder.moc"
