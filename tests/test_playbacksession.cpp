// The playback session on its own: a snippet plays, the background render of the whole
// recording ends and takes over, Play/Pause during the take-over pauses everything, a
// failed render keeps what is heard, and an edit forgets what was processed before it.
// Real tools, recordings of a few seconds.
#include <QtTest>

#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTimer>

#include "core/playback/playbacksession.h"
#include "core/session/recordingsession.h"
#include "core/processing/processthread.h"
#include "core/processing/toolrunner.h"
#include "soundfixtures.h"
#include "toolfixtures.h"
#include "wavbytes.h"
#include "core/playback/livesource.h"
#include "core/playback/playablewav.h"
#include "core/audio/wavfile.h"
#include "core/audio/writtenaudio.h"

using State = PlaybackSession::State;

Q_DECLARE_METATYPE(FilterSettings)

namespace {

struct Stereo {
    QVector<double> left, right;
};

Stereo readStereo(const QString &path)
{
    Stereo sides;
    LiveSource source;
    QString reason;
    if (!source.open(path, &reason))
        return sides;
    std::vector<float> block(2 * 4096);
    int n = 0;
    while ((n = source.read(block.data(), 4096)) > 0) {
        for (int i = 0; i < n; ++i) {
            sides.left.append(block[2 * i]);
            sides.right.append(block[2 * i + 1]);
        }
    }
    return sides;
}

// The level of one frequency in the middle second of a 44.1 kHz file's side (the fixtures'
// measure counts in its own rate, so the frequency is given in its terms).
double middleLevel(const QVector<double> &x, double hz)
{
    return sound::toneLevel(x, x.size() / 2 - 22050, 44100, hz * sound::recordRate / 44100.0);
}

FilterSettings channels(ChannelMode mode)
{
    FilterSettings filters;
    filters.channels = mode;
    return filters;
}

} // namespace

class TestPlaybackSession : public QObject
{
    Q_OBJECT

private slots:
    void liveSourceReadsEveryDataChunk();
    void liveSourceReadsRf64();
    void playerNeverGivenRf64OverFourGiB();
    void playerReadsOddDataEvened_data();
    void playerReadsOddDataEvened();
    void initTestCase();
    void renderEndsWhileNothingPlays();
    void renderTakesOverFromTheSnippet();
    void pauseDuringTakeOverPausesEverything();
    void failedRenderKeepsWhatIsHeard();
    void editForgetsWhatWasProcessed();
    void killedRenderIsNotComing();
    void renderWaitsForForegroundTools();
    void seekOutsideTheSnippet_data();
    void seekOutsideTheSnippet();
    void playerHearsTheFilters_data();
    void playerHearsTheFilters();
    void filterChangeKeepsTheOldSoundUntilReady();

private:
    // A session hearing a snippet of the first `snippetSeconds` of the 6 s recording at
    // 50 %, its render started when render is true.
    void hearSnippet(PlaybackSession &session, double snippetSeconds, bool render);

    QTemporaryDir dir;
    QString recording;
    QString snippet;
    QString twoTones;  // 440 Hz left, 660 Hz right
    QString centreMix; // 440 Hz in the middle, 660 Hz left, 990 Hz right
};

void TestPlaybackSession::playerReadsOddDataEvened_data()
{
    using namespace wavbytes;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected"); // empty: the player takes the file as it is
    const QByteArray odd8 = pattern(8001), odd24 = pattern(3 * 4001, 1);
    const QByteArray fmt8 = chunk("fmt ", fmtData(1, 1, 8000, 8)), fmt24 = chunk("fmt ", fmtData(1, 1, 8000, 24));
    // Tags after the samples are left out: the player needs none of them.
    QTest::newRow("8-bit mono, odd frames, tags after")
        << riff(fmt8 + chunk("data", odd8) + chunk("LIST", infoList({{"INAM", "x"}})))
        << riff(fmt8 + chunk("data", odd8 + char(0x80)));
    QTest::newRow("24-bit mono, odd frames") << riff(fmt24 + chunk("data", odd24))
                                             << riff(fmt24 + chunk("data", odd24 + QByteArray(3, '\0')));
    // RF64 keeps its sizes in ds64: those are evened, the fields of 0xFFFFFFFF stay.
    QTest::newRow("8-bit mono, odd frames, RF64") << rf64(fmt8 + rf64DataChunk(odd8), 8001, 8001)
                                                  << rf64(fmt8 + rf64DataChunk(odd8 + char(0x80)), 8002, 8001);
    QTest::newRow("8-bit mono, even frames") << simpleWav(1, 8000, 8, pattern(8000)) << QByteArray();
    QTest::newRow("16-bit stereo") << simpleWav(2, 8000, 16, pattern(4 * 801)) << QByteArray();
    QTest::newRow("not a WAV file") << QByteArray("ID3 odd.") << QByteArray();
}

