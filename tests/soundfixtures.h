// What the program plays, recorded for real: a PulseAudio daemon of the test's own with one
// null sink, a recorder of that sink's monitor, generated recordings and the measures read
// from what was recorded (levels, the share of one frequency, where a stretch of it lies in
// a file). The sink runs at the rate of the generated recordings, so what is recorded is
// what the files hold, sample for sample, times the volume.
#ifndef TARDIVOX_TESTS_SOUNDFIXTURES_H
#define TARDIVOX_TESTS_SOUNDFIXTURES_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QVector>
#include <QtEndian>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "toolfixtures.h"
#include "wavbytes.h"

namespace sound {

// The rate of the null sink, the recording and the generated recordings (all mono).
constexpr int recordRate = 8000;

// A PulseAudio daemon in a private runtime folder, with a null sink "tv" as its only (so
// default) sink. While the object lives, this process's players play into it: PULSE_SERVER
// and PULSE_SINK point there. The daemon is stopped by its own process id.
class PulseSink
{
public:
    PulseSink()
        : savedServer(qgetenv("PULSE_SERVER"))
        , savedSink(qgetenv("PULSE_SINK"))
        , hadServer(qEnvironmentVariableIsSet("PULSE_SERVER"))
        , hadSink(qEnvironmentVariableIsSet("PULSE_SINK"))
    {
        start();
    }

    ~PulseSink()
    {
        restore("PULSE_SERVER", savedServer, hadServer);
        restore("PULSE_SINK", savedSink, hadSink);
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(5000)) {
                daemon.kill();
                daemon.waitForFinished(5000);
            }
        }
    }

    bool isValid() const { return ready; }
    // Why the daemon could not be used.
    QString failure() const { return why; }
    QString socketPath() const { return dir.filePath(QStringLiteral("native")); }

    // Takes the sink away, as a device unplugged: no sink remains. False when pactl failed.
    bool unloadSink()
    {
        const QString module = sinkModule();
        return !module.isEmpty() && pactl({QStringLiteral("unload-module"), module});
    }
    bool hasSink() { return !sinkModule().isEmpty(); }
    // Brings it back (as before, the only one, so the default).
    bool loadSink() { return pactl(QStringList{QStringLiteral("load-module")} + sinkArguments().split(' ')); }
    // Suspended, the sink takes no sound from its streams, which live on; false when pactl failed.
    bool suspendSink(bool suspended)
    {
        return pactl({QStringLiteral("suspend-sink"), QStringLiteral("tv"), QString::number(suspended ? 1 : 0)});
    }

