#include "core/playback/liveproducer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int blockFrames = 256;
// Room beyond the target for the burst one block may give out at the slowest speed.
constexpr int queueSlack = 1 << 16;

bool passesStraight(double speed, double pitch) { return speed == 100.0 && pitch == 0.0; }

} // namespace

LiveProducer::LiveProducer(const QString &path, const LiveControls *controls, int queueFrames)
    : m_path(path)
    , m_controls(controls)
    , m_target(std::max(queueFrames, blockFrames))
    , m_in(2 * blockFrames)
    , m_out(2 * size_t(queueSlack))
    , m_queue(2 * size_t(m_target + queueSlack))
{
}

LiveProducer::~LiveProducer() { stop(); }

bool LiveProducer::start(qint64 fromFrame, QString *reason)
{
    if (!m_source.open(m_path, reason))
        return false;
    m_source.seek(fromFrame);
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        m_map.clear();
        m_map.push_back({0.0, m_source.position(), 0, 1.0});
    }
    {
        // A start at the loop's start is a pass of its own.
        std::lock_guard<std::mutex> lock(m_loopMutex);
        if (m_loopEnd > m_loopStart && std::llabs(m_source.position() - m_loopStart) <= m_source.sampleRate() / 1000)
            startCountIn();
    }
    while (queued() < m_target && !m_endFed)
        produceBlock();
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void LiveProducer::stop()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_running = false;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LiveProducer::setLoop(qint64 start, qint64 end)
{
    std::lock_guard<std::mutex> lock(m_loopMutex);
    m_loopStart = start;
    m_loopEnd = end;
}

void LiveProducer::run()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    while (m_running) {
        if (int(m_fill) >= m_target || m_endFed) {
            // Woken by pull(); the timeout catches a change of speed or loop while full.
            m_wake.wait_for(lock, std::chrono::milliseconds(5));
            continue;
        }
        lock.unlock();
        produceBlock();
        lock.lock();
    }
}

// Switches between straight samples and the chosen stretcher where the output is now: the
// new path starts from the source frame of the next output frame, so nothing is heard twice
// or skipped.
void LiveProducer::applyMode()
{
    const double speed = m_controls->speed.load();
    const double pitch = m_controls->pitch.load();
    const int mode = passesStraight(speed, pitch) ? -1 : m_controls->backend.load();
    const double timeRatio = 100.0 / speed;
    const double pitchScale = std::pow(2.0, pitch / 12.0);
    if (mode == m_mode && (m_stretcher || mode == -1)) {
        if (m_stretcher)
            m_stretcher->setRatios(timeRatio, pitchScale);
        return;
    }
    qint64 produced;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        produced = m_produced;
    }
    if (m_stretcher || m_mode != mode) {
        const double lag = m_stretcher ? m_stretcher->sourceLag() : 0.0;
        const double resume = sourceFrameAt(produced) + lag;
        trimMapAfter(produced);
        m_source.seek(qint64(std::llround(resume)));
        m_endFed = false;
    }
    m_mode = mode;
    m_stretcher = mode == -1 ? nullptr : makeLiveStretcher(LiveBackend(mode), m_source.sampleRate(), timeRatio, pitchScale);
}

void LiveProducer::produceBlock()
{
    if (m_countInLeft > 0) {
        pushCountIn();
        return;
    }
    if (loopEndReached()) {
        wrapLoop();
        return;
    }
    applyMode();
    qint64 from = 0;
    const int n = readBlock(&from);
    const double ratio = m_stretcher ? 100.0 / m_controls->speed.load() : 1.0;
    if (n > 0) {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        m_map.push_back({m_nominalOut, from, n, ratio});
        m_nominalOut += n * ratio;
        // What was heard more than a few seconds ago is never asked for.
        const double keep = double(m_pulled.load()) - 10.0 * m_source.sampleRate();
        while (m_map.size() > 1 && m_map[1].outStart < keep)
            m_map.pop_front();
    }
    const bool final = n == 0;
    if (!m_stretcher) {
        push(m_in.data(), n);
        m_endFed = final;
        return;
    }
    m_stretcher->put(m_in.data(), n, final);
    pushStretched();
    m_endFed = final;
}

void LiveProducer::pushStretched()
{
    int got;
    while ((got = m_stretcher->take(m_out.data(), queueSlack / 2)) > 0)
        push(m_out.data(), got);
}

// The next block of the source, wrapped at the loop's end; its first frame goes to *from.
int LiveProducer::readBlock(qint64 *from)
{
    qint64 loopStart, loopEnd;
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        loopStart = m_loopStart;
        loopEnd = std::min(m_loopEnd, m_source.frames());
    }
    qint64 limit = m_source.frames();
    if (loopEnd > loopStart)
        limit = loopEnd;
    *from = m_source.position();
    const int n = int(std::min<qint64>(blockFrames, limit - *from));
    return n > 0 ? m_source.read(m_in.data(), n) : 0;
}

