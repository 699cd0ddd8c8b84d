/*
 * Reduces a recording's samples to lowest and highest values per block, at a fine and a coarse
 * block size, and answers peak queries from those. Bytes from memory or disk go to Builder::add(),
 * which cuts them into whole frames; addFrames() fills the current fine block, and closeBlock()
 * stores it and folds it into the coarse level. finish() comes last: it closes the block still
 * being filled and moves the summary out, so a builder makes one summary.
 */
#include "core/view/waveformsummary.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// 64 fine blocks make one coarse block.
constexpr int coarseFineRatio = WaveformSummary::coarseBlockFrames / WaveformSummary::fineBlockFrames;
constexpr qint64 readBlockBytes = 1 << 20;

// The low end rounds down and the high end up, so a stored span never shrinks below what the
// samples reached. The clamp matters at full scale: 1.0 would give 32768, one more than qint16
// holds.
qint16 quantizeDown(double v)
{
    return qint16(std::clamp(std::floor(v * 32768.0), -32768.0, 32767.0));
}

qint16 quantizeUp(double v)
{
    return qint16(std::clamp(std::ceil(v * 32768.0), -32768.0, 32767.0));
}

// Lowest and highest of each channel over count frames, as 16-bit lanes: the common case of
// 16-bit stereo or mono, which a compiler turns into vector instructions.
void accumulate16(const uchar *p, qint64 count, int channels, double *lo, double *hi)
{
    qint16 mn[16];
    qint16 mx[16];
    std::fill(mn, mn + 16, std::numeric_limits<qint16>::max());
    std::fill(mx, mx + 16, std::numeric_limits<qint16>::min());
    const qint64 samples = count * channels;
    qint64 i = 0;
    for (; i + 16 <= samples; i += 16) {
        qint16 v[16];
        // Copied rather than cast, as p need not be aligned for qint16.
        std::memcpy(v, p + 2 * i, sizeof v);
        for (int k = 0; k < 16; ++k) {
            mn[k] = std::min(mn[k], v[k]);
            mx[k] = std::max(mx[k], v[k]);
        }
    }
    // 16 lanes hold whole frames of one or two channels: lane k is channel k % channels.
    for (int k = 0; i < samples; ++i, ++k) {
        qint16 v;
        std::memcpy(&v, p + 2 * i, sizeof v);
        mn[k] = std::min(mn[k], v);
        mx[k] = std::max(mx[k], v);
    }
    // In stereo the even lanes are the left channel and the odd ones the right. The results are
    // joined to what lo and hi already hold, so a block can be gathered over several calls.
    for (int k = 0; k < 16; ++k) {
        const int c = k % channels;
        lo[c] = std::min(lo[c], mn[k] / 32768.0);
        hi[c] = std::max(hi[c], mx[k] / 32768.0);
    }
}

// The sample kind is a template argument, so the loop has no switch to pass for each sample.
// Stepping by frameBytes skips channels beyond the first two.
template<SampleKind Kind>
void accumulateAny(const PlotLayout &layout, const uchar *p, qint64 count, double *lo, double *hi)
{
    for (qint64 i = 0; i < count; ++i) {
        const uchar *frame = p + i * layout.frameBytes;
        const double l = plotdetail::sampleAt<Kind>(frame);
        lo[0] = std::min(lo[0], l);
        hi[0] = std::max(hi[0], l);
        if (!layout.mono) {
            const double r = plotdetail::sampleAt<Kind>(frame + layout.sampleBytes);
            lo[1] = std::min(lo[1], r);
            hi[1] = std::max(hi[1], r);
        }
    }
}

void accumulate(const PlotLayout &layout, const uchar *p, qint64 count, double *lo, double *hi)
{
    const int channels = layout.mono ? 1 : 2;
    switch (layout.kind) {
    case SampleKind::Int16:
        // The lanes need frames packed with nothing but the channels drawn. A six-channel 16-bit
        // frame has 12 bytes, not 4, and takes the stepping loop instead.
        if (layout.frameBytes == 2 * channels)
            return accumulate16(p, count, channels, lo, hi);
        return accumulateAny<SampleKind::Int16>(layout, p, count, lo, hi);
    case SampleKind::UInt8:
        return accumulateAny<SampleKind::UInt8>(layout, p, count, lo, hi);
    case SampleKind::Int24:
        return accumulateAny<SampleKind::Int24>(layout, p, count, lo, hi);
    case SampleKind::Int32:
        return accumulateAny<SampleKind::Int32>(layout, p, count, lo, hi);
    case SampleKind::Float32:
        return accumulateAny<SampleKind::Float32>(layout, p, count, lo, hi);
    case SampleKind::Float64:
        return accumulateAny<SampleKind::Float64>(layout, p, count, lo, hi);
    case SampleKind::Unsupported:
        return accumulateAny<SampleKind::Unsupported>(layout, p, count, lo, hi);
    }
}

