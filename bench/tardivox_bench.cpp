// What Tardivox itself costs beside the tools that do the real work.
//
// Drives the real MainWindow under the offscreen platform and times each operation
// against the bare tools doing the same work, measured in the same run right beside
// it. Every timing is the median of --runs runs (5 by default, at least 3), each started
// with the page cache written back (sync). Memory figures are measured in a
// child process of their own (this program started again with --child-rss), so that
// the peaks of other figures do not mix in.
//
//   tardivox_bench --inputs DIR [--runs N] [--only name,name...]
//
// render_pv_60min, minutes a run, is measured only when --only names it.
//
// The recordings are generated with ffmpeg into DIR on the first run and kept there.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollArea>
#include <QSlider>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <qcustomplot.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "gui/mainwindow/mainwindow.h"
#include "core/playback/liveengine.h"
#include "core/playback/playbacksession.h"
#include "core/practice/practicestore.h"
#include "core/processing/processthread.h"
#include "core/processing/snippetwindow.h"
#include "core/processing/toolcommands.h"
#include "core/view/controlmapping.h"
#include "ui_mainwindow.h"
#include "core/audio/wavfile.h"

#include "analysisbench.h"
#include "notestripbench.h"
#include "benchutil.h"
#include "../tests/soundfixtures.h"
#include "filterbench.h"
#include "livebench.h"

#include "../tests/practicefixtures.h"
#include "../tests/wavbytes.h"
#include "../tests/windowaccess.h"
using Access = MainWindowTestAccess;

namespace {

using bench::fail;
using bench::mb;
using bench::median;
using bench::statusBytes;

int runs = 5;

// Every timed run starts with the page cache clean: write-back of an earlier run's files
// would otherwise take the CPU and the disk from whichever run comes next.
double secondsOf(const std::function<void()> &work)
{
    ::sync();
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// Runs a program to its end as the program runs its tools: output to the null device,
// standard error collected. Fails the benchmark when it does not succeed.
void run(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        fail(program + " not found");
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted(-1))
        fail(program + " did not start");
    process.closeWriteChannel();
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(program + " " + arguments.join(' ') + " failed:\n" + QString::fromLocal8Bit(process.readAllStandardError()));
}

void run(const ToolCommand &command)
{
    run(command.program, command.arguments);
}

// Lets the event loop run, with short sleeps, until done() or the timeout.
void waitUntil(const std::function<bool()> &done, int timeoutMs, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            fail(QStringLiteral("timed out waiting for %1").arg(QLatin1String(what)));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(200);
    }
}

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(1000);
    }
}

bool reportsPlaying(const QMediaPlayer *player)
{
    return player && player->state() == QMediaPlayer::PlayingState && player->position() > 0;
}

void printTimed(const char *name, double ours, double baseline, double target)
{
    std::printf("%s: ours %.3f s, baseline %.3f s, ratio %.2f (target %.2f)\n", name, ours, baseline,
                ours / baseline, target);
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Inputs
// ---------------------------------------------------------------------------

struct Inputs {
    QString wav60;
    QString mp360;
    QString wav10;
    QString wav100;
};

// Writes path with ffmpeg unless it is there already; a run cut short leaves only its
// ".part" file, which is written again next time.
void generate(const QString &path, const QString &format, const QStringList &arguments)
{
    if (QFileInfo::exists(path))
        return;
    std::fprintf(stderr, "generating %s\n", qPrintable(path));
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    run(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                              QStringLiteral("-y")}
                                      + arguments + QStringList{QStringLiteral("-f"), format, part});
    if (!QFile::rename(part, path))
        fail("cannot rename " + part);
}