bool LiveProducer::loopEndReached()
{
    std::lock_guard<std::mutex> lock(m_loopMutex);
    const qint64 loopEnd = std::min(m_loopEnd, m_source.frames());
    return loopEnd > m_loopStart && m_source.position() >= loopEnd;
}

// The loop's end back to its start. With a count-in, what the stretcher holds of the pass
// comes out first and a fresh one (at the speed then asked for) starts after the clicks.
void LiveProducer::wrapLoop()
{
    qint64 loopStart;
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        loopStart = m_loopStart;
        m_source.seek(loopStart);
        startCountIn();
    }
    if (m_countInLeft > 0 && m_stretcher) {
        m_stretcher->put(m_in.data(), 0, true);
        pushStretched();
        m_stretcher.reset();
    }
    std::lock_guard<std::mutex> lock(m_mapMutex);
    if (m_countInLeft > 0) {
        // The clicks hold the position at the loop's start; the map counts from what was
        // really given out, the stretcher's tail included.
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        m_nominalOut = std::max(m_nominalOut, double(m_produced));
        m_map.push_back({m_nominalOut, loopStart, 0, 1.0});
    }
    m_wraps.push_back(m_nominalOut);
    m_nominalOut += double(m_countInLeft);
}

// Called with the loop locked.
void LiveProducer::startCountIn()
{
    const int clicks = std::max(0, m_controls->countInClicks.load());
    m_countInFrames = m_countInLeft = qint64(std::llround(clicks * clickSpacing * m_source.sampleRate()));
}

void LiveProducer::pushCountIn()
{
    const int rate = m_source.sampleRate();
    const qint64 spacing = qint64(std::llround(clickSpacing * rate));
    const qint64 length = qint64(std::llround(clickSeconds * rate));
    const int n = int(std::min<qint64>(blockFrames, m_countInLeft));
    const qint64 first = m_countInFrames - m_countInLeft;
    for (int i = 0; i < n; ++i) {
        const qint64 into = (first + i) % spacing;
        // A short tone, its ends faded so that it does not crackle.
        const double fade = into < length ? std::sin(M_PI * double(into) / double(length)) : 0.0;
        const float v = float(0.5 * std::min(1.0, 4.0 * fade) * std::sin(2.0 * M_PI * clickFrequency * into / rate));
        m_in[2 * size_t(i)] = v;
        m_in[2 * size_t(i) + 1] = v;
    }
    push(m_in.data(), n);
    m_countInLeft -= n;
}

int LiveProducer::takeWrapsBefore(qint64 produced)
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    int n = 0;
    while (!m_wraps.empty() && m_wraps.front() <= double(produced)) {
        m_wraps.pop_front();
        ++n;
    }
    return n;
}

void LiveProducer::push(const float *frames, int n)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    const size_t capacity = m_queue.size() / 2;
    n = int(std::min<size_t>(size_t(n), capacity - m_fill));
    for (int i = 0; i < n; ++i) {
        const size_t at = (m_head + m_fill + size_t(i)) % capacity;
        m_queue[2 * at] = frames[2 * i];
        m_queue[2 * at + 1] = frames[2 * i + 1];
    }
    m_fill += size_t(n);
    m_produced += n;
}

int LiveProducer::pull(float *out, int max)
{
    int n;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        const size_t capacity = m_queue.size() / 2;
        n = int(std::min<size_t>(size_t(max), m_fill));
        for (int i = 0; i < n; ++i) {
            const size_t at = (m_head + size_t(i)) % capacity;
            out[2 * i] = m_queue[2 * at];
            out[2 * i + 1] = m_queue[2 * at + 1];
        }
        m_head = (m_head + size_t(n)) % capacity;
        m_fill -= size_t(n);
        if (m_fill == 0 && m_endFed)
            m_finished = true;
    }
    m_pulled += n;
    m_wake.notify_one();
    return n;
}

int LiveProducer::queued() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return int(m_fill);
}

// Forgets what was fed for output that will not come (it stays in a stretcher thrown away).
void LiveProducer::trimMapAfter(qint64 produced)
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    while (m_map.size() > 1 && m_map.back().outStart >= produced)
        m_map.pop_back();
    // The source goes back before them: they come again.
    while (!m_wraps.empty() && m_wraps.back() >= produced)
        m_wraps.pop_back();
    Segment &last = m_map.back();
    if (last.ratio > 0.0 && last.outStart + last.frames * last.ratio > produced)
        last.frames = int(std::ceil((produced - last.outStart) / last.ratio));
    m_nominalOut = double(produced);
}

double LiveProducer::sourceFrameAt(qint64 produced) const
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return mapLocked(produced);
}

double LiveProducer::mapLocked(qint64 produced) const
{
    // The segments are in output order; the one that holds the frame, or the end of the
    // last one before it.
    auto it = std::upper_bound(m_map.begin(), m_map.end(), double(produced),
                               [](double out, const Segment &s) { return out < s.outStart; });
    if (it == m_map.begin())
        return double(m_map.front().source);
    const Segment &s = *(it - 1);
    const double into = std::min((produced - s.outStart) / s.ratio, double(s.frames));
    return s.source + into;
}
