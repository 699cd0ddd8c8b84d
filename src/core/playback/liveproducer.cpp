#include "core/playback/liveproducer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int blockFrames = 256;
// Room beyond the target for the burst one block may give out at the slowest speed.
constexpr int queueSlack = 1 << 16;
// Of every join: long enough that no waveform clicks, short enough that no beat blurs.
constexpr double fadeSeconds = 0.010;
// Sound made before the thread starts beyond the audio output's buffer, which it takes at once.
constexpr double primeSeconds = 0.020;
// Source a stretcher is fed before the frame it starts from, its output dropped: what
// comes out at that frame is steady, not the stretcher's first window.
constexpr int stretcherPreroll = 4096;
// Where a change comes in, beyond what the output has taken: its next few ms. The queue
// plays on while the new path is made (a stretcher and its preroll, 4-7 ms here, more on a
// loaded machine); what the output took in the meantime is dropped from the new path.
constexpr double joinAheadSeconds = 0.003;

bool passesStraight(double speed, double pitch) { return speed == 100.0 && pitch == 0.0; }

} // namespace

LiveProducer::LiveProducer(const QString &path, const LiveControls *controls, int queueFrames, int primeFrames)
    : m_path(path)
    , m_controls(controls)
    , m_target(std::max(queueFrames, blockFrames))
    , m_prime(std::max(0, primeFrames))
    , m_in(2 * blockFrames)
    , m_out(2 * size_t(queueSlack))
    , m_mix(2 * blockFrames)
    , m_queue(2 * size_t(m_target + m_prime + queueSlack))
{
}

LiveProducer::~LiveProducer() { stop(); }

bool LiveProducer::start(qint64 fromFrame, QString *reason)
{
    if (!m_source.open(m_path, reason))
        return false;
    m_fadeFrames = std::max(1, int(std::lround(fadeSeconds * m_source.sampleRate())));
    m_source.seek(fromFrame);
    m_resumeAt = m_source.position();
    syncLoop();
    {
        std::lock_guard<std::mutex> lock(m_mapMutex);
        m_map.clear();
        m_map.push_back({0.0, m_resumeAt, 0, 1.0});
    }
    {
        // A start at the loop's start is a pass of its own; the clicks hold the position.
        std::lock_guard<std::mutex> lock(m_loopMutex);
        if (m_loopEnd > m_loopStart && std::llabs(m_resumeAt - m_loopStart) <= m_source.sampleRate() / 1000)
            startCountIn();
        m_nominalOut = double(m_countInLeft);
    }
    m_fadeInLeft = m_countInLeft > 0 ? 0 : 2 * m_fadeFrames;
    const int prime = m_target + m_prime + int(primeSeconds * m_source.sampleRate());
    while (queued() < prime && !m_endFed)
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

void LiveProducer::seek(qint64 frame)
{
    {
        // Under the queue's lock: the thread that has just found nothing to do waits for it.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_seekTo = std::max<qint64>(0, frame);
        m_changed = true;
    }
    m_wake.notify_all();
}

void LiveProducer::controlsChanged()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_changed = true;
    }
    m_wake.notify_all();
}

void LiveProducer::run()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    while (m_running) {
        // A change is made at once, full or not: it gives back what is queued.
        const bool change = m_changed.load() && !m_endFed;
        if ((int(m_fill) >= m_target && !change) || (m_endFed && m_seekTo.load() < 0)) {
            // Woken by pull(), a change or stop(); a change of loop while full waits for
            // the output to take a period, which it needs before it could be heard.
            m_wake.wait(lock);
            continue;
        }
        lock.unlock();
        produceBlock();
        lock.lock();
    }
}

// The loop as the engine last set it, for the reader (the producer's thread only).
void LiveProducer::syncLoop()
{
    std::lock_guard<std::mutex> lock(m_loopMutex);
    const qint64 end = std::min(m_loopEnd, m_source.frames());
    if (m_loopStart != m_loop.start() || end != m_loop.end())
        m_loop.setLoop(m_loopStart, end);
}

LiveProducer::Wanted LiveProducer::wanted() const
{
    const double speed = m_controls->speed.load();
    const double pitch = m_controls->pitch.load();
    const int mode = passesStraight(speed, pitch) ? -1 : m_controls->backend.load();
    // Only Rubber Band has engines: SOLA is the same path whichever is asked for.
    const bool rubberBand = mode == int(LiveBackend::RubberBand);
    return {mode, 100.0 / speed, std::pow(2.0, pitch / 12.0), rubberBand && m_controls->finer.load(),
            rubberBand && m_controls->formants.load()};
}