Inputs makeInputs(const QString &dir)
{
    if (!QDir().mkpath(dir))
        fail("cannot make " + dir);
    Inputs in;
    in.wav60 = dir + QStringLiteral("/rec60min.wav");
    in.mp360 = dir + QStringLiteral("/rec60min.mp3");
    in.wav10 = dir + QStringLiteral("/rec10min.wav");
    in.wav100 = dir + QStringLiteral("/rec100mib.wav");
    // A tone on the left, pink noise on the right: 60 minutes, stereo, 44.1 kHz, 16 bits.
    generate(in.wav60, QStringLiteral("wav"),
             {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
              QStringLiteral("sine=f=220:r=44100:d=3600"), QStringLiteral("-f"), QStringLiteral("lavfi"),
              QStringLiteral("-i"), QStringLiteral("anoisesrc=d=3600:c=pink:r=44100:a=0.3:s=7"),
              QStringLiteral("-filter_complex"), QStringLiteral("[0][1]amerge=inputs=2"), QStringLiteral("-c:a"),
              QStringLiteral("pcm_s16le")});
    generate(in.mp360, QStringLiteral("mp3"),
             {QStringLiteral("-i"), in.wav60, QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
              QStringLiteral("-b:a"), QStringLiteral("192k")});
    generate(in.wav10, QStringLiteral("wav"),
             {QStringLiteral("-i"), in.wav60, QStringLiteral("-t"), QStringLiteral("600"), QStringLiteral("-c:a"),
              QStringLiteral("pcm_s16le")});
    // 26214400 frames of 4 bytes: a data chunk of exactly 100 MiB.
    generate(in.wav100, QStringLiteral("wav"),
             {QStringLiteral("-i"), in.wav60, QStringLiteral("-af"), QStringLiteral("atrim=end_sample=26214400"),
              QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
    return in;
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

void failOnMessage(MainWindow &w, const char *during)
{
    QMessageBox &box = Access::messageBox(w);
    if (box.isVisible())
        fail(QStringLiteral("%1: the program said \"%2\"").arg(QLatin1String(during), box.text()));
}

// Lets the window paint what is pending, and the plots measure their margin.
void drawNow()
{
    QCoreApplication::processEvents();
}

void openShown(MainWindow &w, const QString &path)
{
    fixtures::openFile(w, path);
    drawNow();
    Access::ui(w)->customPlotLeft->repaint();
    failOnMessage(w, "opening");
    if (!fixtures::plotLaidOut(w))
        fail("the plots were not painted");
}

double msAtFraction(MainWindow &w, double fraction)
{
    return fraction * fixtures::durationMs(w);
}

// Playback from the middle of the recording, in the unprocessed file.
void playFromMiddle(MainWindow &w)
{
    if (!Access::session(w)->isPlaying()) {
        Access::seekToMs(w, msAtFraction(w, 0.5));
        QMetaObject::invokeMethod(&w, "on_btnPlay_clicked");
    }
    // Live playback plays through the engine, not a player.
    waitUntil(
        [&] {
            return Access::session(w)->isLive() ? Access::session(w)->isPlaying()
                                                : reportsPlaying(Access::session(w)->activePlayer()) && !Access::session(w)->isSeekPending();
        },
        20000, "playback");
}

void pause(MainWindow &w)
{
    if (Access::session(w)->isPlaying())
        QMetaObject::invokeMethod(&w, "on_btnPlay_clicked");
    waitUntil([&] { return !Access::session(w)->isPlaying(); }, 5000, "pause");
}

// The speed slider let go at a position, as the mouse does it.
void releaseSpeedSlider(MainWindow &w, int value)
{
    QSlider *slider = Access::ui(w)->horizontalSliderPlayback;
    slider->setValue(value);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &release);
}

// ---------------------------------------------------------------------------
// Figures
// ---------------------------------------------------------------------------

void readWav(const Inputs &in)
{
    run(QStringLiteral("cat"), {in.wav60}); // the file in the page cache, as for every figure
    std::vector<double> ours, base;
    for (int i = 0; i < runs; ++i) {
        {
            WavFile file;
            ours.push_back(secondsOf([&] {
                if (!readWavFile(in.wav60, &file))
                    fail("readWavFile failed");
            }));
        }
        base.push_back(secondsOf([&] { run(QStringLiteral("cat"), {in.wav60}); }));
    }
    printTimed("read_wav_600mb", median(ours), median(base), 1.5);
}

void plotFill(MainWindow &w, const Inputs &in)
{
    std::vector<double> ours;
    {
        WavFile file;
        if (!readWavFile(in.wav60, &file))
            fail("readWavFile failed");
        for (int i = 0; i < runs; ++i) {
            ours.push_back(secondsOf([&] { Access::plotRecording(w, file, in.wav60); }));
            drawNow();
        }
    }
    std::printf("plot_fill_60min: ours %.3f s (target 1.0 s)\n", median(ours));
    std::fflush(stdout);
}

void openMp3(MainWindow &w, const Inputs &in, const QString &scratch)
{
    const QString out = scratch + QStringLiteral("/converted.wav");
    std::vector<double> ours, base;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(secondsOf([&] {
            fixtures::openFile(w, in.mp360);
            drawNow();
        }));
        failOnMessage(w, "opening the MP3");
        QFile::remove(out);
        base.push_back(secondsOf([&] { run(converterCommand(in.mp360, out, 0, 0)); }));
        QFile::remove(out);
    }
    printTimed("open_mp3_60min", median(ours), median(base), 1.05);
}

// cp of a file plus one read of the copy.
double copyAndRead(const QString &path, const QString &scratch)
{
    const QString copy = scratch + QStringLiteral("/copy.wav");
    QFile::remove(copy);
    const double s = secondsOf([&] {
        run(QStringLiteral("cp"), {path, copy});
        run(QStringLiteral("cat"), {copy});
    });
    QFile::remove(copy);
    return s;
}

void openWav(MainWindow &w, const Inputs &in, const QString &scratch)
{
    std::vector<double> ours, base;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(secondsOf([&] {
            fixtures::openFile(w, in.wav60);
            drawNow();
        }));
        failOnMessage(w, "opening the WAV");
        base.push_back(copyAndRead(in.wav60, scratch));
    }
    printTimed("open_wav_60min", median(ours), median(base), 1.2);
}

