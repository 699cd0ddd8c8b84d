#ifndef TARDIVOX_AUDIOFILETYPE_H
#define TARDIVOX_AUDIOFILETYPE_H

#include <QString>

enum class AudioFileType { Unsupported = -1, Wav = 0, Aiff = 1, Mp3 = 2, Mp4 = 3 };

// The type by the first four characters of the extension, ignoring case.
AudioFileType audioFileType(const QString &path);

// AIFF, MP3 and MP4 are converted to WAV to be worked on; everything else is read as WAV.
bool needsConversion(AudioFileType type);

// The open dialog's filters: "Media Files (...)" with the extensions of every audio and
// video type ffmpeg is commonly asked to open, then "All Files (*)".
QString mediaFileFilter();

// The part of path after its last "/" (the whole path when it has none).
QString fileNameOf(const QString &path);

#endif // TARDIVOX_AUDIOFILETYPE_H
