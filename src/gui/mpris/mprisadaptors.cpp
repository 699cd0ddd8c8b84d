/*
 * Passes D-Bus traffic on to the MprisService both adaptors are built on: slots become signals of
 * that service and property reads become calls to its getters, so no playback state is kept here.
 */
#include "gui/mpris/mprisadaptors.h"

#include "gui/mpris/mprisservice.h"

MprisRootAdaptor::MprisRootAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service)
    , service(service)
{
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
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return service->playbackStatus();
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
