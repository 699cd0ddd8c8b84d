#include "core/analysis/analysisrunner.h"

#include <QThread>

#include <functional>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/analysis/monosignal.h"

namespace {

// Below the window, the players and the live engine: QThread's priorities change nothing
// for Linux's default scheduler, a thread's nice value does.
void lowerThisThread()
{
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
}

} // namespace

AnalysisRunner::AnalysisRunner(QObject *parent)
    : QObject(parent)
{
}

AnalysisRunner::~AnalysisRunner()
{
    cancelRunning();
    for (const QPointer<QThread> &thread : qAsConst(m_threads)) {
        if (thread)
            thread->wait();
    }
}

void AnalysisRunner::cancelRunning()
{
    ++m_generation;
    if (m_cancelled)
        m_cancelled->store(true);
    m_cancelled.reset();
    m_threads.removeAll(nullptr);
}

void AnalysisRunner::clear()
{
    cancelRunning();
    m_pitches.reset();
    m_tuning = Tuning();
    m_beats.reset();
    m_pitchesPending = false;
}

void AnalysisRunner::analyse(const QString &wavPath)
{
    clear();
    m_pitchesPending = true;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    const quint64 generation = m_generation;
    auto cancelled = m_cancelled;
    QThread *thread = QThread::create([this, wavPath, generation, cancelled] { run(wavPath, generation, cancelled); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threads.append(thread);
    thread->start(QThread::LowestPriority);
}

// On the worker thread: each result goes to the window's thread, where it is taken only if
// no other recording has been asked for since.
void AnalysisRunner::run(const QString &wavPath, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled)
{
    lowerThisThread();
    auto deliver = [this, generation](std::function<void()> take) {
        QMetaObject::invokeMethod(
            this, [this, generation, take] {
                if (generation == m_generation)
                    take();
            },
            Qt::QueuedConnection);
    };
    // Two passes over the file, each a block at a time: nothing holds the whole recording,
    // and the note is there before the beats have been looked for.
    const auto pass = [&](RecordingAnalysis *analysis) {
        QString reason;
        const bool read = streamMonoSignal(
            wavPath, [analysis](int rate) { analysis->start(rate); },
            [analysis](const float *samples, size_t count) { analysis->feed(samples, count); }, &reason,
            cancelled.get());
        if (read)
            analysis->finish();
        else if (!cancelled->load())
            deliver([this, reason] {
                m_pitchesPending = false;
                emit failed(reason);
            });
        return read && !cancelled->load();
    };
    auto pitches = std::make_shared<PitchTrack>();
    if (!pass(pitches.get()))
        return;
    const Tuning tuning = Tuning::ofPitches(*pitches);
    deliver([this, pitches, tuning] {
        m_pitches = pitches;
        m_tuning = tuning;
        m_pitchesPending = false;
        emit pitchesReady();
    });
    auto beats = std::make_shared<BeatTrack>();
    if (!pass(beats.get()))
        return;
    deliver([this, beats] {
        m_beats = beats;
        emit beatsReady();
    });
}