// Speed slider let go at 75 % while the recording open in w plays from its middle, until
// the snippet player plays; and, with bare, the bare tools and player doing the same work.
struct SpeedChange {
    double ours = 0.0;
    double baseline = 0.0;
};

SpeedChange speedChangeOnce(MainWindow &w, int method, const QString &scratch, QMediaPlayer *bare)
{
    constexpr int speed = 75;
    constexpr int sliderAt75 = 10;
    Access::recordingSession(w)->setMethod(method);
    playFromMiddle(w);

    // The snippet the program cuts now, for the bare tools to cut too.
    SnippetRequest request;
    request.durationMs = fixtures::durationMs(w);
    request.cursorMs = Access::recordingSession(w)->cursorMs();
    request.ratio = 100.0 / speed;
    const SnippetCut window = snippetCut(request);

    SpeedChange result;
    result.ours = secondsOf([&] {
        releaseSpeedSlider(w, sliderAt75);
        waitUntil(
            [&] {
                return Access::session(w)->isSnippetHeard() && reportsPlaying(Access::session(w)->snippetPlayer()) && !Access::session(w)->isSeekPending();
            },
            60000, "the snippet to play");
    });
    failOnMessage(w, "changing the speed");

    // Back to 100 %: the render is killed, and nothing plays while the bare tools run.
    releaseSpeedSlider(w, 15);
    waitUntil([&] { return Access::session(w)->renderThread() == nullptr; }, 20000, "the render to end");
    pause(w);
    if (!bare)
        return result;

    const QString cut = scratch + QStringLiteral("/cut.wav");
    const QString processed = scratch + QStringLiteral("/processed.wav");
    QFile::remove(cut);
    QFile::remove(processed);
    const QString input = Access::currentWavPath(w);
    result.baseline = secondsOf([&] {
        run(converterCommand(input, cut, window.start, window.length));
        run(processorCommand(method, speed, 0.0, cut, processed));
        bare->setMedia(QUrl::fromLocalFile(processed));
        bare->play();
        waitUntil([&] { return reportsPlaying(bare); }, 20000, "the bare player");
    });
    bare->stop();
    bare->setMedia(QMediaContent());
    return result;
}

