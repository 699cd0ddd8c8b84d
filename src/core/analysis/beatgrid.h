#ifndef TARDIVOX_BEATGRID_H
#define TARDIVOX_BEATGRID_H

#include <vector>

class BeatTrack;

// The beats of a recording and the bars they make, in ms: what a selection snaps to and
// what Loop Next Bar steps through. A bar is beatsPerBar beats from a bar's first beat to
// the next bar's; the beats before the first bar's first beat (a pickup) are in no bar.
class BeatGrid
{
public:
    struct Bar {
        double startMs = 0.0;
        double endMs = 0.0;
    };

    BeatGrid() = default;
    // beatsMs in order; firstBarBeat the index of the beat that starts the first bar.
    BeatGrid(std::vector<double> beatsMs, int firstBarBeat, int beatsPerBar = 4);
    // qm-dsp's downbeats come every fourth beat from its first: its bars start there.
    static BeatGrid ofTrack(const BeatTrack &track);

    bool empty() const { return m_beatsMs.empty(); }
    // The beat nearest ms, the earlier of two as near; ms itself with no beats.
    double nearestBeat(double ms) const;

    // The last bar ends at the next bar's first beat or, where the beats run out, one beat
    // after its own last; a bar with fewer beats at the end is none.
    int barCount() const;
    Bar bar(int index) const;
    // The bar that holds ms: -1 before the first, barCount() after the last.
    int barAt(double ms) const;
    // The bar step bars from the one holding ms (Loop Next Bar: 1, Previous: -1); -1 when
    // there is none there.
    int barFrom(double ms, int step) const;

private:
    std::vector<double> m_beatsMs;
    int m_firstBarBeat = 0;
    int m_beatsPerBar = 4;
};

#endif // TARDIVOX_BEATGRID_H
