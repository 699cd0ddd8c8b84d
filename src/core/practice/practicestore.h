#ifndef TARDIVOX_PRACTICESTORE_H
#define TARDIVOX_PRACTICESTORE_H

#include <QByteArray>
#include <QString>

#include "core/practice/practicerecord.h"

// Records live in the folder "practice" of the data folder (the one holding config.ini),
// one JSON file per recording. Nothing is ever read or written through a link there: a
// record that is a link, or anything but a regular file, is left alone.

// The recording at recordingPath as it is now; false when it is no file.
bool practiceFileStamp(const QString &recordingPath, PracticeFileStamp *stamp);

// <dataFolder>/practice
QString practiceFolder(const QString &dataFolder);
// <dataFolder>/practice/<SHA-1 of the recording's absolute path, in hex>.json
QString practiceRecordPath(const QString &dataFolder, const QString &recordingPath);

// A record file as it was read or written.
struct PracticeRecordFile
{
    enum class State {
        Missing,  // no record yet
        Valid,    // the record of the recording as it is now
        Ignored,  // corrupt, of a later version, of the recording before a change, unreadable
        NotAFile, // a link or no regular file: left alone
    };
    State state = State::Missing;
    QString reason;        // Ignored, NotAFile: why
    QByteArray bytes;      // as read or written; what a later save compares the disk with
    PracticeFileStamp stamp; // Valid: the recording as it was read or written for
    PracticeRecord record; // Valid
    bool capped = false;   // Valid, with markers or loops past the caps not read
};

// The record file of the recording, never blocking (a named pipe in its place) and never
// read through a link. Ignored records are left in place, with one debug message.
PracticeRecordFile readPracticeRecord(const QString &dataFolder, const QString &recordingPath);

// What a window saves: its record now, and what it knows of the record file.
struct PracticeSave
{
    PracticeRecord ours;
    // This window's record as of its last read or write of the file.
    PracticeRecord base;
    // The file as this window last read or wrote it.
    PracticeRecordFile known;
};

struct PracticeSaveResult
{
    enum class State {
        Saved,
        NotAFile,    // the record is a link or no regular file: nothing was written
        NoRecording, // the recording is gone: a record of it could not be read again
        Failed,      // nothing was written (the old record stays), for reason
    };
    State state = State::Failed;
    QString reason;            // the system's text for the failure
    PracticeRecordFile file;   // Saved: the file as written
};

// Saves the record of the recording as it is now. A record another instance wrote since the
// one known is merged with ours (mergePracticeRecords). A record that would be lost by the
// write (ignored, or capped when read) is kept first beside it as <name>.json.bak, replacing
// an older one. The new file is written beside the old one, synced, and renamed over it: a
// failure leaves the old record, and a link in its place is replaced, never written through.
PracticeSaveResult storePracticeRecord(const QString &dataFolder, const QString &recordingPath,
    const PracticeSave &save);

// The record of the recording, when one was saved for it as it is now (same path, size and
// modification time): readPracticeRecord as a yes or no.
bool loadPracticeRecord(const QString &dataFolder, const QString &recordingPath, PracticeRecord *record);

// Writes record as the record of the recording as it is now, whatever the file held.
bool savePracticeRecord(const QString &dataFolder, const QString &recordingPath, const PracticeRecord &record);

#endif // TARDIVOX_PRACTICESTORE_H
