#ifndef TARDIVOX_FILTERCHAIN_H
#define TARDIVOX_FILTERCHAIN_H

#include <memory>
#include <vector>

#include "core/filters/filtersettings.h"
#include "core/filters/filterstage.h"

// The channel, centre and band filters after the stretcher, in the live engine and on a
// rendered file alike. At neutral settings it is bypassed: the sound passes untouched. A
// change while sound flows is joined at a short equal-power crossfade between the old and
// the new filters, both primed with what came before and delayed alike, so that the two
// sides of the join are the same moment of the recording.
class FilterChain
{
public:
    explicit FilterChain(int sampleRate);
    ~FilterChain();

    const FilterSettings &settings() const { return m_settings; }
    void setSettings(const FilterSettings &settings);

    // Interleaved stereo, in place; returns the frames that came out, at the front. When a
    // filter with a window comes in (also at the start), the frames it must see first are
    // taken from the input that follows and not given out (fewer come out than went in):
    // nothing is replayed, and frame n out is always frame n in. At the end, latencyFrames()
    // of silence let the last frames out.
    int process(float *stereo, int frames);
    // How late what comes out is against what goes in. It grows when a filter with a window
    // comes in and stays until reset(), so that nothing is skipped when it goes.
    int latencyFrames() const { return m_latency; }
    bool bypassed() const { return m_latency == 0 && m_current.empty() && m_fading.empty(); }

    // A new start: no past to join to, the latency back to what the settings need.
    void reset();

    // The whole of a file's samples through the settings, for Save As: the latency taken out.
    static void processWhole(const FilterSettings &settings, int sampleRate, std::vector<float> &stereo);

private:
    using Stages = std::vector<std::unique_ptr<FilterStage>>;
    Stages build(const FilterSettings &settings, int padTo) const;
    static int latencyOf(const Stages &stages);
    void prime(Stages &stages) const;
    void remember(const float *stereo, int frames);
    void runFade(float *stereo, int frames, int firstHeard);

    int m_rate;
    FilterSettings m_settings;
    Stages m_current;
    Stages m_fading; // the settings before, while they fade out
    int m_fadeFrames;
    int m_fadeAt = 0;
    int m_latency = 0;
    int m_swallow = 0; // input frames still to take in without giving out
    std::vector<float> m_history; // the last input, circular, to prime new filters with
    int m_historyAt = 0;
    bool m_historyFull = false;
    std::vector<float> m_scratch;
};

#endif // TARDIVOX_FILTERCHAIN_H
