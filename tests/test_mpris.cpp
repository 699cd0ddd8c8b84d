// The window as a media player on the session bus (MPRIS), reached as desktop media keys
// and player applets reach it: the transport, seeking, the rate and the loop status through
// dbus-send, the state and the recording read back from another connection and their
// changes announced; a second instance; and without a bus, nothing of it. Runs on a private
// bus (dbus-run-session).
#include "playbackfixtures.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <tuple>

#include "core/files/workspace.h"
#include "core/view/controlmapping.h"
#include "gui/mpris/mprisservice.h"

using namespace pb;

namespace {

const QString playerName = QStringLiteral("org.mpris.MediaPlayer2.tardivox");
const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString rootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A connection of its own, as another program's: calls to the window go through the bus.
QDBusConnection client()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("mpris-test-client"));
}

// Runs dbus-send while the event loop runs, so that the window in this process can answer.
// False, with its error output in the log, when the call failed.
bool dbusSend(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("dbus-send"), QStringList{"--session", "--print-reply"} + arguments);
    if (!process.waitForStarted(5000))
        return false;
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 30000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    qWarning("dbus-send %s: %s", qPrintable(arguments.join(' ')), process.readAllStandardError().constData());
    return false;
}

// A method of the player, as a media key calls it.
bool callPlayer(const QString &method, const QString &service = playerName)
{
    const QString interface = method == "Raise" || method == "Quit" ? rootInterface : playerInterface;
    return dbusSend({"--dest=" + service, "--type=method_call", objectPath, interface + "." + method});
}

