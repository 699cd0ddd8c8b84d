// Subtitle streams inside a video, read through the real ffmpeg and ffprobe: the cues
// land on the decoded audio (an AAC encoder's priming moves a Matroska file's cues), the
// text streams are listed and the locale's language is opened first.
#include <QtTest>

#include "core/audio/wavfile.h"
#include "core/files/workspace.h"
#include "core/processing/toolcommands.h"
#include "core/subtitles/embeddedsubtitles.h"
#include "tonecheck.h"
#include "toolfixtures.h"
#include "wavbytes.h"

using namespace fixtures;
using wavbytes::writeBytes;

// The rows of cuesOnTheDecodedAudio make real media with ffmpeg, while the listing and choosing
// tests feed JSON text or hand-made streams to the parsing and choosing functions and start no
// tool.
class TestEmbeddedSubtitles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cuesOnTheDecodedAudio_data();
    void cuesOnTheDecodedAudio();
    void streamsListed_data();
    void streamsListed();
    void trackChosen_data();
    void trackChosen();
    void translationTrackChosen_data();
    void translationTrackChosen();
    void probeOfAFileWithoutStreamsFails();

private:
    // Fixtures and the reader's work files share this one folder. A fixture must not have "_sub"
    // in its name, or the check for leftovers after the cue test would count it.
    QTemporaryDir dir;
};

namespace {

// False when ffmpeg cannot start, crashes or exits with a code other than 0. The -y lets a row
// write over a file already there, where ffmpeg would otherwise refuse or ask; the wait has no
// time limit of its own.
bool runFfmpeg(const QStringList &arguments)
{
    QProcess p;
    p.start(realTool(QStringLiteral("ffmpeg")), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Where the tone first sounds in the decoded WAV, in ms; -1 when it never does.
double onsetMs(const QString &wavPath)
{
    WavFile file;
    if (!readWavFile(wavPath, &file))
        return -1.0;
    const QVector<double> x = tone::firstChannel(file);
    for (int i = 0; i < x.size(); ++i) {
        // The threshold passes over faint codec noise ahead of the tone. The index counts frames
        // of one channel, so at 48000 Hz frame 48000 gives 1000.0 ms.
        if (std::abs(x[i]) > 0.05)
            return i * 1000.0 / file.sampleRate();
    }
    return -1.0;
}

} // namespace

void TestEmbeddedSubtitles::initTestCase()
{
    QVERIFY(dir.isValid());
    // Both programs are required: a failure here makes QtTest fail the run without calling any of
    // the tests, rather than skip the rows that need them.
    QVERIFY(!realTool(QStringLiteral("ffmpeg")).isEmpty());
    QVERIFY(!realTool(QStringLiteral("ffprobe")).isEmpty());
}

void TestEmbeddedSubtitles::cuesOnTheDecodedAudio_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QString>("subtitleCodec");

    QTest::newRow("MKV, AAC, SubRip") << "mkv" << "aac" << "srt";
    QTest::newRow("MKV, AAC, ASS") << "mkv" << "aac" << "ass";
    QTest::newRow("MP4, AAC, mov_text") << "mp4" << "aac" << "mov_text";
    QTest::newRow("WebM, Opus, WebVTT") << "webm" << "libopus" << "webvtt";
}

// The tone starts at 1.0 s of the source, exactly where the first cue does: after
// decoding, the first line's start must still be where the tone is heard. The WebM muxer
// itself writes the cue some 7 ms late, hence the slack; an AAC priming shift (23 ms)
// or an Opus pre-skip counted twice (14 ms) is well outside it.
void TestEmbeddedSubtitles::cuesOnTheDecodedAudio()
{
    QFETCH(QString, container);
    QFETCH(QString, audioCodec);
    QFETCH(QString, subtitleCodec);
    const QString srt = dir.filePath(QStringLiteral("cues.srt"));
    // The first cue carries markup that must be gone from the text read back, and the second a
    // line break that must stay within one cue.
    QVERIFY(writeBytes(srt, "1\n00:00:01,000 --> 00:00:02,000\nThe <i>first</i> line\n\n"
                            "2\n00:00:02,500 --> 00:00:03,750\nthe second\none\n"));
    const QString video = dir.filePath(QStringLiteral("talk_%1.%2").arg(subtitleCodec, container));
    // The generator gives mono sound, so a single adelay value puts 1000 ms of silence before all
    // of it. The maps take the audio from the first input and the cues from the second; the
    // container follows from the file's extension.
    QVERIFY(runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=4,adelay=1000",
                       "-i", srt, "-map", "0:a", "-map", "1:s", "-c:a", audioCodec, "-c:s", subtitleCodec, video}));
    const QString wav = dir.filePath(QStringLiteral("decoded_%1_%2.wav").arg(subtitleCodec, container));
    // The arguments come from the program's own converter command, so the tone is measured on
    // audio decoded the way the program decodes it.
    const ToolCommand decode = converterCommand(video, wav, 0, 0);
    QVERIFY(runFfmpeg(decode.arguments));
    const double heard = onsetMs(wav);
    // Also catches the -1 of a file without a tone, and a decode that lost the silence or has
    // noise at its start, either of which would make the comparison below meaningless.
    QVERIFY(heard > 900.0);

    const QString work = dir.path();
    const SubtitleProbe probe = probeSubtitleStreams(video, work);
    QVERIFY2(probe.ok(), qPrintable(probe.error));
    QCOMPARE(probe.streams.size(), 1);
    // The offset found by the probe has to be handed on here, since the stream's own cue times do
    // not tell where the audio begins.
    const SubtitleLoad load = readSubtitleStream(video, probe.streams[0].track, probe.offsetMs, work);
    QVERIFY2(load.ok(), qPrintable(load.error));
    QCOMPARE(load.lines.size(), 2);
    // Compared with the tone as heard, not with 1000 ms: what matters is that line and sound agree
    // on the decoded audio.
    QVERIFY2(std::abs(load.lines[0].startMs - heard) < 10.0,
             qPrintable(QStringLiteral("line at %1 ms, tone at %2 ms").arg(load.lines[0].startMs).arg(heard)));
    // A shift common to both ends cancels out, so the length is exact whatever the offset: 3750 -
    // 2500 = 1250 ms.
    QCOMPARE(load.lines[1].endMs - load.lines[1].startMs, 1250.0);
    QCOMPARE(load.lines[0].text, QStringLiteral("The first line"));
    QCOMPARE(load.lines[1].text, QStringLiteral("the second\none"));
    // Nothing is left in the work folder but the fixtures.
    QCOMPARE(QDir(work).entryList({"*_sub*"}, QDir::Files), QStringList());
}

