#include "core/analysis/notestrip.h"

#include <algorithm>
#include <cmath>

#include <dsp/chromagram/ConstantQ.h>
#include <dsp/transforms/FFT.h>

namespace {

double noteHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Near a hop of 23 ms at 11025 Hz: the window and the hop of a frame of a few notes a second.
constexpr double hopTarget = 256.0 / 11025.0;
// A full-scale sine at a row's own frequency: half the mean of the Hamming window the
// kernel is weighted with, which qm-dsp divides by its length.
constexpr double fullScale = 0.27;

} // namespace

NoteStrip::NoteStrip(int sampleRate, qint64 samples)
{
    // Below twice C7's frequency the top rows would be aliases: no strip.
    if (sampleRate < minimumRate || samples <= 0)
        return;
    // C7 lies well below a quarter of 8 kHz; above 16 kHz only the kernels and FFTs grow.
    while (sampleRate / (m_decimation * 2) >= 8000)
        m_decimation *= 2;
    m_rate = sampleRate / m_decimation;
    m_hop = std::max(1, int(std::lround(hopTarget * m_rate)));
    const qint64 analysed = samples / m_decimation;
    m_columns = analysed > 0 ? (analysed - 1) / m_hop + 1 : 0;
    m_cells.assign(size_t(m_columns) * rowCount, 0);
    m_done.assign(size_t(chunkCount()), false);
}

NoteStrip NoteStrip::shape() const
{
    NoteStrip shape;
    shape.m_rate = m_rate;
    shape.m_decimation = m_decimation;
    shape.m_hop = m_hop;
    shape.m_columns = m_columns;
    return shape;
}

std::pair<int, int> NoteStrip::chunksBetween(double fromSeconds, double toSeconds) const
{
    if (m_columns <= 0 || toSeconds < fromSeconds)
        return {0, 0};
    const qint64 first = qBound<qint64>(0, qint64(std::ceil(fromSeconds / hopSeconds())), m_columns - 1);
    const qint64 last = qBound<qint64>(0, qint64(std::floor(toSeconds / hopSeconds())), m_columns - 1);
    return {int(first / chunkColumns), int(std::max(first, last) / chunkColumns) + 1};
}

bool NoteStrip::complete() const
{
    return std::all_of(m_done.begin(), m_done.end(), [](bool done) { return done; });
}

bool NoteStrip::covers(double fromSeconds, double toSeconds) const
{
    const auto [first, end] = chunksBetween(fromSeconds, toSeconds);
    for (int chunk = first; chunk < end; ++chunk) {
        if (!chunkDone(chunk))
            return false;
    }
    return true;
}

void NoteStrip::setChunk(int chunk, const std::vector<uint8_t> &cells)
{
    if (chunk < 0 || chunk >= chunkCount())
        return;
    const size_t at = size_t(chunk) * chunkColumns * rowCount;
    const size_t count = std::min(cells.size(), m_cells.size() - at);
    std::copy_n(cells.begin(), count, m_cells.begin() + qptrdiff(at));
    m_done[size_t(chunk)] = true;
}

int NoteStrip::loudestRow(qint64 column) const
{
    const uint8_t *cells = this->column(column);
    const uint8_t *loudest = std::max_element(cells, cells + rowCount);
    return *loudest > 0 ? int(loudest - cells) : -1;
}

struct NoteStripMaker::Transform {
    explicit Transform(const CQConfig &config)
        : cq(config), fft(cq.getfftlength()), length(cq.getfftlength())
    {
        cq.sparsekernel();
        frame.resize(size_t(length));
        re.resize(size_t(length));
        im.resize(size_t(length));
        mirroredRe.resize(size_t(length));
        mirroredIm.resize(size_t(length));
        cqRe.resize(size_t(cq.getK()));
        cqIm.resize(size_t(cq.getK()));
    }

    ConstantQ cq;
    FFTReal fft;
    int length;
    std::vector<double> frame, re, im, mirroredRe, mirroredIm, cqRe, cqIm;
};

