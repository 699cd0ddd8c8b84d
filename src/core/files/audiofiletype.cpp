#include "core/files/audiofiletype.h"

#include <QCoreApplication>

AudioFileType audioFileType(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return AudioFileType::Unsupported;
    // Only four characters count, so ".wave" is a WAV and ".aiff" an AIFF.
    const QString ext = path.mid(dot, 4).toUpper();
    if (ext == QLatin1String(".WAV"))
        return AudioFileType::Wav;
    if (ext == QLatin1String(".AIF"))
        return AudioFileType::Aiff;
    if (ext == QLatin1String(".MP3"))
        return AudioFileType::Mp3;
    if (ext == QLatin1String(".MP4"))
        return AudioFileType::Mp4;
    // Extensions the dialog also offers, such as .m4a or .flac, end here, so needsConversion() is
    // false for them.
    return AudioFileType::Unsupported;
}

bool needsConversion(AudioFileType type)
{
    return type == AudioFileType::Aiff || type == AudioFileType::Mp3 || type == AudioFileType::Mp4;
}

QString fileNameOf(const QString &path)
{
    // Without a slash, -1 + 1 makes mid() start at 0.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString mediaFileFilter()
{
    return QCoreApplication::translate(
        "MainWindow",
        "Media Files (*.wav *.wave *.aif *.aiff *.aifc *.mp3 *.mp4 *.m4a *.aac *.flac *.ogg *.oga "
        "*.opus *.wma *.caf *.mkv *.mka *.webm *.mov);;All Files (*)");
}
