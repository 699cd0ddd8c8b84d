/*
 * Turns the sample bytes of a recording into plot arrays, and works out axis ranges and the plot's
 * width. plotLayout describes where the frames lie, computePlotPoints sizes its arrays from that
 * and has forEachPlotPoint fill them, and keyRange and valueRange give the axes for the results.
 */
#include "core/view/plotdata.h"

#include <limits>

SampleKind sampleKind(const WavFile &file)
{
    const int bits = file.bitsPerSample();
    if (file.isFloat()) {
        if (bits == 32)
            return SampleKind::Float32;
        if (bits == 64)
            return SampleKind::Float64;
        return SampleKind::Unsupported;
    }
    switch (bits) {
    case 8:
        return SampleKind::UInt8;
    case 16:
        return SampleKind::Int16;
    case 24:
        return SampleKind::Int24;
    case 32:
        return SampleKind::Int32;
    default:
        return SampleKind::Unsupported;
    }
}

PlotLayout plotLayout(const WavFile &file, qint64 dataSize, int step)
{
    PlotLayout layout;
    layout.frameBytes = file.frameBytes();
    // Guards the divisions below. The layout returned has a pointCount of 0, for which
    // forEachPlotPoint does nothing.
    if (layout.frameBytes <= 0 || file.sampleRate() <= 0 || step <= 0 || dataSize <= 0)
        return layout;
    layout.kind = sampleKind(file);
    layout.step = step;
    layout.sampleBytes = file.bitsPerSample() / 8;
    layout.mono = file.numChannels() == 1;
    layout.secondsPerFrame = 1.0 / file.sampleRate();
    layout.frameCount = dataSize / layout.frameBytes;
    // Rounded up to match the loop that fills the points: 10 frames at step 4 plot frames 0, 4 and
    // 8, so 10 / 4 = 2 and one more.
    layout.pointCount = layout.frameCount / step + (layout.frameCount % step ? 1 : 0);
    return layout;
}

PlotLayout frameLayout(const WavFile &file)
{
    // The huge size only keeps the layout valid; its frameCount is no real count.
    return plotLayout(file, std::numeric_limits<qint64>::max() / 2, 1);
}

PlotPoints computePlotPoints(const WavFile &file, const QByteArray &data, int step, double *valueMin,
                             double *valueMax)
{
    const PlotLayout layout = plotLayout(file, data.size(), step);
    PlotPoints points;
    points.frameCount = layout.frameCount;
    points.keys.resize(int(layout.pointCount));
    points.left.resize(int(layout.pointCount));
    points.right.resize(int(layout.pointCount));
    // Taken after the resizing, which may move the arrays. The lambda copies these pointers, not
    // the vectors.
    double *keys = points.keys.data();
    double *left = points.left.data();
    double *right = points.right.data();
    forEachPlotPoint(layout, data, valueMin, valueMax, [=](qint64 k, double key, double l, double r) {
        keys[k] = key;
        left[k] = l;
        right[k] = r;
    });
    return points;
}

AxisRange keyRange(double lastKey, qint64 pointCount, qint64 frameCount, int sampleRate)
{
    AxisRange range;
    // A single point has key 0 and would give an axis of no width. 441 frames at 44100 Hz then
    // span 0.01 s.
    if (pointCount >= 2)
        range.upper = lastKey;
    else if (frameCount > 0 && sampleRate > 0)
        range.upper = double(frameCount) / sampleRate;
    else
        range.upper = 1.0;
    return range;
}

AxisRange keyRange(const PlotPoints &points, int sampleRate)
{
    return keyRange(points.keys.isEmpty() ? 0.0 : points.keys.last(), points.keys.size(), points.frameCount,
                    sampleRate);
}

AxisRange valueRange(double valueMin, double valueMax)
{
    if (valueMin == 0.0 && valueMax == 0.0)
        return {-1.0, 1.0};
    return {valueMin, valueMax};
}

int plotWidthFor(int durationMs, bool keepZoom, int oldPlotWidth, int oldDurationMs, int viewWidth,
                 int widestOpen)
{
    // Without a previous duration there are no pixels per second to keep.
    if (keepZoom && oldPlotWidth > viewWidth && oldDurationMs > 0) {
        // Scaled in double, as the product may exceed an int. A 4000 pixel plot cut from 200000 to
        // 150000 ms becomes 3000 pixels.
        const double width = oldPlotWidth * (double(durationMs) / oldDurationMs);
        return width >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(width);
    }
    // 50 ms to a pixel: one minute takes 1200 pixels, if widestOpen allows.
    return qMin(int(durationMs / 50.0), widestOpen);
}
