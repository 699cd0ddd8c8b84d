/*
 * Reduces a recording's sample data to every step-th frame, as a time in seconds and two channel
 * values at full scale 1.0, and derives axis ranges and a plot width. computePlotPoints() chooses
 * the sample kind once and then runs a fill() built for that kind, so the loop does not test the
 * format per sample. The value range is passed in and widened, so the caller must initialise it.
 */
#include "plotdata.h"

#include "wavfile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

inline double finiteOrZero(double v)
{
    // A NaN or infinity in a float file would otherwise end up in the value range and spoil the
    // axis.
    return std::isfinite(v) ? v : 0.0;
}

// One sample of the given kind at p, at full scale 1.0.
template<SampleKind Kind>
inline double sampleAt(const uchar *p)
{
    if constexpr (Kind == SampleKind::UInt8) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1.0 and 255 gives about 0.992.
        return (int(p[0]) - 128) / 128.0;
    } else if constexpr (Kind == SampleKind::Int16) {
        return qFromLittleEndian<qint16>(p) / 32768.0;
    } else if constexpr (Kind == SampleKind::Int24) {
        // The three bytes go into the top of the word, so that shifting back by 8 copies the sign
        // bit down: FF FF FF becomes -1, not 16777215.
        const qint32 v = qint32(quint32(p[0]) << 8 | quint32(p[1]) << 16 | quint32(p[2]) << 24) >> 8;
        return v / 8388608.0;
    } else if constexpr (Kind == SampleKind::Int32) {
        return qFromLittleEndian<qint32>(p) / 2147483648.0;
    } else if constexpr (Kind == SampleKind::Float32) {
        const quint32 bits = qFromLittleEndian<quint32>(p);
        float f;
        // Copying the bits avoids reading an integer object through a float pointer, which is
        // undefined in C++.
        std::memcpy(&f, &bits, sizeof f);
        return finiteOrZero(f);
    } else {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return finiteOrZero(d);
    }
}

// Writes one point per step without bounds checks, so the three arrays must already hold
// frameCount / step entries, rounded up.
template<SampleKind Kind>
void fill(PlotPoints &points, const uchar *data, qint64 frameCount, int step, int frameBytes, int sampleBytes,
          bool mono, double secondsPerFrame, double &valueMin, double &valueMax)
{
    double *keys = points.keys.data();
    double *left = points.left.data();
    double *right = points.right.data();
    double lo = valueMin;
    double hi = valueMax;
    qint64 k = 0;
    for (qint64 i = 0; i < frameCount; i += step, ++k) {
        // Computed from the frame index rather than summed up, so rounding errors do not grow
        // along a long recording.
        keys[k] = secondsPerFrame * double(i);
        const uchar *frame = data + i * frameBytes;
        const double l = sampleAt<Kind>(frame);
        // Mono draws the same sample in both plots. With more than two channels, only the first
        // two are read.
        const double r = mono ? l : sampleAt<Kind>(frame + sampleBytes);
        left[k] = l;
        right[k] = r;
        lo = std::min(lo, std::min(l, r));
        hi = std::max(hi, std::max(l, r));
    }
    valueMin = lo;
    valueMax = hi;
}

} // namespace

// A smaller step draws more points: one minute at 44100 Hz has 2646000 frames, which is 132300
// points at step 20. Quality 1 and unknown values share that default.
int decimationStep(int graphQuality)
{
    switch (graphQuality) {
    case 0:
        return 50;
    case 2:
        return 10;
    case 3:
        return 1;
    default:
        return 20;
    }
}

