#ifndef TARDIVOX_PLOTDATA_H
#define TARDIVOX_PLOTDATA_H

#include <QByteArray>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/audio/wavfile.h"

// How the samples of a recording are turned into plot values.
enum class SampleKind { UInt8, Int16, Int24, Int32, Float32, Float64, Unsupported };
SampleKind sampleKind(const WavFile &file);

// Where the plotted frames of one data chunk lie: one frame out of every step,
// the first two channels (mono twice).
struct PlotLayout
{
    SampleKind kind = SampleKind::Unsupported;
    int step = 1;
    int frameBytes = 0;
    int sampleBytes = 0;
    bool mono = false;
    double secondsPerFrame = 0.0;
    // Frames in the chunk, a trailing partial frame left out.
    qint64 frameCount = 0;
    qint64 pointCount = 0;
};
PlotLayout plotLayout(const WavFile &file, qint64 dataSize, int step);
// Every frame of a file, its count left open: for readers that go a block at a time.
PlotLayout frameLayout(const WavFile &file);

// Calls point(k, key, left, right) for every plotted frame in order, key in
// seconds and values at full scale 1.0; samples that cannot be read are 0.
// valueMin and valueMax are lowered and raised to every value; callers start
// them at 0 so that the range always holds 0.
template<typename PointFn>
void forEachPlotPoint(const PlotLayout &layout, const QByteArray &data, double *valueMin, double *valueMax,
                      PointFn &&point);

// The points of one data chunk as three arrays.
struct PlotPoints
{
    QVector<double> keys;
    QVector<double> left;
    QVector<double> right;
    qint64 frameCount = 0;
};
PlotPoints computePlotPoints(const WavFile &file, const QByteArray &data, int step, double *valueMin,
                             double *valueMax);

struct AxisRange
{
    double lower = 0.0;
    double upper = 0.0;
};

// 0 to the last key; for a chunk without two points, the time the chunk
// spans, or one second when it spans none, so the axis never keeps an old range.
AxisRange keyRange(double lastKey, qint64 pointCount, qint64 frameCount, int sampleRate);
AxisRange keyRange(const PlotPoints &points, int sampleRate);
// valueMin to valueMax; -1 to 1 for silence, which would give no span.
AxisRange valueRange(double valueMin, double valueMax);

// Plot width for a recording: the old pixels per second after an edit of a
// zoomed-in recording, else 20 pixels per second, no wider than widestOpen.
int plotWidthFor(int durationMs, bool keepZoom, int oldPlotWidth, int oldDurationMs, int viewWidth,
                 int widestOpen);

namespace plotdetail {

inline double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

template<SampleKind Kind>
inline double sampleAt(const uchar *p)
{
    if constexpr (Kind == SampleKind::UInt8) {
        return (int(p[0]) - 128) / 128.0;
    } else if constexpr (Kind == SampleKind::Int16) {
        return qFromLittleEndian<qint16>(p) / 32768.0;
    } else if constexpr (Kind == SampleKind::Int24) {
        const qint32 v = qint32(quint32(p[0]) << 8 | quint32(p[1]) << 16 | quint32(p[2]) << 24) >> 8;
        return v / 8388608.0;
    } else if constexpr (Kind == SampleKind::Int32) {
        return qFromLittleEndian<qint32>(p) / 2147483648.0;
    } else if constexpr (Kind == SampleKind::Float32) {
        const quint32 bits = qFromLittleEndian<quint32>(p);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return finiteOrZero(f);
    } else if constexpr (Kind == SampleKind::Float64) {
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return finiteOrZero(d);
    } else {
        Q_UNUSED(p)
        return 0.0;
    }
}

template<SampleKind Kind, typename PointFn>
void fill(const PlotLayout &layout, const uchar *data, double &valueMin, double &valueMax, PointFn &point)
{
    double lo = valueMin;
    double hi = valueMax;
    const qint64 step = layout.step;
    qint64 k = 0;
    for (qint64 i = 0; i < layout.frameCount; i += step, ++k) {
        const uchar *frame = data + i * layout.frameBytes;
        const double l = sampleAt<Kind>(frame);
        const double r = layout.mono ? l : sampleAt<Kind>(frame + layout.sampleBytes);
        lo = std::min(lo, std::min(l, r));
        hi = std::max(hi, std::max(l, r));
        point(k, layout.secondsPerFrame * double(i), l, r);
    }
    valueMin = lo;
    valueMax = hi;
}

} // namespace plotdetail

template<typename PointFn>
void forEachPlotPoint(const PlotLayout &layout, const QByteArray &data, double *valueMin, double *valueMax,
                      PointFn &&point)
{
    using namespace plotdetail;
    if (layout.pointCount == 0 || qint64(data.size()) < layout.frameCount * layout.frameBytes)
        return;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    double &lo = *valueMin;
    double &hi = *valueMax;
    switch (layout.kind) {
    case SampleKind::UInt8:
        fill<SampleKind::UInt8>(layout, bytes, lo, hi, point);
        break;
    case SampleKind::Int16:
        fill<SampleKind::Int16>(layout, bytes, lo, hi, point);
        break;
    case SampleKind::Int24:
        fill<SampleKind::Int24>(layout, bytes, lo, hi, point);
        break;
    case SampleKind::Int32:
        fill<SampleKind::Int32>(layout, bytes, lo, hi, point);
        break;
    case SampleKind::Float32:
        fill<SampleKind::Float32>(layout, bytes, lo, hi, point);
        break;
    case SampleKind::Float64:
        fill<SampleKind::Float64>(layout, bytes, lo, hi, point);
        break;
    case SampleKind::Unsupported:
        fill<SampleKind::Unsupported>(layout, bytes, lo, hi, point);
        break;
    }
}

#endif // TARDIVOX_PLOTDATA_H
