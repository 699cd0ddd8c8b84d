#ifndef TARDIVOX_PRACTICESTORE_H
#define TARDIVOX_PRACTICESTORE_H

#include <QString>

#include "core/practice/practicerecord.h"

// Records live in the folder "practice" of the data folder (the one holding config.ini),
// one JSON file per recording.

// The recording at recordingPath as it is now; false when it is no file.
bool practiceFileStamp(const QString &recordingPath, PracticeFileStamp *stamp);

// <dataFolder>/practice/<SHA-1 of the recording's absolute path, in hex>.json
QString practiceRecordPath(const QString &dataFolder, const QString &recordingPath);

// The record of the recording, when one was saved for it as it is now (same path, size and
// modification time). Any other record (corrupt, of a later version, of a changed file) is
// ignored and left in place: false, and one debug message at most.
bool loadPracticeRecord(const QString &dataFolder, const QString &recordingPath, PracticeRecord *record);

// Writes the record of the recording as it is now. The file is written beside the old one
// and replaces it only once complete, so a failure (false) keeps the old record.
bool savePracticeRecord(const QString &dataFolder, const QString &recordingPath, const PracticeRecord &record);

#endif // TARDIVOX_PRACTICESTORE_H