// PV on the 60-minute recording, each run followed by one on the 10-minute recording when
// the growth is wanted; or SOLA on the 60-minute recording.
// The median of ours, in seconds.
double speedChange(MainWindow &w, const Inputs &in, int method, bool growth, const QString &scratch)
{
    QMediaPlayer bare;
    std::vector<double> ours, base, ours10;
    for (int i = 0; i < runs; ++i) {
        openShown(w, in.wav60);
        const SpeedChange r = speedChangeOnce(w, method, scratch, &bare);
        ours.push_back(r.ours);
        base.push_back(r.baseline);
        if (growth) {
            openShown(w, in.wav10);
            ours10.push_back(speedChangeOnce(w, method, scratch, nullptr).ours);
        }
    }
    printTimed(method == 1 ? "speed_change_pv_60min" : "speed_change_sola_60min", median(ours), median(base), 1.1);
    if (growth) {
        std::printf("snippet_latency_growth: 60 min %.3f s, 10 min %.3f s, ratio %.2f (target 1.10)\n", median(ours),
                    median(ours10), median(ours) / median(ours10));
        std::fflush(stdout);
    }
    return median(ours);
}

// Speed slider let go at 60 % with PV while the recording plays, until the background
// render of the whole recording is there (from its start, as Save As waits for it) /
// rubberband alone on the same file.
void renderPv(MainWindow &w, const QString &path, const char *name, const QString &scratch)
{
    constexpr int speed = 60;
    const QString out = scratch + QStringLiteral("/render.wav");
    std::vector<double> ours, base;
    for (int i = 0; i < runs; ++i) {
        openShown(w, path);
        Access::recordingSession(w)->setMethod(1);
        playFromMiddle(w);
        releaseSpeedSlider(w, speedSliderForPercent(speed));
        waitUntil([&] { return Access::session(w)->renderThread() != nullptr; }, 60000, "the render to start");
        ours.push_back(secondsOf([&] {
            waitUntil([&] { return Access::session(w)->renderThread() == nullptr; }, 3600000, "the render");
        }));
        failOnMessage(w, "rendering");
        if (Access::session(w)->heardSettings().speed != speed || !QFileInfo::exists(Access::session(w)->heardPath()))
            fail("the render is not heard");
        pause(w);
        QFile::remove(out);
        base.push_back(
            secondsOf([&] { run(processorCommand(1, speed, 0.0, Access::currentWavPath(w), out)); }));
        QFile::remove(out);
        releaseSpeedSlider(w, speedSliderForPercent(100));
    }
    printTimed(name, median(ours), median(base), 1.05);
}

// The same while live playback plays the recording, through a sound server of its own.
void renderPvLive(const QString &path, const QString &scratch)
{
    sound::PulseSink pulse;
    if (!pulse.isValid()) {
        std::printf("render_pv_live_10min: skipped, no sound server: %s\n", qPrintable(pulse.failure()));
        std::fflush(stdout);
        return;
    }
    MainWindow w;
    w.show();
    settle(300);
    // A first start without a recent file misses the demo recording: no matter here.
    Access::messageBox(w).hide();
    Access::ui(w)->actionLivePlayback->setChecked(true);
    renderPv(w, path, "render_pv_live_10min", scratch);
    Access::ui(w)->actionLivePlayback->setChecked(false);
    w.close();
}

void deleteMiddle(MainWindow &w, const Inputs &in, const QString &scratch)
{
    openShown(w, in.wav100);
    MainWindowForm *ui = Access::ui(w);
    std::vector<double> ours, base;
    for (int i = 0; i < runs; ++i) {
        Access::recordingSession(w)->setSelection(msAtFraction(w, 0.4), msAtFraction(w, 0.6));
        ui->action_Delete_Selection->setEnabled(true);
        ours.push_back(secondsOf([&] {
            ui->action_Delete_Selection->trigger();
            fixtures::waitForEdit(w);
            drawNow();
        }));
        failOnMessage(w, "deleting");
        // Back to the whole file for the next run.
        ui->action_Undo->trigger();
        fixtures::waitForEdit(w);
        drawNow();
        failOnMessage(w, "undoing");
        base.push_back(copyAndRead(in.wav100, scratch));
    }
    printTimed("delete_100mib", median(ours), median(base), 1.5);
}