// A dictionary as it comes from the bus, nested in a variant or not.
QVariantMap mapOf(const QVariant &value)
{
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// All properties of an interface, read by the client connection.
QVariantMap properties(const QString &interface)
{
    QDBusMessage call = QDBusMessage::createMethodCall(playerName, objectPath, propertiesInterface, "GetAll");
    call << interface;
    QDBusPendingReply<QVariantMap> reply = client().asyncCall(call, 10000);
    if (!QTest::qWaitFor([&reply] { return reply.isFinished(); }, 15000) || reply.isError()) {
        qWarning("GetAll %s: %s", qPrintable(interface), qPrintable(reply.error().message()));
        return {};
    }
    return reply.value();
}

QString playbackStatus()
{
    return properties(playerInterface).value("PlaybackStatus").toString();
}

QVariantMap metadata()
{
    return mapOf(properties(playerInterface).value("Metadata"));
}

QString ownerOf(const QString &name)
{
    const QDBusReply<QString> owner = client().interface()->serviceOwner(name);
    return owner.isValid() ? owner.value() : QString();
}

// Sets a property of the player, as a client's Properties.Set does.
bool setPlayerProperty(const QString &name, const QString &typedValue)
{
    return dbusSend({"--dest=" + playerName, "--type=method_call", objectPath, propertiesInterface + ".Set",
                     "string:" + playerInterface, "string:" + name, "variant:" + typedValue});
}

QString trackIdOf(const QVariantMap &metadata)
{
    return metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
}

QString urlOf(const QString &path)
{
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}

// The MimeType list of the desktop entry in the sources.
QStringList desktopMimeTypes()
{
    QFile entry(QStringLiteral(TARDIVOX_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QByteArray &line : entry.readAll().split('\n')) {
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(';', Qt::SkipEmptyParts);
    }
    return {};
}

// A recording whose tags ffmpeg carries into the working copy it decodes.
bool writeTaggedMp3(const QString &path)
{
    QProcess p;
    p.start(fixtures::realTool("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             "sine=frequency=440:sample_rate=8000:duration=2", "-c:a", "libmp3lame", "-metadata",
             QString::fromUtf8("title=Ünder the Bridge"), "-metadata", "artist=Cora Vell", "-metadata",
             "album=Evening Takes", path});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool cursorAtStart(MainWindow &w)
{
    return Access::recordingSession(w)->cursorMs() == 0.0;
}

} // namespace

// What the player announces on the bus, in order.
class Announcements : public QObject
{
    Q_OBJECT

public:
    QList<QPair<QString, QVariant>> changes;
    QList<qlonglong> seeks;

    QStringList values(const QString &property) const
    {
        QStringList found;
        for (const auto &change : changes) {
            if (change.first == property)
                found << change.second.toString();
        }
        return found;
    }
    QList<QVariantMap> metadata() const
    {
        QList<QVariantMap> found;
        for (const auto &change : changes) {
            if (change.first == "Metadata")
                found << mapOf(change.second);
        }
        return found;
    }

public slots:
    void seeked(qlonglong position) { seeks.append(position); }
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
    {
        Q_UNUSED(invalidated)
        if (interface != playerInterface)
            return;
        for (auto it = changed.begin(); it != changed.end(); ++it)
            changes.append({it.key(), it.value()});
    }
};

class TestMpris : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void describesThePlayer();
    void transport_data();
    void transport();
    void stopAndPreviousGoToTheStart_data();
    void stopAndPreviousGoToTheStart();
    void metadataIsTheOpenRecording();
    void metadataFromTags_data();
    void metadataFromTags();
    void seekAndSetPosition_data();
    void seekAndSetPosition();
    void seekWhilePlaying();
    void staleTrackIdIsIgnored();
    void rateIsTheSpeed_data();
    void rateIsTheSpeed();
    void loopStatusIsLoopSelection();
    void raiseAndQuit();
    void serviceWithoutABus();
    void windowWithoutABus();
    void secondInstanceTakesItsOwnName();
    void programWithoutABusRunsAsBefore();

private:
    // A value of the Metadata last announced.
    QVariant lastAnnounced(const QString &key) const
    {
        const QList<QVariantMap> all = announced.metadata();
        return all.isEmpty() ? QVariant() : all.constLast().value(key);
    }

    QTemporaryDir dir;
    QString recording;
    QString otherRecording;
    Announcements announced;
};

void TestMpris::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("no session bus: run under dbus-run-session, as CTest does");
    QVERIFY(client().isConnected());
    QVERIFY(client().connect(QString(), objectPath, propertiesInterface, "PropertiesChanged", &announced,
                             SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
    QVERIFY(client().connect(QString(), objectPath, playerInterface, "Seeked", &announced, SLOT(seeked(qlonglong))));
    QVERIFY(dir.isValid());
    recording = dir.filePath("six seconds.wav");
    QVERIFY(writeWav8k(recording, 6));
    otherRecording = dir.filePath("another take.wav");
    QVERIFY(writeWav8k(otherRecording, 3));
}

void TestMpris::init()
{
    announced.changes.clear();
    announced.seeks.clear();
}

void TestMpris::describesThePlayer()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    QVERIFY(!ownerOf(playerName).isEmpty());

    const QVariantMap root = properties(rootInterface);
    const QVariantMap player = properties(playerInterface);
    const QList<std::tuple<QVariantMap, QString, QVariant>> expected{
        {root, "Identity", QString("Tardivox")},
        {root, "DesktopEntry", QString("tardivox")},
        {root, "CanQuit", true},
        {root, "CanRaise", true},
        {root, "HasTrackList", false},
        {root, "SupportedUriSchemes", QStringList{"file"}},
        {root, "SupportedMimeTypes", desktopMimeTypes()},
        {player, "PlaybackStatus", QString("Stopped")},
        {player, "CanControl", true},
        {player, "CanPlay", true},
        {player, "CanPause", true},
        {player, "CanGoPrevious", true},
        {player, "CanGoNext", false},
        {player, "CanSeek", true},
        {player, "Rate", 1.0},
        {player, "MinimumRate", 0.25},
        {player, "MaximumRate", 2.0},
        {player, "LoopStatus", QString(Access::recordingSession(w)->loopSelection() ? "Track" : "None")},
        {player, "Volume", Access::ui(w)->horizontalSliderVolume->value() / 100.0},
        {player, "Position", qlonglong(0)},
    };
    QVERIFY(desktopMimeTypes().contains("audio/flac"));
    for (const auto &[map, name, value] : expected) {
        QVERIFY2(map.contains(name), qPrintable(name));
        QVERIFY2(map.value(name) == value, qPrintable(name + ": " + map.value(name).toString()));
    }
    // Next is there, and does nothing.
    QVERIFY(callPlayer("Next"));
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Stopped);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 0.0);
}

void TestMpris::transport_data()
{
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("statuses");
    QTest::newRow("PlayPause toggles") << QStringList{"PlayPause", "PlayPause", "PlayPause"}
                                       << QStringList{"Playing", "Paused", "Playing"};
    QTest::newRow("Play only plays") << QStringList{"Play", "Play"} << QStringList{"Playing", "Playing"};
    QTest::newRow("Pause only pauses") << QStringList{"Pause", "Play", "Pause", "Pause"}
                                       << QStringList{"Stopped", "Playing", "Paused", "Paused"};
    QTest::newRow("Stop, then Play") << QStringList{"Play", "Stop", "Play"}
                                     << QStringList{"Playing", "Stopped", "Playing"};
}

