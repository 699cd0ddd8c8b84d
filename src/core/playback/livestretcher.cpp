#include "core/playback/livestretcher.h"

#include <rubberband/RubberBandStretcher.h>
#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <vector>

namespace {

using RB = RubberBand::RubberBandStretcher;

// The resampler that keeps a live pitch change smooth costs a third of the stretcher's
// time: only while the pitch is shifted.
RB::Options pitchOption(double pitchScale)
{
    return pitchScale != 1.0 ? RB::OptionPitchHighConsistency : RB::OptionPitchHighSpeed;
}

// The engine is fixed for a stretcher's life: another one is a new stretcher.
RB::Options engineOptions(bool finer)
{
    return finer ? RB::OptionEngineFiner | RB::OptionWindowShort : RB::OptionEngineFaster;
}

// Rubber Band in real-time mode, R2 engine as the rubberband tool runs by default, or R3.
class RubberBandLive : public LiveStretcher
{
public:
    RubberBandLive(int rate, double timeRatio, double pitchScale, bool finer)
        : rb(size_t(rate), 2, RB::OptionProcessRealTime | engineOptions(finer) | pitchOption(pitchScale),
             timeRatio, pitchScale)
    {
        // Silence in front so that the first real frame comes out whole; the delay it
        // makes is dropped from the output.
        const std::vector<float> pad(2 * rb.getPreferredStartPad(), 0.0f);
        toDrop = rb.getStartDelay();
        if (!pad.empty())
            process(pad.data(), int(pad.size() / 2), false);
    }

    void setRatios(double timeRatio, double pitchScale) override
    {
        if (timeRatio != rb.getTimeRatio())
            rb.setTimeRatio(timeRatio);
        if (pitchScale == rb.getPitchScale())
            return;
        // The resampler's delay comes or goes with the option: the caller crossfades.
        if ((pitchScale != 1.0) != (rb.getPitchScale() != 1.0))
            rb.setPitchOption(pitchOption(pitchScale));
        rb.setPitchScale(pitchScale);
    }

    void put(const float *frames, int n, bool final) override { process(frames, n, final); }

    void setFormants(bool keep) override
    {
        rb.setFormantOption(keep ? RB::OptionFormantPreserved : RB::OptionFormantShifted);
    }

    int take(float *frames, int max) override
    {
        int taken = 0;
        while (taken < max) {
            const int ready = rb.available();
            if (ready <= 0)
                break;
            const int n = std::min(ready, toDrop > 0 ? int(std::min<size_t>(toDrop, size_t(ready))) : max - taken);
            split.resize(2 * size_t(n));
            float *channels[2] = {split.data(), split.data() + n};
            const int got = int(rb.retrieve(channels, size_t(n)));
            if (toDrop > 0) {
                toDrop -= size_t(got);
                continue;
            }
            for (int i = 0; i < got; ++i) {
                frames[2 * (taken + i)] = channels[0][i];
                frames[2 * (taken + i) + 1] = channels[1][i];
            }
            taken += got;
        }
        return taken;
    }

private:
    // Rubber Band takes separate channels, in pieces of at most its process size.
    void process(const float *frames, int n, bool final)
    {
        const int piece = 512;
        int done = 0;
        do {
            const int m = std::min(piece, n - done);
            split.resize(2 * size_t(piece));
            for (int i = 0; i < m; ++i) {
                split[size_t(i)] = frames[2 * (done + i)];
                split[size_t(piece + i)] = frames[2 * (done + i) + 1];
            }
            const float *channels[2] = {split.data(), split.data() + piece};
            done += m;
            rb.process(channels, size_t(m), final && done >= n);
        } while (done < n);
    }

    RubberBand::RubberBandStretcher rb;
    std::vector<float> split;
    size_t toDrop = 0;
};

// SoundTouch, the library behind soundstretch (Debian builds it with float samples).
class SoundTouchLive : public LiveStretcher
{
public:
    SoundTouchLive(int rate, double timeRatio, double pitchScale)
    {
        st.setSampleRate(uint(rate));
        st.setChannels(2);
        // Fixed short sequences rather than the automatic ones (up to 125 ms at slow
        // speeds): a new stretcher's output lines up with the source more closely at a
        // change. The same as soundstretch -speech.
        st.setSetting(SETTING_SEQUENCE_MS, 40);
        st.setSetting(SETTING_SEEKWINDOW_MS, 15);
        st.setSetting(SETTING_OVERLAP_MS, 8);
        setRatios(timeRatio, pitchScale);
    }

    void setRatios(double timeRatio, double pitchScale) override
    {
        if (timeRatio != lastTime)
            st.setTempo(1.0 / timeRatio);
        if (pitchScale != lastPitch)
            st.setPitch(pitchScale);
        lastTime = timeRatio;
        lastPitch = pitchScale;
    }

    void put(const float *frames, int n, bool final) override
    {
        if (n > 0)
            st.putSamples(frames, uint(n));
        if (final)
            st.flush();
    }

    int take(float *frames, int max) override { return int(st.receiveSamples(frames, uint(max))); }

private:
    soundtouch::SoundTouch st;
    double lastTime = 0.0;
    double lastPitch = 0.0;
};

static_assert(sizeof(soundtouch::SAMPLETYPE) == sizeof(float), "SoundTouch is built with float samples");

} // namespace

std::unique_ptr<LiveStretcher> makeLiveStretcher(LiveBackend backend, int sampleRate, double timeRatio,
                                                 double pitchScale, bool finer)
{
    if (backend == LiveBackend::RubberBand)
        return std::make_unique<RubberBandLive>(sampleRate, timeRatio, pitchScale, finer);
    return std::make_unique<SoundTouchLive>(sampleRate, timeRatio, pitchScale);
}