void TestPlaybackSession::playerReadsOddDataEvened()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    const QString path = dir.filePath("odd.wav");
    QVERIFY(wavbytes::writeBytes(path, file));
    std::unique_ptr<PlayableWav> device = PlayableWav::forPlayer(path);
    // A null device means that the player opens the file itself; the rows say so with an empty
    // expected value.
    QCOMPARE(device != nullptr, !expected.isEmpty());
    if (!device)
        return;
    QCOMPARE(device->size(), qint64(expected.size()));
    QCOMPARE(device->readAll(), expected);
    // Read as the player seeks: from anywhere, across the header, the samples and the pad.
    for (qint64 at : {qint64(0), qint64(30), qint64(expected.size() - 5000), qint64(expected.size() - 3)}) {
        QVERIFY(device->seek(at));
        // The last start is 3 bytes before the end, where read and mid both return just those 3
        // bytes. Offset 30 lies in the 44-byte header, so that read crosses into the samples.
        QCOMPARE(device->read(4100), expected.mid(int(at), 4100));
    }
    // The pad exists just in what the device returns; the user's file must keep its bytes.
    QCOMPARE(wavbytes::readBytes(path), file);
}

void TestPlaybackSession::initTestCase()
{
    QVERIFY(dir.isValid());
    recording = dir.filePath("recording.wav");
    snippet = dir.filePath("snippet.wav");
    QVERIFY(fixtures::makeTone(recording, 6.0));
    QVERIFY(fixtures::makeTone(snippet, 4.0));
    twoTones = dir.filePath("twotones.wav");
    centreMix = dir.filePath("centremix.wav");
    QVERIFY(sound::writeStereoTone(twoTones, 12.0, 440.0, 660.0, 0.4));
    QVERIFY(sound::writeCentreMix(centreMix, 4.0));
}

// The snippet file is 4 s long in every case. snippetSeconds is what the session is told, so a row
// can claim 7 s without a second file, as long as it does not play that far.
void TestPlaybackSession::hearSnippet(PlaybackSession &session, double snippetSeconds, bool render)
{
    PlaybackJob job;
    job.settings.speed = 50;
    job.inputPath = recording;
    session.setRecordingLength(6000);
    session.beginProcessing();
    session.setJob(job);
    session.setHeardPath(snippet);
    session.hearSnippet(snippet, 0.0, snippetSeconds);
    // A test without data rows has no data tag, which makes the name "render-.wav"; the tests that
    // check the path count on that.
    if (render)
        session.startRender(job, dir.filePath(QStringLiteral("render-%1.wav").arg(QTest::currentDataTag())));
}

// Calls the snippet's end check as the window's playback timer does.
static void tickWhilePlaying(PlaybackSession &session, QTimer &timer)
{
    // Using the session as the context object ends the connection when the session is destroyed.
    // The end check is skipped while nothing plays, so a paused snippet cannot start a take-over.
    QObject::connect(&timer, &QTimer::timeout, &session, [&session] {
        if (session.isPlaying())
            session.followSnippetEnd();
    });
    timer.start(10);
}