private:
    static QString sinkArguments()
    {
        return QStringLiteral("module-null-sink sink_name=tv format=s16le channels=1 rate=%1").arg(recordRate);
    }

    // Runs pactl on the daemon; what it printed, or a null string when it failed.
    static QString pactlOutput(const QStringList &arguments)
    {
        QProcess run;
        run.start(fixtures::realTool(QStringLiteral("pactl")), arguments);
        if (!run.waitForFinished(10000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(run.readAllStandardOutput()) + QStringLiteral("\n");
    }
    static bool pactl(const QStringList &arguments) { return !pactlOutput(arguments).isNull(); }

    // The index of the module that holds the sink.
    static QString sinkModule()
    {
        const QStringList lines = pactlOutput({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
                                      .split('\n');
        for (const QString &line : lines) {
            const QStringList fields = line.split('\t');
            if (fields.size() > 2 && fields[1] == QLatin1String("module-null-sink"))
                return fields[0];
        }
        return QString();
    }

    void start()
    {
        const QString program = fixtures::realTool(QStringLiteral("pulseaudio"));
        if (!dir.isValid() || program.isEmpty()) {
            why = QStringLiteral("pulseaudio is not installed");
            return;
        }
        // Nothing of the user's session: its own runtime, state and home folders.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir.filePath(QStringLiteral("state")));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("DISPLAY"));
        daemon.setProcessEnvironment(env);
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        daemon.start(program,
                     // A daemon left behind by a killed test ends itself a minute after its
                     // last client. Root runs it as a user daemon, with a warning.
                     {QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                      QStringLiteral("--exit-idle-time=60"), QStringLiteral("--disable-shm=yes"), QStringLiteral("-n"),
                      QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                      QStringLiteral("--log-level=error"),
                      QStringLiteral("--load=") + sinkArguments(),
                      QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socketPath())});
        if (!daemon.waitForStarted(5000)) {
            why = QStringLiteral("pulseaudio did not start: ") + daemon.errorString();
            return;
        }
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(socketPath()));
        qputenv("PULSE_SINK", "tv");
        // Ready once a client is answered.
        const QString pactl = fixtures::realTool(QStringLiteral("pactl"));
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (daemon.state() == QProcess::NotRunning) {
                why = QStringLiteral("pulseaudio exited: ") + QString::fromLocal8Bit(daemon.readAll());
                return;
            }
            if (QFile::exists(socketPath())) {
                if (pactl.isEmpty()) {
                    ready = true;
                    return;
                }
                QProcess info;
                info.start(pactl, {QStringLiteral("info")});
                if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0) {
                    ready = true;
                    return;
                }
            }
            QThread::msleep(20);
        }
        why = QStringLiteral("pulseaudio did not answer: ") + QString::fromLocal8Bit(daemon.readAll());
    }

    // A unix socket path may hold 107 bytes: a deep private temp folder falls back to /tmp.
    static QString folderPattern()
    {
        const QString inTemp = QDir::tempPath() + QStringLiteral("/pulse-XXXXXX");
        return inTemp.size() < 80 ? inTemp : QStringLiteral("/tmp/pulse-XXXXXX");
    }

    static void restore(const char *name, const QByteArray &value, bool wasSet)
    {
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QTemporaryDir dir{folderPattern()};
    QProcess daemon;
    QByteArray savedServer;
    QByteArray savedSink;
    bool hadServer;
    bool hadSink;
    bool ready = false;
    QString why;
};

// Records the null sink's monitor (16-bit mono at recordRate) while the object lives.
class Recorder
{
public:
    ~Recorder() { stop(); }