std::unique_ptr<LiveProducer::Path> LiveProducer::makePath(const Wanted &w, qint64 from) const
{
    auto path = std::make_unique<Path>();
    path->mode = w.mode;
    path->timeRatio = w.mode == -1 ? 1.0 : w.timeRatio;
    path->pitchScale = w.mode == -1 ? 1.0 : w.pitchScale;
    path->position = path->mapFrom = std::clamp<qint64>(from, 0, m_source.frames());
    if (w.mode == -1)
        return path;
    path->finer = w.finer;
    path->formants = w.formants;
    path->stretcher = makeLiveStretcher(LiveBackend(w.mode), m_source.sampleRate(), w.timeRatio, w.pitchScale, w.finer);
    if (w.formants)
        path->stretcher->setFormants(true);
    // Not across the loop's start: what precedes it is not what the loop plays.
    const qint64 floor = m_loop.active() && path->mapFrom >= m_loop.start() ? m_loop.start() : 0;
    path->position = std::max(floor, path->mapFrom - stretcherPreroll);
    path->skip = int(std::lround(double(path->mapFrom - path->position) * w.timeRatio));
    return path;
}

// What the listener asks for, where the output is now. Rubber Band takes new ratios and
// formants as it goes; anything else (another path, another engine, SoundTouch at other
// ratios, whose queued sequence would play out at the old pace) is a new path crossfaded
// in. One crossfade at a time: a change that comes during one waits for its end, a few ms.
void LiveProducer::applyControls()
{
    syncLoop();
    if (m_leaving)
        return;
    m_changed = false;
    const Wanted w = wanted();
    if (!m_heard) {
        m_heard = makePath(w, m_resumeAt);
        return;
    }
    const qint64 seekTo = m_seekTo.exchange(-1);
    if (seekTo >= 0) {
        joinNewPath(w, seekTo);
        return;
    }
    // Rubber Band's resampler comes in or out at a pitch leaving or reaching 0: its delay
    // with it, so that is a new path too; so is another engine.
    const bool resamplerSame = (w.pitchScale != 1.0) == (m_heard->pitchScale != 1.0);
    const bool same = w.mode == m_heard->mode && w.finer == m_heard->finer
                      && (w.mode == int(LiveBackend::SoundTouch)
                              ? w.timeRatio == m_heard->timeRatio && w.pitchScale == m_heard->pitchScale
                              : resamplerSame);
    // Rubber Band would stretch what it already gave out at the old ratio: with the queue
    // given back, a new stretcher from the frame the output takes next is heard sooner.
    const bool reclaim = reclaimable();
    if (same && !(reclaim && m_heard->stretcher && w.timeRatio != m_heard->timeRatio)) {
        if (m_heard->stretcher) {
            if (w.timeRatio != m_heard->timeRatio)
                retimePending(double(producedSoFar() + m_heard->readyFrames()), w.timeRatio);
            m_heard->stretcher->setRatios(w.timeRatio, w.pitchScale);
            if (w.formants != m_heard->formants)
                m_heard->stretcher->setFormants(w.formants);
            m_heard->formants = w.formants;
            m_heard->timeRatio = w.timeRatio;
            m_heard->pitchScale = w.pitchScale;
        }
        return;
    }
    joinNewPath(w, -1);
}

// A new path crossfaded in from the frame the output reaches next (where the queue can be
// given back) or from the end of the queue: from seekTo, or else where the sound has got to.
void LiveProducer::joinNewPath(const Wanted &w, qint64 seekTo)
{
    const bool reclaim = reclaimable();
    qint64 join;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        const qint64 ahead = std::lround(joinAheadSeconds * m_source.sampleRate());
        join = reclaim ? std::min(m_produced, m_produced - qint64(m_fill) + ahead) : m_produced;
    }
    const qint64 start = seekTo >= 0 ? seekTo : alignedStart(join);
    m_heard->heard = false;
    trimMapAfter(join);
    m_endFed = false;
    std::unique_ptr<Path> next = makePath(w, start);
    if (reclaim) {
        fill(*next, blockFrames);
        const int passed = reclaimAfter(join);
        fill(*next, passed);
        next->ready.erase(next->ready.begin(), next->ready.begin() + 2 * std::min(passed, next->readyFrames()));
    }
    crossfadeTo(std::move(next));
}

