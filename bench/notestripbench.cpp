/*
 * Synthesises chord recordings as WAV files and times how long a NoteStripRunner takes over them
 * on a single core. Each run builds its own runner, starts the clock, calls compute and then
 * blocks in a local event loop until a signal arrives: finished for the short file, stripChanged
 * for the long one. The median time is printed and the recording removed. The CPU affinity is
 * narrowed before the first runner exists and put back at the end.
 */
#include "notestripbench.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sched.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "benchutil.h"
#include "core/analysis/notestriprunner.h"
#include "../tests/wavbytes.h"

using bench::fail;
using bench::median;

namespace {

constexpr int rate = 44100;

// Stereo 16-bit, seconds long: a block of ten seconds of chords (three notes a half second,
// stepping up a scale) written again and again, so that an hour is written in moments.
bool writeChords(const QString &path, int seconds)
{
    static const int steps[] = {0, 2, 4, 5, 7, 9, 11, 12};
    QByteArray block;
    block.reserve(10 * rate * 4);
    for (int i = 0; i < 10 * rate; ++i) {
        const double t = double(i) / rate;
        // Steps are semitones above 130.81 Hz: at t = 3.5 s the index is 7, the step 12, and the
        // root doubles to 261.62 Hz.
        const double root = 130.81 * std::pow(2.0, steps[int(t * 2.0) % 8] / 12.0);
        double v = 0.0;
        for (const double ratio : {1.0, 1.2599, 1.4983})
            v += 0.15 * std::sin(2 * M_PI * root * ratio * t);
        // Three partials of 0.15 sum to at most 0.45, so a sample stays within 13500 and fits 16
        // bits.
        const QByteArray sample = wavbytes::le16(quint16(qint16(std::lround(v * 30000.0))));
        block += sample;
        block += sample;
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray header = wavbytes::simpleWav(2, rate, 16, QByteArray());
    // Whole blocks only, matching the write loop below: 300 s gives 30 blocks of 1,764,000 bytes,
    // and a remainder under ten seconds is dropped from both.
    const quint32 dataBytes = quint32(qint64(seconds / 10) * block.size());
    // The header of an empty file, its sizes set to the data that follows.
    QByteArray head = header;
    // The RIFF size leaves out its own first 8 bytes; the next line relies on the header ending
    // with the data size.
    head.replace(4, 4, wavbytes::le32(quint32(head.size() - 8) + dataBytes));
    head.replace(head.size() - 4, 4, wavbytes::le32(dataBytes));
    if (out.write(head) != head.size())
        return false;
    for (int s = 0; s + 10 <= seconds; s += 10) {
        if (out.write(block) != block.size())
            return false;
    }
    // Buffered bytes may still fail to reach the file, so the flush decides the result.
    return out.flush();
}

// Until the signal or two minutes.
template <typename Signal>
bool waitFor(NoteStripRunner *runner, Signal signal)
{
    QEventLoop loop;
    QObject::connect(runner, signal, &loop, &QEventLoop::quit);
    // With the loop as context, the timer dies with it; exit code 1 tells a timeout from quit's 0.
    QTimer::singleShot(120000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

} // namespace

void noteStripFigures(const QString &scratch, int runs, bool hour)
{
    const QString five = scratch + QStringLiteral("/notestrip-5min.wav");
    if (!writeChords(five, 300))
        fail("cannot write the recording of note_strip_5min");
    // Kept to pick the first permitted CPU and to restore at the end.
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    // The worker thread is made after this, and so is held to the same core.
    sched_setaffinity(0, sizeof one, &one);
    std::vector<double> times;
    double ratio = 0.0;
    for (int i = 0; i < runs; ++i) {
        NoteStripRunner runner;
        QElapsedTimer clock;
        clock.start();
        runner.compute(five, 0.0, 20.0);
        if (!waitFor(&runner, &NoteStripRunner::finished))
            fail("note_strip_5min: no strip");
        times.push_back(clock.nsecsElapsed() / 1e9);
        ratio = double(runner.strip()->bytes()) / double(QFileInfo(five).size());
    }
    // A 32-bit copy is twice the file's size, hence 50 instead of 100: a ratio of 0.04 prints 4 %
    // and 2 %.
    std::printf("note_strip_5min: whole strip %.3f s on one core (target 5.000 s); "
                "its memory %.2f %% of the 16-bit file, %.2f %% of a 32-bit working copy (target 10 %%)\n",
                median(times), 100.0 * ratio, 50.0 * ratio);
    std::fflush(stdout);
    QFile::remove(five);
    if (hour) {
        const QString sixty = scratch + QStringLiteral("/notestrip-60min.wav");
        if (!writeChords(sixty, 3600))
            fail("cannot write the recording of note_strip_60min_view");
        std::vector<double> shown;
        for (int i = 0; i < runs; ++i) {
            NoteStripRunner runner;
            QElapsedTimer clock;
            clock.start();
            runner.compute(sixty, 1800.0, 1820.0);
            if (!waitFor(&runner, &NoteStripRunner::stripChanged))
                fail("note_strip_60min_view: no strip");
            shown.push_back(clock.nsecsElapsed() / 1e9);
        }
        std::printf("note_strip_60min_view: 20 s in view of 60 min shown %.3f s on one core (target 1.000 s)\n",
                    median(shown));
        std::fflush(stdout);
        QFile::remove(sixty);
    }
    sched_setaffinity(0, sizeof all, &all);
}
