// A click track for measuring speed changes on what is heard: a quiet steady 300 Hz tone,
// and every 150 ms of the source a loud burst of 40 ms whose frequency (600..1300 Hz, in
// steps of 100) tells its number modulo 8, so that each burst heard is known by its place
// in the source.
#ifndef TARDIVOX_BENCH_CLICKTRACK_H
#define TARDIVOX_BENCH_CLICKTRACK_H

#include <QString>
#include <QVector>

#include <vector>

namespace clicks {

// Stereo, 16-bit, 44.1 kHz, both channels alike.
bool writeClickTrack(const QString &path, double seconds);

struct Change {
    double at; // seconds of the recording
    double from, to; // percent
};

struct ChangeRun {
    std::vector<double> latencies; // seconds, of the changes that could be measured
    std::vector<bool> slower;      // of each of those: it slowed down
    QString each;                  // every change and its delay in ms, "-" where not measured
    int changes = 0;
    int spoiled = 0;   // changes not measured: the output ran dry near them
    int dropouts = 0;  // silences in the sound, the output having run dry
    double longestDropoutMs = 0.0;
    double lateMs = 0.0; // silence put in by the engine's output, its producer late
    int underruns = 0;   // reported by the audio output
};

// The delay of each change in x, a recording of the track played from its start (at the
// rate of the sound fixtures' recorder), heard from heardFrom to end (seconds of it).
ChangeRun measureChanges(const QVector<double> &x, const QVector<Change> &changes, double heardFrom, double end);

// With TARDIVOX_BENCH_DUMP set to a folder, the recording goes there as a WAV file, and the
// moments of the changes (seconds of it) to standard error: to look at what was heard.
void dumpRecording(const QString &name, const QVector<double> &x, const QVector<Change> &changes);

} // namespace clicks

#endif // TARDIVOX_BENCH_CLICKTRACK_H