// The queue can be given back to the path heard: not the count-in's clicks, and not
// through filters, whose state has gone past it.
bool LiveProducer::reclaimable() const
{
    return m_heard && m_countInLeft == 0 && (!m_filters || m_filters->bypassed());
}

// What is queued beyond output frame `join` goes back to the front of the path heard, to be
// crossfaded from. The frames the output has taken beyond it already (none, unless making
// the new path took longer than they last), which the new path is to skip.
int LiveProducer::reclaimAfter(qint64 join)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    const qint64 pulled = m_produced - qint64(m_fill);
    const size_t keep = size_t(std::max<qint64>(0, join - pulled));
    const size_t capacity = m_queue.size() / 2;
    std::vector<float> frames;
    frames.reserve(2 * (m_fill - std::min(keep, m_fill)));
    for (size_t i = keep; i < m_fill; ++i) {
        const size_t at = (m_head + i) % capacity;
        frames.push_back(m_queue[2 * at]);
        frames.push_back(m_queue[2 * at + 1]);
    }
    m_heard->ready.insert(m_heard->ready.begin(), frames.begin(), frames.end());
    m_fill = std::min(keep, m_fill);
    m_produced = pulled + qint64(m_fill);
    return int(std::max<qint64>(0, pulled - join));
}

// The next n frames heard from output frame `from` on: what is queued, then the path heard.
std::vector<float> LiveProducer::heardFrom(qint64 from, int n)
{
    std::vector<float> frames;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        const size_t capacity = m_queue.size() / 2;
        const qint64 pulled = m_produced - qint64(m_fill);
        for (qint64 i = std::max<qint64>(0, from - pulled); i < qint64(m_fill) && int(frames.size() / 2) < n; ++i) {
            const size_t at = (m_head + size_t(i)) % capacity;
            frames.push_back(m_queue[2 * at]);
            frames.push_back(m_queue[2 * at + 1]);
        }
    }
    const int more = n - int(frames.size() / 2);
    fill(*m_heard, more);
    frames.insert(frames.end(), m_heard->ready.begin(), m_heard->ready.begin() + 2 * std::min(more, m_heard->readyFrames()));
    return frames;
}

// Rubber Band stretches what it holds of its input at the ratio it has when it gets to it:
// the source fed for output beyond outAt comes out at the new ratio, and the map (and the
// wraps in it) says so, or a path started from it later lands where the sound is not.
void LiveProducer::retimePending(double outAt, double ratio)
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    auto it = std::upper_bound(m_map.begin(), m_map.end(), outAt,
                               [](double out, const Segment &s) { return out < s.outStart; });
    if (it != m_map.begin()) {
        // The segment under outAt is split there.
        Segment &s = *(it - 1);
        const int done = int(std::ceil((outAt - s.outStart) / s.ratio));
        if (s.ratio != ratio && done > 0 && done < s.frames) {
            const Segment rest{s.outStart + done * s.ratio, s.source + done, s.frames - done, s.ratio};
            s.frames = done;
            it = m_map.insert(it, rest);
        }
    }
    double shift = 0.0;
    for (; it != m_map.end(); ++it) {
        const double oldStart = it->outStart;
        it->outStart += shift;
        for (double &wrap : m_wraps)
            if (wrap >= oldStart - 1e-6 && wrap < oldStart + 1e-6 + it->frames * it->ratio)
                wrap = it->outStart + (wrap - oldStart) * ratio / it->ratio;
        shift += it->frames * (ratio - it->ratio);
        it->ratio = ratio;
    }
    m_nominalOut += shift;
}

void LiveProducer::crossfadeTo(std::unique_ptr<Path> next)
{
    m_leaving = std::move(m_heard);
    m_leaving->heard = false;
    m_leavingDone = 0;
    m_heard = std::move(next);
}

qint64 LiveProducer::producedSoFar() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_produced;
}

void LiveProducer::produceBlock()
{
    if (m_countInLeft > 0) {
        pushCountIn();
        return;
    }
    applyControls();
    fill(*m_heard, blockFrames);
    if (m_heard->atWrap && m_heard->ready.empty()) {
        wrapForCountIn();
        return;
    }
    const int n = std::min(blockFrames, m_heard->readyFrames());
    if (n == 0) {
        if (m_heard->ended)
            flushFilters();
        m_endFed = m_heard->ended;
        return;
    }
    std::copy(m_heard->ready.begin(), m_heard->ready.begin() + 2 * n, m_mix.begin());
    m_heard->ready.erase(m_heard->ready.begin(), m_heard->ready.begin() + 2 * n);
    if (m_leaving)
        mixOld(n);
    for (int i = 0; i < n && m_fadeInLeft > 0; ++i, --m_fadeInLeft) {
        // From silence over twice a join's length: a sound that starts is heard as a step.
        const float g = float(std::sin(0.5 * M_PI * double(2 * m_fadeFrames - m_fadeInLeft) / (2 * m_fadeFrames)));
        m_mix[2 * size_t(i)] *= g * g;
        m_mix[2 * size_t(i) + 1] *= g * g;
    }
    push(m_mix.data(), n);
    m_endFed = false;
}