SampleKind sampleKind(const WavFile &file)
{
    const int bits = file.bitsPerSample();
    // Float is tested first because 32 bits alone could mean either an integer or a float sample.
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

PlotPoints computePlotPoints(const WavFile &file, const QByteArray &data, int step, double *valueMin,
                             double *valueMax)
{
    PlotPoints points;
    const int fb = file.frameBytes();
    // Guards the divisions below; the value range is left as the caller set it.
    if (fb <= 0 || file.sampleRate() <= 0 || step <= 0)
        return points;

    // Integer division drops an incomplete frame at the end, so fill() never reads past the data.
    const qint64 frameCount = data.size() / fb;
    // Rounds up because frame 0 is always taken: 101 frames at step 20 give 6 points, the last at
    // frame 100.
    const qint64 pointCount = frameCount / step + (frameCount % step ? 1 : 0);
    points.frameCount = frameCount;
    points.keys.resize(int(pointCount));
    points.left.resize(int(pointCount));
    points.right.resize(int(pointCount));
    if (pointCount == 0)
        return points;

    const SampleKind kind = sampleKind(file);
    if (kind == SampleKind::Unsupported) {
        // Samples that cannot be read draw as silence over the recording's time.
        const double secondsPerFrame = 1.0 / file.sampleRate();
        for (qint64 k = 0; k < pointCount; ++k)
            points.keys[int(k)] = secondsPerFrame * double(k * step);
        return points;
    }

    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const int sampleBytes = file.bitsPerSample() / 8;
    const bool mono = file.numChannels() == 1;
    const double secondsPerFrame = 1.0 / file.sampleRate();
    // Both pointers are dereferenced from here on, so neither may be null.
    double &lo = *valueMin;
    double &hi = *valueMax;
    switch (kind) {
    case SampleKind::UInt8:
        fill<SampleKind::UInt8>(points, bytes, frameCount, step, fb, sampleBytes, mono, secondsPerFrame, lo, hi);
        break;
    case SampleKind::Int16:
        fill<SampleKind::Int16>(points, bytes, frameCount, step, fb, sampleBytes, mono, secondsPerFrame, lo, hi);
        break;
    case SampleKind::Int24:
        fill<SampleKind::Int24>(points, bytes, frameCount, step, fb, sampleBytes, mono, secondsPerFrame, lo, hi);
        break;
    case SampleKind::Int32:
        fill<SampleKind::Int32>(points, bytes, frameCount, step, fb, sampleBytes, mono, secondsPerFrame, lo, hi);
        break;
    case SampleKind::Float32:
        fill<SampleKind::Float32>(points, bytes, frameCount, step, fb, sampleBytes, mono, secondsPerFrame, lo, hi);
        break;
    case SampleKind::Float64:
        fill<SampleKind::Float64>(points, bytes, frameCount, step, fb, sampleBytes, mono, secondsPerFrame, lo, hi);
        break;
    case SampleKind::Unsupported:
        break;
    }
    return points;
}

AxisRange keyRange(const PlotPoints &points, int sampleRate)
{
    AxisRange range;
    if (points.keys.size() >= 2) {
        range.upper = points.keys.last();
    } else if (points.frameCount > 0 && sampleRate > 0) {
        // A single point has key 0 and would give an axis without width, so the recording's length
        // is used: 10 frames at 8000 Hz give 0.00125 s.
        range.upper = double(points.frameCount) / sampleRate;
    } else {
        range.upper = 1.0;
    }
    return range;
}

AxisRange valueRange(double valueMin, double valueMax)
{
    // Silence would otherwise give a range of zero height.
    if (valueMin == 0.0 && valueMax == 0.0)
        return {-1.0, 1.0};
    return {valueMin, valueMax};
}

int plotWidthFor(int durationMs, bool keepZoom, int oldPlotWidth, int oldDurationMs, int viewWidth)
{
    // Without a previous duration there are no pixels per second to keep.
    if (keepZoom && oldPlotWidth > viewWidth && oldDurationMs > 0) {
        // Scales the width with the duration, which keeps the pixels per second: 3000 pixels for
        // 60 s become 1500 for 30 s.
        const double width = oldPlotWidth * (double(durationMs) / oldDurationMs);
        // Limited before the cast, since converting a double too large for int is undefined.
        return width >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(width);
    }
    // One pixel per 50 ms, so a minute is 1200 pixels wide.
    return int(durationMs / 50.0);
}
