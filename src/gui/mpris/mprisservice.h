#ifndef TARDIVOX_MPRISSERVICE_H
#define TARDIVOX_MPRISSERVICE_H

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QDBusObjectPath;

// The recording open, as MPRIS clients are told of it.
struct MprisTrack {
    QString url;    // file:// URL of the user's file
    QString title;  // its Title tag, else its file name; empty when nothing is open
    QString artist; // empty when the file names none
    QString album;
    qint64 lengthMs = 0;
};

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
    // The speeds the speed control offers, as rates (1.0 = 100 %).
    static const double minimumRate;
    static const double maximumRate;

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
    // Another file, or another title, is another track for the clients.
    void setTrack(const MprisTrack &track);
    void setRate(double rate);
    void setLooping(bool looping);
    // The window has moved the playhead where a client asked: Seeked is sent.
    void sought(qint64 positionUs);
    // Read when a client asks: the volume from 0 to 1, the playhead in microseconds.
    void setVolumeSource(std::function<double()> source) { volumeSource = std::move(source); }
    void setPositionSource(std::function<qint64()> source) { positionSource = std::move(source); }

    // What the adaptors serve.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    QString trackId() const;
    double rate() const { return currentRate; }
    QString loopStatus() const;
    double volume() const { return volumeSource ? volumeSource() : 1.0; }
    qint64 positionUs() const { return positionSource ? positionSource() : 0; }

    // From the adaptors: Quit waits until the call has been answered, for closing may
    // delete the service.
    void requestQuit();
    void requestSeekBy(qint64 offsetUs);
    // A stale track id or a position outside the track is ignored, as MPRIS has it.
    void requestPosition(const QDBusObjectPath &trackId, qint64 positionUs);
    // Clamped to the speeds there are; 0 or less pauses.
    void requestRate(double rate);
    // "None" or "Track"; anything else is ignored.
    void requestLoopStatus(const QString &status);

signals:
    void playPauseRequested();
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void previousRequested();
    void raiseRequested();
    void quitRequested();
    // A position in the track, within it.
    void seekRequested(qint64 positionUs);
    void rateRequested(double rate);
    void loopingRequested(bool looping);
    void seeked(qint64 positionUs);

private:
    void announce(const QString &property, const QVariant &value);
    void unregister();

    QDBusConnection bus;
    QString registeredName;
    Status status = Status::Stopped;
    MprisTrack track;
    double currentRate = 1.0;
    bool looping = false;
    // Each recording opened is a new track for the clients.
    int trackNumber = 0;
    std::function<double()> volumeSource;
    std::function<qint64()> positionSource;
};

#endif // TARDIVOX_MPRISSERVICE_H
