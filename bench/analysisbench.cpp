/*
 * Synthesises a recording, writes it to disk and times repeated analyses of it while held to one
 * CPU. Each run makes a new runner, waits in a local event loop for the pitches and then the
 * beats, and reads both times from one clock started just before the analysis. The medians are
 * printed at the end; a result that does not come within a minute ends the program.
 */
#include "analysisbench.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sched.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "benchutil.h"
#include "core/analysis/analysisrunner.h"
#include "../tests/wavbytes.h"

using bench::fail;
using bench::median;

namespace {

constexpr int rate = 44100;

// Stereo 16-bit: a note every quarter second of a C major scale, a click on each beat at
// 120 BPM, the two channels a little apart.
QByteArray melodyOverBeat(double seconds)
{
    // Semitones above 261.63 Hz: step 12 doubles it to 523.26 Hz, and the scale starts again every
    // two seconds.
    static const int steps[] = {0, 2, 4, 5, 7, 9, 11, 12};
    const int frames = int(seconds * rate);
    QByteArray data;
    data.reserve(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const int note = int(t * 4.0);
        const double hz = 261.63 * std::pow(2.0, steps[note % 8] / 12.0);
        const double sinceBeat = std::fmod(t, 0.5);
        const double click = std::exp(-sinceBeat / 0.005) * std::sin(2 * M_PI * 2500.0 * sinceBeat);
        const double tone = 0.25 * std::sin(2 * M_PI * hz * t) + 0.1 * std::sin(4 * M_PI * hz * t);
        // The peaks add up to at most 0.25 + 0.1 + 0.4 = 0.75, or 22500 once scaled, so the sample
        // fits 16 bits.
        data += wavbytes::le16(quint16(qint16(std::lround((tone + 0.4 * click) * 30000.0))));
        data += wavbytes::le16(quint16(qint16(std::lround((tone * 0.8 + 0.4 * click) * 30000.0))));
    }
    return wavbytes::simpleWav(2, rate, 16, data);
}

// Until the signal or a minute.
template <typename Signal>
bool waitFor(AnalysisRunner *runner, Signal signal)
{
    QEventLoop loop;
    QObject::connect(runner, signal, &loop, &QEventLoop::quit);
    // exit(1) makes exec() return non-zero, which tells the timeout from quit(). With the loop as
    // context, the call is dropped once the loop is gone.
    QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

} // namespace

void analysisFigure(const QString &scratch, int runs)
{
    const QString path = scratch + QStringLiteral("/analysis-5min.wav");
    if (!wavbytes::writeBytes(path, melodyOverBeat(300.0)))
        fail("cannot write the recording of analysis_5min");
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the lowest CPU in the allowed set, since CPU 0 may be outside it.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    // The worker thread is made after this, and so is held to the same core.
    sched_setaffinity(0, sizeof one, &one);
    std::vector<double> notes;
    std::vector<double> beats;
    double bpm = 0.0;
    MusicalKey key;
    for (int i = 0; i < runs; ++i) {
        AnalysisRunner runner;
        QElapsedTimer clock;
        clock.start();
        runner.analyse(path);
        if (!waitFor(&runner, &AnalysisRunner::pitchesReady))
            fail("analysis_5min: no pitches");
        notes.push_back(clock.nsecsElapsed() / 1e9);
        // The beats may have come during the wait for the pitches; waiting for a signal already
        // past would last the full minute and fail.
        if (!runner.beats() && !waitFor(&runner, &AnalysisRunner::beatsReady))
            fail("analysis_5min: no beats");
        beats.push_back(clock.nsecsElapsed() / 1e9);
        bpm = runner.beats()->bpm();
        // The key comes with the beats, from the same read of the file.
        key = runner.key();
    }
    sched_setaffinity(0, sizeof all, &all);
    const QString keyName = key.known() ? key.tonicName() + (key.minor ? " minor" : " major") : QStringLiteral("none");
    std::printf("analysis_5min: note and tuning %.3f s, with the beats and the key %.3f s (%.1f BPM found of 120, "
                "key %s of C major) on one core (target 5.000 s)\n",
                median(notes), median(beats), bpm, qPrintable(keyName));
    std::fflush(stdout);
}
