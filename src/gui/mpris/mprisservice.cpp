#include "gui/mpris/mprisservice.h"

#include "gui/mpris/mprisadaptors.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

#include "core/view/controlmapping.h"

const QString MprisService::serviceBaseName = QStringLiteral("org.mpris.MediaPlayer2.tardivox");
const QString MprisService::objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const double MprisService::minimumRate = minSpeedPercent / 100.0;
const double MprisService::maximumRate = maxSpeedPercent / 100.0;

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

void MprisService::setTrack(const MprisTrack &newTrack)
{
    const bool other = newTrack.url != track.url || newTrack.title != track.title;
    if (!other && newTrack.artist == track.artist && newTrack.album == track.album
        && newTrack.lengthMs == track.lengthMs)
        return;
    if (other)
        ++trackNumber;
    track = newTrack;
    announce(QStringLiteral("Metadata"), metadata());
}

void MprisService::setRate(double rate)
{
    if (rate == currentRate)
        return;
    currentRate = rate;
    announce(QStringLiteral("Rate"), currentRate);
}

void MprisService::setLooping(bool on)
{
    if (looping == on)
        return;
    looping = on;
    announce(QStringLiteral("LoopStatus"), loopStatus());
}

void MprisService::sought(qint64 positionUs)
{
    emit seeked(positionUs);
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

QString MprisService::trackId() const
{
    // Track ids may not lie below /org/mpris, but for the one that says there is none.
    return track.title.isEmpty() ? QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")
                                 : QStringLiteral("/org/tardivox/track/%1").arg(trackNumber);
}

QString MprisService::loopStatus() const
{
    return looping ? QStringLiteral("Track") : QStringLiteral("None");
}

QVariantMap MprisService::metadata() const
{
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId())));
    if (track.title.isEmpty())
        return map;
    map.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthMs * 1000));
    map.insert(QStringLiteral("xesam:title"), track.title);
    if (!track.artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), track.album);
    if (!track.url.isEmpty())
        map.insert(QStringLiteral("xesam:url"), track.url);
    return map;
}

void MprisService::requestQuit()
{
    QMetaObject::invokeMethod(this, [this] { emit quitRequested(); }, Qt::QueuedConnection);
}

void MprisService::requestSeekBy(qint64 offsetUs)
{
    if (track.title.isEmpty())
        return;
    // Past the end MPRIS asks for Next, of which there is none; before the start is the start.
    // Offsets beyond the length are judged before they are added, which could overflow.
    const qint64 lengthUs = track.lengthMs * 1000;
    if (offsetUs > lengthUs)
        return;
    const qint64 target = offsetUs < -lengthUs ? 0 : qMax<qint64>(0, positionUs() + offsetUs);
    if (target <= lengthUs)
        emit seekRequested(target);
}

void MprisService::requestPosition(const QDBusObjectPath &id, qint64 positionUs)
{
    if (track.title.isEmpty() || id.path() != trackId() || positionUs < 0 || positionUs > track.lengthMs * 1000)
        return;
    emit seekRequested(positionUs);
}

void MprisService::requestRate(double rate)
{
    if (std::isnan(rate))
        return;
    // A rate of 0 is not to be set; a player that gets it pauses.
    if (rate <= 0.0) {
        emit pauseRequested();
        return;
    }
    emit rateRequested(qBound(minimumRate, rate, maximumRate));
}

void MprisService::requestLoopStatus(const QString &status)
{
    if (status == QLatin1String("None") || status == QLatin1String("Track"))
        emit loopingRequested(status == QLatin1String("Track"));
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
