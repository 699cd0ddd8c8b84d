/*
 * Builds the stages that the settings call for and runs blocks of sound through them.
 * setSettings() makes a new set, warms it with the remembered input and leaves the old set to fade
 * out; process() stores the raw input, runs both sets during a fade and then drops the frames
 * still owed to latency. Old and new sets are padded to one common latency, which is why m_latency
 * can grow but not shrink until reset().
 */
#include "core/filters/filterchain.h"

#include <algorithm>
#include <cmath>

#include "core/filters/bandstage.h"
#include "core/filters/centrestage.h"
#include "core/filters/channelstage.h"
#include "core/filters/delaystage.h"

namespace {

// The filters in the order the sound meets them: what is used where, and how it is made.
struct StageKind {
    bool (*needed)(const FilterSettings &);
    std::unique_ptr<FilterStage> (*make)(const FilterSettings &, int sampleRate);
};

// The order shapes the result: after Mono, for example, both sides are equal, so the centre stage
// sees each bin that holds sound as fully centred.
const StageKind stageKinds[] = {
    {[](const FilterSettings &s) { return s.channels != ChannelMode::Stereo; },
     [](const FilterSettings &s, int) -> std::unique_ptr<FilterStage> { return std::make_unique<ChannelStage>(s.channels); }},
    {[](const FilterSettings &s) { return s.hasCentre(); },
     [](const FilterSettings &s, int rate) -> std::unique_ptr<FilterStage> { return std::make_unique<CentreStage>(s, rate); }},
    {[](const FilterSettings &s) { return s.hasBand(); },
     [](const FilterSettings &s, int rate) -> std::unique_ptr<FilterStage> {
         return std::make_unique<BandStage>(s.lowCutHz, s.highCutHz, rate);
     }},
};

// Enough of the past for the transform's window and the filters' tails to settle.
constexpr int historyFrames = 16384;

} // namespace

// The fade lasts a hundredth of a second, 441 frames at 44100 Hz, and at least 64 frames at very
// low rates. It is computed from m_rate, so m_rate must stay declared before m_fadeFrames.
FilterChain::FilterChain(int sampleRate)
    : m_rate(sampleRate > 0 ? sampleRate : 44100)
    , m_fadeFrames(std::max(64, m_rate / 100))
    , m_history(2 * size_t(historyFrames), 0.0f)
{
}

FilterChain::~FilterChain() = default;

FilterChain::Stages FilterChain::build(const FilterSettings &settings, int padTo) const
{
    Stages stages;
    for (const StageKind &kind : stageKinds) {
        if (kind.needed(settings))
            stages.push_back(kind.make(settings, m_rate));
    }
    // With padTo 1536, a band filter alone (latency 0) gets a delay of 1536 frames; a centre stage
    // at 44100 Hz is already 1536 late and gets none.
    const int latency = latencyOf(stages);
    if (padTo > latency)
        stages.push_back(std::make_unique<DelayStage>(padTo - latency));
    return stages;
}

int FilterChain::latencyOf(const Stages &stages)
{
    int frames = 0;
    for (const auto &stage : stages)
        frames += stage->latencyFrames();
    return frames;
}

void FilterChain::prime(Stages &stages) const
{
    if (stages.empty() || (!m_historyFull && m_historyAt == 0))
        return;
    // Once the ring has wrapped, m_historyAt is its oldest frame, so the tail goes first and the
    // head after it to restore time order. The stages' output is thrown away: what counts is the
    // state it leaves in them.
    std::vector<float> past;
    if (m_historyFull)
        past.assign(m_history.begin() + 2 * m_historyAt, m_history.end());
    past.insert(past.end(), m_history.begin(), m_history.begin() + 2 * m_historyAt);
    for (const auto &stage : stages)
        stage->process(past.data(), int(past.size() / 2));
}

void FilterChain::setSettings(const FilterSettings &wanted)
{
    // Compared after validation, so that values which clamp to the current settings cause no
    // rebuild and no fade.
    const FilterSettings settings = wanted.validated();
    if (settings == m_settings)
        return;
    // How late the new filters come; the sound heard until now is made as late to meet them,
    // and the new lateness is taken from the input that comes next, never replayed.
    const int target = std::max(m_latency, latencyOf(build(settings, 0)));
    Stages before;
    // Turning on the centre filter at 44100 Hz with nothing late before raises target from 0 to
    // 1536. The old filters are then rebuilt with that much delay, since the running ones cannot
    // be made later in place.
    if (target > m_latency) {
        before = build(m_settings, target);
        prime(before);
        // Added rather than assigned, because frames from an earlier change may still be waiting
        // to be swallowed.
        m_swallow += target - m_latency;
    } else {
        before = std::move(m_current);
    }
    m_current = build(settings, target);
    prime(m_current);
    m_settings = settings;
    m_latency = target;
    m_fading.clear();
    m_fadeAt = 0;
    // Nothing heard yet: nothing to join with.
    if (!m_historyFull && m_historyAt == 0)
        return;
    m_fading = std::move(before);
    // The sound before was untouched: a stage that passes it on, to fade from.
    if (m_fading.empty())
        m_fading.push_back(std::make_unique<DelayStage>(0));
}