void TestEmbeddedSubtitles::streamsListed_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("listed"); // "track:codec:language"
    QTest::addColumn<double>("offsetMs");

    // Tracks count subtitle streams only, picture ones included: the PGS stream is track 0 and is
    // not listed, so the SubRip stream with index 3 becomes track 1. A missing language tag gives
    // an empty string.
    QTest::newRow("text and picture streams")
        << QByteArray(R"({"streams":[{"index":0,"codec_type":"video","codec_name":"h264","start_time":"0.000"},
            {"index":1,"codec_type":"audio","codec_name":"aac","start_time":"0.000"},
            {"index":2,"codec_type":"subtitle","codec_name":"hdmv_pgs_subtitle","tags":{"language":"eng"}},
            {"index":3,"codec_type":"subtitle","codec_name":"subrip","tags":{"language":"ger","title":"Deutsch"}},
            {"index":4,"codec_type":"subtitle","codec_name":"ass"}],"format":{"start_time":"0.000"}})")
        << QStringList{"1:subrip:ger", "2:ass:"} << 0.0;
    // Decoded audio counts from its own first sample, here 21.333 ms after the file's start, so
    // the offset is negative: cues have to come earlier by that much.
    QTest::newRow("audio starting after the file")
        << QByteArray(R"({"streams":[{"index":0,"codec_type":"audio","codec_name":"aac","start_time":"0.021333"},
            {"index":1,"codec_type":"subtitle","codec_name":"mov_text","start_time":"0.000"}],
            "format":{"start_time":"0.000000"}})")
        << QStringList{"0:mov_text:"} << -21.333;
    // A file without subtitles is still a good probe with an empty list, and a missing start time
    // in the format leaves the offset at 0.
    QTest::newRow("no subtitles") << QByteArray(R"({"streams":[{"codec_type":"audio","start_time":"0"}],"format":{}})")
                                  << QStringList() << 0.0;
}

