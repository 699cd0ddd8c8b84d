#include "core/analysis/monosignal.h"

#include <QCoreApplication>

#include <QFile>

#include "core/audio/wavfile.h"
#include "core/view/plotdata.h"

namespace {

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
    size_t out = from;
    for (size_t i = from; i < samples->size(); ++i) {
        const float x = (*samples)[i];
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
    const qint64 total = wavDataBytes(spans) / frameBytes;
    const bool halved = headers.sampleRate() > 32000;
    sampleRate(halved ? headers.sampleRate() / 2 : headers.sampleRate());
    float carry[2] = {0.0f, 0.0f};
    bool odd = false;
    constexpr qint64 block = 1 << 16;
    QByteArray bytes;
    std::vector<float> mixed;
    for (qint64 first = 0; first < total; first += block) {
        if (cancelled && cancelled->load()) {
            *reason = QStringLiteral("cancelled");
            return false;
        }
        if (!readWavFrames(in, spans, frameBytes, first, qMin(block, total - first), &bytes)) {
            *reason = QCoreApplication::translate("Analysis", "%1 ended before its samples did.").arg(path);
            return false;
        }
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
    signal->samples.clear();
    return streamMonoSignal(
        path, [signal](int rate) { signal->sampleRate = rate; },
        [signal](const float *samples, size_t count) {
            signal->samples.insert(signal->samples.end(), samples, samples + count);
        },
        reason, cancelled);
}