// Each call through the bus moves the window's own playback, and the status read back and
// the status announced follow it.
void TestMpris::transport()
{
    QFETCH(QStringList, calls);
    QFETCH(QStringList, statuses);
    MainWindow w;
    QVERIFY(openShown(w, recording));

    QStringList changes;
    for (int i = 0; i < calls.size(); ++i) {
        QVERIFY(callPlayer(calls[i]));
        const bool playing = statuses[i] == "Playing";
        QTRY_COMPARE_WITH_TIMEOUT(Access::session(w)->isPlaying(), playing, 5000);
        if (statuses[i] == "Paused")
            QCOMPARE(Access::session(w)->activePlayer()->state(), QMediaPlayer::PausedState);
        QCOMPARE(playbackStatus(), statuses[i]);
        if (changes.value(changes.size() - 1, "Stopped") != statuses[i])
            changes << statuses[i];
    }
    QTRY_COMPARE(announced.values("PlaybackStatus"), changes);
}

void TestMpris::stopAndPreviousGoToTheStart_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("status");
    QTest::newRow("Stop") << "Stop" << "Stopped";
    // What Skip to Start does: it pauses there.
    QTest::newRow("Previous") << "Previous" << "Paused";
}

void TestMpris::stopAndPreviousGoToTheStart()
{
    QFETCH(QString, call);
    QFETCH(QString, status);
    MainWindow w;
    QVERIFY(openShown(w, recording));
    Access::recordingSession(w)->setCursorMs(3000.0);
    QVERIFY(callPlayer("PlayPause"));
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY(Access::recordingSession(w)->cursorMs() > 3000.0);

    QVERIFY(callPlayer(call));
    QVERIFY(!Access::session(w)->isPlaying());
    QVERIFY(cursorAtStart(w));
    QCOMPARE(playbackStatus(), status);
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() < 500);

    // Play goes on from the start.
    QVERIFY(callPlayer("Play"));
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    // Once the playhead moves: on from the start, not from where it was before.
    QTRY_VERIFY(playheadSeconds(w) > 0.0);
    QVERIFY2(playheadSeconds(w) < 1.5, qPrintable(QString::number(playheadSeconds(w))));
}

void TestMpris::metadataIsTheOpenRecording()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    QVariantMap first = metadata();
    QCOMPARE(first.value("xesam:title").toString(), QString("six seconds.wav"));
    // The user's file, not the working copy, as a URL with its space encoded.
    QCOMPARE(first.value("xesam:url").toString(), urlOf(recording));
    QVERIFY(first.value("xesam:url").toString().endsWith("/six%20seconds.wav"));
    QVERIFY(!first.contains("xesam:artist"));
    QCOMPARE(first.value("mpris:length").toLongLong(), qlonglong(fixtures::durationMs(w)) * 1000);
    QVERIFY(qAbs(first.value("mpris:length").toLongLong() - 6000000) < 1000);
    // The track id is an object path of the program's own.
    const QVariant firstId = first.value("mpris:trackid");
    QCOMPARE(firstId.userType(), qMetaTypeId<QDBusObjectPath>());
    QVERIFY(!firstId.value<QDBusObjectPath>().path().startsWith("/org/mpris"));

    // Another recording is another track, and the clients are told.
    fixtures::openFile(w, otherRecording);
    QTRY_COMPARE(lastAnnounced("xesam:title").toString(), QString("another take.wav"));
    const QVariantMap told = announced.metadata().constLast();
    QVERIFY(qAbs(told.value("mpris:length").toLongLong() - 3000000) < 1000);
    const QString toldId = told.value("mpris:trackid").value<QDBusObjectPath>().path();
    QVERIFY(toldId != firstId.value<QDBusObjectPath>().path());
    const QVariantMap read = metadata();
    QCOMPARE(read.value("xesam:title"), told.value("xesam:title"));
    QCOMPARE(read.value("mpris:length"), told.value("mpris:length"));
    QCOMPARE(read.value("mpris:trackid").value<QDBusObjectPath>().path(), toldId);

    // An edit that shortens the recording tells its new length.
    Access::recordingSession(w)->setSelection(1000.0, 2000.0);
    Access::updateActions(w);
    Access::ui(w)->action_Delete_Selection->trigger();
    QVERIFY(qAbs(fixtures::durationMs(w) - 2000) < 2);
    QTRY_COMPARE(lastAnnounced("mpris:length").toLongLong(), qlonglong(fixtures::durationMs(w)) * 1000);
    QCOMPARE(lastAnnounced("xesam:title").toString(), QString("another take.wav"));
    QCOMPARE(lastAnnounced("xesam:url").toString(), urlOf(otherRecording));
    // Still the same track.
    QCOMPARE(trackIdOf(announced.metadata().constLast()), toldId);
}

