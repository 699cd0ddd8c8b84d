/*
 * Builds a note strip on a background thread and hands it over chunk by chunk to the thread this
 * object lives on. compute() either shows a kept strip at once or starts a worker in run(), whose
 * results come back as queued calls to take(). There m_pending fills until it covers the wanted
 * stretch, becomes m_shown and, once complete, goes into m_kept. The worker reads the atomic
 * cancel flag and the mutex-guarded wanted stretch, while a generation number discards what a
 * superseded run still delivers.
 */
#include "core/analysis/notestriprunner.h"

#include <QFileInfo>
#include <QThread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/analysis/monosignal.h"

namespace {

// Strips kept for other edit states, the most recent always: an hour's is some 10 MB.
constexpr size_t keptBytes = size_t(32) << 20;

// As the other analyses: below the window, the players and the live engine.
void lowerThisThread()
{
    // On Linux a nice value belongs to a thread, so passing the thread's id slows this worker
    // alone and not the whole process.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
}

// The next chunk to make: the first missing one in view, else the first missing one.
int nextChunk(const NoteStrip &shape, const std::vector<bool> &done, double from, double to)
{
    const auto [first, end] = shape.chunksBetween(from, to);
    for (int chunk = first; chunk < end; ++chunk) {
        if (!done[size_t(chunk)])
            return chunk;
    }
    for (int chunk = 0; chunk < int(done.size()); ++chunk) {
        if (!done[size_t(chunk)])
            return chunk;
    }
    return -1;
}

} // namespace

NoteStripRunner::NoteStripRunner(QObject *parent)
    : QObject(parent)
{
}

NoteStripRunner::~NoteStripRunner()
{
    // The workers use this object, so each one still alive must end before the members go.
    // Cancelling first keeps the wait short.
    cancelRunning();
    for (const QPointer<QThread> &thread : qAsConst(m_threads)) {
        if (thread)
            thread->wait();
    }
}

void NoteStripRunner::cancelRunning()
{
    // The flag stops the worker at its next check, and the new generation makes deliveries already
    // queued void. Nothing is waited for here: an old worker holds its own references to the flag
    // and the wanted stretch, so dropping ours is harmless to it.
    ++m_generation;
    if (m_cancelled)
        m_cancelled->store(true);
    m_cancelled.reset();
    m_wanted.reset();
    m_pending.reset();
    m_pendingPath.clear();
    // A thread deletes itself after finishing, which turns its QPointer null; such entries are
    // dropped here.
    m_threads.removeAll(nullptr);
}

void NoteStripRunner::clear()
{
    cancelRunning();
    if (m_shown) {
        m_shown.reset();
        emit stripChanged();
    }
}

