#ifndef TARDIVOX_PRACTICERECORD_H
#define TARDIVOX_PRACTICERECORD_H

#include <QJsonObject>
#include <QString>

#include "core/practice/practicemarks.h"
#include "core/processing/soundsettings.h"
#include "core/subtitles/subtitleline.h"

// What is kept of one recording between sessions.
struct PracticeRecord
{
    PracticeMarks marks;
    int speedPercent = 100;
    double pitchSemitones = 0.0; // kept to the hundredth
    int processingMethod = 1;    // 1 phase vocoder, 2 SOLA (processors.h)
    int volume = defaultVolumePercent; // 0 to 100
    // Of PV: Rubber Band's finer engine, formants kept (absent from older records: off).
    bool finerEngine = false;
    bool keepFormants = false;
    // The channel, centre and band filters (absent from older records: none).
    FilterSettings filters;
    qint64 cursorMs = 0;
    // The subtitles shown: a file, or the recording itself with a stream's track; the line
    // the user was at. Empty and -1 for none; a record without them reads as none.
    QString subtitlePath;
    int subtitleTrack = -1;
    int line = -1;
    // The translation shown under the lines, as the subtitles are; empty and -1 for none.
    QString translationPath;
    int translationTrack = -1;
    // Hide Text, and whether lines are revealed once played (else only by Reveal Line).
    bool hideText = false;
    bool revealAfterPlayed = false;
    // The lines themselves when they are the user's own (found in the recording, or edited):
    // then they are shown instead of the file's. Empty for none.
    SubtitleLines lines;
    // Pause After Each Line (absent from older records: off).
    bool pauseAfterEachLine = false;

    bool operator==(const PracticeRecord &other) const;
    bool operator!=(const PracticeRecord &other) const { return !(*this == other); }
};

// The recording a record was made for, as it was then: a record is used only while the
// recording still matches it.
struct PracticeFileStamp
{
    QString path; // absolute
    qint64 size = -1;
    qint64 modifiedMs = 0; // since the epoch, UTC

    bool operator==(const PracticeFileStamp &other) const
    {
        return path == other.path && size == other.size && modifiedMs == other.modifiedMs;
    }
    bool operator!=(const PracticeFileStamp &other) const { return !(*this == other); }
};

// The record layout this program writes; a record of a later one is not read.
constexpr int practiceRecordVersion = 1;

// What is read of a record at most; the rest is left out. Only another program makes more,
// and the lists of so many would keep the window from appearing for long.
constexpr int practiceMarkerCap = 10000;
constexpr int practiceLoopCap = 1000;
constexpr int practiceLineCap = 100000;

QJsonObject practiceRecordJson(const PracticeRecord &record, const PracticeFileStamp &stamp);

// The record and stamp in json. False, with the reason in error, when json is not a record
// of this version: a field missing or of the wrong type. Values out of range are brought
// into it (positions not negative, speed 25 to 200, ...); loops left empty by that are dropped.
// Markers and loops past the caps are not read; capped, when given, says whether there were.
bool practiceRecordFromJson(const QJsonObject &json, PracticeRecord *record, PracticeFileStamp *stamp,
    QString *error, bool *capped = nullptr);

#endif // TARDIVOX_PRACTICERECORD_H
