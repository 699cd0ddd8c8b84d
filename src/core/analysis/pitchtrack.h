#ifndef TARDIVOX_PITCHTRACK_H
#define TARDIVOX_PITCHTRACK_H

#include <memory>
#include <vector>

#include "core/analysis/recordinganalysis.h"

// The pitch of the recording every few milliseconds, from aubio's YIN detector (its FFT
// form, "yinfast"; "yinfft" is 20 cents sharp at 110 Hz and gives no confidence): 0 where
// nothing pitched sounds (silence, noise, a chord it cannot resolve).
class PitchTrack : public RecordingAnalysis
{
public:
    PitchTrack();
    ~PitchTrack() override;
    void start(int sampleRate) override;
    void feed(const float *samples, size_t count) override;
    void finish() override;

    // Seconds between the starts of two frames' windows.
    double hopSeconds() const { return m_hopSeconds; }
    // Hz of each frame, whose window starts at index * hopSeconds() + firstStartSeconds().
    const std::vector<float> &frames() const { return m_hz; }
    double firstStartSeconds() const { return m_firstStart; }
    // The strongest pitch of the windows starting within windowMs of ms: the median of the
    // pitched frames there, or 0 when fewer than half of them are pitched.
    double pitchAt(double ms, double windowMs = 100.0) const;

private:
    struct Detector;
    // The detector's hop of samples, filled once more.
    void detect();

    std::unique_ptr<Detector> m_detector;
    std::vector<float> m_hz;
    double m_hopSeconds = 0.0;
    double m_firstStart = 0.0;
};

#endif // TARDIVOX_PITCHTRACK_H