void TestPlaybackSession::renderEndsWhileNothingPlays()
{
    PlaybackSession session;
    // The spies have to exist before hearSnippet, since workingChanged(true) is emitted inside
    // that call.
    QSignalSpy working(&session, &PlaybackSession::workingChanged);
    QSignalSpy succeeded(&session, &PlaybackSession::renderSucceeded);
    hearSnippet(session, 4.0, true);
    QCOMPARE(working.size(), 1);
    QCOMPARE(working.first().first().toBool(), true);
    QVERIFY(session.isSnippetHeard());
    QCOMPARE(session.timeScale(), 0.5);
    QVERIFY(session.renderComingFor(session.job().settings));

    QVERIFY(succeeded.wait(30000));
    QCOMPARE(working.last().first().toBool(), false);
    // Heard whole from now on; Play starts it.
    QVERIFY(!session.isSnippetHeard());
    QVERIFY(session.isRenderReady());
    QCOMPARE(session.heardPath(), dir.filePath("render-.wav"));
    QCOMPARE(session.heardSettings().speed, 50);
    QCOMPARE(session.state(), State::Stopped);
    // 3000 ms of the recording at 50 % is 6000 ms in the render, the position checked below.
    session.play(3000.0);
    QCOMPARE(session.state(), State::PlayingWhole);
    QCOMPARE(session.activePlayer(), session.mainPlayer());
    QTRY_VERIFY_WITH_TIMEOUT(session.isPlaying() && !session.seekStillPending(), 5000);
    QVERIFY(session.mainPlayer()->position() >= 6000);
}

void TestPlaybackSession::renderTakesOverFromTheSnippet()
{
    PlaybackSession session;
    QList<State> states;
    connect(&session, &PlaybackSession::stateChanged, this, [&](State state) { states << state; });
    // The render is held back here so that the snippet is already playing when it starts. With
    // nothing playing, the session would go over to the render at once.
    hearSnippet(session, 4.0, false);
    session.play(0.0);
    QCOMPARE(session.state(), State::PlayingSnippet);
    QSignalSpy succeeded(&session, &PlaybackSession::renderSucceeded);
    session.startRender(session.job(), dir.filePath("render-takeover.wav"));
    // wait() counts just the signals that arrive while it runs its event loop. The result of the
    // render comes through that loop, so starting the render first loses nothing.
    QVERIFY(succeeded.wait(30000));
    // The render waits for the snippet's end.
    QVERIFY(session.isSnippetHeard());
    QVERIFY(session.isRenderReady());

    QTimer tick;
    // The ticks begin after the render is ready, so the first end check already finds something to
    // take over to.
    tickWhilePlaying(session, tick);
    QTRY_COMPARE_WITH_TIMEOUT(session.state(), State::PlayingWhole, 15000);
    QCOMPARE(states, QList<State>({State::PlayingSnippet, State::TakingOver, State::PlayingWhole}));
    QVERIFY(!session.isSnippetHeard());
    QCOMPARE(session.snippetPlayer()->volume(), 0);
    // The snippet is silent as soon as the render has taken over, but its player may stop a little
    // later, so this is polled.
    QTRY_COMPARE(session.snippetPlayer()->state(), QMediaPlayer::StoppedState);
    QVERIFY(session.isPlaying());
    QVERIFY(!session.mainPlayer()->isMuted());
    // Heard on from where the snippet was, about 2 to 4 s in.
    QVERIFY2(session.playheadProcessedMs() > 2000 && session.playheadProcessedMs() < 5000,
             qPrintable(QString::number(session.playheadProcessedMs())));
}