void TestEmbeddedSubtitles::streamsListed()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, listed);
    QFETCH(double, offsetMs);
    const SubtitleProbe probe = parseSubtitleProbe(json);
    QVERIFY(probe.ok());
    QStringList got;
    for (const SubtitleStream &s : probe.streams)
        got << QStringLiteral("%1:%2:%3").arg(s.track).arg(s.codec, s.language);
    QCOMPARE(got, listed);
    QVERIFY(std::abs(probe.offsetMs - offsetMs) < 0.001);
    // Text that is not JSON is an error, unlike valid JSON that lists no subtitles.
    QVERIFY(!parseSubtitleProbe("not json").ok());
}

void TestEmbeddedSubtitles::trackChosen_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("track");

    // German has two three-letter codes, "ger" (B) and "deu" (T); the two-letter "de" of the
    // locale has to match either.
    QTest::newRow("the locale's, B code") << QStringList{"eng", "ger", "fre"} << "de_DE.UTF-8" << 1;
    QTest::newRow("the locale's, T code") << QStringList{"eng", "fra"} << "fr_CA" << 1;
    QTest::newRow("two letters in the file") << QStringList{"en", "ja"} << "ja_JP" << 1;
    QTest::newRow("none matches: the first") << QStringList{"eng", "spa"} << "pl_PL" << 0;
    QTest::newRow("untagged") << QStringList{"", ""} << "en_US" << 0;
    // With nothing to choose from the answer is -1, not track 0.
    QTest::newRow("no streams") << QStringList() << "en_US" << -1;
}

void TestEmbeddedSubtitles::trackChosen()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, locale);
    QFETCH(int, track);
    QVector<SubtitleStream> streams;
    // The track is the position in the list, so the number a row expects is an index into its
    // languages.
    for (int i = 0; i < languages.size(); ++i)
        streams << SubtitleStream{i, QStringLiteral("subrip"), languages[i], QString()};
    QCOMPARE(chooseSubtitleTrack(streams, locale), track);
}

void TestEmbeddedSubtitles::translationTrackChosen_data()
{
    QTest::addColumn<QStringList>("languages");
    // The track already shown as subtitles, which the translation must differ from.
    QTest::addColumn<int>("subtitles");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("track");

    QTest::newRow("the other of two") << QStringList{"eng", "ger"} << 0 << "ja_JP" << 1;
    QTest::newRow("the first, under the second") << QStringList{"eng", "ger"} << 1 << "ja_JP" << 0;
    // The locale's language goes before file order: track 2 wins although track 1 is the first
    // other one.
    QTest::newRow("the locale's first") << QStringList{"eng", "fre", "ger"} << 0 << "de_AT" << 2;
    QTest::newRow("the locale's is the subtitles'") << QStringList{"eng", "fre", "ger"} << 2 << "de_AT" << 0;
    // Codes are compared as languages, not as text: "ger" and "deu" are both German, so there is
    // no translation to offer.
    QTest::newRow("the same language, B and T code") << QStringList{"ger", "deu"} << 0 << "en" << -1;
    // An untagged stream is not taken as a translation, as nothing shows its language to be
    // another; the next row has the reverse, where a tagged stream is accepted under an untagged
    // one.
    QTest::newRow("an untagged other") << QStringList{"eng", ""} << 0 << "en" << -1;
    QTest::newRow("any language under an untagged one") << QStringList{"", "spa"} << 0 << "en" << 1;
    QTest::newRow("one stream") << QStringList{"eng"} << 0 << "de" << -1;
}

void TestEmbeddedSubtitles::translationTrackChosen()
{
    QFETCH(QStringList, languages);
    QFETCH(int, subtitles);
    QFETCH(QString, locale);
    QFETCH(int, track);
    QVector<SubtitleStream> streams;
    for (int i = 0; i < languages.size(); ++i)
        streams << SubtitleStream{i, QStringLiteral("subrip"), languages[i], QString()};
    QCOMPARE(chooseTranslationTrack(streams, subtitles, locale), track);
}

void TestEmbeddedSubtitles::probeOfAFileWithoutStreamsFails()
{
    const QString junk = dir.filePath(QStringLiteral("junk.mkv"));
    // The extension promises Matroska but the content is no media at all, so the failure has to
    // come from ffprobe reading the file.
    QVERIFY(writeBytes(junk, QByteArray(4096, 'x')));
    const SubtitleProbe probe = probeSubtitleStreams(junk, dir.path());
    QVERIFY(!probe.ok());
    // The message must name the file concerned.
    QVERIFY(probe.error.contains(QLatin1String("junk.mkv")));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestEmbeddedSubtitles)
#include "test_embeddedsubtitles.moc"
