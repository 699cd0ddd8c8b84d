/*
 * Draws the beats in view as vertical lines in two strengths of one colour, reading the track in
 * place and changing nothing but the painter's pen. The beats must be in order of time, since the
 * search for the first and the stop after the last both rely on it.
 */
#include "gui/plots/beatlines.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QVector>

#include <algorithm>

#include "core/analysis/beattrack.h"
#include "core/view/timeaxis.h"

void paintBeats(QPainter *painter, const TimeAxis &axis, int height, const QPalette &palette, const BeatTrack *track)
{
    if (!track || track->beats().empty())
        return;
    QColor beat = palette.color(QPalette::WindowText);
    beat.setAlpha(40);
    QColor bar = beat;
    bar.setAlpha(110);
    // A pixel more on each side keeps a line whose beat lies just outside the view but rounds onto
    // its edge.
    const double firstMs = axis.msForX(0.0) - axis.msPerPixel();
    const double lastMs = axis.msForX(painter->device()->width()) + axis.msPerPixel();
    const std::vector<BeatTrack::Beat> &beats = track->beats();
    auto it = std::lower_bound(beats.begin(), beats.end(), firstMs / 1000.0,
                               [](const BeatTrack::Beat &b, double s) { return b.seconds < s; });
    // Gathered by pen and drawn together: a pen set for each line costs more than its pixels.
    QVector<QLine> beatLines, barLines;
    for (; it != beats.end() && it->seconds * 1000.0 <= lastMs; ++it) {
        const int x = qRound(axis.xForMs(it->seconds * 1000.0));
        (it->barStart ? barLines : beatLines).append(QLine(x, 0, x, height));
    }
    painter->setPen(beat);
    painter->drawLines(beatLines);
    painter->setPen(bar);
    painter->drawLines(barLines);
}