// The path that fades out, under the n frames of the new one in m_mix.
void LiveProducer::mixOld(int n)
{
    const int count = std::min(n, m_fadeFrames - m_leavingDone);
    fill(*m_leaving, count);
    const int have = std::min(count, m_leaving->readyFrames());
    for (int i = 0; i < count; ++i) {
        float down, up;
        crossfadeGains(m_leavingDone + i, m_fadeFrames, &down, &up);
        const float l = i < have ? m_leaving->ready[2 * size_t(i)] : 0.0f;
        const float r = i < have ? m_leaving->ready[2 * size_t(i) + 1] : 0.0f;
        m_mix[2 * size_t(i)] = m_mix[2 * size_t(i)] * up + l * down;
        m_mix[2 * size_t(i) + 1] = m_mix[2 * size_t(i) + 1] * up + r * down;
    }
    m_leaving->ready.erase(m_leaving->ready.begin(), m_leaving->ready.begin() + 2 * have);
    m_leavingDone += count;
    if (m_leavingDone >= m_fadeFrames)
        m_leaving.reset();
}

// Feeds the path until it has `frames` of output ready, or can give no more.
void LiveProducer::fill(Path &path, int frames)
{
    while (path.readyFrames() < frames && !path.ended && !path.atWrap)
        feedBlock(path);
}

void LiveProducer::feedBlock(Path &path)
{
    if (m_loop.active() && path.position >= m_loop.end()) {
        if (path.heard && m_controls->countInClicks.load() > 0) {
            // What the stretcher holds of the pass comes out before the clicks.
            path.atWrap = true;
            if (path.stretcher)
                path.stretcher->put(m_in.data(), 0, true);
        } else {
            path.position = m_loop.wrapTo();
            if (path.heard) {
                std::lock_guard<std::mutex> lock(m_mapMutex);
                m_wraps.push_back(m_nominalOut);
            }
        }
    }
    if (!path.atWrap) {
        const qint64 from = path.position;
        const int n = m_loop.read(from, m_in.data(), int(std::min<qint64>(blockFrames, from < path.mapFrom ? path.mapFrom - from : blockFrames)));
        path.position += n;
        path.ended = n == 0;
        if (path.heard && n > 0 && from >= path.mapFrom) {
            std::lock_guard<std::mutex> lock(m_mapMutex);
            m_map.push_back({m_nominalOut, from, n, path.timeRatio});
            m_nominalOut += n * path.timeRatio;
            // What was heard more than a few seconds ago is never asked for.
            const double keep = double(m_pulled.load()) - 10.0 * m_source.sampleRate();
            while (m_map.size() > 1 && m_map[1].outStart < keep)
                m_map.pop_front();
        }
        if (!path.stretcher) {
            path.ready.insert(path.ready.end(), m_in.begin(), m_in.begin() + 2 * n);
            return;
        }
        path.stretcher->put(m_in.data(), n, path.ended);
    }
    int got;
    while ((got = path.stretcher->take(m_out.data(), queueSlack / 2)) > 0) {
        const int dropped = std::min(got, path.skip);
        path.skip -= dropped;
        path.ready.insert(path.ready.end(), m_out.begin() + 2 * dropped, m_out.begin() + 2 * got);
    }
}

