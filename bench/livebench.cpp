// The live engine measured on what it plays: a PulseAudio daemon of the benchmark's own with
// a null sink, whose monitor parec records. Sample n of the recording was played at
// offset + n / rate on the monotonic clock; the offset is the smallest of (when data was
// read - what had been recorded by then), so a moment of that clock (a call to the engine)
// has its place in the recording. The sink renders at most parec's 10 ms ahead and parec
// delivers within about as much, which bounds the error of that place.
#include "livebench.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "benchutil.h"
#include "clicktrack.h"
#include "core/playback/liveengine.h"
#include "core/playback/liveoutput.h"

#include "../tests/soundfixtures.h"

namespace {

using bench::fail;
using bench::median;
using clicks::Change;
using clicks::ChangeRun;

constexpr int pv = 1;
constexpr int sola = 2;

const char *processorName(int method) { return method == pv ? "PV" : "SOLA"; }

// The monitor recorded, with the place in it of any moment of the monotonic clock.
class TimedRecording
{
public:
    bool start()
    {
        clock.start();
        if (!recorder.start())
            return false;
        poll();
        return true;
    }

    // Takes what parec gave so far and notes when.
    void poll()
    {
        const double got = recorder.seconds();
        offset = std::min(offset, now() - got);
    }

    double now() const { return clock.nsecsElapsed() / 1e9; }
    // Where a moment of now() lies in the recording, in seconds of it.
    double inRecording(double moment) const { return moment - offset; }

    QVector<double> stop()
    {
        poll();
        return recorder.stop();
    }

private:
    sound::Recorder recorder;
    QElapsedTimer clock;
    double offset = std::numeric_limits<double>::max();
};

// Runs the event loop, reading the recording about every millisecond, until done() or the
// clock reaches `until` (seconds of rec.now()).
void pumpUntil(TimedRecording &rec, double until, const std::function<bool()> &done = nullptr)
{
    while (rec.now() < until && !(done && done())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        rec.poll();
        QThread::usleep(1000);
    }
}

// Why the output ran dry while an engine played: silence its output put in because the
// producer was late, and the underruns the audio output reported (the sound server had no
// data from it in time).
class DryWatch
{
public:
    explicit DryWatch(LiveEngine &engine)
        : engine(engine)
    {
        if (QAudioOutput *audio = engine.findChild<QAudioOutput *>()) {
            QObject::connect(audio, &QAudioOutput::stateChanged, &engine, [this, audio](QAudio::State state) {
                if (state == QAudio::IdleState && audio->error() == QAudio::UnderrunError)
                    ++underruns;
            });
        }
    }

    // Read while it plays: stop() takes the output away.
    double lateMs() const
    {
        for (QIODevice *device : engine.findChildren<QIODevice *>()) {
            if (const auto *out = dynamic_cast<const LiveOutput *>(device))
                return (out->framesOut() - out->producedAt(out->framesOut())) * 1000.0 / engine.sampleRate();
        }
        return 0.0;
    }

