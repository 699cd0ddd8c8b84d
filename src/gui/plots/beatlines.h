#ifndef TARDIVOX_BEATLINES_H
#define TARDIVOX_BEATLINES_H

class BeatTrack;
class QPainter;
class QPalette;
struct TimeAxis;

// The beats found, as lines across a plot of height: light, as the plot's grid is, a bar's
// first beat stronger. Nothing for no track.
void paintBeats(QPainter *painter, const TimeAxis &axis, int height, const QPalette &palette, const BeatTrack *track);

#endif // TARDIVOX_BEATLINES_H