// Where a new path starts so that it goes on from the source frame the output has reached:
// the map's frame, then, where what comes next is the source itself at its own pitch,
// the frame nearest it whose samples match it about as well as any (a stretcher's output
// wanders a little about the frames it was fed; in a steady tone every cycle matches).
qint64 LiveProducer::alignedStart(qint64 produced)
{
    const qint64 start = qint64(std::llround(sourceFrameAt(produced)));
    // Not in the map: what it reads now is what the new path replaces.
    m_heard->heard = false;
    if (!m_heard->stretcher || m_heard->pitchScale != 1.0)
        return start;
    // Rubber Band's output lies within about 7 ms of the map; searched farther, a burst it
    // smeared at 50 % matched 19 ms away, and the return to 100 % replayed or skipped that.
    const int window = m_fadeFrames, reach = 512;
    // Within the loop: what lies outside it is not what the output goes on with.
    const qint64 low = std::max<qint64>(m_loop.active() ? m_loop.start() : 0, start - reach);
    const qint64 high = std::min<qint64>(m_loop.active() ? m_loop.end() : m_source.frames(), start + reach + window);
    if (start < low || start + window > high)
        return start;
    const std::vector<float> next = heardFrom(produced, window);
    if (int(next.size() / 2) < window)
        return start;
    std::vector<float> source(2 * size_t(high - low));
    const int got = m_loop.read(low, source.data(), int(high - low));
    const float *heard = next.data();
    double own = 0.0;
    for (int i = 0; i < window; ++i)
        own += double(heard[2 * i] + heard[2 * i + 1]) * (heard[2 * i] + heard[2 * i + 1]);
    std::vector<double> scores(size_t(std::max(0, got - window + 1)), 0.0);
    for (size_t o = 0; o < scores.size(); ++o) {
        double dot = 0.0, energy = 0.0;
        for (int i = 0; i < window; ++i) {
            const double v = source[2 * (o + size_t(i))] + source[2 * (o + size_t(i)) + 1];
            dot += v * (heard[2 * i] + heard[2 * i + 1]);
            energy += v * v;
        }
        scores[o] = energy > 0.0 && own > 0.0 ? dot / std::sqrt(energy * own) : 0.0;
    }
    const double best = scores.empty() ? 0.0 : *std::max_element(scores.begin(), scores.end());
    if (best <= 0.6)
        return start;
    qint64 found = -1;
    for (size_t o = 0; o < scores.size(); ++o) {
        const bool peak = (o == 0 || scores[o] >= scores[o - 1]) && (o + 1 == scores.size() || scores[o] >= scores[o + 1]);
        const qint64 at = low + qint64(o);
        if (peak && scores[o] >= best - 0.05 && (found < 0 || std::llabs(at - start) < std::llabs(found - start)))
            found = at;
    }
    return found;
}

// The loop's end back to its start with a count-in: the pass has come out whole; the
// clicks hold the position at the loop's start, and a fresh path starts after them.
void LiveProducer::wrapForCountIn()
{
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        startCountIn();
    }
    m_resumeAt = m_loop.start();
    m_heard.reset();
    m_leaving.reset();
    m_fadeInLeft = 2 * m_fadeFrames;
    std::lock_guard<std::mutex> lock(m_mapMutex);
    m_nominalOut = double(producedSoFar());
    m_map.push_back({m_nominalOut, m_resumeAt, 0, 1.0});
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

double LiveProducer::nextWrap() const
{
    std::lock_guard<std::mutex> lock(m_mapMutex);
    return m_wraps.empty() ? -1.0 : m_wraps.front();
}

void LiveProducer::push(const float *frames, int n)
{
    if (!m_filters)
        m_filters = std::make_unique<FilterChain>(m_source.sampleRate());
    const unsigned seq = m_controls->filtersSeq.load();
    if (seq != m_filtersSeq) {
        m_filtersSeq = seq;
        m_filters->setSettings(m_controls->currentFilters());
    }
    m_filtersFlushed = false;
    int out = n;
    if (!m_filters->bypassed()) {
        m_filtered.assign(frames, frames + 2 * size_t(n));
        out = m_filters->process(m_filtered.data(), n);
        frames = m_filtered.data();
    }
    std::lock_guard<std::mutex> lock(m_queueMutex);
    const size_t capacity = m_queue.size() / 2;
    out = int(std::min<size_t>(size_t(out), capacity - m_fill));
    for (int i = 0; i < out; ++i) {
        const size_t at = (m_head + m_fill + size_t(i)) % capacity;
        m_queue[2 * at] = frames[2 * i];
        m_queue[2 * at + 1] = frames[2 * i + 1];
    }
    m_fill += size_t(out);
    // Counted as they went in: frame n out of the filters is frame n in.
    m_produced += n;
}

// At the end, silence lets the filters' last frames out.
void LiveProducer::flushFilters()
{
    if (m_filtersFlushed || !m_filters || m_filters->latencyFrames() == 0)
        return;
    m_filtersFlushed = true;
    std::vector<float> silence(2 * size_t(m_filters->latencyFrames()), 0.0f);
    push(silence.data(), m_filters->latencyFrames());
    m_filtersFlushed = true;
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

// Forgets what was fed for output that will not come (it stays in a path that fades out).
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