// Runs one step of the edit stack until its state is drawn, the window's event loop turning
// meanwhile; longestWait is the longest it went without turning.
double timedEditStep(MainWindow &w, QAction *action, double *longestWait)
{
    QElapsedTimer sinceTurn;
    double longest = 0.0;
    QTimer turns;
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e9);
        sinceTurn.restart();
    });
    const double s = secondsOf([&] {
        sinceTurn.start();
        turns.start();
        action->trigger();
        fixtures::waitForEdit(w);
        drawNow();
        longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e9);
    });
    turns.stop();
    *longestWait = longest;
    return s;
}

// Cut of a fifth of the hour until drawn again, against cp + one read of what remains; and
// Undo and Redo of it. No target: the figure says what a long edit costs, which the window
// now spends off its thread (the longest wait of its event loop is told beside it).
void cutHour(MainWindow &w, const Inputs &in, const QString &scratch)
{
    openShown(w, in.wav60);
    MainWindowForm *ui = Access::ui(w);
    std::vector<double> cut, undo, redo, base, cutWaits, showWaits;
    for (int i = 0; i < runs; ++i) {
        Access::recordingSession(w)->setSelection(msAtFraction(w, 0.4), msAtFraction(w, 0.6));
        Access::updateActions(w);
        double wait = 0.0;
        cut.push_back(timedEditStep(w, ui->action_Cut, &wait));
        failOnMessage(w, "cutting");
        cutWaits.push_back(wait);
        undo.push_back(timedEditStep(w, ui->action_Undo, &wait));
        failOnMessage(w, "undoing");
        showWaits.push_back(wait);
        redo.push_back(timedEditStep(w, ui->action_Redo, &wait));
        failOnMessage(w, "redoing");
        showWaits.push_back(wait);
        // Back to the whole file for the next run.
        ui->action_Undo->trigger();
        fixtures::waitForEdit(w);
        drawNow();
        base.push_back(copyAndRead(in.wav60, scratch));
    }
    std::printf("cut_60min: %.3f s (baseline cp + one read %.3f s); undo %.3f s, redo %.3f s; the event loop's "
                "longest wait %.3f s in a cut, %.3f s in an undo or redo\n",
                median(cut), median(base), median(undo), median(redo),
                *std::max_element(cutWaits.begin(), cutWaits.end()),
                *std::max_element(showWaits.begin(), showWaits.end()));
    std::fflush(stdout);
}

// One zoom step (the zoom buttons, out and in by turns) until both plots are painted.
void zoomRedraw(MainWindow &w, const Inputs &in)
{
    openShown(w, in.wav60);
    MainWindowForm *ui = Access::ui(w);
    std::vector<double> costs;
    for (int i = 0; i < 4 * runs; ++i) {
        QPushButton *button = i % 2 ? ui->btnZoomIn : ui->btnZoomOut;
        costs.push_back(1000.0 * secondsOf([&] {
            button->click();
            drawNow();
            ui->customPlotLeft->repaint();
            ui->customPlotRight->repaint();
        }));
        failOnMessage(w, "zooming");
    }
    std::printf("zoom_redraw_60min: ours %.1f ms (target 16 ms)\n", median(costs));
    std::fflush(stdout);
}

void playbackTick(MainWindow &w, const Inputs &in)
{
    openShown(w, in.wav60);
    Access::plots(w)->setPlotWidth(30000);
    drawNow();
    Access::ui(w)->customPlotLeft->repaint();
    playFromMiddle(w);
    // The ticks are driven from here, one every 10 ms, each timed with the painting it causes.
    Access::playbackTimer(w)->stop();
    std::vector<double> costs;
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(&w, "updateFromTimer");
        QCoreApplication::processEvents();
        const qint64 ns = clock.nsecsElapsed();
        costs.push_back(ns / 1e6);
        if (ns < 10000000)
            QThread::usleep(static_cast<unsigned long>((10000000 - ns) / 1000));
    }
    pause(w);
    std::printf("playback_tick: ours %.3f ms (target 1 ms)\n", median(costs));
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Memory, in a child process each
// ---------------------------------------------------------------------------

