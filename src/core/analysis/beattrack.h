#ifndef TARDIVOX_BEATTRACK_H
#define TARDIVOX_BEATTRACK_H

#include <memory>
#include <vector>

#include "core/analysis/recordinganalysis.h"

// The beats of the recording and which of them start a bar, from qm-dsp's tempo tracker
// (TempoTrackV2, which follows a tempo that changes) and its downbeat finder.
class BeatTrack : public RecordingAnalysis
{
public:
    struct Beat {
        double seconds = 0.0;
        bool barStart = false;
    };

    BeatTrack();
    ~BeatTrack() override;
    void start(int sampleRate) override;
    void feed(const float *samples, size_t count) override;
    // Finds the beats in the onsets of all that was fed.
    void finish() override;

    const std::vector<Beat> &beats() const { return m_beats; }
    // The median tempo over the recording; 0 with fewer than two beats.
    double bpm() const;

private:
    struct Onsets;
    // One frame of the onset function from the front of what is buffered.
    void detectFrame();

    std::unique_ptr<Onsets> m_onsets;
    std::vector<Beat> m_beats;
};

#endif // TARDIVOX_BEATTRACK_H
