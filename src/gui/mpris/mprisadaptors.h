/*
 * Declares the two D-Bus interfaces of the player as Qt adaptors, so that Qt answers property
 * reads and method calls from the properties and public slots here. Both are built on the same
 * MprisService, which is their parent as well as the object they ask and tell. A property without
 * WRITE cannot be set by clients, as with Volume. No property has a NOTIFY signal: the service
 * sends PropertiesChanged itself when one of its values changes.
 */
#ifndef TARDIVOX_MPRISADAPTORS_H
#define TARDIVOX_MPRISADAPTORS_H

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class MprisService;

// org.mpris.MediaPlayer2: the player as an application.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRootAdaptor(MprisService *service);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Tardivox"); }
    QString desktopEntry() const { return QStringLiteral("tardivox"); }
    QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
    // Those of the desktop entry.
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Also the parent, which owns the adaptor and so outlives it; never deleted here.
    MprisService *service;
};

// org.mpris.MediaPlayer2.Player: the transport. One recording, its speed as the rate and
// Loop Selection as the loop status.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ no)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ yes)
    Q_PROPERTY(bool CanControl READ yes)

public:
    explicit MprisPlayerAdaptor(MprisService *service);

    QString playbackStatus() const;
    QString loopStatus() const;
    void setLoopStatus(const QString &status);
    double rate() const;
    void setRate(double rate);
    double minimumRate() const;
    double maximumRate() const;
    QVariantMap metadata() const;
    double volume() const;
    qlonglong position() const;
    // Shared getters of the Can properties. Being constant, these never need a change announced.
    // CanSeek thus stays true with nothing open, and the service then drops the seek.
    bool yes() const { return true; }
    bool no() const { return false; }

public slots:
    void PlayPause();
    void Play();
    void Pause();
    void Stop();
    void Previous();
    // Clients may call it although CanGoNext is false; with one recording there is nothing to go
    // to, so the call succeeds without effect.
    void Next() {}
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    void OpenUri(const QString &uri) { Q_UNUSED(uri) }

signals:
    // Carries the new position in microseconds, the same unit as Position.
    void Seeked(qlonglong position);

private:
    MprisService *service;
};

#endif // TARDIVOX_MPRISADAPTORS_H