void FilterChain::remember(const float *stereo, int frames)
{
    for (int i = 0; i < frames; ++i) {
        m_history[2 * m_historyAt] = stereo[2 * i];
        m_history[2 * m_historyAt + 1] = stereo[2 * i + 1];
        if (++m_historyAt == historyFrames) {
            m_historyAt = 0;
            m_historyFull = true;
        }
    }
}

int FilterChain::process(float *stereo, int frames)
{
    if (frames <= 0)
        return 0;
    // Before the stages run, as they overwrite the block in place and prime() needs the unfiltered
    // input.
    remember(stereo, frames);
    const int skipped = std::min(m_swallow, frames);
    if (!m_fading.empty()) {
        runFade(stereo, frames, skipped);
    } else {
        for (const auto &stage : m_current)
            stage->process(stereo, frames);
    }
    // With 1536 frames to swallow and blocks of 1024, the first call returns 0 and the second
    // drops 512 and returns 512.
    if (skipped > 0) {
        std::copy(stereo + 2 * skipped, stereo + 2 * frames, stereo);
        m_swallow -= skipped;
    }
    return frames - skipped;
}

void FilterChain::runFade(float *stereo, int frames, int firstHeard)
{
    // Both sets work in place, so the old one gets its own copy of the input.
    m_scratch.assign(stereo, stereo + 2 * size_t(frames));
    for (const auto &stage : m_fading)
        stage->process(m_scratch.data(), frames);
    for (const auto &stage : m_current)
        stage->process(stereo, frames);
    // Counted from the first frame given out, so swallowed frames use up none of the fade. Sine
    // and cosine of one angle from 0 to a quarter turn keep the sum of the squared gains at 1.
    for (int i = firstHeard; i < frames && m_fadeAt + i - firstHeard < m_fadeFrames; ++i) {
        const double t = double(m_fadeAt + i - firstHeard) / m_fadeFrames * M_PI / 2.0;
        const float in = float(std::sin(t));
        const float out = float(std::cos(t));
        stereo[2 * i] = stereo[2 * i] * in + m_scratch[2 * i] * out;
        stereo[2 * i + 1] = stereo[2 * i + 1] * in + m_scratch[2 * i + 1] * out;
    }
    for (int i = 0; i < firstHeard; ++i) {
        stereo[2 * i] = m_scratch[2 * i];
        stereo[2 * i + 1] = m_scratch[2 * i + 1];
    }
    m_fadeAt += frames - firstHeard;
    if (m_fadeAt >= m_fadeFrames)
        m_fading.clear();
}

void FilterChain::reset()
{
    m_fading.clear();
    m_current = build(m_settings, 0);
    m_latency = latencyOf(m_current);
    // The filters' start delay comes from the first input, not as silence before it.
    m_swallow = m_latency;
    // Enough to mark the history empty: its old samples are not read while the position is 0 and
    // the ring is not full.
    m_historyAt = 0;
    m_historyFull = false;
}

void FilterChain::processWhole(const FilterSettings &settings, int sampleRate, std::vector<float> &stereo)
{
    FilterChain chain(sampleRate);
    chain.setSettings(settings);
    if (chain.bypassed())
        return;
    // Silence after the end lets the filters' last frames out.
    const size_t frames = stereo.size() / 2;
    const size_t fed = frames + size_t(chain.latencyFrames());
    stereo.resize(2 * fed, 0.0f);
    constexpr size_t block = 4096;
    size_t out = 0;
    // Output is packed towards the front of the same buffer, and as no call returns more than it
    // took, writing cannot overtake reading. For 10000 frames and a latency of 1536, blocks of
    // 4096, 4096 and 3344 go in, and 2560, 4096 and 3344 come out, 10000 in all.
    for (size_t at = 0; at < fed; at += block) {
        const int n = int(std::min(block, fed - at));
        const int got = chain.process(stereo.data() + 2 * at, n);
        std::copy(stereo.begin() + 2 * at, stereo.begin() + 2 * (at + size_t(got)), stereo.begin() + 2 * out);
        out += size_t(got);
    }
    stereo.resize(2 * frames);
}