    // Starts parec and waits for its first data.
    bool start()
    {
        const QString program = fixtures::realTool(QStringLiteral("parec"));
        if (program.isEmpty())
            return false;
        data.clear();
        parec.start(program, {QStringLiteral("--device=tv.monitor"), QStringLiteral("--raw"),
                              QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                              QStringLiteral("--rate=%1").arg(recordRate), QStringLiteral("--latency-msec=10")});
        if (!parec.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (data.isEmpty() && !deadline.hasExpired() && parec.state() == QProcess::Running) {
            parec.waitForReadyRead(100);
            data += parec.readAllStandardOutput();
        }
        return !data.isEmpty();
    }

    // Seconds recorded so far.
    double seconds()
    {
        data += parec.readAllStandardOutput();
        return data.size() / 2 / double(recordRate);
    }

    // Stops recording; the samples in [-1, 1].
    QVector<double> stop()
    {
        if (parec.state() != QProcess::NotRunning) {
            data += parec.readAllStandardOutput();
            parec.terminate();
            if (!parec.waitForFinished(5000)) {
                parec.kill();
                parec.waitForFinished(5000);
            }
            data += parec.readAllStandardOutput();
        }
        QVector<double> out(data.size() / 2);
        const uchar *p = reinterpret_cast<const uchar *>(data.constData());
        for (int i = 0; i < out.size(); ++i)
            out[i] = qFromLittleEndian<qint16>(p + 2 * i) / 32768.0;
        return out;
    }

private:
    QProcess parec;
    QByteArray data;
};

// Writes 16-bit mono samples in [-1, 1] at `rate`.
inline bool writeSamples(const QString &path, const QVector<double> &samples, int rate = recordRate)
{
    QByteArray data(2 * samples.size(), Qt::Uninitialized);
    for (int i = 0; i < samples.size(); ++i) {
        const qint16 v = qint16(std::lround(qBound(-1.0, samples[i], 1.0) * 32767.0));
        qToLittleEndian<qint16>(v, reinterpret_cast<uchar *>(data.data()) + 2 * i);
    }
    return wavbytes::writeBytes(path, wavbytes::simpleWav(1, quint32(rate), 16, data));
}

// 16-bit stereo at 44.1 kHz (the rate the stretchers work best at), each frame's left and
// right from its time.
inline bool writeStereo(const QString &path, double seconds, const std::function<std::pair<double, double>(double)> &at)
{
    const int rate = 44100, frames = int(seconds * rate);
    QByteArray data(4 * frames, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(data.data());
    for (int i = 0; i < frames; ++i) {
        const std::pair<double, double> frame = at(double(i) / rate);
        qToLittleEndian<qint16>(qint16(std::lround(frame.first * 32767.0)), out + 4 * i);
        qToLittleEndian<qint16>(qint16(std::lround(frame.second * 32767.0)), out + 4 * i + 2);
    }
    return wavbytes::writeBytes(path, wavbytes::simpleWav(2, rate, 16, data));
}

// One frequency a channel, amplitude `amplitude`.
inline bool writeStereoTone(const QString &path, double seconds, double left, double right, double amplitude)
{
    return writeStereo(path, seconds, [=](double t) {
        return std::make_pair(amplitude * std::sin(2.0 * M_PI * left * t), amplitude * std::sin(2.0 * M_PI * right * t));
    });
}

// 440 Hz in the middle, 660 Hz on the left alone and 990 Hz on the right alone.
inline bool writeCentreMix(const QString &path, double seconds)
{
    return writeStereo(path, seconds, [](double t) {
        const double centre = 0.25 * std::sin(2.0 * M_PI * 440.0 * t);
        return std::make_pair(centre + 0.25 * std::sin(2.0 * M_PI * 660.0 * t),
                              centre + 0.25 * std::sin(2.0 * M_PI * 990.0 * t));
    });
}

// A tone whose frequency at time t (seconds) is frequency(t), with continuous phase.
inline bool writeTone(const QString &path, double seconds, const std::function<double(double)> &frequency,
                      double amplitude = 0.5)
{
    QVector<double> x(int(seconds * recordRate));
    double phase = 0.0;
    for (int i = 0; i < x.size(); ++i) {
        x[i] = amplitude * std::sin(phase);
        phase = std::fmod(phase + 2.0 * M_PI * frequency(double(i) / recordRate) / recordRate, 2.0 * M_PI);
    }
    return writeSamples(path, x);
}

// Noise, the same at every run: no stretch of it resembles another, so a stretch heard
// tells where in the recording it lies.
inline bool writeNoise(const QString &path, double seconds, double amplitude = 0.3)
{
    QVector<double> x(int(seconds * recordRate));
    quint32 state = 12345;
    for (double &v : x) {
        state = state * 1664525u + 1013904223u;
        v = amplitude * (double(state >> 8) / double(1 << 24) * 2.0 - 1.0);
    }
    return writeSamples(path, x);
}

inline double rms(const QVector<double> &x, int from, int n)
{
    double sum = 0.0;
    for (int i = from; i < from + n; ++i)
        sum += x[i] * x[i];
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

// The share of the energy of x[from, from + n) that lies at `frequency` (0..1); n should
// hold whole periods of the frequencies compared.
inline double toneShare(const QVector<double> &x, int from, int n, double frequency)
{
    double c = 0.0, s = 0.0, energy = 0.0;
    for (int i = 0; i < n; ++i) {
        const double w = 2.0 * M_PI * frequency * i / recordRate;
        c += x[from + i] * std::cos(w);
        s += x[from + i] * std::sin(w);
        energy += x[from + i] * x[from + i];
    }
    return energy > 0.0 ? 2.0 * (c * c + s * s) / n / energy : 0.0;
}

// The amplitude of one frequency over x[from, from + n) (Hann-windowed, so n need not hold
// whole periods).
inline double toneLevel(const QVector<double> &x, int from, int n, double frequency)
{
    double re = 0.0, im = 0.0, sum = 0.0;
    for (int i = 0; i < n && from + i < x.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / n);
        const double phase = 2.0 * M_PI * frequency * i / recordRate;
        re += w * x[from + i] * std::cos(phase);
        im += w * x[from + i] * std::sin(phase);
        sum += w;
    }
    return 2.0 * std::hypot(re, im) / sum;
}

// The level of the loudest stretch of x: a reference for what counts as heard.
inline double loudestLevel(const QVector<double> &x, int window)
{
    double best = 0.0;
    for (int i = 0; i + window <= x.size(); i += window)
        best = std::max(best, rms(x, i, window));
    return best;
}

// The longest run of x[from, to) whose windows of `step` samples stay below `level`, and
// where it ends.
struct Silence {
    int length = 0;
    int end = 0;
};
inline Silence longestSilence(const QVector<double> &x, int from, int to, int step, double level)
{
    Silence longest;
    int run = 0;
    for (int i = from; i + step <= to; i += step) {
        run = rms(x, i, step) < level ? run + step : 0;
        if (run > longest.length)
            longest = {run, i + step};
    }
    return longest;
}

// Where x[at, at + n) lies in `file`, searched from offset `from` up to `to`: the offset
// with the highest normalised correlation, and that correlation (1: the same samples).
struct Match {
    int offset = -1;
    double score = 0.0;
};
inline Match findStretch(const QVector<double> &x, int at, int n, const QVector<double> &file, int from, int to)
{
    Match best;
    from = std::max(from, 0);
    to = std::min(to, int(file.size()) - n);
    const double own = rms(x, at, n) * std::sqrt(double(n));
    if (own <= 0.0 || from > to)
        return best;
    double energy = 0.0;
    for (int i = from; i < from + n; ++i)
        energy += file[i] * file[i];
    for (int o = from; o <= to; ++o) {
        if (o > from)
            energy += file[o + n - 1] * file[o + n - 1] - file[o - 1] * file[o - 1];
        if (energy <= 1e-12)
            continue;
        double dot = 0.0;
        for (int i = 0; i < n; ++i)
            dot += x[at + i] * file[o + i];
        const double score = dot / own / std::sqrt(energy);
        if (score > best.score)
            best = {o, score};
    }
    return best;
}

// A stretch of a recording placed in one of the files it may come from.
struct Placed {
    int at = 0;      // its first sample in the recording
    int source = -1; // the file it was found in; -1: in none (two sounds at once, or noise)
    int drift = 0;   // its place on the files' common timeline minus `at`
};

// Places the stretches of x[from, to) (n samples, every hop) in `files`, whose sample 0 lies
// at offsets[k] of a common timeline. Near where the last one was found once one is found;
// a stretch counts as found where it matches sample for sample (correlation 0.95 or more).
// Quiet stretches are left out.
inline QVector<Placed> placeStretches(const QVector<double> &x, int from, int to, int n, int hop,
                                      const QVector<QVector<double>> &files, const QVector<int> &offsets,
                                      double quiet)
{
    QVector<Placed> out;
    bool known = false;
    int drift = 0;
    const int near = recordRate / 2;
    for (int at = from; at + n <= to; at += hop) {
        if (rms(x, at, n) < quiet)
            continue;
        Placed p;
        p.at = at;
        Match best;
        for (int k = 0; k < files.size(); ++k) {
            const int guess = at + drift - offsets[k];
            const Match m = known ? findStretch(x, at, n, files[k], guess - near, guess + near)
                                  : findStretch(x, at, n, files[k], 0, files[k].size());
            if (m.score > best.score) {
                best = m;
                p.source = k;
                p.drift = m.offset + offsets[k] - at;
            }
        }
        if (best.score < 0.95) {
            p.source = -1;
        } else {
            known = true;
            drift = p.drift;
        }
        out.append(p);
    }
    return out;
}

// The median drift of the stretches from `source` that begin in [from, to); `count` gets
// how many there are.
inline int medianDrift(const QVector<Placed> &placed, int source, int from, int to, int *count)
{
    QVector<int> drifts;
    for (const Placed &p : placed) {
        if (p.source == source && p.at >= from && p.at < to)
            drifts.append(p.drift);
    }
    *count = drifts.size();
    if (drifts.isEmpty())
        return 0;
    std::sort(drifts.begin(), drifts.end());
    return drifts[drifts.size() / 2];
}

// A quiet steady tone that swells to a loud burst for 60 ms every `interval` seconds from
// `first`: the bursts tell the speed, the steady tone shows any gap. One frequency only, and
// bursts longer than what SOLA repeats or skips and Rubber Band's window smears; written at
// 44.1 kHz, where Rubber Band's window is short in time (the sound server resamples).
constexpr double baseFrequency = 500.0;
constexpr double baseAmplitude = 0.15;
constexpr double burstAmplitude = 0.6;
constexpr double burstSeconds = 0.06;
inline bool writePulseTrack(const QString &path, double seconds, double interval, double first = 0.1)
{
    const int rate = 44100;
    QVector<double> x(int(seconds * rate));
    for (int i = 0; i < x.size(); ++i) {
        const double t = double(i) / rate;
        const double into = std::fmod(t - first + interval, interval);
        const double amplitude = t >= first && into < burstSeconds ? burstAmplitude : baseAmplitude;
        x[i] = amplitude * std::sin(2.0 * M_PI * baseFrequency * t);
    }
    return writeSamples(path, x, rate);
}

// Where the bursts of a pulse track begin in x[from, to), in samples: where the level (4 ms
// windows every 1 ms) rises above `level` after staying below it for 20 ms or more. A burst
// heard twice (a stretcher may repeat a piece of it) counts once: onsets closer than
// `apart` seconds to the one before are left out.
inline QVector<int> burstOnsets(const QVector<double> &x, int from, int to, double level, double apart = 0.05)
{
    QVector<int> onsets;
    const int window = recordRate / 250, hop = recordRate / 1000;
    int quiet = 0;
    for (int i = std::max(from, 0); i + window <= std::min(to, int(x.size())); i += hop) {
        if (rms(x, i, window) < level) {
            quiet += hop;
        } else {
            if (quiet >= recordRate / 50 && (onsets.isEmpty() || i - onsets.last() >= apart * recordRate))
                onsets.append(i);
            quiet = 0;
        }
    }
    return onsets;
}

// The mean distance between consecutive onsets, in seconds; 0 with fewer than two.
inline double meanInterval(const QVector<int> &onsets)
{
    return onsets.size() < 2 ? 0.0 : double(onsets.last() - onsets.first()) / (onsets.size() - 1) / recordRate;
}

// The first sample from which x is heard (a 10 ms window above `level`); -1 if none.
inline int soundStart(const QVector<double> &x, double level)
{
    const int window = recordRate / 100;
    for (int i = 0; i + window <= x.size(); i += window / 4) {
        if (rms(x, i, window) >= level)
            return i;
    }
    return -1;
}

// The frequency between lo and hi with the largest share of x[from, from + n), to 0.1 Hz.
inline double dominantFrequency(const QVector<double> &x, int from, int n, double lo, double hi)
{
    double best = lo, bestShare = -1.0;
    for (double f = lo; f <= hi; f += 2.0) {
        const double share = toneShare(x, from, n, f);
        if (share > bestShare)
            bestShare = share, best = f;
    }
    const double coarse = best;
    for (double f = coarse - 2.0; f <= coarse + 2.0; f += 0.1) {
        const double share = toneShare(x, from, n, f);
        if (share > bestShare)
            bestShare = share, best = f;
    }
    return best;
}

// Records until `seconds` are recorded (with room for a loaded machine); `tick` runs at each
// turn of the event loop with the seconds recorded so far.
inline QVector<double> recordFor(Recorder &recorder, double seconds,
                                 const std::function<void(double)> &tick = nullptr)
{
    QDeadlineTimer deadline(qint64(seconds * 4000) + 20000);
    double now = 0.0;
    while ((now = recorder.seconds()) < seconds && !deadline.hasExpired()) {
        if (tick)
            tick(now);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return recorder.stop();
}

} // namespace sound

#endif // TARDIVOX_TESTS_SOUNDFIXTURES_H