NoteStripMaker::NoteStripMaker(const NoteStrip &layout)
    : m_layout(layout.shape())
{
    CQConfig config;
    config.FS = unsigned(std::max(1, layout.analysedRate()));
    config.min = noteHz(NoteStrip::lowestNote);
    // Half a semitone above the top row, so that it is a bin of its own.
    config.max = noteHz(NoteStrip::lowestNote + NoteStrip::rowCount - 0.5);
    config.BPO = 12;
    config.CQThresh = 0.0054;
    m_transform = std::make_unique<Transform>(config);
}

NoteStripMaker::~NoteStripMaker() = default;

std::pair<qint64, qint64> NoteStripMaker::samplesFor(int chunk) const
{
    const qint64 firstColumn = qint64(chunk) * NoteStrip::chunkColumns;
    const qint64 endColumn = std::min(firstColumn + NoteStrip::chunkColumns, m_layout.columnCount());
    const int half = m_transform->length / 2;
    const qint64 from = firstColumn * m_layout.hopSamples() - half;
    const qint64 to = (endColumn - 1) * m_layout.hopSamples() + half;
    // Each analysed sample is a triangle of the decimation's width about its own.
    const int d = m_layout.decimation();
    const qint64 first = from * d - (d - 1);
    return {first, to * d - first};
}

std::vector<uint8_t> NoteStripMaker::make(int chunk, const std::vector<float> &samples) const
{
    Transform &t = *m_transform;
    const int d = m_layout.decimation();
    const int hop = m_layout.hopSamples();
    const qint64 firstColumn = qint64(chunk) * NoteStrip::chunkColumns;
    const qint64 endColumn = std::min(firstColumn + NoteStrip::chunkColumns, m_layout.columnCount());
    const int half = t.length / 2;
    const qint64 from = firstColumn * hop - half;
    // Down to the analysed rate: a triangle, (1 2 1)/4 at a decimation of 2, as the mix's own halving.
    std::vector<double> analysed(size_t((endColumn - 1 - firstColumn) * hop + 2 * half), 0.0);
    for (size_t i = 0; i < analysed.size(); ++i) {
        double sum = 0.0;
        for (int k = -(d - 1); k <= d - 1; ++k) {
            const size_t at = i * size_t(d) + size_t(k + d - 1);
            if (at < samples.size())
                sum += double(d - std::abs(k)) * samples[at];
        }
        analysed[i] = sum / (double(d) * d);
    }
    std::vector<uint8_t> cells(size_t(endColumn - firstColumn) * NoteStrip::rowCount, 0);
    const double scale = 255.0 / -NoteStrip::floorDb;
    const int bins = std::min(int(t.cqRe.size()), NoteStrip::rowCount);
    for (qint64 c = firstColumn; c < endColumn; ++c) {
        // qm-dsp's kernels are centred on the frame's first sample (their halves swapped), so
        // the frame is too: its second half is what comes before the column's centre.
        const auto centre = analysed.begin() + qptrdiff(c * hop - from);
        std::copy_n(centre, half, t.frame.begin());
        std::copy_n(centre - half, half, t.frame.begin() + half);
        t.fft.forward(t.frame.data(), t.re.data(), t.im.data());
        // ConstantQ::process reads bin j at N - 1 - j (a conjugate one bin off: a row too
        // high in the lowest octave); given the spectrum mirrored so, it reads bin j.
        std::reverse_copy(t.re.begin(), t.re.end(), t.mirroredRe.begin());
        std::reverse_copy(t.im.begin(), t.im.end(), t.mirroredIm.begin());
        t.cq.process(t.mirroredRe.data(), t.mirroredIm.data(), t.cqRe.data(), t.cqIm.data());
        uint8_t *out = cells.data() + size_t(c - firstColumn) * NoteStrip::rowCount;
        for (int row = 0; row < bins; ++row) {
            const double magnitude = std::hypot(t.cqRe[size_t(row)], t.cqIm[size_t(row)]) / fullScale;
            const double db = magnitude > 0.0 ? 20.0 * std::log10(magnitude) : NoteStrip::floorDb;
            out[row] = uint8_t(std::lround(std::clamp(db - NoteStrip::floorDb, 0.0, -NoteStrip::floorDb) * scale));
        }
    }
    return cells;
}