void TestPlaybackSession::pauseDuringTakeOverPausesEverything()
{
    PlaybackSession session;
    hearSnippet(session, 4.0, false);
    session.play(0.0);
    QSignalSpy succeeded(&session, &PlaybackSession::renderSucceeded);
    session.startRender(session.job(), dir.filePath("render-pause.wav"));
    QVERIFY(succeeded.wait(30000));

    double pausedAt = -1.0;
    // The slot runs directly inside the session's own state change, the hardest moment for a
    // pause. A failing QVERIFY in here leaves just the lambda; pausedAt then stays negative and
    // the wait below reports it.
    connect(&session, &PlaybackSession::stateChanged, this, [&](State state) {
        if (state == State::TakingOver && pausedAt < 0.0) {
            QVERIFY(session.pause());
            pausedAt = session.playheadProcessedMs();
        }
    });
    QTimer tick;
    tickWhilePlaying(session, tick);
    QTRY_VERIFY_WITH_TIMEOUT(pausedAt >= 0.0, 15000);
    // Whatever the session still does after emitting TakingOver must not replace the state that
    // pause set.
    QCOMPARE(session.state(), State::Paused);

    // Nothing sounds, also once the take-over's timer would have fired many times.
    bool played = false;
    // Both players are watched for the whole wait, because a short burst of sound could be over
    // before the final checks.
    for (QMediaPlayer *player : {session.mainPlayer(), session.snippetPlayer()}) {
        connect(player, &QMediaPlayer::stateChanged, this,
                [&](QMediaPlayer::State state) { played = played || state == QMediaPlayer::PlayingState; });
    }
    QTimer later;
    later.setSingleShot(true);
    QSignalSpy passed(&later, &QTimer::timeout);
    later.start(300);
    // This wait runs the event loop, without which the session's timers could not fire and the
    // test would prove nothing.
    QVERIFY(passed.wait(5000));
    QVERIFY(!played);
    QCOMPARE(session.state(), State::Paused);
    QVERIFY(!session.isPlaying());
    QVERIFY(session.mainPlayer()->state() != QMediaPlayer::PlayingState);
    QVERIFY(session.snippetPlayer()->state() != QMediaPlayer::PlayingState);
    QVERIFY(!session.takeOverTimer()->isActive());

    // Play goes on in the render from the playhead, audible.
    QVERIFY(session.resume());
    QCOMPARE(session.state(), State::PlayingWhole);
    QCOMPARE(session.activePlayer(), session.mainPlayer());
    QVERIFY(!session.mainPlayer()->isMuted());
    QTRY_VERIFY_WITH_TIMEOUT(session.isPlaying(), 5000);
    QVERIFY2(qAbs(session.playheadProcessedMs() - pausedAt) < 1000.0,
             qPrintable(QString("%1 after %2").arg(session.playheadProcessedMs()).arg(pausedAt)));
}

void TestPlaybackSession::failedRenderKeepsWhatIsHeard()
{
    fixtures::StandInTools tools;
    QVERIFY(tools.add("rubberband", "echo 'No space left on device' >&2\nexit 1"));
    PlaybackSession session;
    hearSnippet(session, 4.0, true);
    QSignalSpy failed(&session, &PlaybackSession::renderFailed);
    // This spy is attached after the render started, so it misses the change to working and the
    // one signal it counts is the end of the work.
    QSignalSpy working(&session, &PlaybackSession::workingChanged);
    QVERIFY(failed.wait(30000));
    QCOMPARE(failed.first().at(2).toBool(), true);
    QCOMPARE(failed.first().at(0).toString(), dir.filePath("render-.wav"));
    QCOMPARE(working.size(), 1);
    QVERIFY(session.isSnippetHeard());
    QVERIFY(!session.isRenderReady());
    QCOMPARE(session.heardPath(), snippet);
    // The thread is given up some time after the failure is reported, so this too is polled.
    QTRY_VERIFY(!session.renderThread());
}

// A render's tool stands still while a tool runs in the foreground (a snippet the listener
// waits for), and goes on once the foreground step is over.
void TestPlaybackSession::renderWaitsForForegroundTools()
{
    fixtures::StandInTools tools;
    QVERIFY(tools.addSleeper("rubberband", "renderpid"));
    // Notes the render's state as it sees it within 5 s: T once it is stopped.
    const QByteArray stat = "/proc/$(cat '" + QFile::encodeName(tools.filePath("renderpid")) + "')/stat";
    QVERIFY(tools.add("foreground", "for i in $(seq 100); do s=$(sed 's/.*) //' " + stat
                                        + " | cut -d ' ' -f 1); [ \"$s\" = T ] && break; sleep 0.05; done\necho $s > '"
                                        + QFile::encodeName(tools.filePath("seen")) + "'"));
    PlaybackSession session;
    hearSnippet(session, 4.0, true);
    const qint64 pid = tools.waitForPid("renderpid");
    QVERIFY(pid > 0);
    const ToolResult run = runTool("foreground", {}, 30000);
    QVERIFY(run.succeeded());
    QCOMPARE(tools.lines("seen"), QStringList{"T"});
    QFile state(QStringLiteral("/proc/%1/stat").arg(pid));
    auto stopped = [&] {
        QFile f(state.fileName());
        return f.open(QIODevice::ReadOnly) && f.readAll().split(')').last().trimmed().startsWith('T');
    };
    QTRY_VERIFY_WITH_TIMEOUT(!stopped(), 10000);
    QVERIFY(session.isRendering());
    session.killRender();
    QTRY_VERIFY_WITH_TIMEOUT(!session.isRendering(), 10000);
}

