#include "core/analysis/analysisrunner.h"

#include <QThread>

#include <vector>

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

// Several analyses fed from one read of the file.
class Together : public RecordingAnalysis
{
public:
    explicit Together(std::vector<RecordingAnalysis *> analyses)
        : m_analyses(std::move(analyses))
    {
    }
    void start(int sampleRate) override
    {
        for (RecordingAnalysis *analysis : m_analyses)
            analysis->start(sampleRate);
    }
    void feed(const float *samples, size_t count) override
    {
        for (RecordingAnalysis *analysis : m_analyses)
            analysis->feed(samples, count);
    }
    void finish() override
    {
        for (RecordingAnalysis *analysis : m_analyses)
            analysis->finish();
    }

private:
    std::vector<RecordingAnalysis *> m_analyses;
};

// Reads the span of the file into analysis; false when it could not be read or was cancelled.
bool readInto(RecordingAnalysis *analysis, const QString &wavPath, double startMs, double endMs,
              const std::atomic_bool &cancelled, QString *reason)
{
    const bool read = streamMonoSpan(
        wavPath, startMs, endMs, [analysis](int rate) { analysis->start(rate); },
        [analysis](const float *samples, size_t count) { analysis->feed(samples, count); }, reason, &cancelled);
    if (read)
        analysis->finish();
    return read && !cancelled.load();
}

} // namespace

AnalysisRunner::AnalysisRunner(QObject *parent)
    : QObject(parent)
{
}

AnalysisRunner::~AnalysisRunner()
{
    clearSpanKey();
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
    clearSpanKey();
    cancelRunning();
    m_pitches.reset();
    m_tuning = Tuning();
    m_beats.reset();
    m_beatGrid = BeatGrid();
    m_pitchesPending = false;
    m_key = MusicalKey();
    m_keyPending = false;
    m_wavPath.clear();
}

void AnalysisRunner::startThread(std::function<void()> work)
{
    QThread *thread = QThread::create([work] {
        lowerThisThread();
        work();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threads.append(thread);
    thread->start(QThread::LowestPriority);
}

void AnalysisRunner::deliver(const quint64 *current, quint64 generation, std::function<void()> take)
{
    QMetaObject::invokeMethod(
        this, [current, generation, take] {
            if (generation == *current)
                take();
        },
        Qt::QueuedConnection);
}

void AnalysisRunner::analyse(const QString &wavPath)
{
    clear();
    m_wavPath = wavPath;
    m_pitchesPending = true;
    m_keyPending = true;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    const quint64 generation = m_generation;
    auto cancelled = m_cancelled;
    startThread([this, wavPath, generation, cancelled] { run(wavPath, generation, cancelled); });
}

// On the worker thread: each result goes to the window's thread, where it is taken only if
// no other recording has been asked for since.
void AnalysisRunner::run(const QString &wavPath, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled)
{
    // Two passes over the file, each a block at a time: nothing holds the whole recording,
    // and the note is there before the beats have been looked for.
    const auto pass = [&](RecordingAnalysis *analysis) {
        QString reason;
        if (readInto(analysis, wavPath, 0.0, -1.0, *cancelled, &reason))
            return true;
        if (!cancelled->load())
            deliver(&m_generation, generation, [this, reason] {
                m_pitchesPending = false;
                m_keyPending = false;
                emit failed(reason);
            });
        return false;
    };
    auto pitches = std::make_shared<PitchTrack>();
    if (!pass(pitches.get()))
        return;
    const Tuning tuning = Tuning::ofPitches(*pitches);
    deliver(&m_generation, generation, [this, pitches, tuning] {
        m_pitches = pitches;
        m_tuning = tuning;
        m_pitchesPending = false;
        emit pitchesReady();
    });
    auto beats = std::make_shared<BeatTrack>();
    KeyDetect key(tuning.known ? tuning.referenceHz() : 440.0);
    Together both({beats.get(), &key});
    if (!pass(&both))
        return;
    const MusicalKey found = key.key();
    const BeatGrid grid = BeatGrid::ofTrack(*beats);
    deliver(&m_generation, generation, [this, beats, grid, found] {
        m_beats = beats;
        m_beatGrid = grid;
        emit beatsReady();
        m_key = found;
        m_keyPending = false;
        emit keyReady();
    });
}

void AnalysisRunner::clearSpanKey()
{
    ++m_spanGeneration;
    if (m_spanCancelled)
        m_spanCancelled->store(true);
    m_spanCancelled.reset();
    m_spanStartMs = m_spanEndMs = 0.0;
    m_spanKey = MusicalKey();
    m_spanKeyPending = false;
}

void AnalysisRunner::analyseSpanKey(double startMs, double endMs)
{
    if (hasSpan() && startMs == m_spanStartMs && endMs == m_spanEndMs)
        return;
    clearSpanKey();
    if (m_wavPath.isEmpty() || !(endMs > startMs))
        return;
    m_spanStartMs = startMs;
    m_spanEndMs = endMs;
    m_spanKeyPending = true;
    m_spanCancelled = std::make_shared<std::atomic_bool>(false);
    // The recording's tuning when it is known by now; most are near enough 440 Hz.
    const double tuningHz = m_tuning.known ? m_tuning.referenceHz() : 440.0;
    const KeySpan span{m_wavPath, startMs, endMs, tuningHz};
    const quint64 generation = m_spanGeneration;
    auto cancelled = m_spanCancelled;
    startThread([this, span, generation, cancelled] { runSpan(span, generation, cancelled); });
}

void AnalysisRunner::runSpan(const KeySpan &span, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled)
{
    KeyDetect key(span.tuningHz);
    QString reason;
    const bool read = readInto(&key, span.wavPath, span.startMs, span.endMs, *cancelled, &reason);
    if (cancelled->load())
        return;
    // A file that cannot be read is said so by the recording's own analysis.
    const MusicalKey found = read ? key.key() : MusicalKey();
    deliver(&m_spanGeneration, generation, [this, found] {
        m_spanKey = found;
        m_spanKeyPending = false;
        emit spanKeyReady();
    });
}
