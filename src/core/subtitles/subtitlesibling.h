#ifndef TARDIVOX_SUBTITLESIBLING_H
#define TARDIVOX_SUBTITLESIBLING_H

#include <QString>
#include <QStringList>

// The subtitle file opened with a recording, from the names in its folder: one with the
// recording's base name ("talk.srt", ".vtt", ".ass"), else "talk.<lang>.<ext>" whose
// language is the locale's ("de" of "de_AT"), else the first "talk.*.<ext>" by name.
// Empty when there is none.
QString chooseSiblingSubtitle(const QString &recordingName, const QStringList &folderNames,
                              const QString &localeName);

// The same, looking in the recording's folder; the path of the file chosen.
QString findSiblingSubtitle(const QString &recordingPath, const QString &localeName);

// The file shown as the translation of subtitleName (the file chooseSiblingSubtitle gave):
// another "talk.<lang>.<ext>" whose tag names a language other than the subtitles' (any,
// for "talk.srt"); the locale's language first, else the first by name. Empty for none.
QString chooseSiblingTranslation(const QString &recordingName, const QStringList &folderNames,
                                 const QString &subtitleName, const QString &localeName);

// The same, looking in the recording's folder for subtitles of that folder; the path.
QString findSiblingTranslation(const QString &recordingPath, const QString &subtitlePath, const QString &localeName);

// "de" of "de_AT.UTF-8", "de-AT" or "de"; empty for "C" and "POSIX".
QString localeLanguage(const QString &localeName);

#endif // TARDIVOX_SUBTITLESIBLING_H