// The recording is edited while a snippet plays and its render runs: the edited state is
// heard as it is, and the render, of the same settings, neither counts as coming for it
// nor becomes its sound when it ends.
void TestPlaybackSession::editForgetsWhatWasProcessed()
{
    fixtures::StandInTools tools;
    const QByteArray go = QFile::encodeName(tools.filePath("go"));
    QVERIFY(tools.add("rubberband", "while [ ! -e '" + go + "' ]; do sleep 0.05; done\nexec '"
                                        + QFile::encodeName(fixtures::realTool("rubberband")) + "' \"$@\""));
    PlaybackSession session;
    hearSnippet(session, 4.0, true);
    const SoundSettings settings = session.job().settings;
    QVERIFY(session.renderComingFor(settings));
    QSignalSpy working(&session, &PlaybackSession::workingChanged);
    QSignalSpy succeeded(&session, &PlaybackSession::renderSucceeded);
    QSignalSpy failed(&session, &PlaybackSession::renderFailed);

    const QString edited = dir.filePath("edited.wav");
    session.forgetProcessed(edited);
    QCOMPARE(session.heardPath(), edited);
    QVERIFY(session.heardSettings().isNeutral());
    QCOMPARE(session.timeScale(), 1.0);
    QVERIFY(!session.isSnippetHeard());
    QVERIFY(!session.isRenderReady());
    QVERIFY(session.job().inputPath.isEmpty());
    QVERIFY(!session.renderComingFor(settings));
    QVERIFY(!session.renderThread());
    QCOMPARE(session.state(), State::Stopped);
    QCOMPARE(session.retiredRenders().size(), 1);

    QFile released(tools.filePath("go"));
    QVERIFY(released.open(QIODevice::WriteOnly));
    QTRY_VERIFY_WITH_TIMEOUT(session.retiredRenders().isEmpty(), 30000);
    QCOMPARE(succeeded.size(), 0);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(working.size(), 1);
    QCOMPARE(working.first().first().toBool(), false);
    QCOMPARE(session.heardPath(), edited);
    QVERIFY(session.heardSettings().isNeutral());
}

void TestPlaybackSession::killedRenderIsNotComing()
{
    fixtures::StandInTools tools;
    QVERIFY(tools.add("rubberband", "while :; do sleep 0.05; done"));
    PlaybackSession session;
    hearSnippet(session, 4.0, true);
    const SoundSettings settings = session.job().settings;
    QVERIFY(session.renderComingFor(settings));
    // Back to the same settings while the killed render winds down: it is not coming.
    session.killRender();
    QVERIFY(!session.renderComingFor(settings));
    QTRY_VERIFY_WITH_TIMEOUT(!session.isRendering(), 30000);
}

void TestPlaybackSession::seekOutsideTheSnippet_data()
{
    QTest::addColumn<double>("snippetSeconds");
    QTest::addColumn<bool>("renderReady");
    QTest::addColumn<int>("seek");
    // 6 s at 50 % are 12 s of playback; a seek to 5 s is at 10 s.
    QTest::newRow("render ready") << 4.0 << true << int(PlaybackSession::Seek::IntoRender);
    // The snippet covers 4 of 12 s of playback, and without a render the seek to 10 s needs a new
    // snippet. With 7 of 12 s, in the next row, the same seek is ignored.
    QTest::newRow("short snippet") << 4.0 << false << int(PlaybackSession::Seek::NeedsRecut);
    QTest::newRow("snippet holds most") << 7.0 << false << int(PlaybackSession::Seek::Ignored);
}

