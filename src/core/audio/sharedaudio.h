#ifndef TARDIVOX_SHAREDAUDIO_H
#define TARDIVOX_SHAREDAUDIO_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/audio/wavfile.h"

// Audio exchanged with other programs on the clipboard, as a WAV file rather than the
// private format between instances.

// The standard types of a WAV file on the clipboard, the one written first.
QStringList sharedWavMimeTypes(); // "audio/wav", "audio/x-wav"
// A list of files, as file managers copy them.
QString sharedUriListMimeType(); // "text/uri-list"

// The largest WAV that Copy offers other programs: a larger one would make every
// program that looks at the clipboard take it in whole.
constexpr qint64 maxSharedWavBytes = 50 * 1000 * 1000;

// A RIFF WAVE of samples in the format of headers: its fmt chunk (extension kept) and one
// data chunk. Samples are cut to whole frames. Empty when it would not fit a RIFF size.
QByteArray sharedWavImage(const WavFile &headers, const QByteArray &samples);

// Whether samples laid out as in a can be inserted as they are into b: the same channels,
// rate, sample size and kind (integer or float), whatever the format tag says.
bool sameSampleLayout(const WavFile &a, const WavFile &b);

// What a WAV file from another program is to the recording whose headers are given.
enum class SharedWav {
    Fits,       // plain samples laid out as the recording's: samples holds them all
    OtherKind,  // another format, or not a WAV file at all: for the converter
    TooLarge,   // laid out as the recording's, but more than maxBytes of samples
    ReadFailed, // it could not be opened or read
};
SharedWav readSharedWav(const QString &path, const WavFile &recording, qint64 maxBytes, QByteArray *samples);

// The file a text/uri-list names, when it names one local file; else empty, with why in a
// few words in problem.
QString sharedFilePath(const QList<QUrl> &urls, QString *problem);

#endif // TARDIVOX_SHAREDAUDIO_H