PeakSpan joined(PeakSpan a, PeakSpan b)
{
    return {std::min(a.min, b.min), std::max(a.max, b.max)};
}

} // namespace

WaveformSummary WaveformSummary::fromData(const WavFile &format, const QByteArray &data)
{
    Builder builder(format);
    builder.add(data.constData(), data.size());
    return builder.finish();
}

bool WaveformSummary::fromFile(const QString &path, WaveformSummary *summary, WavFile *headers)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) && fromFile(in, summary, headers);
}

bool WaveformSummary::fromFile(QFile &in, WaveformSummary *summary, WavFile *headers, const ReadProgress &progress)
{
    // Results are gathered in locals and handed out after the last block, so a failed or stopped
    // read leaves the caller's summary untouched.
    WavFile record;
    QVector<WavDataSpan> spans;
    if (!readWavHeaders(in, &record, &spans))
        return false;
    qint64 total = 0, read = 0;
    for (const WavDataSpan &span : qAsConst(spans))
        total += span.size;
    Builder builder(record);
    QByteArray block(int(readBlockBytes), Qt::Uninitialized);
    // One builder takes all spans in order, so a frame cut by the end of one span is completed
    // from the next.
    for (const WavDataSpan &span : qAsConst(spans)) {
        if (!in.seek(span.offset))
            return false;
        for (qint64 done = 0; done < span.size;) {
            const qint64 want = std::min(readBlockBytes, span.size - done);
            // A short read counts as failure, so a truncated file never yields a partial summary.
            if (in.read(block.data(), want) != want)
                return false;
            builder.add(block.constData(), want);
            done += want;
            read += want;
            if (progress && !progress(read, total))
                return false;
        }
    }
    *summary = builder.finish();
    if (headers)
        *headers = record;
    return true;
}

int WaveformSummary::lengthMs() const
{
    if (m_rate <= 0)
        return 0;
    // The cast to qint64 drops the fraction: 100000 frames at 44100 Hz are 2267.57 ms and count as
    // 2267.
    const double ms = double(qint64(double(m_frames) * (1000.0 / m_rate)));
    return ms >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(ms);
}

const WaveformSummary::Level &WaveformSummary::levelFor(qint64 frames, int finestBlock) const
{
    // A finestBlock of coarseBlockFrames forces the coarse level for every stretch; with smaller
    // values the stretch's length decides, so 300 frames use the fine one.
    return frames >= coarseBlockFrames || finestBlock >= coarseBlockFrames ? m_coarse : m_fine;
}

PeakSpan WaveformSummary::peaks(int channel, qint64 first, qint64 end, int finestBlock) const
{
    first = std::max<qint64>(first, 0);
    end = std::min(end, m_frames);
    if (first >= end || m_channels == 0)
        return {};
    const Level &level = levelFor(end - first, finestBlock);
    const QVector<PeakSpan> &spans = level.spans[m_channels == 1 ? 0 : std::clamp(channel, 0, 1)];
    // end is exclusive, hence end - 1: on the fine level frames 200 to 600 touch blocks 0 to 2,
    // while 256 to 512 touch block 1 alone.
    const qint64 last = std::min<qint64>((end - 1) / level.blockFrames, spans.size() - 1);
    PeakSpan result = spans.at(int(first / level.blockFrames));
    for (qint64 b = first / level.blockFrames + 1; b <= last; ++b)
        result = joined(result, spans.at(int(b)));
    return result;
}

qint64 WaveformSummary::memoryBytes() const
{
    qint64 bytes = sizeof *this;
    for (const Level *level : {&m_fine, &m_coarse}) {
        // Capacity, not size, since reserved but unused room is held as well.
        for (const QVector<PeakSpan> &spans : level->spans)
            bytes += qint64(spans.capacity()) * qint64(sizeof(PeakSpan));
    }
    return bytes;
}

