#ifndef TARDIVOX_BEATTRACK_H
#define TARDIVOX_BEATTRACK_H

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

    bool analyse(const MonoSignal &signal, const std::atomic_bool &cancelled) override;

    const std::vector<Beat> &beats() const { return m_beats; }
    // The median tempo over the recording; 0 with fewer than two beats.
    double bpm() const;

private:
    std::vector<Beat> m_beats;
};

#endif // TARDIVOX_BEATTRACK_H