// The child: opens the file in a shown window and reports its peak resident memory
// during the open, and its resident memory once the open has finished.
int childRss(const QString &path)
{
    MainWindow w;
    w.show();
    settle(300);
    // The peak from here on: what the open itself needs, not the start-up's transients.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
    clearRefs.close();
    openShown(w, path);
    const qint64 peak = statusBytes("VmHWM");
    settle(1000);
    const qint64 idle = statusBytes("VmRSS");
    std::printf("rss %lld %lld\n", static_cast<long long>(peak), static_cast<long long>(idle));
    w.close(); // removes this process's work files
    return 0;
}

void memory(const Inputs &in)
{
    std::vector<double> peaks, idles;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-rss"), in.wav60});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            fail("the memory child failed");
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 3 || fields.first() != "rss")
            fail("the memory child gave no figures");
        peaks.push_back(fields.at(1).toDouble());
        idles.push_back(fields.at(2).toDouble());
    }
    const double size = QFileInfo(in.wav60).size();
    const double peak = median(peaks);
    const double idle = median(idles);
    std::printf("peak_rss_60min: ours %s, baseline %s, ratio %.2f (target 1.10)\n", qPrintable(mb(peak)),
                qPrintable(mb(size)), peak / size);
    std::printf("idle_rss_60min: ours %s, baseline %s, ratio %.2f (target 0.10)\n", qPrintable(mb(idle)),
                qPrintable(mb(size)), idle / size);
    std::fflush(stdout);
}

// A window made for a short recording whose practice record holds 300,000 markers (another
// program's doing: the window reads the first 10,000), until it is shown.
void practiceRecord300k(const QString &scratch)
{
    const QString wav = scratch + QStringLiteral("/practice-300k.wav");
    if (!wavbytes::writeBytes(wav, wavbytes::simpleWav(1, 8000, 8, QByteArray(8000 * 10, char(128)))))
        fail("cannot write the recording of practice_record_300k");
    PracticeFileStamp stamp;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    QDir().mkpath(practiceFolder(data));
    if (!practiceFileStamp(wav, &stamp)
        || !wavbytes::writeBytes(practiceRecordPath(data, wav), bigRecordBytes(PracticeRecord(), stamp, 300000, 1000)))
        fail("cannot write the record of practice_record_300k");
    std::vector<double> costs;
    for (int i = 0; i < runs; ++i) {
        costs.push_back(secondsOf([&] {
            MainWindow w(wav);
            w.show();
            drawNow();
            if (Access::recordingSession(w)->marks().markers().size() != practiceMarkerCap)
                fail("practice_record_300k: the record was not read");
        }));
    }
    QFile::remove(practiceRecordPath(data, wav));
    std::printf("practice_record_300k: ours %.3f s (target 1.000 s)\n", median(costs));
    std::fflush(stdout);
}

QString argumentAfter(const QStringList &args, const QString &name)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// ---------------------------------------------------------------------------
// Live playback in the window
// ---------------------------------------------------------------------------

// The event loop runs, with nothing of ours polling it: the CPU measured is the program's.
void idleFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The 60-minute recording at 100 % from its middle in the window shown, once analysed: the
// whole process's CPU over 15 s of playback, after a second to start, per second of audio played.
void liveCpu100(MainWindow &w, const QString &path)
{
    openShown(w, path);
    // The recording's analyses are made once after its open, not while it plays.
    waitUntil([&] { return !Access::analyses(w)->working(); }, 600000, "the analyses");
    playFromMiddle(w);
    const LiveEngine *engine = Access::session(w)->liveEngine();
    idleFor(1.0);
    const double cpu = cpuSeconds(RUSAGE_SELF), ms = engine->positionMs();
    idleFor(15.0);
    const double played = (engine->positionMs() - ms) / 1000.0;
    const double used = cpuSeconds(RUSAGE_SELF) - cpu;
    if (engine->state() != LiveEngine::State::Playing || played <= 0.0)
        fail("live playback stopped while its CPU was measured");
    pause(w);
    std::printf("live_cpu_100: ours %.3f s of CPU per second of audio at 100 %%, whole process with the window "
                "shown (target 0.030 s)\n",
                used / played);
    std::fflush(stdout);
}

