#ifndef TARDIVOX_PLAYABLEWAV_H
#define TARDIVOX_PLAYABLEWAV_H

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>

// A WAV file as the media player can play it. GStreamer takes a file whose data chunk
// has an odd size (8- or 24-bit mono with an odd number of frames) as empty, so such a
// file is read through this device instead: its headers and samples as they are, with
// one silent frame more, and nothing after the data. The file itself is never written.
class PlayableWav : public QIODevice
{
    Q_OBJECT

public:
    // The device for path, open for reading; null when the player takes the file as it
    // is, and for anything that is not a WAV file of one data chunk.
    static std::unique_ptr<PlayableWav> forPlayer(const QString &path);

    // Whether the media player may be given path at all. GStreamer's wavparse (1.22) aborts
    // the whole process on an RF64 file over 4 GiB, so such a file plays only live.
    static bool playerTakes(const QString &path);

    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    PlayableWav() = default;

    QFile file;
    QByteArray head; // the file's bytes up to the samples, with the sizes made even
    qint64 dataOffset = 0;
    qint64 dataSize = 0;
    QByteArray tail; // the silent frame
};

#endif // TARDIVOX_PLAYABLEWAV_H