void TestMpris::metadataFromTags_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("album");

    const QByteArray fmt = wavbytes::chunk("fmt ", wavbytes::fmtData(1, 1, 8000, 16));
    const QByteArray samples = wavbytes::chunk("data", QByteArray(8000 * 2 * 2, '\0'));
    const QString wav = dir.filePath("tagged take.wav");
    const QByteArray tags = wavbytes::infoList({{"INAM", QByteArray("Slow Air\0", 9)},
                                                {"IART", "Ann Fiddler"},
                                                {"ISFT", "Some Editor"},
                                                {"IPRD", "Practice Tunes"}});
    QVERIFY(wavbytes::writeBytes(wav, wavbytes::riff(fmt + wavbytes::chunk("LIST", tags) + samples)));
    QTest::newRow("INFO tags of a WAV file") << wav << "Slow Air" << "Ann Fiddler" << "Practice Tunes";

    const QString mp3 = dir.filePath("tagged.mp3");
    QVERIFY(writeTaggedMp3(mp3));
    QTest::newRow("tags of an MP3 file") << mp3 << QString::fromUtf8("Ünder the Bridge") << "Cora Vell"
                                         << "Evening Takes";

    // A title that is there but blank is none.
    const QString untitled = dir.filePath("untitled take.wav");
    const QByteArray blank = wavbytes::chunk("LIST", wavbytes::infoList({{"INAM", " "}}));
    QVERIFY(wavbytes::writeBytes(untitled, wavbytes::riff(fmt + blank + samples)));
    QTest::newRow("no title: the file name") << untitled << "untitled take.wav" << QString() << QString();
}

// The file's own tags name the track, and they stay through an edit, whose working copy
// has none.
void TestMpris::metadataFromTags()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QString, album);
    MainWindow w;
    QVERIFY(openShown(w, file));

    for (int pass = 0; pass < 2; ++pass) {
        const QVariantMap read = metadata();
        QCOMPARE(read.value("xesam:title").toString(), title);
        QCOMPARE(read.value("xesam:artist").toStringList(), artist.isEmpty() ? QStringList() : QStringList{artist});
        QCOMPARE(read.value("xesam:album").toString(), album);
        QCOMPARE(read.value("xesam:url").toString(), urlOf(file));
        Access::recordingSession(w)->setSelection(100.0, 300.0);
        Access::updateActions(w);
        Access::ui(w)->action_Delete_Selection->trigger();
        QTRY_COMPARE(lastAnnounced("mpris:length").toLongLong(), qlonglong(fixtures::durationMs(w)) * 1000);
    }
}

void TestMpris::seekAndSetPosition_data()
{
    QTest::addColumn<QStringList>("call"); // "current" stands for the track id read back
    QTest::addColumn<qlonglong>("expectedUs"); // -1: the playhead stays at 1 s

    QTest::newRow("Seek forward") << QStringList{"Seek", "int64:2500000"} << 3500000LL;
    QTest::newRow("Seek back past the start") << QStringList{"Seek", "int64:-5000000"} << 0LL;
    QTest::newRow("Seek past the end") << QStringList{"Seek", "int64:5500000"} << -1LL;
    QTest::newRow("Seek by the most there is") << QStringList{"Seek", "int64:9223372036854775807"} << -1LL;
    QTest::newRow("Seek back by the most there is") << QStringList{"Seek", "int64:-9223372036854775808"} << 0LL;
    QTest::newRow("SetPosition") << QStringList{"SetPosition", "current", "int64:4250000"} << 4250000LL;
    QTest::newRow("SetPosition at the end") << QStringList{"SetPosition", "current", "int64:6000000"} << 6000000LL;
    QTest::newRow("SetPosition past the end") << QStringList{"SetPosition", "current", "int64:6000001"} << -1LL;
    QTest::newRow("SetPosition before the start") << QStringList{"SetPosition", "current", "int64:-1"} << -1LL;
    QTest::newRow("SetPosition of no track")
        << QStringList{"SetPosition", "/org/mpris/MediaPlayer2/TrackList/NoTrack", "int64:2000000"} << -1LL;
}

