#ifndef TARDIVOX_SAVETARGET_H
#define TARDIVOX_SAVETARGET_H

#include <QString>
#include <QStringList>

// Names for Save As.

// The three filters of the save dialog, MP3 first.
QStringList saveNameFilters();

// The extension a filter adds (".mp3", ".wav", ".aiff"); empty for any other filter.
QString saveExtensionForFilter(const QString &filter);

// The name the dialog offers: the most recent file cut at its last "." with "(TRDVX)"
// appended, or currentPath when there is no recent file.
QString saveSuggestion(const QStringList &recentFiles, const QString &currentPath);

// chosen with the filter's extension appended unless it already ends with it (in any case).
QString saveTargetName(const QString &chosen, const QString &filter);

// True when the target is written as a copy of the WAV rather than encoded.
bool isWavTarget(const QString &target);

// Template for the temporary file a save is written to first: hidden, in the target's
// folder, and ending in the target's extension, from which the converter picks the format.
QString saveTempTemplate(const QString &target);

#endif // TARDIVOX_SAVETARGET_H
