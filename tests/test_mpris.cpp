// The window as a media player on the session bus (MPRIS), reached as desktop media keys
// and player applets reach it: the transport through dbus-send, the state and the recording
// read back from another connection and their changes announced; a second instance; and
// without a bus, nothing of it. Runs on a private bus (dbus-run-session).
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

#include <tuple>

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

bool cursorAtStart(MainWindow &w)
{
    return Access::cursorMs(w) == 0.0;
}

} // namespace

// What the player announces on the bus, in order.
class Announcements : public QObject
{
    Q_OBJECT

public:
    QList<QPair<QString, QVariant>> changes;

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
    QVERIFY(dir.isValid());
    recording = dir.filePath("six seconds.wav");
    QVERIFY(writeWav8k(recording, 6));
    otherRecording = dir.filePath("another take.wav");
    QVERIFY(writeWav8k(otherRecording, 3));
}

void TestMpris::init()
{
    announced.changes.clear();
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
        {root, "SupportedUriSchemes", QStringList()},
        {root, "SupportedMimeTypes", QStringList()},
        {player, "PlaybackStatus", QString("Stopped")},
        {player, "CanControl", true},
        {player, "CanPlay", true},
        {player, "CanPause", true},
        {player, "CanGoPrevious", true},
        {player, "CanGoNext", false},
        {player, "CanSeek", false},
        {player, "Rate", 1.0},
        {player, "Volume", Access::ui(w)->horizontalSliderVolume->value() / 100.0},
        {player, "Position", qlonglong(0)},
    };
    for (const auto &[map, name, value] : expected) {
        QVERIFY2(map.contains(name), qPrintable(name));
        QVERIFY2(map.value(name) == value, qPrintable(name + ": " + map.value(name).toString()));
    }
    // Next and the seeking calls are there, and do nothing.
    const QList<QStringList> calls{
        {"Next"},
        {"Seek", "int64:1000000"},
        {"SetPosition", "objpath:/org/mpris/MediaPlayer2/TrackList/NoTrack", "int64:1000000"},
    };
    for (const QStringList &call : calls) {
        QVERIFY(dbusSend(QStringList{"--dest=" + playerName, "--type=method_call", objectPath,
                                     playerInterface + "." + call.first()}
                         + call.mid(1)));
    }
    QCOMPARE(Access::state(w), PlaybackSession::State::Stopped);
    QCOMPARE(Access::cursorMs(w), 0.0);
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
        QTRY_COMPARE_WITH_TIMEOUT(Access::isPlaying(w), playing, 5000);
        if (statuses[i] == "Paused")
            QCOMPARE(Access::activePlayer(w)->state(), QMediaPlayer::PausedState);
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
    Access::cursorMs(w) = 3000.0;
    QVERIFY(callPlayer("PlayPause"));
    QTRY_VERIFY_WITH_TIMEOUT(Access::isPlaying(w) && !Access::seekPending(w), 5000);
    QTRY_VERIFY(Access::cursorMs(w) > 3000.0);

    QVERIFY(callPlayer(call));
    QVERIFY(!Access::isPlaying(w));
    QVERIFY(cursorAtStart(w));
    QCOMPARE(playbackStatus(), status);
    QTRY_VERIFY(Access::mainPlayer(w)->position() < 500);

    // Play goes on from the start.
    QVERIFY(callPlayer("Play"));
    QTRY_VERIFY_WITH_TIMEOUT(Access::isPlaying(w) && !Access::seekPending(w), 5000);
    QTest::qWait(200);
    QVERIFY2(playheadSeconds(w) < 1.5, qPrintable(QString::number(playheadSeconds(w))));
}

void TestMpris::metadataIsTheOpenRecording()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    QVariantMap first = metadata();
    QCOMPARE(first.value("xesam:title").toString(), QString("six seconds.wav"));
    QCOMPARE(first.value("mpris:length").toLongLong(), qlonglong(Access::durationMs(w)) * 1000);
    QVERIFY(qAbs(first.value("mpris:length").toLongLong() - 6000000) < 1000);
    // The track id is an object path of the program's own.
    const QVariant firstId = first.value("mpris:trackid");
    QCOMPARE(firstId.userType(), qMetaTypeId<QDBusObjectPath>());
    QVERIFY(!firstId.value<QDBusObjectPath>().path().startsWith("/org/mpris"));

    // Another recording is another track, and the clients are told.
    Access::openFile(w, otherRecording);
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
    Access::selectionStartMs(w) = 1000.0;
    Access::selectionEndMs(w) = 2000.0;
    Access::updateActions(w);
    Access::ui(w)->action_Delete_Selection->trigger();
    QVERIFY(qAbs(Access::durationMs(w) - 2000) < 2);
    QTRY_COMPARE(lastAnnounced("mpris:length").toLongLong(), qlonglong(Access::durationMs(w)) * 1000);
    QCOMPARE(lastAnnounced("xesam:title").toString(), QString("another take.wav"));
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
    service.setTrack("a.wav", 1500);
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

    Access::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::isPlaying(w), 5000);
    Access::play(w);
    QCOMPARE(Access::state(w), PlaybackSession::State::Paused);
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
    // Time to build its window; a hang on the way would keep it from ending below.
    QTest::qWait(1500);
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