// Seeks move the playhead as the window's own seeks do, and are told with Seeked.
void TestMpris::seekAndSetPosition()
{
    QFETCH(QStringList, call);
    QFETCH(qlonglong, expectedUs);
    MainWindow w;
    QVERIFY(openShown(w, recording));
    QCOMPARE(fixtures::durationMs(w), 6000);
    Access::recordingSession(w)->setCursorMs(1000.0);
    QCOMPARE(properties(playerInterface).value("Position").toLongLong(), 1000000LL);

    QStringList arguments = call.mid(1);
    if (call.first() == "SetPosition")
        arguments[0] = "objpath:" + (arguments[0] == "current" ? trackIdOf(metadata()) : arguments[0]);
    QVERIFY(dbusSend(QStringList{"--dest=" + playerName, "--type=method_call", objectPath,
                                 playerInterface + "." + call.first()}
                     + arguments));
    const qlonglong now = expectedUs < 0 ? 1000000 : expectedUs;
    QCOMPARE(qRound64(Access::recordingSession(w)->cursorMs() * 1000.0), now);
    QCOMPARE(properties(playerInterface).value("Position").toLongLong(), now);
    if (expectedUs >= 0)
        QTRY_COMPARE(announced.seeks, QList<qlonglong>{expectedUs});
    else
        QVERIFY(announced.seeks.isEmpty());
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Stopped);
}

// While playing, the player goes on from where a seek put it.
void TestMpris::seekWhilePlaying()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    QVERIFY(callPlayer("Play"));
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QVERIFY(dbusSend({"--dest=" + playerName, "--type=method_call", objectPath, playerInterface + ".Seek",
                      "int64:4000000"}));
    QTRY_VERIFY_WITH_TIMEOUT(!Access::session(w)->isSeekPending() && playheadSeconds(w) >= 4.0, 5000);
    QVERIFY(Access::session(w)->isPlaying());
    QCOMPARE(announced.seeks.size(), 1);
    QVERIFY(announced.seeks.first() >= 4000000);
}

// A client that still holds the previous recording's track id moves nothing.
void TestMpris::staleTrackIdIsIgnored()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    const QString stale = trackIdOf(metadata());
    fixtures::openFile(w, otherRecording);
    const QString current = trackIdOf(metadata());
    QVERIFY(current != stale);

    const auto setPosition = [](const QString &id, qlonglong us) {
        return dbusSend({"--dest=" + playerName, "--type=method_call", objectPath, playerInterface + ".SetPosition",
                         "objpath:" + id, "int64:" + QString::number(us)});
    };
    QVERIFY(setPosition(stale, 2000000));
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 0.0);
    QVERIFY(announced.seeks.isEmpty());
    QVERIFY(setPosition(current, 2000000));
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 2000.0);
    QTRY_COMPARE(announced.seeks, QList<qlonglong>{2000000});
}

void TestMpris::rateIsTheSpeed_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("percent");
    QTest::newRow("half") << "0.5" << 50;
    QTest::newRow("between two slider positions") << "0.62" << 62;
    QTest::newRow("faster") << "1.5" << 150;
    QTest::newRow("above the maximum") << "5" << 200;
    QTest::newRow("below the minimum") << "0.1" << 25;
}

// Setting the rate sets the speed control and processes as the user's step does; the rate
// read back and announced is the speed shown.
void TestMpris::rateIsTheSpeed()
{
    QFETCH(QString, rate);
    QFETCH(int, percent);
    MainWindow w;
    QVERIFY(openShown(w, recording));
    MainWindowForm *ui = Access::ui(w);

    QVERIFY(setPlayerProperty("Rate", "double:" + rate));
    QCOMPARE(ui->txtPlaybackPct->text(), QString::number(percent));
    QCOMPARE(ui->horizontalSliderPlayback->value(), speedSliderForPercent(percent));
    QVERIFY(waitForRender(w));
    QCOMPARE(Access::session(w)->timeScale(), percent / 100.0);
    QCOMPARE(properties(playerInterface).value("Rate").toDouble(), percent / 100.0);
    QTRY_COMPARE(announced.values("Rate"), QStringList{QString::number(percent / 100.0)});

    // The user's own change is announced too.
    type(ui->txtPlaybackPct, "100");
    QTRY_COMPARE(announced.values("Rate").constLast(), QString("1"));
    QCOMPARE(properties(playerInterface).value("Rate").toDouble(), 1.0);
}