// A minute of practice on the 10-minute recording, live at PV: 10 speed changes 5 s apart,
// then 10 s still. The CPU of the background renders (the tools, counted once reaped: the
// one still running at the end is killed), and how many started.
void rendersOfAMinute(MainWindow &w, const QString &path, int settleMs, double *cpu, int *started)
{
    openShown(w, path);
    Access::recordingSession(w)->setMethod(1);
    Access::session(w)->setLiveSettleDelay(settleMs);
    playFromMiddle(w);
    *started = 0;
    const QMetaObject::Connection counted = QObject::connect(
        Access::session(w), &PlaybackSession::workingChanged, [started](bool working) { *started += working; });
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    const int speeds[] = {90, 80, 70, 60, 75, 85, 65, 95, 55, 70};
    for (const int speed : speeds) {
        releaseSpeedSlider(w, speedSliderForPercent(speed));
        idleFor(5.0);
    }
    idleFor(10.0);
    QObject::disconnect(counted);
    Access::session(w)->killRender();
    waitUntil([&] { return !Access::session(w)->isRendering(); }, 20000, "the render to end");
    // The killed tool's end is collected by its thread before it ends.
    *cpu = cpuSeconds(RUSAGE_CHILDREN) - before;
    pause(w);
    Access::session(w)->setLiveSettleDelay(-1);
}

void renderCpuPerChange(MainWindow &w, const QString &path)
{
    double ours = 0.0, before = 0.0;
    int oursStarted = 0, beforeStarted = 0;
    rendersOfAMinute(w, path, -1, &ours, &oursStarted);
    // As it was: a render once the controls were still for a second.
    rendersOfAMinute(w, path, 1000, &before, &beforeStarted);
    std::printf("render_cpu_per_change: ours %.1f s of render CPU in a minute of 10 changes 5 s apart, %d renders "
                "started; with the former 1 s wait %.1f s, %d renders\n",
                ours, oursStarted, before, beforeStarted);
    std::fflush(stdout);
}

// The window's live figures in a child process of their own (this program started again):
// Qt's sound output keeps its first sound server for the process, and another one is
// started for the engine's figures after.
void liveWindowChild(const Inputs &in, bool cpu100, bool renders)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child-live-window"), in.wav60, in.wav10, QString::number(int(cpu100)),
                 QString::number(int(renders))});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail("the live window child failed");
}

