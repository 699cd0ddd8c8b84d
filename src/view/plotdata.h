#ifndef TARDIVOX_PLOTDATA_H
#define TARDIVOX_PLOTDATA_H

#include <QByteArray>
#include <QVector>

class WavFile;

// Frames each plotted point stands for at a graph quality setting.
int decimationStep(int graphQuality);

// How the samples of a recording are turned into plot values.
enum class SampleKind { UInt8, Int16, Int24, Int32, Float32, Float64, Unsupported };
SampleKind sampleKind(const WavFile &file);

// Points of one data chunk: one frame out of every step, keys in seconds,
// values at full scale 1.0 for the first two channels (mono twice).
struct PlotPoints
{
    QVector<double> keys;
    QVector<double> left;
    QVector<double> right;
    // Frames in the chunk, a trailing partial frame left out.
    qint64 frameCount = 0;
};

// valueMin and valueMax are lowered and raised to every value plotted;
// callers start them at 0 so that the range always holds 0.
PlotPoints computePlotPoints(const WavFile &file, const QByteArray &data, int step, double *valueMin,
                             double *valueMax);

struct AxisRange
{
    double lower = 0.0;
    double upper = 0.0;
};

// 0 to the last key; for a chunk without two points, the time the chunk
// spans, or one second when it spans none, so the axis never keeps an old range.
AxisRange keyRange(const PlotPoints &points, int sampleRate);
// valueMin to valueMax; -1 to 1 for silence, which would give no span.
AxisRange valueRange(double valueMin, double valueMax);

// Plot width for a recording: the old pixels per second after an edit of a
// zoomed-in recording, else 20 pixels per second.
int plotWidthFor(int durationMs, bool keepZoom, int oldPlotWidth, int oldDurationMs, int viewWidth);

#endif // TARDIVOX_PLOTDATA_H