void NoteStripRunner::compute(const QString &wavPath, double fromSeconds, double toSeconds)
{
    cancelRunning();
    if (std::shared_ptr<NoteStrip> strip = kept(wavPath)) {
        m_shown = strip;
        emit stripChanged();
        emit finished();
        return;
    }
    m_pendingPath = wavPath;
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    m_wanted = std::make_shared<Wanted>();
    m_wanted->from = fromSeconds;
    m_wanted->to = toSeconds;
    const quint64 generation = m_generation;
    auto cancelled = m_cancelled;
    auto wanted = m_wanted;
    QThread *thread = QThread::create(
        [this, wavPath, generation, cancelled, wanted] { run(wavPath, generation, cancelled, wanted); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threads.append(thread);
    thread->start(QThread::LowestPriority);
}

void NoteStripRunner::setWanted(double fromSeconds, double toSeconds)
{
    if (!m_wanted)
        return;
    // The worker copies the stretch under this lock before choosing each chunk, so a move takes
    // effect from the next chunk on.
    std::lock_guard<std::mutex> hold(m_wanted->lock);
    m_wanted->from = fromSeconds;
    m_wanted->to = toSeconds;
}

// On the worker thread: the strip's shape first, then each chunk as it is made, each taken
// on the window's thread only if no other recording has been asked for since.
void NoteStripRunner::run(const QString &wavPath, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled,
                          std::shared_ptr<Wanted> wanted)
{
    lowerThisThread();
    // The generation is compared when the call runs on this object's thread, where it is also
    // changed, so it needs no lock. Queued calls arrive in the order they were posted, hence
    // m_pending is set before the first chunk reaches take().
    const auto deliver = [this, generation](std::function<void()> take) {
        QMetaObject::invokeMethod(
            this, [this, generation, take] {
                if (generation == m_generation)
                    take();
            },
            Qt::QueuedConnection);
    };
    MonoReader reader;
    QString reason;
    // A file that cannot be read has been said so by its load; it has no strip.
    if (!reader.open(wavPath, &reason))
        return deliver([this] { forgetPending(); });
    // Once delivered, the strip is filled on the other thread. The worker goes on with its own
    // shape copy and done list, so the cells need no lock.
    auto strip = std::make_shared<NoteStrip>(reader.sampleRate(), reader.sampleCount());
    const NoteStrip shape = strip->shape();
    deliver([this, strip] {
        m_pending = strip;
        // No samples, no chunks: the strip is all there.
        if (strip->chunkCount() == 0)
            take(-1, {});
    });
    if (shape.chunkCount() == 0)
        return;
    const NoteStripMaker maker(shape);
    std::vector<bool> done(size_t(shape.chunkCount()), false);
    std::vector<float> samples;
    while (!cancelled->load()) {
        double from = 0.0;
        double to = 0.0;
        {
            std::lock_guard<std::mutex> hold(wanted->lock);
            from = wanted->from;
            to = wanted->to;
        }
        const int chunk = nextChunk(shape, done, from, to);
        if (chunk < 0)
            return;
        const auto [first, count] = maker.samplesFor(chunk);
        if (!reader.read(first, count, &samples, &reason))
            return deliver([this] { forgetPending(); });
        done[size_t(chunk)] = true;
        std::vector<uint8_t> cells = maker.make(chunk, samples);
        deliver([this, chunk, cells = std::move(cells)] { take(chunk, cells); });
    }
}

// Adds a chunk to the pending strip and decides what to announce. A chunk of -1 adds nothing and
// serves the strip without columns, which counts as complete.
void NoteStripRunner::take(int chunk, const std::vector<uint8_t> &cells)
{
    if (!m_pending)
        return;
    if (chunk >= 0)
        m_pending->setChunk(chunk, cells);
    const bool complete = m_pending->complete();
    if (m_shown != m_pending) {
        double from = 0.0;
        double to = 0.0;
        {
            // m_wanted is set whenever m_pending is, as cancelRunning() drops both together.
            std::lock_guard<std::mutex> hold(m_wanted->lock);
            from = m_wanted->from;
            to = m_wanted->to;
        }
        if (!complete && !m_pending->covers(from, to))
            return;
        // stripChanged() stands for all chunks gathered so far; later ones are announced singly by
        // columnsReady().
        m_shown = m_pending;
        emit stripChanged();
    } else if (chunk >= 0) {
        const qint64 first = qint64(chunk) * NoteStrip::chunkColumns;
        // The last chunk may be short: with 1300 columns, chunk 2 starts at 1024 and has 276.
        emit columnsReady(first, qMin<qint64>(NoteStrip::chunkColumns, m_pending->columnCount() - first));
    }
    if (complete) {
        // Must come before forgetPending(), which clears the path and the strip used here.
        keep(m_pendingPath, m_pending);
        forgetPending();
        emit finished();
    }
}

// Ends busy() and makes take() ignore further chunks, while the strip shown stays as it is.
void NoteStripRunner::forgetPending()
{
    m_pending.reset();
    m_pendingPath.clear();
}

void NoteStripRunner::keep(const QString &path, std::shared_ptr<NoteStrip> strip)
{
    const QFileInfo info(path);
    for (int i = 0; i < m_kept.size(); ++i) {
        if (m_kept.at(i).path == path)
            m_kept.removeAt(i--);
    }
    m_kept.prepend({path, info.size(), info.lastModified(), std::move(strip)});
    size_t total = 0;
    for (int i = 0; i < m_kept.size(); ++i) {
        total += m_kept.at(i).strip->bytes();
        // With strips of 10 MB each, the fourth passes the limit and goes, along with all older
        // ones. A dropped strip that is still shown lives on through m_shown.
        if (i > 0 && total > keptBytes) {
            m_kept.erase(m_kept.begin() + i, m_kept.end());
            break;
        }
    }
}

std::shared_ptr<NoteStrip> NoteStripRunner::kept(const QString &path) const
{
    // An edit state's file written anew (an edit after an Undo) is another recording.
    const QFileInfo info(path);
    for (const Kept &k : m_kept) {
        if (k.path == path && k.size == info.size() && k.modified == info.lastModified())
            return k.strip;
    }
    return nullptr;
}
