/*
 * Computes the lowest and highest sample under each pixel column for both channels and keeps the
 * last result. peaks is the way in: for a new range it tries the samples on disk when the columns
 * are narrow enough, and otherwise, or when that fails, uses the summary. setRecording drops the
 * kept result, so columns of one recording are not shown for another.
 */
#include "core/view/waveformcolumns.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 framesPerRead = 65536;

void resetPeaks(ColumnPeaks *peaks, int count)
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    peaks->min.fill(none, count);
    peaks->max.fill(none, count);
}

} // namespace

void WaveformColumns::setRecording(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath,
                                   int finestBlock)
{
    m_summary = std::move(summary);
    m_samplesPath = samplesPath;
    m_finestBlock = finestBlock;
    m_valid = false;
}

void WaveformColumns::clear()
{
    setRecording(nullptr, QString(), 1);
}

bool WaveformColumns::drawsSamples(const ColumnRange &range) const
{
    // A finest block as large as the summary's fine blocks keeps drawing on the summary, however
    // narrow the columns get.
    return !m_samplesPath.isEmpty() && m_finestBlock < WaveformSummary::fineBlockFrames
           && range.framesPerColumn < WaveformSummary::fineBlockFrames;
}

const ColumnPeaks &WaveformColumns::peaks(int channel, const ColumnRange &range)
{
    // Both channels are filled together, so asking for the second with the same range reads
    // nothing. The returned reference is to a member that the next call with another range
    // overwrites.
    if (!m_valid || !(range == m_range)) {
        m_range = range;
        m_valid = true;
        // A state file that cannot be read is still drawn, from its summary.
        if (!drawsSamples(range) || !fromSamples(range))
            fromSummary(range);
    }
    return m_peaks[std::clamp(channel, 0, 1)];
}

void WaveformColumns::fromSummary(const ColumnRange &range)
{
    // This also wipes columns that a failed fromSamples had already filled.
    for (ColumnPeaks &peaks : m_peaks)
        resetPeaks(&peaks, range.count);
    if (!m_summary)
        return;
    const qint64 frames = m_summary->frameCount();
    for (int c = 0; c < range.count; ++c) {
        const qint64 first = qint64(std::floor(range.firstFrame + c * range.framesPerColumn));
        // A column narrower than a frame shows the frame it lies on.
        const qint64 end = std::max(first + 1, qint64(std::floor(range.firstFrame + (c + 1) * range.framesPerColumn)));
        // A column wholly before or after the recording keeps its NaN.
        if (std::min(end, frames) <= std::max<qint64>(first, 0))
            continue;
        for (int ch = 0; ch < 2; ++ch) {
            const PeakSpan span = m_summary->peaks(ch, first, end, m_finestBlock);
            m_peaks[ch].min[c] = span.min / 32768.0f;
            m_peaks[ch].max[c] = span.max / 32768.0f;
        }
    }
}

bool WaveformColumns::fromSamples(const ColumnRange &range)
{
    WavFile headers;
    QVector<WavDataSpan> spans;
    if (!readWavHeaders(m_samplesPath, &headers, &spans))
        return false;
    QFile in(m_samplesPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const PlotLayout whole = frameLayout(headers);
    const qint64 total = whole.frameBytes > 0 ? wavDataBytes(spans) / whole.frameBytes : 0;

    for (ColumnPeaks &peaks : m_peaks)
        resetPeaks(&peaks, range.count);
    const qint64 start = std::max<qint64>(0, qint64(std::floor(range.firstFrame)));
    const qint64 end = std::min(total, qint64(std::ceil(range.firstFrame + range.count * range.framesPerColumn)));
    QByteArray bytes;
    // Reading in pieces bounds the memory used, whatever the range.
    for (qint64 at = start; at < end; at += framesPerRead) {
        const qint64 n = std::min(framesPerRead, end - at);
        if (!readWavFrames(in, spans, whole.frameBytes, at, n, &bytes))
            return false;
        // Only there because forEachPlotPoint needs a range to update; the result is not used.
        double lo = 0.0;
        double hi = 0.0;
        forEachPlotPoint(plotLayout(headers, bytes.size(), 1), bytes, &lo, &hi, [&](qint64 k, double, double l, double r) {
            // k counts from the start of this piece, hence at + k. With firstFrame 10.5 and 2
            // frames per column, frame 13 gives 1.25, so column 1, and frame 10 gives -0.25, which
            // the cast cuts to column 0.
            const int c = int((double(at + k) - range.firstFrame) / range.framesPerColumn);
            if (c < 0 || c >= range.count)
                return;
            const float values[2] = {float(l), float(r)};
            for (int ch = 0; ch < 2; ++ch) {
                float &mn = m_peaks[ch].min[c];
                float &mx = m_peaks[ch].max[c];
                // The first sample has to replace the NaN, since std::min with NaN as its first
                // argument would return NaN again.
                mn = std::isnan(mn) ? values[ch] : std::min(mn, values[ch]);
                mx = std::isnan(mx) ? values[ch] : std::max(mx, values[ch]);
            }
        });
    }
    return true;
}