WaveformSummary::Builder::Builder(const WavFile &format)
{
    m_layout = frameLayout(format);
    m_summary.m_rate = format.sampleRate();
    // A layout without a frame size gives 0 channels; add() then ignores all bytes and peaks()
    // returns an empty span.
    m_summary.m_channels = m_layout.frameBytes > 0 ? (m_layout.mono ? 1 : 2) : 0;
    // Infinities let the first sample of a block replace both ends.
    std::fill(m_blockMin, m_blockMin + 2, std::numeric_limits<double>::infinity());
    std::fill(m_blockMax, m_blockMax + 2, -std::numeric_limits<double>::infinity());
}

void WaveformSummary::Builder::add(const char *bytes, qint64 size)
{
    const int frameBytes = m_layout.frameBytes;
    if (frameBytes <= 0 || size <= 0)
        return;
    const auto *p = reinterpret_cast<const uchar *>(bytes);
    if (!m_partial.isEmpty()) {
        // Complete the frame the last piece ended in.
        const qint64 take = std::min<qint64>(frameBytes - m_partial.size(), size);
        // With 4-byte frames and 3 bytes kept, 1 byte is taken here and the rest of the piece goes
        // on below.
        m_partial.append(bytes, int(take));
        p += take;
        size -= take;
        // The piece was too short to complete the frame; the bytes wait for the next call.
        if (m_partial.size() < frameBytes)
            return;
        addFrames(reinterpret_cast<const uchar *>(m_partial.constData()), 1);
        m_partial.clear();
    }
    const qint64 frames = size / frameBytes;
    addFrames(p, frames);
    const qint64 rest = size - frames * frameBytes;
    // This constructor copies the bytes, which is needed because fromFile() overwrites its buffer
    // with the next read.
    if (rest > 0)
        m_partial = QByteArray(reinterpret_cast<const char *>(p + frames * frameBytes), int(rest));
}

void WaveformSummary::Builder::addFrames(const uchar *frames, qint64 count)
{
    while (count > 0) {
        // Stops at the block's end: with 200 frames filled and 100 to come, 56 close this block
        // and 44 start the next.
        const qint64 take = std::min<qint64>(count, fineBlockFrames - m_blockFill);
        accumulate(m_layout, frames, take, m_blockMin, m_blockMax);
        m_blockFill += int(take);
        m_summary.m_frames += take;
        frames += take * m_layout.frameBytes;
        count -= take;
        if (m_blockFill == fineBlockFrames)
            closeBlock();
    }
}

void WaveformSummary::Builder::closeBlock()
{
    // finish() also calls this when the last block came out exactly full and is already stored.
    if (m_blockFill == 0)
        return;
    for (int c = 0; c < m_summary.m_channels; ++c) {
        // The overall range is taken before quantising. It starts from 0, so m_min is never above
        // 0 and m_max never below.
        m_min = std::min(m_min, m_blockMin[c]);
        m_max = std::max(m_max, m_blockMax[c]);
        const PeakSpan span{quantizeDown(m_blockMin[c]), quantizeUp(m_blockMax[c])};
        m_summary.m_fine.spans[c].append(span);
        // Every coarse block is the join of the fine blocks it covers.
        QVector<PeakSpan> &coarse = m_summary.m_coarse.spans[c];
        // Size less one is the index of the fine block just added: 0, 64 and 128 open a coarse
        // block, the others widen the last one.
        if ((m_summary.m_fine.spans[c].size() - 1) % coarseFineRatio == 0)
            coarse.append(span);
        else
            coarse.last() = joined(coarse.last(), span);
        m_blockMin[c] = std::numeric_limits<double>::infinity();
        m_blockMax[c] = -std::numeric_limits<double>::infinity();
    }
    m_blockFill = 0;
}

WaveformSummary WaveformSummary::Builder::finish()
{
    // The last block may be shorter than 256 frames. Bytes of an incomplete frame still in
    // m_partial are not counted.
    closeBlock();
    m_summary.m_min = m_min;
    m_summary.m_max = m_max;
    for (int c = 0; c < 2; ++c) {
        // Gives back the spare room left by appending, as the summary grows no further.
        m_summary.m_fine.spans[c].squeeze();
        m_summary.m_coarse.spans[c].squeeze();
    }
    // A member is not moved on return by itself; without std::move the summary would be copied.
    return std::move(m_summary);
}

int finestBlockFrames(int graphQuality)
{
    // 1 is below both block sizes, so it leaves the choice of level to the stretch's length.
    return graphQuality == 0 ? WaveformSummary::coarseBlockFrames : 1;
}