void liveWindowFigures(const Inputs &in, bool cpu100, bool renders)
{
    sound::PulseSink pulse;
    if (!pulse.isValid()) {
        for (const char *name : {"live_cpu_100", "render_cpu_per_change"})
            std::printf("%s: skipped, no sound server: %s\n", name, qPrintable(pulse.failure()));
        std::fflush(stdout);
        return;
    }
    MainWindow w;
    w.show();
    settle(300);
    Access::messageBox(w).hide();
    Access::ui(w)->actionLivePlayback->setChecked(true);
    if (cpu100)
        liveCpu100(w, in.wav60);
    if (renders)
        renderCpuPerChange(w, in.wav10);
    Access::ui(w)->actionLivePlayback->setChecked(false);
    w.close();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;qt.qpa.*=false");

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    const QString childPath = argumentAfter(args, QStringLiteral("--child-rss"));
    if (!childPath.isEmpty()) {
        QApplication app(argc, argv);
        return childRss(childPath);
    }
    const int windowChild = int(args.indexOf(QStringLiteral("--child-live-window")));
    if (windowChild >= 0 && args.size() >= windowChild + 5) {
        QApplication app(argc, argv);
        Inputs in;
        in.wav60 = args.at(windowChild + 1);
        in.wav10 = args.at(windowChild + 2);
        liveWindowFigures(in, args.at(windowChild + 3) == QLatin1String("1"), args.at(windowChild + 4) == QLatin1String("1"));
        return 0;
    }
    const QString livePath = argumentAfter(args, QStringLiteral("--child-live-rss"));
    if (!livePath.isEmpty()) {
        QCoreApplication app(argc, argv);
        return childLiveRss(livePath);
    }

    const QString inputDir = argumentAfter(args, QStringLiteral("--inputs"));
    if (inputDir.isEmpty()) {
        std::fprintf(stderr, "usage: tardivox_bench --inputs DIR [--runs N] [--only name,...]\n");
        return 2;
    }
    if (!argumentAfter(args, QStringLiteral("--runs")).isEmpty())
        runs = std::max(3, argumentAfter(args, QStringLiteral("--runs")).toInt());
    const QStringList only = argumentAfter(args, QStringLiteral("--only")).split(',', Qt::SkipEmptyParts);
    auto wanted = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };

    // A settings and temp folder of this run, so that it never meets the user's.
    const QString root = QDir(inputDir).absolutePath();
    const QString work = root + QStringLiteral("/run-") + QString::number(QCoreApplication::applicationPid());
    const QString scratch = work + QStringLiteral("/scratch");
    for (const QString &dir : {work + QStringLiteral("/data"), work + QStringLiteral("/tmp"),
                               work + QStringLiteral("/runtime"), scratch})
        QDir().mkpath(dir);
    QFile::setPermissions(work + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(work + QStringLiteral("/runtime")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(work + QStringLiteral("/data")));
    qputenv("TMPDIR", QFile::encodeName(work + QStringLiteral("/tmp")));

    QApplication app(argc, argv);
    // Of a recording of its own, made before the others are generated.
    if (wanted("analysis_5min"))
        analysisFigure(scratch, runs);
    if (wanted("note_strip_5min") || wanted("note_strip_60min_view"))
        noteStripFigures(scratch, runs, wanted("note_strip_60min_view"));
    const QStringList ownRecordings{QStringLiteral("analysis_5min"), QStringLiteral("note_strip_5min"),
                                    QStringLiteral("note_strip_60min_view")};
    const auto ownRecording = [&](const QString &name) { return ownRecordings.contains(name); };
    if (!only.isEmpty() && std::all_of(only.begin(), only.end(), ownRecording))
        return 0;
    const Inputs in = makeInputs(root);
    // The window's figures are those of the processed-file path; the live ones are taken
    // from the engine itself.
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
        QDir().mkpath(data);
        QFile config(data + QStringLiteral("/config.ini"));
        if (!config.open(QIODevice::WriteOnly) || config.write("LivePlayback=0\n") < 0)
            fail("cannot write the window's settings");
    }

    if (wanted("read_wav_600mb"))
        readWav(in);
    if (wanted("practice_record_300k"))
        practiceRecord300k(scratch);

    if (wanted("peak_rss_60min") || wanted("idle_rss_60min"))
        memory(in);

    double fileSpeedChange = -1.0;
    {
        MainWindow w;
        w.show();
        settle(300);

        if (wanted("plot_fill_60min"))
            plotFill(w, in);
        if (wanted("open_mp3_60min"))
            openMp3(w, in, scratch);
        if (wanted("open_wav_60min"))
            openWav(w, in, scratch);
        // The live figure is read beside the file path's.
        if (wanted("speed_change_pv_60min") || wanted("snippet_latency_growth") || wanted("live_change_latency"))
            fileSpeedChange = speedChange(w, in, 1, wanted("snippet_latency_growth"), scratch);
        if (wanted("speed_change_sola_60min"))
            speedChange(w, in, 2, false, scratch);
        if (wanted("render_pv_10min"))
            renderPv(w, in.wav10, "render_pv_10min", scratch);
        // Minutes a run: the hour itself only when asked for by name.
        if (only.contains(QStringLiteral("render_pv_60min")))
            renderPv(w, in.wav60, "render_pv_60min", scratch);
        if (wanted("delete_100mib"))
            deleteMiddle(w, in, scratch);
        if (wanted("cut_60min"))
            cutHour(w, in, scratch);
        if (wanted("zoom_redraw_60min"))
            zoomRedraw(w, in);
        if (wanted("playback_tick"))
            playbackTick(w, in);
        w.close();
    }
    if (wanted("render_pv_live_10min"))
        renderPvLive(in.wav10, scratch);
    if (wanted("live_cpu_100") || wanted("render_cpu_per_change"))
        liveWindowChild(in, wanted("live_cpu_100"), wanted("render_cpu_per_change"));
    if (wanted("filter_chain_cpu"))
        filterChainCpu(runs);
    // After the window's figures: its players never meet the sound server started here.
    runLiveFigures({in.wav60, scratch, runs, fileSpeedChange, wanted});

    QDir(work).removeRecursively();
    return 0;
}