void TestPlaybackSession::seekOutsideTheSnippet()
{
    QFETCH(double, snippetSeconds);
    QFETCH(bool, renderReady);
    QFETCH(int, seek);
    PlaybackSession session;
    hearSnippet(session, snippetSeconds, false);
    session.play(0.0);
    if (renderReady) {
        // Nothing ticks in this test, so the finished render stays in waiting and the snippet is
        // still what is heard when the seeks come.
        QSignalSpy succeeded(&session, &PlaybackSession::renderSucceeded);
        session.startRender(session.job(), dir.filePath("render-seek.wav"));
        QVERIFY(succeeded.wait(30000));
    }
    // 1 s of the recording is 2 s of playback, inside even the shorter snippet.
    QCOMPARE(int(session.seek(1000.0)), int(PlaybackSession::Seek::Moved));
    QCOMPARE(int(session.seek(5000.0)), seek);
    if (renderReady) {
        QVERIFY(!session.isSnippetHeard());
        QCOMPARE(session.state(), State::PlayingWhole);
        QTRY_VERIFY_WITH_TIMEOUT(session.isPlaying() && !session.seekStillPending(), 5000);
        QVERIFY(session.mainPlayer()->position() >= 10000);
    } else {
        QVERIFY(session.isSnippetHeard());
    }
}

// The live source streams the data as the reader joins it: two data chunks, split in the
// middle of a frame with a chunk between them, are one recording.
void TestPlaybackSession::liveSourceReadsEveryDataChunk()
{
    QTemporaryDir dir;
    QByteArray data;
    // Left rises by 6 a frame and reaches 29994, which still fits 16 bits; right falls by 1. The
    // channels differ in each frame but the first, so swapped or shifted samples show up.
    for (int i = 0; i < 5000; ++i)
        data += wavbytes::le16(quint16(qint16(i * 6))) + wavbytes::le16(quint16(qint16(-i)));
    // A frame is 4 bytes, so 9999 bytes end 3 bytes into frame 2499 and its last byte opens the
    // second data chunk. The odd size also calls for a RIFF pad byte, which must not be taken for
    // a sample.
    const QByteArray body = wavbytes::chunk("fmt ", wavbytes::fmtData(1, 2, 8000, 16))
                            + wavbytes::chunk("data", data.left(9999))
                            + wavbytes::chunk("LIST", wavbytes::infoList({{"INAM", "x"}}))
                            + wavbytes::chunk("data", data.mid(9999));
    const QString path = dir.filePath("split.wav");
    QVERIFY(wavbytes::writeBytes(path, wavbytes::riff(body)));

    LiveSource source;
    QString reason;
    QVERIFY2(source.open(path, &reason), qPrintable(reason));
    QCOMPARE(source.frames(), qint64(5000));
    QCOMPARE(source.sampleRate(), 8000);
    source.seek(2000);
    QVector<float> frames(2 * 4000);
    // Seeking and reading count frames, not samples: from 2000 of 5000, a request for 4000 yields
    // 3000. The buffer needs two floats for each frame.
    QCOMPARE(source.read(frames.data(), 4000), 3000);
    for (int i = 0; i < 3000; ++i) {
        QCOMPARE(frames.at(2 * i), float(qint16((2000 + i) * 6) / 32768.0));
        QCOMPARE(frames.at(2 * i + 1), float(-(2000 + i) / 32768.0));
    }
    QCOMPARE(source.read(frames.data(), 10), 0);

    // The same source is opened again on the same path, so an earlier success must not hide the
    // failure.
    QVERIFY(wavbytes::writeBytes(path, "RIFF, but no wave"));
    QVERIFY(!source.open(path, &reason));
    QVERIFY(reason.contains(path));
}

