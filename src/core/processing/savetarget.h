#ifndef TARDIVOX_SAVETARGET_H
#define TARDIVOX_SAVETARGET_H

#include <QString>
#include <QStringList>

#include <functional>

// Names for Save As, and writing the chosen file safely.

// The three filters of the save dialog, MP3 first.
QStringList saveNameFilters();

// The extension a filter adds (".mp3", ".wav", ".aiff"); empty for any other filter.
QString saveExtensionForFilter(const QString &filter);

// The name the dialog offers: the open recording (relative ones inside folder) cut at its
// last "." with "(TRDVX)" appended, or folder when no recording is open.
QString saveSuggestion(const QString &recording, const QString &folder);

// The file a name typed in the save dialog means: an absolute name as it is, "~" and
// "~/..." in home, anything else (folders included) inside directory. Nothing in the
// text is a separator: quotes are part of the name. "." and ".." are resolved.
QString typedSavePath(const QString &directory, const QString &typed, const QString &home);

// chosen as it is when it already ends in one of the three extensions (in any case),
// which then decides the format; otherwise with the filter's extension appended.
QString saveTargetName(const QString &chosen, const QString &filter);

// True when the target is written as a copy of the WAV rather than encoded.
bool isWavTarget(const QString &target);

// Template for the temporary file a save is written to first: hidden, short, in the
// target's folder, and ending in the target's extension, from which the converter picks
// the format.
QString saveTempTemplate(const QString &target);

// Makes temporary (absent on entry) with the finished content; false with the reason.
using SaveProducer = std::function<bool(const QString &temporary, QString *reason)>;

// Writes target so that a file already there is replaced only by a complete new one:
// produce writes to a free temporary name beside it, which is then given the mode of the
// file it replaces (or of any new file), flushed to disk and renamed over target. On
// failure the target is as it was, no temporary file is left, and reason says why.
bool writeTargetSafely(const QString &target, const SaveProducer &produce, QString *reason);

// Copies source to the new file destination; the reason names a failure of the system,
// e.g. "No space left on device". A failed copy removes what it wrote.
bool copyFileReporting(const QString &source, const QString &destination, QString *reason);

#endif // TARDIVOX_SAVETARGET_H
