/*
 * Passes D-Bus calls and property reads through to one MprisService, which keeps the player's
 * state. Simple transport calls emit the service's signals straight away, for whoever is connected
 * to act on. Calls that carry a value go through its request methods, which may clamp or drop
 * them. A call returning therefore does not mean that anything changed.
 */
#include "gui/mpris/mprisadaptors.h"

#include "gui/mpris/desktopentry.h"
#include "gui/mpris/mprisservice.h"

MprisRootAdaptor::MprisRootAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , service(service)
{
}

QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    // A list ending in a semicolon would otherwise yield an empty last type: "a;b;" gives two
    // entries, not three.
    return QString::fromLatin1(TARDIVOX_DESKTOP_MIME_TYPES).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void MprisRootAdaptor::Raise()
{
    emit service->raiseRequested();
}

void MprisRootAdaptor::Quit()
{
    service->requestQuit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , service(service)
{
    // Signal to signal: the service emits seeked, and the adaptor's own signal is what goes out on
    // the bus.
    connect(service, &MprisService::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return service->playbackStatus();
}

QString MprisPlayerAdaptor::loopStatus() const
{
    return service->loopStatus();
}

void MprisPlayerAdaptor::setLoopStatus(const QString &status)
{
    service->requestLoopStatus(status);
}

double MprisPlayerAdaptor::rate() const
{
    return service->rate();
}

void MprisPlayerAdaptor::setRate(double rate)
{
    service->requestRate(rate);
}

double MprisPlayerAdaptor::minimumRate() const
{
    return MprisService::minimumRate;
}

double MprisPlayerAdaptor::maximumRate() const
{
    return MprisService::maximumRate;
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return service->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return service->volume();
}

qlonglong MprisPlayerAdaptor::position() const
{
    return service->positionUs();
}

void MprisPlayerAdaptor::PlayPause()
{
    emit service->playPauseRequested();
}

void MprisPlayerAdaptor::Play()
{
    emit service->playRequested();
}

void MprisPlayerAdaptor::Pause()
{
    emit service->pauseRequested();
}

void MprisPlayerAdaptor::Stop()
{
    emit service->stopRequested();
}

void MprisPlayerAdaptor::Previous()
{
    emit service->previousRequested();
}

void MprisPlayerAdaptor::Seek(qlonglong offset)
{
    // Relative and in microseconds; a negative offset goes back.
    service->requestSeekBy(offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong position)
{
    service->requestPosition(trackId, position);
}
