/*
 * Derives the plot colours from a palette so that text, wave, cursor and markers stand out from
 * its background, and sets colours on a plot. plotColors offers palette colours in order of
 * preference to readableColor, which takes the first with enough contrast and otherwise black or
 * white. applyPlotColors only sets pens and colours; they show at the plot's next replot.
 */
#include "gui/plots/plotpalette.h"

#include <QPalette>
#include <qcustomplot.h>

#include <cmath>

namespace {

// Undoes the sRGB gamma of a channel from 0 to 255, giving linear light from 0 to 1; values up to
// 10 fall on the straight part.
double channelLuminance(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * channelLuminance(rgb.red()) + 0.7152 * channelLuminance(rgb.green())
           + 0.0722 * channelLuminance(rgb.blue());
}

// Half way between two colours: a grid that stays behind the wave.
QColor between(const QColor &a, const QColor &b)
{
    // Alpha is dropped, so the result is opaque.
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter: 1 for equal
    // colours, 1.05 / 0.05 = 21 for black and white.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableColor(std::initializer_list<QColor> candidates, const QColor &background, double minRatio)
{
    for (const QColor &c : candidates) {
        if (c.isValid() && contrastRatio(c, background) >= minRatio)
            return c;
    }
    // The better of black and white has at least about 4.58 on any background, above the 4.5 and
    // 3.0 asked for below.
    return contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                       : QColor(Qt::white);
}

PlotColors plotColors(const QPalette &palette)
{
    PlotColors colors;
    colors.background = palette.color(QPalette::Active, QPalette::Base);
    const QColor &bg = colors.background;
    colors.text = readableColor({palette.color(QPalette::Active, QPalette::Text),
                                 palette.color(QPalette::Active, QPalette::WindowText)},
                                bg, 4.5);
    colors.grid = between(palette.color(QPalette::Active, QPalette::Mid), bg);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    colors.wave = readableColor({palette.color(QPalette::Active, QPalette::Link), highlight}, bg, 3.0);
    colors.selection = highlight;
    colors.selection.setAlpha(100);
    // Lighter than the selection, so that a selected line still shows as selected.
    colors.subtitleLine = colors.text;
    colors.subtitleLine.setAlpha(28);
    colors.cursor = readableColor({palette.color(QPalette::Active, QPalette::LinkVisited)}, bg, 3.0);
    if (colors.cursor == colors.wave)
        colors.cursor = colors.text;
    // Marker names are text: the stricter ratio, in a shade of the highlight away from the background.
    const QColor shade = luminance(bg) < 0.2 ? highlight.lighter(160) : highlight.darker(160);
    colors.marker = readableColor({highlight, shade}, bg, 4.5);
    if (colors.marker == colors.wave || colors.marker == colors.cursor)
        colors.marker = colors.text;
    return colors;
}

void applyPlotColors(QCustomPlot *plot, const PlotColors &colors)
{
    plot->setBackground(colors.background);
    for (QCPAxis *axis : plot->axisRect()->axes()) {
        // A pen of width 0 is cosmetic: one pixel at any scale.
        axis->setBasePen(QPen(colors.text, 0));
        axis->setTickPen(QPen(colors.text, 0));
        axis->setSubTickPen(QPen(colors.text, 0));
        axis->setTickLabelColor(colors.text);
        axis->setLabelColor(colors.text);
        axis->grid()->setPen(QPen(colors.grid, 0, Qt::DotLine));
        axis->grid()->setZeroLinePen(QPen(colors.grid, 0));
    }
    // Plottables added later keep their own pen until this runs again.
    for (int i = 0; i < plot->plottableCount(); ++i)
        plot->plottable(i)->setPen(QPen(colors.wave, 0));
}