// LoopStatus is Loop Selection, both ways.
void TestMpris::loopStatusIsLoopSelection()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    auto *loop = w.findChild<QAction *>("actionLoop");
    QVERIFY(loop);
    QVERIFY(loop->isChecked());
    QCOMPARE(properties(playerInterface).value("LoopStatus").toString(), QString("Track"));

    QVERIFY(setPlayerProperty("LoopStatus", "string:None"));
    QVERIFY(!loop->isChecked());
    QVERIFY(!Access::recordingSession(w)->loopSelection());
    QCOMPARE(properties(playerInterface).value("LoopStatus").toString(), QString("None"));
    // What a single recording cannot do changes nothing.
    QVERIFY(setPlayerProperty("LoopStatus", "string:Playlist"));
    QVERIFY(!loop->isChecked());
    QVERIFY(setPlayerProperty("LoopStatus", "string:Track"));
    QVERIFY(loop->isChecked());
    QVERIFY(Access::recordingSession(w)->loopSelection());
    // The menu's toggle is told to the clients.
    loop->trigger();
    QCOMPARE(properties(playerInterface).value("LoopStatus").toString(), QString("None"));
    QTRY_COMPARE(announced.values("LoopStatus"), (QStringList{"None", "Track", "None"}));
}

void TestMpris::raiseAndQuit()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    QVERIFY(callPlayer("Raise"));
    QTRY_VERIFY(!w.isMinimized());
    QVERIFY(w.isVisible());

    // Closed once the call has been answered.
    QVERIFY(callPlayer("Quit"));
    QTRY_VERIFY(!w.isVisible());
}

// Without a connection the service takes no name, and what the window tells it costs nothing.
void TestMpris::serviceWithoutABus()
{
    MprisService service;
    QVERIFY(!service.registerOn(QDBusConnection(QStringLiteral("no such connection"))));
    QVERIFY(!service.isRegistered());
    service.setStatus(MprisService::Status::Playing);
    service.setTrack(MprisTrack{"file:///a.wav", "a.wav", QString(), QString(), 1500});
    QCOMPARE(service.playbackStatus(), QString("Playing"));
    QCOMPARE(service.metadata().value("xesam:title").toString(), QString("a.wav"));
    QCOMPARE(service.metadata().value("mpris:length").toLongLong(), 1500000LL);
    QVERIFY(announced.changes.isEmpty());

    // An empty address is no bus, and so is none where the session keeps no bus socket.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "");
    const bool emptyConnected = MprisService::sessionBus().isConnected();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    const bool unsetConnected = MprisService::sessionBus().isConnected();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    QVERIFY(!emptyConnected);
    QVERIFY(!unsetConnected);
    QVERIFY(MprisService::sessionBus().isConnected());
}

// A window made without a bus plays as before and holds no name.
void TestMpris::windowWithoutABus()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "");
    MainWindow w;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(openShown(w, recording));
    QVERIFY(ownerOf(playerName).isEmpty());
    QVERIFY(Access::messageBox(w).text().isEmpty());

    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
    fixtures::play(w);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Paused);
    QVERIFY(announced.changes.isEmpty());
}

// With the name taken, the real program registers under its own per-process name, and Quit
// there ends it as closing its window does.
void TestMpris::secondInstanceTakesItsOwnName()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    const QString ours = ownerOf(playerName);
    QVERIFY(!ours.isEmpty());

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationDirPath() + "/../tardivox", QStringList());
    QVERIFY(program.waitForStarted());
    const QString instanceName = playerName + ".instance" + QString::number(program.processId());
    QTRY_VERIFY_WITH_TIMEOUT(!ownerOf(instanceName).isEmpty(), 20000);
    QCOMPARE(ownerOf(playerName), ours);

    QVERIFY(callPlayer("Quit", instanceName));
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 20000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(ownerOf(instanceName).isEmpty());
}

// Without a bus to reach, the real program starts, says nothing of it and ends as it did.
void TestMpris::programWithoutABusRunsAsBefore()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("XDG_RUNTIME_DIR");
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationDirPath() + "/../tardivox", QStringList());
    QVERIFY(program.waitForStarted());
    // Its edit state 0 once it has built its window and opened its recording; a hang on the
    // way would keep it from ending below.
    const QString opened = WorkFileNames(program.processId()).editStateFileName(0);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(opened) || program.state() != QProcess::Running; }, 30000));
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(!errors.contains("dbus", Qt::CaseInsensitive), qPrintable(errors));
}

QTEST_MAIN(TestMpris)
#include "test_mpris.moc"
