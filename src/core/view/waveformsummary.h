#ifndef TARDIVOX_WAVEFORMSUMMARY_H
#define TARDIVOX_WAVEFORMSUMMARY_H

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

#include "core/audio/wavfile.h"
#include "core/view/plotdata.h"

// The lowest and highest sample of a stretch of frames, in 1/32768 of full scale: a
// picture needs no more, and a 16-bit recording is held exactly.
struct PeakSpan
{
    qint16 min = 0;
    qint16 max = 0;
};

class QFile;

// What the waveform plots are drawn from: per channel (the first two; a mono recording has
// one), the peaks of every block of frames at two block sizes. Made in one pass over the
// samples and never holds them: 60 minutes of stereo take 5 MB.
class WaveformSummary
{
public:
    static constexpr int fineBlockFrames = 256;
    static constexpr int coarseBlockFrames = 16384;

    // The samples of a data chunk.
    static WaveformSummary fromData(const WavFile &format, const QByteArray &data);
    // The samples of a WAV file, streamed from disk a block at a time. False, with the
    // summary left as it was, when the file cannot be read as readWavFile() would read it;
    // headers then gets the file's chunks, the data chunk empty.
    static bool fromFile(const QString &path, WaveformSummary *summary, WavFile *headers = nullptr);
    // Told the bytes of samples read so far and in all, a block at a time; returning false
    // stops the reading, which then fails.
    using ReadProgress = std::function<bool(qint64 readBytes, qint64 totalBytes)>;
    // The same from a file open for reading, read through its own position only.
    static bool fromFile(QFile &in, WaveformSummary *summary, WavFile *headers = nullptr,
                         const ReadProgress &progress = ReadProgress());

    qint64 frameCount() const { return m_frames; }
    int sampleRate() const { return m_rate; }
    // 1 for a mono recording (drawn in both plots), else 2.
    int channelCount() const { return m_channels; }
    // Whole milliseconds, as WavFile::lengthMs() counts them.
    int lengthMs() const;
    // The lowest and highest sample of the recording, full scale 1.0, both 0 when silent.
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }

    // The peaks of frames [first, end) of channel (0 or 1; a mono recording's only channel
    // for both), from the coarsest level whose blocks are no larger than the stretch and no
    // finer than finestBlock frames. The blocks at either end count whole, so no peak ever
    // falls between two stretches. Nothing (0, 0) for an empty or outside stretch.
    PeakSpan peaks(int channel, qint64 first, qint64 end, int finestBlock) const;

    // Bytes held.
    qint64 memoryBytes() const;

    class Builder;

private:
    struct Level
    {
        int blockFrames = 0;
        QVector<PeakSpan> spans[2];
    };
    const Level &levelFor(qint64 frames, int finestBlock) const;

    Level m_fine{fineBlockFrames, {}};
    Level m_coarse{coarseBlockFrames, {}};
    qint64 m_frames = 0;
    int m_rate = 0;
    int m_channels = 0;
    double m_min = 0.0;
    double m_max = 0.0;
};

// Makes a summary from frames given in order, in pieces of any size (a piece may end in the
// middle of a frame).
class WaveformSummary::Builder
{
public:
    explicit Builder(const WavFile &format);
    void add(const char *bytes, qint64 size);
    WaveformSummary finish();

private:
    void addFrames(const uchar *frames, qint64 count);
    void closeBlock();

    WaveformSummary m_summary;
    PlotLayout m_layout;
    QByteArray m_partial; // the start of a frame a piece ended in
    // The fine block being filled.
    double m_blockMin[2];
    double m_blockMax[2];
    int m_blockFill = 0;
    double m_min = 0.0;
    double m_max = 0.0;
};

// The finest block a graph quality draws from: 0 the coarse level alone, every other value
// the fine level, and the samples themselves where a pixel column covers fewer frames.
int finestBlockFrames(int graphQuality);

#endif // TARDIVOX_WAVEFORMSUMMARY_H
