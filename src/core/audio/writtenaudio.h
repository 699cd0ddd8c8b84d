#ifndef TARDIVOX_WRITTENAUDIO_H
#define TARDIVOX_WRITTENAUDIO_H

#include <QString>

// What the headers of a file that a tool has just written say about it.
struct WrittenAudio {
    bool whole = false;    // complete: every byte its headers promise is there
    double seconds = 0.0;  // the duration of its whole frames, valid when whole
    int sampleRate = 0;    // valid when whole
    QString problem;       // when not whole or not as expected: why, in a few words
};

// The duration a written file must have: expected seconds, give or take tolerance.
// With onlyShorterFails a longer file passes: the expected length is a lower bound.
struct ExpectedDuration {
    double seconds = -1.0; // below 0: unknown, only the file's own headers are checked
    double tolerance = 0.0;
    bool onlyShorterFails = false;
};

// The problems, as checkWrittenAudio states them.
QString missingFileProblem();   // "the written file is missing"
QString emptyFileProblem();     // "the written file is empty"
QString notAudioProblem();      // "the written file is not audio"
QString cutShortProblem();      // "the written file is cut short"
QString tooLongProblem();       // "the written file is longer than expected"

// Checks a WAV (RIFF or RF64), AIFF or MP3 file, the kind its extension names, by its headers
// alone (the samples are never read): a WAV's RIFF and data sizes against the bytes present, an AIFF's
// frame count against its sound data, an MP3's frames one by one (a Xing/Info frame is not
// audio; its frame count and the encoder's delay and padding are used when present). A file
// of another kind only has to be there and not empty. Then the duration against expected.
WrittenAudio checkWrittenAudio(const QString &path, const ExpectedDuration &expected = ExpectedDuration());

// Empty when seconds meet expected, else cutShortProblem() or tooLongProblem().
QString durationProblem(double seconds, const ExpectedDuration &expected);

// The duration in seconds of a whole WAV file, whatever its name; -1 when it is none.
double wavFileSeconds(const QString &path);

#endif // TARDIVOX_WRITTENAUDIO_H
