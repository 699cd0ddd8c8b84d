// The click track and what a recording of it tells: which burst is heard when, so the
// source time heard at each moment, and where the output ran dry.
#include "clicktrack.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "benchutil.h"

#include "../tests/soundfixtures.h"

using namespace clicks;
using bench::median;

namespace {

constexpr int trackRate = 44100;
constexpr double clickInterval = 0.15;
constexpr double clickSeconds = 0.04;
constexpr int codes = 8;
// 20 ms of the recording: whole periods of the steady tone and of every burst frequency.
constexpr int codeWindow = sound::recordRate / 50;

double codeFrequency(int code) { return 600.0 + 100.0 * code; }

// A burst heard: when (seconds of the recording) and its number in the source.
struct Burst {
    double at;
    int number;
};

// Every burst of the recording, numbered from the first by the steps of their codes. A burst
// heard twice (its code again) counts once, and so does an echo of the one before it (Rubber
// Band's R2 at 50 % gives one about 0.11 s after each burst, of the code before).
QVector<Burst> numberedBursts(const QVector<double> &x)
{
    const QVector<int> onsets = sound::burstOnsets(x, 0, x.size(), 0.25, 0.06);
    QVector<Burst> out;
    int number = 0, last = -1;
    for (const int onset : onsets) {
        const int from = onset + sound::recordRate / 200; // past the rise
        if (from + codeWindow > x.size())
            break;
        int code = 0;
        for (int c = 1; c < codes; ++c) {
            if (sound::toneShare(x, from, codeWindow, codeFrequency(c))
                > sound::toneShare(x, from, codeWindow, codeFrequency(code)))
                code = c;
        }
        if (last >= 0) {
            const int step = (code - last + codes) % codes;
            if (step == 0 || step == codes - 1)
                continue;
            number += step;
        }
        last = code;
        out.append({double(onset) / sound::recordRate, number});
    }
    return out;
}

// The source time heard at recording time t is rate * t + b over [from, to): b, the median
// over the bursts there. False with fewer than three, or when one strays from the line by
// more than a third of the bursts' spacing (a burst miscounted, or the rate not yet changed).
bool sourceLine(const QVector<Burst> &bursts, double from, double to, double rate, double *b)
{
    std::vector<double> offsets;
    for (const Burst &burst : bursts) {
        if (burst.at >= from && burst.at < to)
            offsets.push_back(burst.number * clickInterval - rate * burst.at);
    }
    if (offsets.size() < 3)
        return false;
    *b = median(offsets);
    for (const double o : offsets) {
        if (std::abs(o - *b) > clickInterval / 3.0)
            return false;
    }
    return true;
}

// A stretch of the recording where the output ran dry: what it played was silence.
struct Dropout {
    double at, seconds;
};

// The runs of silence (3 ms or more) in x from `from` (seconds); the click track has none.
QVector<Dropout> dropouts(const QVector<double> &x, double from, double to)
{
    QVector<Dropout> out;
    int run = 0;
    const int last = std::min(int(x.size()), int(to * sound::recordRate));
    for (int i = std::max(0, int(from * sound::recordRate)); i < last; ++i) {
        if (std::abs(x[i]) < 0.002) {
            ++run;
            continue;
        }
        if (run >= sound::recordRate * 3 / 1000)
            out.append({double(i - run) / sound::recordRate, double(run) / sound::recordRate});
        run = 0;
    }
    return out;
}

bool anyWithin(const QVector<Dropout> &list, double from, double to)
{
    return std::any_of(list.begin(), list.end(), [&](const Dropout &d) { return d.at + d.seconds > from && d.at < to; });
}

} // namespace

bool clicks::writeClickTrack(const QString &path, double seconds)
{
    const int frames = int(seconds * trackRate);
    QByteArray data(4 * frames, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(data.data());
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / trackRate;
        const int burst = int(std::floor(t / clickInterval));
        const double into = t - burst * clickInterval;
        const double v = into < clickSeconds ? 0.6 * std::sin(2.0 * M_PI * codeFrequency(burst % codes) * into)
                                             : 0.15 * std::sin(2.0 * M_PI * 300.0 * t);
        const qint16 sample = qint16(std::lround(v * 32767.0));
        qToLittleEndian<qint16>(sample, out + 4 * i);
        qToLittleEndian<qint16>(sample, out + 4 * i + 2);
    }
    return wavbytes::writeBytes(path, wavbytes::simpleWav(2, trackRate, 16, data));
}

void clicks::dumpRecording(const QString &name, const QVector<double> &x, const QVector<Change> &changes)
{
    const QString dir = qEnvironmentVariable("TARDIVOX_BENCH_DUMP");
    if (dir.isEmpty())
        return;
    sound::writeSamples(dir + QLatin1Char('/') + name + QStringLiteral(".wav"), x);
    for (const Change &c : changes)
        std::fprintf(stderr, "%s: %g%% to %g%% at %.4f s\n", qPrintable(name), c.from, c.to, c.at);
}

// The moment the source line bends, for each change: where the line before it (the second
// before the change) meets the line after it (from half a second after it, for a little
// more than a second), less the moment of the change. A dropout there shifts the lines:
// such changes are left out.
ChangeRun clicks::measureChanges(const QVector<double> &x, const QVector<Change> &changes, double heardFrom, double end)
{
    ChangeRun run;
    run.changes = changes.size();
    const QVector<Burst> bursts = numberedBursts(x);
    const QVector<Dropout> silent = dropouts(x, heardFrom, end);
    constexpr double settle = 0.5, span = 1.2;
    for (int i = 0; i < changes.size(); ++i) {
        const Change &c = changes[i];
        const double from = std::max(i > 0 ? changes[i - 1].at + settle : heardFrom + settle, c.at - 1.0);
        const double to = std::min(i + 1 < changes.size() ? changes[i + 1].at : end, c.at + settle + span);
        run.each += QStringLiteral("%1>%2 ").arg(c.from).arg(c.to);
        double before = 0.0, after = 0.0;
        const double rBefore = c.from / 100.0, rAfter = c.to / 100.0;
        if (anyWithin(silent, from, to)) {
            ++run.spoiled;
            run.each += QStringLiteral("-, ");
        } else if (!sourceLine(bursts, from, c.at, rBefore, &before)
                   || !sourceLine(bursts, c.at + settle, to, rAfter, &after)) {
            run.each += QStringLiteral("-, ");
        } else {
            run.latencies.push_back((after - before) / (rBefore - rAfter) - c.at);
            run.slower.push_back(c.to < c.from);
            run.each += QString::number(run.latencies.back() * 1000.0, 'f', 0) + QStringLiteral(", ");
        }
    }
    run.each.chop(2);
    run.dropouts = silent.size();
    for (const Dropout &d : silent)
        run.longestDropoutMs = std::max(run.longestDropoutMs, d.seconds * 1000.0);
    return run;
}

