#include "gui/mpris/mprisservice.h"

#include "gui/mpris/mprisadaptors.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QStringList>

const QString MprisService::serviceBaseName = QStringLiteral("org.mpris.MediaPlayer2.tardivox");
const QString MprisService::objectPath = QStringLiteral("/org/mpris/MediaPlayer2");

namespace {

const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

MprisService::MprisService(QObject *parent)
    : QObject(parent)
    , bus(QString())
{
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

MprisService::~MprisService()
{
    unregister();
}

QDBusConnection MprisService::sessionBus()
{
    // Without an address libdbus would try to start a bus of its own (autolaunch); only a
    // bus the session already has is used. An address set empty means none.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") || runtimeDir.isEmpty()
            || !QFileInfo::exists(runtimeDir + QStringLiteral("/bus")))
            return QDBusConnection(QString());
    }
    return QDBusConnection::sessionBus();
}

bool MprisService::registerOn(const QDBusConnection &connection)
{
    unregister();
    bus = connection;
    if (!bus.isConnected() || !bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    const QString perProcess =
        serviceBaseName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    for (const QString &name : {serviceBaseName, perProcess}) {
        if (bus.registerService(name)) {
            registeredName = name;
            return true;
        }
    }
    bus.unregisterObject(objectPath);
    return false;
}

void MprisService::unregister()
{
    if (!isRegistered())
        return;
    // Released at once, so that a window made after this one can take the name.
    bus.unregisterService(registeredName);
    bus.unregisterObject(objectPath);
    registeredName.clear();
}

void MprisService::setStatus(Status newStatus)
{
    if (status == newStatus)
        return;
    status = newStatus;
    announce(QStringLiteral("PlaybackStatus"), playbackStatus());
}

void MprisService::setTrack(const QString &newTitle, qint64 newLengthMs)
{
    if (title == newTitle && lengthMs == newLengthMs)
        return;
    if (title != newTitle)
        ++trackNumber;
    title = newTitle;
    lengthMs = newLengthMs;
    announce(QStringLiteral("Metadata"), metadata());
}

QString MprisService::playbackStatus() const
{
    switch (status) {
    case Status::Playing:
        return QStringLiteral("Playing");
    case Status::Paused:
        return QStringLiteral("Paused");
    case Status::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisService::metadata() const
{
    QVariantMap map;
    // Track ids may not lie below /org/mpris, but for the one that says there is none.
    const QString trackId = title.isEmpty() ? QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")
                                            : QStringLiteral("/org/tardivox/track/%1").arg(trackNumber);
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId)));
    map.insert(QStringLiteral("mpris:length"), qlonglong(lengthMs * 1000));
    map.insert(QStringLiteral("xesam:title"), title);
    return map;
}

void MprisService::requestQuit()
{
    QMetaObject::invokeMethod(this, [this] { emit quitRequested(); }, Qt::QueuedConnection);
}

void MprisService::announce(const QString &property, const QVariant &value)
{
    // Clients learn of changes only from this signal; the adaptors do not send it.
    if (!isRegistered())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << playerInterface << QVariantMap{{property, value}} << QStringList();
    bus.send(signal);
}