// A state over the WAV size limit is RF64; the live source streams it as any other.
void TestPlaybackSession::liveSourceReadsRf64()
{
    QTemporaryDir dir;
    setWavSizeLimitForTests(qint64(1) << 20);
    QByteArray data;
    for (int i = 0; i < 441000; ++i)
        data += wavbytes::le16(quint16(qint16(i * 7))) + wavbytes::le16(quint16(qint16(-i / 3)));
    const QString path = dir.filePath("long.wav");
    const WavFile file(0, 1, 2, 44100, 176400, 4, 16, {WavChunk("data", data)});
    const bool written = writeWavFile(file.withData(data), path);
    setWavSizeLimitForTests(0);
    QVERIFY(written);
    QCOMPARE(wavbytes::readBytes(path).left(4), QByteArray("RF64"));

    LiveSource source;
    QString reason;
    QVERIFY2(source.open(path, &reason), qPrintable(reason));
    QCOMPARE(source.frames(), qint64(441000));
    QCOMPARE(source.sampleRate(), 44100);
    source.seek(440000);
    QVector<float> frames(2 * 2000);
    QCOMPARE(source.read(frames.data(), 2000), 1000);
    for (int i = 0; i < 1000; ++i) {
        const int n = 440000 + i;
        QCOMPARE(frames.at(2 * i), float(qint16(n * 7) / 32768.0));
        QCOMPARE(frames.at(2 * i + 1), float(qint16(-n / 3) / 32768.0));
    }
}

// GStreamer's wavparse aborts the process on an RF64 file over 4 GiB: the media player is
// never given one (sparse here: only the headers take room). Smaller ones it plays.
void TestPlaybackSession::playerNeverGivenRf64OverFourGiB()
{
    using namespace wavbytes;
    QTemporaryDir dir;
    const QString small = dir.filePath("small.wav");
    const QByteArray d = pattern(4000);
    QVERIFY(writeBytes(small, rf64(chunk("fmt ", fmtData(1, 2, 8000, 16)) + rf64DataChunk(d), 4000, 1000)));
    QVERIFY(PlayableWav::playerTakes(small));
    QVERIFY(writeBytes(dir.filePath("riff.wav"), simpleWav(1, 8000, 8, d)));
    QVERIFY(PlayableWav::playerTakes(dir.filePath("riff.wav")));

    const qint64 dataSize = qint64(5) << 30;
    const QString huge = dir.filePath("huge.wav");
    QFile f(huge);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(rf64(chunk("fmt ", fmtData(1, 2, 44100, 16)) + "data" + le32(0xFFFFFFFFu), dataSize, dataSize / 4))
            > 0);
    QVERIFY(f.resize(f.size() + dataSize));
    f.close();
    QVERIFY(!PlayableWav::playerTakes(huge));
    QVERIFY(QFile::remove(huge));
}

void TestPlaybackSession::playerHearsTheFilters_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("speed"); // 100: the recording itself, else its render
    QTest::addColumn<FilterSettings>("filters");
    QTest::addColumn<QString>("heard"); // what the file the player plays holds

    FilterSettings removeCentre;
    removeCentre.centre = CentreMode::RemoveCentre;
    QTest::newRow("left only, the recording") << "two tones" << 100 << channels(ChannelMode::LeftOnly)
                                              << "left on both";
    QTest::newRow("left only, the render at 50 %") << "two tones" << 50 << channels(ChannelMode::LeftOnly)
                                                   << "left on both";
    QTest::newRow("remove centre, the recording") << "centre mix" << 100 << removeCentre << "centre gone";
    QTest::newRow("remove centre, the render at 50 %") << "centre mix" << 50 << removeCentre << "centre gone";
    QTest::newRow("no filter: the file itself") << "two tones" << 100 << FilterSettings() << "the file";
    QTest::newRow("no filter: the render itself") << "two tones" << 50 << FilterSettings() << "the file";
}