    int underruns = 0;

private:
    LiveEngine &engine;
};

// Runs the event loop for `seconds` with nothing polled: what the program does while it plays.
void idleFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// TARDIVOX_BENCH_LIVE_BUFFERING=queueMs,outputMs measures the engine with other buffers than
// its own defaults: to see what they cost in delay and in dropouts.
void openOrFail(LiveEngine &engine, const QString &path)
{
    const QStringList buffering = qEnvironmentVariable("TARDIVOX_BENCH_LIVE_BUFFERING").split(QLatin1Char(','));
    if (buffering.size() == 2)
        engine.setBuffering(buffering[0].toInt(), buffering[1].toInt());
    QString reason;
    if (!engine.open(path, &reason))
        fail(reason);
}

void playOrFail(LiveEngine &engine, qint64 fromMs)
{
    QString reason;
    const QMetaObject::Connection noted =
        QObject::connect(&engine, &LiveEngine::failed, &engine, [&reason](const QString &why) { reason = why; });
    if (!engine.play(fromMs))
        fail(QStringLiteral("live playback failed: ") + reason);
    QObject::disconnect(noted);
}

// ---------------------------------------------------------------------------
// live_change_latency
// ---------------------------------------------------------------------------

// Plays the click track with one processor, changing the speed through `speeds` every
// `segment` seconds once it is heard.
ChangeRun changeSession(const QString &track, int method, bool finer, const QVector<double> &speeds, double segment)
{
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setFiner(finer);
    engine.setSpeed(speeds.first());
    openOrFail(engine, track);
    TimedRecording rec;
    if (!rec.start())
        fail(QStringLiteral("parec recorded nothing"));
    playOrFail(engine, 0);
    DryWatch dry(engine);
    pumpUntil(rec, rec.now() + 10.0, [&] { return engine.positionMs() > 0.0; });
    const double heard = rec.now();
    QVector<double> moments;
    for (int i = 1; i < speeds.size(); ++i) {
        pumpUntil(rec, heard + i * segment);
        moments.append(rec.now());
        engine.setSpeed(speeds[i]);
    }
    const double end = heard + speeds.size() * segment;
    pumpUntil(rec, end);
    const double lateMs = dry.lateMs();
    engine.stop();
    const QVector<double> x = rec.stop();
    QVector<Change> changes;
    for (int i = 0; i < moments.size(); ++i)
        changes.append({rec.inRecording(moments[i]), speeds[i], speeds[i + 1]});
    clicks::dumpRecording(QStringLiteral("changes-%1%2").arg(QLatin1String(processorName(method)), finer ? "-finer" : ""),
                          x, changes);
    ChangeRun run = clicks::measureChanges(x, changes, rec.inRecording(heard), rec.inRecording(end));
    run.lateMs = lateMs;
    run.underruns = dry.underruns;
    return run;
}

// "median <n> ms, max <n> ms" of the latencies of one direction (or both).
QString medianAndMax(const ChangeRun &run, int direction) // -1 slower, 1 faster, 0 both
{
    std::vector<double> picked;
    for (size_t i = 0; i < run.latencies.size(); ++i) {
        if (direction == 0 || run.slower[i] == (direction < 0))
            picked.push_back(run.latencies[i]);
    }
    if (picked.empty())
        return QStringLiteral("none measured");
    return QStringLiteral("median %1 ms, max %2 ms")
        .arg(median(picked) * 1000.0, 0, 'f', 0)
        .arg(*std::max_element(picked.begin(), picked.end()) * 1000.0, 0, 'f', 0);
}

void changeLatency(const LiveBench &bench)
{
    const QString track = bench.scratch + QStringLiteral("/clicks.wav");
    if (!clicks::writeClickTrack(track, 60.0))
        fail("cannot write " + track);
    // Into and out of the stretchers (100 % plays the samples as they are) and between speeds.
    const QVector<double> speeds{100, 50, 100, 150, 100, 50, 100, 150, 75, 150, 75, 100};
    constexpr double segment = 2.5;
    std::vector<double> all;
    QString details;
    // PV with Rubber Band's R2 and R3 engines, and SOLA, one after the other in one run.
    const struct {
        const char *name;
        int method;
        bool finer;
    } engines[] = {{"PV", pv, false}, {"Finer", pv, true}, {"SOLA", sola, false}};
    for (const auto &kind : engines) {
        const ChangeRun run = changeSession(track, kind.method, kind.finer, speeds, segment);
        all.insert(all.end(), run.latencies.begin(), run.latencies.end());
        details += QStringLiteral("; %1 median %2 ms, max %11 ms (slowing down %12; speeding up %13) of %3 changes"
                                  " (in ms: %4), %5 left out for a dropout;"
                                  " %6 dropouts in %7 s, the longest %8 ms (%9 ms of silence put in by the"
                                  " output, %10 underruns reported)")
                       .arg(QLatin1String(kind.name))
                       .arg(median(run.latencies) * 1000.0, 0, 'f', 0)
                       .arg(run.latencies.size())
                       .arg(run.each)
                       .arg(run.spoiled)
                       .arg(run.dropouts)
                       .arg(speeds.size() * segment, 0, 'f', 0)
                       .arg(run.longestDropoutMs, 0, 'f', 0)
                       .arg(run.lateMs, 0, 'f', 0)
                       .arg(run.underruns)
                       .arg(run.latencies.empty() ? 0.0 : *std::max_element(run.latencies.begin(), run.latencies.end()) * 1000.0, 0, 'f', 0)
                       .arg(medianAndMax(run, -1), medianAndMax(run, 1));
    }
    if (all.empty())
        fail("no speed change could be measured in the recordings");
    QString file = QStringLiteral("not run");
    if (bench.fileSpeedChange >= 0.0)
        file = QString::number(bench.fileSpeedChange, 'f', 3) + QStringLiteral(" s");
    std::printf("live_change_latency: ours %.3f s (target 0.100 s), file path speed_change_pv_60min %s%s\n",
                median(all), qPrintable(file), qPrintable(details));
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// seam_clicks
// ---------------------------------------------------------------------------

// Two steady tones, 440 Hz left and 330 Hz right, 16-bit stereo at 44.1 kHz.
bool writeTwoTones(const QString &path, double seconds)
{
    const int rate = 44100, frames = int(seconds * rate);
    QByteArray data(4 * frames, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(data.data());
    for (int i = 0; i < frames; ++i) {
        qToLittleEndian<qint16>(qint16(std::lround(0.4 * std::sin(2.0 * M_PI * 440.0 * i / rate) * 32767.0)), out + 4 * i);
        qToLittleEndian<qint16>(qint16(std::lround(0.4 * std::sin(2.0 * M_PI * 330.0 * i / rate) * 32767.0)), out + 4 * i + 2);
    }
    return wavbytes::writeBytes(path, wavbytes::simpleWav(2, rate, 16, data));
}

// Seams in x[from, to): a second difference no sum of the tones (each at most `shift` times
// higher) can make; one per 10 ms at most.
int countClicks(const QVector<double> &x, int from, int to, double shift)
{
    double bound = 0.0;
    for (const double f : {440.0 * shift, 330.0 * shift}) {
        const double w = 2.0 * M_PI * f / sound::recordRate;
        bound += 0.2 * w * w;
    }
    bound *= 1.5;
    int clicks = 0;
    for (int i = std::max(2, from); i < std::min(to, int(x.size())); ++i) {
        if (std::abs(x[i] - 2.0 * x[i - 1] + x[i - 2]) > bound) {
            ++clicks;
            i += sound::recordRate / 100;
        }
    }
    return clicks;
}

// 20 changes (speed 100/75 %, pitch 0/+3, PV/SOLA, the finer engine), 0.6 s apart, then a
// loop of 790 ms at 75 % held for 20 wraps: the clicks heard in each part.
void seamClicks(const LiveBench &bench)
{
    const QString tones = bench.scratch + QStringLiteral("/two tones.wav");
    if (!writeTwoTones(tones, 60.0))
        fail("cannot write " + tones);
    LiveEngine engine;
    openOrFail(engine, tones);
    TimedRecording rec;
    if (!rec.start())
        fail(QStringLiteral("parec recorded nothing"));
    playOrFail(engine, 1000);
    pumpUntil(rec, rec.now() + 10.0, [&] { return engine.positionMs() > 0.0; });
    const double heard = rec.now();
    const std::function<void(int)> steps[] = {
        [&](int i) { engine.setSpeed(i % 2 ? 75 : 100); },
        [&](int i) { engine.setPitch(i % 2 ? 3 : 0); },
        [&](int i) { engine.setSpeed(75), engine.setProcessor(i % 2 ? sola : pv); },
        [&](int i) { engine.setProcessor(pv), engine.setFiner(i % 2); },
    };
    for (int i = 0; i < 20; ++i) {
        pumpUntil(rec, heard + 0.3 + 0.6 * i);
        steps[i / 5](i % 5 + 1);
    }
    engine.setFiner(false);
    engine.setPitch(0);
    engine.setProcessor(pv);
    engine.setSpeed(75);
    pumpUntil(rec, heard + 0.3 + 0.6 * 20);
    const double loopFrom = rec.now();
    const qint64 at = qint64(engine.positionMs());
    engine.setLoop(at, at + 790);
    int wraps = 0;
    QObject::connect(&engine, &LiveEngine::loopWrapped, [&wraps] { ++wraps; });
    pumpUntil(rec, loopFrom + 60.0, [&] { return wraps >= 21; });
    const double end = rec.now();
    engine.stop();
    const QVector<double> x = rec.stop();
    const int changesFrom = int((rec.inRecording(heard) + 0.05) * sound::recordRate);
    const int loopStart = int(rec.inRecording(loopFrom) * sound::recordRate);
    const int loopEnd = int((rec.inRecording(end) - 0.1) * sound::recordRate);
    std::printf("seam_clicks: %d clicks in 20 changes, %d in %d loop wraps (target 0)\n",
                countClicks(x, changesFrom, loopStart, std::pow(2.0, 3.0 / 12.0)),
                countClicks(x, loopStart, loopEnd, 1.0), wraps);
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// live_start_60min
// ---------------------------------------------------------------------------

// The first sample of x that is not silence; -1 if none.
int firstSound(const QVector<double> &x)
{
    for (int i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) >= 0.003)
            return i;
    }
    return -1;
}

// From the call to open() (a new engine, the 60-minute file, played from its middle) to the
// first sound recorded; *callMs gets how long open() and play() themselves took.
double startOnce(const QString &path, double *callMs)
{
    TimedRecording rec;
    if (!rec.start())
        fail(QStringLiteral("parec recorded nothing"));
    pumpUntil(rec, rec.now() + 0.2);
    LiveEngine engine;
    const double called = rec.now();
    openOrFail(engine, path);
    playOrFail(engine, engine.lengthMs() / 2);
    *callMs = (rec.now() - called) * 1000.0;
    pumpUntil(rec, rec.now() + 1.0);
    engine.stop();
    const QVector<double> x = rec.stop();
    const int first = firstSound(x);
    if (first < 0)
        fail("nothing was heard from the 60-minute recording");
    return double(first) / sound::recordRate - rec.inRecording(called);
}

void startLatency(const LiveBench &bench)
{
    std::vector<double> starts, calls;
    for (int i = 0; i < bench.runs; ++i) {
        double callMs = 0.0;
        starts.push_back(startOnce(bench.wav60, &callMs));
        calls.push_back(callMs);
    }
    std::printf("live_start_60min: ours %.3f s (target 0.100 s), first of the process %.3f s, open + play calls %.1f ms\n",
                median(starts), starts.front(), median(calls));
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// live_cpu
// ---------------------------------------------------------------------------

// CPU seconds of each thread of this process, by thread id, and the thread's name.
struct ThreadCpu {
    QString name;
    double seconds;
};

QMap<int, ThreadCpu> threadCpu()
{
    QMap<int, ThreadCpu> out;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QStringList tids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : tids) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        // After the name: state, then utime and stime are the 12th and 13th fields.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (open < 0 || close < 0 || fields.size() < 13)
            continue;
        out.insert(tid.toInt(), {QString::fromLocal8Bit(line.mid(open + 1, close - open - 1)),
                                 (fields[11].toDouble() + fields[12].toDouble()) / tick});
    }
    return out;
}

double processCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Cpu {
    double process = 0.0;  // CPU seconds per second of source audio, every thread
    double producer = 0.0; // the same, of the engine's own thread
};

// The 60-minute recording at `speed` from its middle: CPU over `seconds` of playback, after
// a second to start, divided by the source audio played meanwhile (the position's advance).
Cpu cpuAt(const QString &path, int method, double speed, double seconds)
{
    LiveEngine engine;
    engine.setProcessor(method);
    engine.setSpeed(speed);
    openOrFail(engine, path);
    const QMap<int, ThreadCpu> before = threadCpu();
    playOrFail(engine, engine.lengthMs() / 2);
    idleFor(1.0);
    const QMap<int, ThreadCpu> start = threadCpu();
    const double startAll = processCpu();
    const double startMs = engine.positionMs();
    idleFor(seconds);
    const QMap<int, ThreadCpu> end = threadCpu();
    const double endAll = processCpu();
    const double source = (engine.positionMs() - startMs) / 1000.0;
    if (engine.state() != LiveEngine::State::Playing || source <= 0.0)
        fail("live playback stopped while its CPU was measured");
    engine.stop();
    // The producer: the thread play() started that bears the program's name (the sound
    // library's threads have names of their own).
    const QString own = before.value(int(getpid())).name;
    double producer = 0.0;
    for (auto it = end.begin(); it != end.end(); ++it) {
        if (!before.contains(it.key()) && start.contains(it.key()) && it->name == own)
            producer = std::max(producer, it->seconds - start.value(it.key()).seconds);
    }
    return {(endAll - startAll) / source, producer / source};
}

void cpu(const LiveBench &bench)
{
    QStringList whole, producer;
    for (const double speed : {75.0, 50.0}) {
        for (const int method : {pv, sola}) {
            const Cpu c = cpuAt(bench.wav60, method, speed, 15.0);
            const QString name = QStringLiteral("%1 %2 %").arg(QLatin1String(processorName(method))).arg(speed);
            whole << QStringLiteral("%1 %2 s").arg(name).arg(c.process, 0, 'f', 3);
            producer << QStringLiteral("%1 %2 s").arg(name).arg(c.producer, 0, 'f', 3);
        }
    }
    std::printf("live_cpu: %s of CPU per second of source audio, whole process (target 0.100 s); the producer "
                "thread alone %s\n",
                qPrintable(whole.join(QStringLiteral(", "))), qPrintable(producer.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// live_rss_growth
// ---------------------------------------------------------------------------

void rssGrowth(const LiveBench &bench)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-live-rss"), bench.wav60});
    if (!child.waitForFinished(180000) || child.exitCode() != 0)
        fail("the live memory child failed");
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3 || fields.first() != "liverss")
        fail("the live memory child gave no figures");
    const double begin = fields.at(1).toDouble(), end = fields.at(2).toDouble();
    std::printf("live_rss_growth: ours %s (target 20.0 MB), VmRSS %s just after play, %s after 60 s\n",
                qPrintable(bench::mb(end - begin)), qPrintable(bench::mb(begin)), qPrintable(bench::mb(end)));
    std::fflush(stdout);
}

} // namespace

int childLiveRss(const QString &path)
{
    LiveEngine engine;
    engine.setProcessor(pv);
    engine.setSpeed(75.0);
    openOrFail(engine, path);
    playOrFail(engine, engine.lengthMs() / 2);
    const qint64 begin = bench::statusBytes("VmRSS");
    // Both processors and two speeds, each for 10 s: every stretcher is made again.
    const QVector<QPair<int, double>> steps{{pv, 75}, {sola, 75}, {pv, 125}, {sola, 125}, {pv, 75}, {sola, 75}};
    for (const auto &step : steps) {
        engine.setProcessor(step.first);
        engine.setSpeed(step.second);
        idleFor(10.0);
        if (engine.state() != LiveEngine::State::Playing)
            fail("live playback stopped in the memory child");
    }
    const qint64 end = bench::statusBytes("VmRSS");
    engine.stop();
    std::printf("liverss %lld %lld\n", static_cast<long long>(begin), static_cast<long long>(end));
    return 0;
}

void runLiveFigures(const LiveBench &bench)
{
    const char *names[] = {"live_start_60min", "live_change_latency", "seam_clicks", "live_cpu", "live_rss_growth"};
    bool any = false;
    for (const char *name : names)
        any = any || bench.wanted(name);
    if (!any)
        return;
    sound::PulseSink pulse;
    if (!pulse.isValid()) {
        for (const char *name : names) {
            if (bench.wanted(name))
                std::printf("%s: skipped, no sound server: %s\n", name, qPrintable(pulse.failure()));
        }
        std::fflush(stdout);
        return;
    }
    // The start first: the first play of the process is one of its runs.
    if (bench.wanted("live_start_60min"))
        startLatency(bench);
    if (bench.wanted("live_change_latency"))
        changeLatency(bench);
    if (bench.wanted("seam_clicks"))
        seamClicks(bench);
    if (bench.wanted("live_cpu"))
        cpu(bench);
    if (bench.wanted("live_rss_growth"))
        rssGrowth(bench);
}
