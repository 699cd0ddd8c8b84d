/*
 * Runs a minute of stereo noise, the same in every run, through a chain with channel, centre and
 * band settings all on, and prints the median CPU cost per second of audio with the latency the
 * chain reports. Each run gets a new chain and its own copy of the noise.
 */
#include "filterbench.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "core/filters/filterchain.h"

namespace {

double threadCpuSeconds()
{
    // Counts only the calling thread's CPU time, so waiting for a core adds nothing.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

void filterChainCpu(int runs)
{
    constexpr int rate = 44100, seconds = 60, block = 512;
    std::vector<float> noise(2 * size_t(rate) * seconds);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    for (float &v : noise)
        v = uniform(random);
    FilterSettings all;
    all.channels = ChannelMode::Swap;
    all.centre = CentreMode::RemoveCentre;
    all.lowCutHz = 80.0;
    all.highCutHz = 5000.0;

    std::vector<double> costs;
    int latency = 0;
    for (int r = 0; r < std::max(1, runs); ++r) {
        std::vector<float> sound = noise;
        FilterChain chain(rate);
        chain.setSettings(all);
        latency = chain.latencyFrames();
        const double start = threadCpuSeconds();
        // Whole blocks only: 2646000 frames give 5167 blocks, and the last 496 frames are not
        // processed.
        for (size_t at = 0; at + block <= sound.size() / 2; at += block)
            chain.process(sound.data() + 2 * at, block);
        costs.push_back((threadCpuSeconds() - start) / seconds);
    }
    std::sort(costs.begin(), costs.end());
    std::printf("filter_chain_cpu: ours %.4f s per second of audio (target 0.0200 s), latency %.1f ms (target 50 ms)\n",
                costs[costs.size() / 2], 1000.0 * latency / rate);
    std::fflush(stdout);
}