// With the live engine off, what the player plays is the recording or its render through
// the session's filters; without a filter, the file itself.
void TestPlaybackSession::playerHearsTheFilters()
{
    QFETCH(QString, fixture);
    QFETCH(int, speed);
    QFETCH(FilterSettings, filters);
    QFETCH(QString, heard);
    PlaybackSession session;
    int copies = 0;
    session.setFilteredFileNamer([&] { return dir.filePath(QStringLiteral("copy-%1.wav").arg(++copies)); });
    RecordingSession recordingSession;
    session.followFilters(&recordingSession);
    recordingSession.setFilters(filters);

    const QString source = fixture == "two tones" ? twoTones : centreMix;
    session.setRecordingLength(int(wavFileSeconds(source) * 1000.0));
    if (speed == 100) {
        session.hearRecording(source, SoundSettings());
    } else {
        PlaybackJob job;
        job.settings.speed = speed;
        job.inputPath = source;
        QSignalSpy succeeded(&session, &PlaybackSession::renderSucceeded);
        session.setJob(job);
        session.startRender(job, dir.filePath(QStringLiteral("filtered-render-%1.wav").arg(qHash(QString(QTest::currentDataTag())))));
        QVERIFY(succeeded.wait(60000));
    }
    const QString file = session.heardPath();
    session.startHeard(false, 0.0);
    if (heard == "the file") {
        QCOMPARE(session.playerFile(session.mainPlayer()), file);
        QVERIFY(!session.isFiltering());
        QCOMPARE(copies, 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(session.playerFile(session.mainPlayer()) != file, 30000);
    const Stereo before = readStereo(file);
    const Stereo after = readStereo(session.playerFile(session.mainPlayer()));
    QVERIFY(before.left.size() > 44100);
    QCOMPARE(after.left.size(), before.left.size());
    if (heard == "left on both") {
        for (int i = 0; i < after.left.size(); ++i) {
            QCOMPARE(after.right[i], after.left[i]);
            QVERIFY2(qAbs(after.left[i] - before.left[i]) < 1.0 / 32768.0, qPrintable(QString::number(i)));
        }
    } else {
        const double centreDb = 20.0 * std::log10(middleLevel(after.left, 440.0) / middleLevel(before.left, 440.0));
        QVERIFY2(centreDb < -20.0, qPrintable(QString::number(centreDb)));
        // The sides stay.
        QVERIFY(middleLevel(after.left, 660.0) > 0.5 * middleLevel(before.left, 660.0));
        QVERIFY(middleLevel(after.right, 990.0) > 0.5 * middleLevel(before.right, 990.0));
    }
}

// A filter change goes on playing what was heard until the new copy is made, which then
// plays on from where the player is; the copy before is removed, and no filter at all is
// heard at once.
void TestPlaybackSession::filterChangeKeepsTheOldSoundUntilReady()
{
    PlaybackSession session;
    int copies = 0;
    session.setFilteredFileNamer([&] { return dir.filePath(QStringLiteral("change-%1.wav").arg(++copies)); });
    RecordingSession recordingSession;
    session.followFilters(&recordingSession);
    QSignalSpy copyHeard(&session, &PlaybackSession::filteredCopyHeard);
    session.setRecordingLength(12000);
    session.hearRecording(twoTones, SoundSettings());
    session.play(1500.0);
    QTRY_VERIFY_WITH_TIMEOUT(session.isPlaying() && !session.seekStillPending(), 5000);

    recordingSession.setFilters(channels(ChannelMode::LeftOnly));
    QCOMPARE(session.playerFile(session.mainPlayer()), twoTones);
    QVERIFY(copyHeard.wait(30000));
    const QString leftCopy = session.playerFile(session.mainPlayer());
    QCOMPARE(copyHeard.last().first().toString(), leftCopy);
    QTRY_VERIFY_WITH_TIMEOUT(session.isPlaying() && !session.seekStillPending(), 5000);
    QVERIFY(session.mainPlayer()->position() >= 1500);

    recordingSession.setFilters(channels(ChannelMode::RightOnly));
    QCOMPARE(session.playerFile(session.mainPlayer()), leftCopy);
    QVERIFY(copyHeard.wait(30000));
    const QString rightCopy = session.playerFile(session.mainPlayer());
    QVERIFY(rightCopy != leftCopy && rightCopy != twoTones);
    QVERIFY(!QFileInfo::exists(leftCopy));
    const Stereo right = readStereo(rightCopy);
    const Stereo source = readStereo(twoTones);
    QVERIFY(middleLevel(right.left, 660.0) > 0.9 * middleLevel(source.right, 660.0));
    QVERIFY(middleLevel(right.left, 440.0) < 0.01 * middleLevel(source.left, 440.0));

    recordingSession.setFilters(FilterSettings());
    QCOMPARE(session.playerFile(session.mainPlayer()), twoTones);
    QVERIFY(!QFileInfo::exists(rightCopy));
    QTRY_VERIFY_WITH_TIMEOUT(session.isPlaying() && !session.seekStillPending(), 5000);
    session.stop();
}

QTEST_GUILESS_MAIN(TestPlaybackSession)
#include "test_playbacksession.moc"
