#ifndef TARDIVOX_MPRISSERVICE_H
#define TARDIVOX_MPRISSERVICE_H

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// The program as a media player on the session bus (MPRIS): desktop media keys and player
// applets reach it here. It knows nothing of the window: the window answers its requests
// (the signals) and tells it what plays (the setters); without a bus it does nothing.
class MprisService : public QObject
{
    Q_OBJECT

public:
    enum class Status { Stopped, Paused, Playing };

    static const QString serviceBaseName;
    static const QString objectPath;

    explicit MprisService(QObject *parent = nullptr);
    ~MprisService() override;

    // The session bus, or a connection that is not connected when there is none to reach.
    static QDBusConnection sessionBus();
    // Takes the player's name on bus, or its per-process name when another instance holds
    // it. False, silently, when the bus is not connected or no name could be had.
    bool registerOn(const QDBusConnection &bus);
    bool isRegistered() const { return !registeredName.isEmpty(); }
    QString serviceName() const { return registeredName; }

    // What the window reports; a change is announced on the bus.
    void setStatus(Status status);
    // The recording open: its file name and length.
    void setTrack(const QString &title, qint64 lengthMs);
    // Read when a client asks: the volume from 0 to 1, the playhead in microseconds.
    void setVolumeSource(std::function<double()> source) { volumeSource = std::move(source); }
    void setPositionSource(std::function<qint64()> source) { positionSource = std::move(source); }

    // What the adaptors serve.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    double volume() const { return volumeSource ? volumeSource() : 1.0; }
    qint64 positionUs() const { return positionSource ? positionSource() : 0; }

    // From the adaptors: Quit waits until the call has been answered, for closing may
    // delete the service.
    void requestQuit();

signals:
    void playPauseRequested();
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void previousRequested();
    void raiseRequested();
    void quitRequested();

private:
    void announce(const QString &property, const QVariant &value);
    void unregister();

    QDBusConnection bus;
    QString registeredName;
    Status status = Status::Stopped;
    QString title;
    qint64 lengthMs = 0;
    // Each recording opened is a new track for the clients.
    int trackNumber = 0;
    std::function<double()> volumeSource;
    std::function<qint64()> positionSource;
};

#endif // TARDIVOX_MPRISSERVICE_H
