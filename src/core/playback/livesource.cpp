/*
 * Serves a WAV file's frames one block at a time. open() checks the headers and fixes the frame
 * layout, seek() moves the position, and read() loads the block at that position, converts it to
 * stereo floats and moves on. They share the spans, layout and frame counts that close() clears,
 * so with no file open read() gives 0.
 */
#include "core/playback/livesource.h"

#include <QCoreApplication>

#include <algorithm>

bool LiveSource::open(const QString &path, QString *reason)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *reason = QCoreApplication::translate("LiveEngine", "Cannot open %1: %2").arg(path, m_file.errorString());
        return false;
    }
    QString why;
    if (!readWavHeaders(path, &m_headers, &m_spans))
        why = QCoreApplication::translate("LiveEngine", "it is not a WAV file that can be read");
    else if (m_spans.isEmpty())
        why = QCoreApplication::translate("LiveEngine", "it has no audio data");
    else if (sampleKind(m_headers) == SampleKind::Unsupported)
        why = QCoreApplication::translate("LiveEngine", "its sample format cannot be played");
    if (!why.isEmpty()) {
        *reason = QCoreApplication::translate("LiveEngine", "Cannot play %1: %2").arg(path, why);
        close();
        return false;
    }
    m_layout = frameLayout(m_headers);
    // Whole frames only: 10 bytes of data in 4-byte frames count as 2.
    m_frames = wavDataBytes(m_spans) / m_layout.frameBytes;
    m_rate = m_headers.sampleRate();
    return true;
}

void LiveSource::close()
{
    m_file.close();
    m_headers = WavFile();
    m_spans.clear();
    m_layout = PlotLayout();
    m_frames = m_position = 0;
    m_rate = 0;
}

void LiveSource::seek(qint64 frame)
{
    m_position = qBound<qint64>(0, frame, m_frames);
}

int LiveSource::read(float *out, int n)
{
    // The last block is shorter: at position 900 of 1000, n = 256 gives 100. A failed read leaves
    // the position where it was.
    const int count = int(std::min<qint64>(n, m_frames - m_position));
    if (count <= 0 || !readWavFrames(m_file, m_spans, m_layout.frameBytes, m_position, count, &m_block))
        return 0;
    double lo = 0.0;
    double hi = 0.0;
    PlotLayout block = m_layout;
    block.frameCount = block.pointCount = count;
    forEachPlotPoint(block, m_block, &lo, &hi, [out](qint64 k, double, double left, double right) {
        out[2 * k] = float(left);
        out[2 * k + 1] = float(right);
    });
    m_position += count;
    return count;
}
