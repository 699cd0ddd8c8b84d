/*
 * Streams a WAV file through a FilterChain into a new one. The output's headers and byte count are
 * settled before any sample is filtered; writeWavFile() then gets a callback that reads, filters,
 * converts and hands over one block at a time. The chain at first gives out fewer frames than it
 * takes, so the callback counts fed and written frames separately.
 */
#include "core/filters/filteredwav.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <vector>

#include "core/audio/wavfile.h"
#include "core/filters/filterchain.h"
#include "core/playback/livesource.h"

namespace {

constexpr int blockFrames = 8192;

struct OutputFormat {
    bool isFloat;
    int bytesPerSample;
};

// A sample of 1.0 scales to 32768, one past the top of 16 bits, and is held at 32767. Float output
// is not limited, so peaks above 1.0 survive.
void putSamples(const float *stereo, int frames, const OutputFormat &format, QByteArray *bytes)
{
    bytes->resize(frames * 2 * format.bytesPerSample);
    char *out = bytes->data();
    for (int i = 0; i < 2 * frames; ++i) {
        if (format.isFloat) {
            qToLittleEndian<float>(stereo[i], out + 4 * i);
        } else {
            // The reader's scale (1/32768), so that untouched samples come back as they were.
            const int value = qBound(-32768, int(std::lround(stereo[i] * 32768.0f)), 32767);
            qToLittleEndian<qint16>(qint16(value), out + 2 * i);
        }
    }
}

} // namespace

bool writeFilteredWav(const FilteredWavJob &job, QString *reason)
{
    LiveSource source;
    if (!source.open(job.source, reason))
        return false;
    WavFile sourceHeaders;
    QVector<WavDataSpan> spans;
    readWavHeaders(job.source, &sourceHeaders, &spans);
    const OutputFormat format{sourceHeaders.bitsPerSample() > 16 || sourceHeaders.isFloat(),
                              sourceHeaders.bitsPerSample() > 16 || sourceHeaders.isFloat() ? 4 : 2};
    const int rate = source.sampleRate();
    const int blockAlign = 2 * format.bytesPerSample;
    // In a WAV header 3 means IEEE float and 1 integer PCM. For 16-bit stereo at 44100 Hz,
    // blockAlign is 4 and the byte rate 176400.
    const WavFile headers(0, format.isFloat ? 3 : 1, 2, rate, rate * blockAlign, quint16(blockAlign),
                          quint16(8 * format.bytesPerSample), {WavChunk(QByteArrayLiteral("data"), QByteArray())});

    const qint64 frames = source.frames();
    FilterChain chain(rate);
    chain.setSettings(job.filters);
    const int latency = chain.latencyFrames();
    bool cancelled = false;
    StreamedData data;
    data.size = frames * blockAlign;
    data.write = [&](const std::function<bool(const char *, qint64)> &put) {
        std::vector<float> block(2 * size_t(blockFrames));
        QByteArray bytes;
        qint64 fed = 0, written = 0;
        while (written < frames) {
            if (job.cancel && job.cancel->load()) {
                cancelled = true;
                return false;
            }
            // The source, then silence for the filters' lateness to come out.
            int n = fed < frames ? source.read(block.data(), blockFrames) : 0;
            if (n <= 0) {
                if (fed < frames)
                    return false; // the source ended before its length
                // Capped at what is still owed. With 10000 frames and a latency of 1536, source
                // blocks of 8192 and 1808 are followed by 1536 frames of silence, giving 6656,
                // 1808 and 1536 frames out.
                n = int(qMin<qint64>(blockFrames, latency + frames - fed));
                if (n <= 0)
                    return false; // the filters gave out less than they took
                std::fill(block.begin(), block.begin() + 2 * n, 0.0f);
            }
            fed += n;
            const int got = chain.process(block.data(), n);
            const qint64 count = qMin<qint64>(got, frames - written);
            // Not an error: the chain may swallow a whole short block while it makes up its
            // latency.
            if (count <= 0)
                continue;
            putSamples(block.data(), int(count), format, &bytes);
            if (!put(bytes.constData(), bytes.size()))
                return false;
            written += count;
            if (job.progress)
                job.progress(double(written) / double(frames));
        }
        return true;
    };
    if (writeWavFile(headers, job.destination, data))
        return true;
    // Reached on cancel as well as on failure, so a partly written file is removed either way; the
    // flag set in the callback picks the message.
    QFile::remove(job.destination);
    if (reason) {
        *reason = cancelled ? QCoreApplication::translate("FilteredWav", "Cancelled.")
                            : QCoreApplication::translate("FilteredWav", "%1 could not be filtered into %2.")
                                  .arg(job.source, job.destination);
    }
    return false;
}
