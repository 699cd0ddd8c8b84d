/*
 * Turns the sample data of a WAV file into one channel of floats, averaged over the channels and,
 * above 32 kHz, halved in rate. There are two ways through it: streaming, which pushes a span
 * block by block into a sink, and MonoReader, which is opened once and then asked for stretches by
 * sample index. Both check the headers first, then read raw frames, mix them and halve them.
 * Streaming carries the filter's state from block to block, while MonoReader reads the
 * neighbouring frames again, so that over a whole file both yield the same samples.
 */
#include "core/analysis/monosignal.h"

#include <QCoreApplication>

#include <QFile>

#include <cmath>

#include "core/audio/wavfile.h"
#include "core/view/plotdata.h"

namespace {

// Appends one averaged value per whole frame to out without clearing it; bytes short of a frame at
// the end are dropped. Stereo samples of 0.5 and -0.1 give 0.2.
template <SampleKind Kind>
void mixFrames(const QByteArray &bytes, int frameBytes, int channels, int sampleBytes, std::vector<float> *out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 frames = bytes.size() / frameBytes;
    const double scale = 1.0 / channels;
    for (qint64 i = 0; i < frames; ++i) {
        const uchar *frame = p + i * frameBytes;
        double sum = 0.0;
        for (int c = 0; c < channels; ++c)
            sum += plotdetail::sampleAt<Kind>(frame + c * sampleBytes);
        out->push_back(float(sum * scale));
    }
}

void mix(SampleKind kind, const QByteArray &bytes, int frameBytes, int channels, int sampleBytes,
         std::vector<float> *out)
{
    // The kind is chosen once per block, so the loop over the samples is compiled for a fixed
    // format.
    switch (kind) {
    case SampleKind::UInt8: return mixFrames<SampleKind::UInt8>(bytes, frameBytes, channels, sampleBytes, out);
    case SampleKind::Int16: return mixFrames<SampleKind::Int16>(bytes, frameBytes, channels, sampleBytes, out);
    case SampleKind::Int24: return mixFrames<SampleKind::Int24>(bytes, frameBytes, channels, sampleBytes, out);
    case SampleKind::Int32: return mixFrames<SampleKind::Int32>(bytes, frameBytes, channels, sampleBytes, out);
    case SampleKind::Float32: return mixFrames<SampleKind::Float32>(bytes, frameBytes, channels, sampleBytes, out);
    case SampleKind::Float64: return mixFrames<SampleKind::Float64>(bytes, frameBytes, channels, sampleBytes, out);
    case SampleKind::Unsupported: return;
    }
}

// Half the rate, through a (1 2 1)/4 low-pass: what the analyses hear lies below a quarter of
// the rate, and an hour of stereo at 44.1 kHz is then 320 MB of floats, not 635 MB.
void halve(std::vector<float> *samples, size_t from, float *carry, bool *odd)
{
    // Works in place: at most one value is written for two read, so out never overtakes i. carry
    // holds the two frames before x, and odd tells whether x completes an output; both must
    // survive between blocks, or each seam would lose its neighbours.
    size_t out = from;
    for (size_t i = from; i < samples->size(); ++i) {
        const float x = (*samples)[i];
        // From a fresh start frame 0 gives nothing, frame 1 gives 0.5 f0 + 0.25 f1, and frame 3
        // gives 0.25 f1 + 0.5 f2 + 0.25 f3: output j is centred on frame 2j. An odd last frame
        // yields no output.
        if (*odd)
            (*samples)[out++] = 0.25f * carry[0] + 0.5f * carry[1] + 0.25f * x;
        carry[0] = carry[1];
        carry[1] = x;
        *odd = !*odd;
    }
    samples->resize(out);
}

} // namespace

bool streamMonoSignal(const QString &path, const std::function<void(int sampleRate)> &sampleRate,
                      const MonoSink &sink, QString *reason, const std::atomic_bool *cancelled)
{
    return streamMonoSpan(path, 0.0, -1.0, sampleRate, sink, reason, cancelled);
}

