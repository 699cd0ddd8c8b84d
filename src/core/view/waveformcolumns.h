#ifndef TARDIVOX_WAVEFORMCOLUMNS_H
#define TARDIVOX_WAVEFORMCOLUMNS_H

#include <QString>
#include <QVector>

#include <memory>

#include "core/view/waveformsummary.h"

// Where the pixel columns of a plot lie in the recording: column c covers frames
// [firstFrame + c * framesPerColumn, firstFrame + (c + 1) * framesPerColumn).
struct ColumnRange
{
    double firstFrame = 0.0;
    double framesPerColumn = 1.0;
    int count = 0;

    bool operator==(const ColumnRange &other) const
    {
        return firstFrame == other.firstFrame && framesPerColumn == other.framesPerColumn && count == other.count;
    }
};

// One channel's picture across the columns, full scale 1.0: the lowest and highest sample
// under each column, NaN where a column holds no frame.
struct ColumnPeaks
{
    QVector<float> min;
    QVector<float> max;
};

// The columns of both plots, from a recording's summary, or from its samples on disk where
// a column covers fewer frames than a block of the summary. The last columns asked for are
// kept, so that the two plots read the samples once.
class WaveformColumns
{
public:
    // samplesPath: the WAV file the summary was made from; empty draws from the summary alone.
    void setRecording(std::shared_ptr<const WaveformSummary> summary, const QString &samplesPath,
                      int finestBlock);
    void clear();

    const WaveformSummary *summary() const { return m_summary.get(); }
    // Columns this narrow are drawn from the samples.
    bool drawsSamples(const ColumnRange &range) const;
    const ColumnPeaks &peaks(int channel, const ColumnRange &range);

private:
    void fromSummary(const ColumnRange &range);
    bool fromSamples(const ColumnRange &range);

    std::shared_ptr<const WaveformSummary> m_summary;
    QString m_samplesPath;
    int m_finestBlock = 1;
    bool m_valid = false;
    ColumnRange m_range;
    ColumnPeaks m_peaks[2];
};

#endif // TARDIVOX_WAVEFORMCOLUMNS_H
