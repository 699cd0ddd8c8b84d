#ifndef TARDIVOX_PLOTPALETTE_H
#define TARDIVOX_PLOTPALETTE_H

#include <QColor>

class QCustomPlot;
class QPalette;

// The colours of the waveform plots, taken from the desktop's palette so that a light and a
// dark one both read: lines at least 3:1 against the background, text at least 4.5:1.
struct PlotColors
{
    QColor background;
    QColor text; // axes, ticks and their labels
    QColor grid;
    QColor wave;
    QColor selection; // translucent, over the wave
    QColor cursor;
    QColor marker; // its line and its name
    QColor subtitleLine; // a light span under the wave, one per subtitle line
};

PlotColors plotColors(const QPalette &palette);

// The WCAG contrast ratio of two colours, 1 to 21 (alpha ignored).
double contrastRatio(const QColor &a, const QColor &b);

// The first of the candidates that reaches minRatio against background; else black or white,
// whichever contrasts more.
QColor readableColor(std::initializer_list<QColor> candidates, const QColor &background, double minRatio);

// Background, axes, grid and every plottable's pen of the plot.
void applyPlotColors(QCustomPlot *plot, const PlotColors &colors);

#endif // TARDIVOX_PLOTPALETTE_H