bool streamMonoSpan(const QString &path, double startMs, double endMs,
                    const std::function<void(int sampleRate)> &sampleRate, const MonoSink &sink, QString *reason,
                    const std::atomic_bool *cancelled)
{
    QFile in(path);
    WavFile headers;
    QVector<WavDataSpan> spans;
    if (!in.open(QIODevice::ReadOnly) || !readWavHeaders(in, &headers, &spans)) {
        *reason = QCoreApplication::translate("Analysis", "%1 could not be read as a WAV file.").arg(path);
        return false;
    }
    const SampleKind kind = sampleKind(headers);
    const int frameBytes = headers.frameBytes();
    const int channels = headers.numChannels();
    if (kind == SampleKind::Unsupported || frameBytes <= 0 || channels <= 0 || headers.sampleRate() <= 0) {
        *reason = QCoreApplication::translate("Analysis", "%1 holds samples that cannot be analysed.").arg(path);
        return false;
    }
    const qint64 frames = wavDataBytes(spans) / frameBytes;
    // Clamped to the file, so a span reaching past the end stops there: at 44.1 kHz, 1500 ms is
    // frame 66150.
    const auto frameAt = [&headers, frames](double ms) {
        return qBound<qint64>(0, qint64(std::llround(ms / 1000.0 * headers.sampleRate())), frames);
    };
    const qint64 total = endMs < 0.0 ? frames : frameAt(endMs);
    const bool halved = headers.sampleRate() > 32000;
    // The sink's rate is told before the first samples, and also for an empty span, which succeeds
    // without the sink being called.
    sampleRate(halved ? headers.sampleRate() / 2 : headers.sampleRate());
    float carry[2] = {0.0f, 0.0f};
    bool odd = false;
    constexpr qint64 block = 1 << 16;
    QByteArray bytes;
    std::vector<float> mixed;
    for (qint64 first = frameAt(startMs); first < total; first += block) {
        // Checked between blocks, so a cancel takes effect after one block at most; one that comes
        // during the last block still returns true.
        if (cancelled && cancelled->load()) {
            *reason = QStringLiteral("cancelled");
            return false;
        }
        if (!readWavFrames(in, spans, frameBytes, first, qMin(block, total - first), &bytes)) {
            *reason = QCoreApplication::translate("Analysis", "%1 ended before its samples did.").arg(path);
            return false;
        }
        // mix() appends, so the last block must go first; the sink's pointer is therefore good
        // only during its call.
        mixed.clear();
        mix(kind, bytes, frameBytes, channels, headers.bitsPerSample() / 8, &mixed);
        if (halved)
            halve(&mixed, 0, carry, &odd);
        sink(mixed.data(), mixed.size());
    }
    return true;
}

bool readMonoSignal(const QString &path, MonoSignal *signal, QString *reason, const std::atomic_bool *cancelled)
{
    // The sink below appends. After a failure or a cancel, the samples read so far stay in signal.
    signal->samples.clear();
    return streamMonoSignal(
        path, [signal](int rate) { signal->sampleRate = rate; },
        [signal](const float *samples, size_t count) {
            signal->samples.insert(signal->samples.end(), samples, samples + count);
        },
        reason, cancelled);
}

bool MonoReader::open(const QString &path, QString *reason)
{
    m_path = path;
    // QFile must be closed before its name is changed, as the reader may be opened again.
    m_in.close();
    m_in.setFileName(path);
    WavFile headers;
    if (!m_in.open(QIODevice::ReadOnly) || !readWavHeaders(m_in, &headers, &m_spans)) {
        *reason = QStringLiteral("%1 could not be read as a WAV file.").arg(path);
        return false;
    }
    m_kind = sampleKind(headers);
    m_frameBytes = headers.frameBytes();
    m_channels = headers.numChannels();
    m_sampleBytes = headers.bitsPerSample() / 8;
    if (m_kind == SampleKind::Unsupported || m_frameBytes <= 0 || m_channels <= 0 || headers.sampleRate() <= 0) {
        *reason = QStringLiteral("%1 holds samples that cannot be analysed.").arg(path);
        return false;
    }
    m_frames = wavDataBytes(m_spans) / m_frameBytes;
    m_halved = headers.sampleRate() > 32000;
    m_rate = m_halved ? headers.sampleRate() / 2 : headers.sampleRate();
    // Rounded down, as halve() gives nothing for an odd last frame.
    m_count = m_halved ? m_frames / 2 : m_frames;
    return true;
}

bool MonoReader::read(qint64 first, qint64 count, std::vector<float> *out, QString *reason)
{
    // Positions outside the recording keep this silence, so out has count samples even where first
    // is negative or the end is passed.
    out->assign(size_t(qMax<qint64>(0, count)), 0.0f);
    // The frames that make the samples: with the halving, sample j is (1 2 1)/4 about frame 2j,
    // as streamMonoSignal() makes it.
    const int step = m_halved ? 2 : 1;
    // Halved, samples 10 to 13 need frames 19 to 27: from is 19 and to, exclusive, is 28.
    const qint64 from = qBound<qint64>(0, first * step - (m_halved ? 1 : 0), m_frames);
    const qint64 to = qBound<qint64>(0, (first + count) * step, m_frames);
    if (to <= from)
        return true;
    if (!readWavFrames(m_in, m_spans, m_frameBytes, from, to - from, &m_bytes)) {
        *reason = QStringLiteral("%1 ended before its samples did.").arg(m_path);
        return false;
    }
    m_mixed.clear();
    mix(m_kind, m_bytes, m_frameBytes, m_channels, m_sampleBytes, &m_mixed);
    // Frames not read count as zero, such as frame -1 for sample 0, matching the empty carry that
    // streaming starts with.
    const auto frame = [this, from](qint64 f) {
        return f >= from && f - from < qint64(m_mixed.size()) ? m_mixed[size_t(f - from)] : 0.0f;
    };
    for (qint64 i = 0; i < count; ++i) {
        const qint64 j = first + i;
        if (j < 0 || j >= m_count)
            continue;
        (*out)[size_t(i)] = m_halved ? 0.25f * frame(2 * j - 1) + 0.5f * frame(2 * j) + 0.25f * frame(2 * j + 1)
                                     : frame(j);
    }
    return true;
}
