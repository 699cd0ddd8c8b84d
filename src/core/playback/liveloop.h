#ifndef TARDIVOX_LIVELOOP_H
#define TARDIVOX_LIVELOOP_H

#include <QtGlobal>

#include <vector>

class LiveSource;

// Equal-power gains at frame i of a crossfade of n frames: what fades out, what fades in.
void crossfadeGains(int i, int n, float *out, float *in);
// The same for two stretches whose correlation is `correlation` (0 for unrelated sound, 1
// for the same): their sum keeps its level all through, as equal power does for unrelated
// sound and equal gain for the same.
void matchedCrossfadeGains(int i, int n, double correlation, float *out, float *in);

// The source as a loop is heard: from its end it goes on at its start. The last frames
// before the end are crossfaded into the frames just before the start (or, with no room
// there, the first frames after the start take in those after the end), so the wrap joins
// two stretches that run on from each other and a pass stays exactly the loop's length.
class LiveLoopReader
{
public:
    explicit LiveLoopReader(LiveSource *source);

    // [start, end) in source frames; end <= start: no loop.
    void setLoop(qint64 start, qint64 end);
    bool active() const { return m_end > m_start; }
    qint64 start() const { return m_start; }
    qint64 end() const { return m_end; }
    // Where a pass after the first begins: the loop's start, moved by a fraction of a
    // cycle where the two stretches crossfaded would cancel each other out (a steady tone
    // whose cycles do not fit the loop), so that they meet in phase.
    qint64 wrapTo() const { return m_start + m_shift; }

    // Up to n frames from `from` into out (2 per frame), never past the loop's end or the
    // source's; the number read.
    int read(qint64 from, float *out, int n);

private:
    qint64 inPhaseShift();
    void blend(qint64 from, float *out, int n, qint64 partnerFrom, qint64 fadeFrom, bool fadingOut);

    LiveSource *m_source;
    qint64 m_start = 0, m_end = 0;
    int m_fade = 0;
    qint64 m_shift = 0;
    double m_correlation = 0.0; // of the two stretches the wrap crossfades
    std::vector<float> m_partner;
};

#endif // TARDIVOX_LIVELOOP_H
