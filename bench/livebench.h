// The live engine's figures: what the listener hears, recorded from a PulseAudio null sink
// of the benchmark's own, on the clock the changes are made on.
#ifndef TARDIVOX_BENCH_LIVEBENCH_H
#define TARDIVOX_BENCH_LIVEBENCH_H

#include <QString>

#include <functional>

struct LiveBench {
    QString wav60;   // the 60-minute stereo 44.1 kHz recording
    QString scratch; // a folder for the generated click track
    int runs = 5;
    // The file path's figure of the same run (speed_change_pv_60min, seconds); < 0 if not run.
    double fileSpeedChange = -1.0;
    std::function<bool(const char *)> wanted;
};

// The figures live_start_60min, live_change_latency, live_cpu and live_rss_growth that
// `wanted` names, one line each; skipped with the reason when no sound server can be started.
void runLiveFigures(const LiveBench &bench);

// The memory child: plays `path` for a minute and prints "liverss <after play> <a minute later>".
int childLiveRss(const QString &path);

#endif // TARDIVOX_BENCH_LIVEBENCH_H
