/*
 * Splits a recording into lines of sound in two stages. FrameLevels reduces a stream of samples to
 * one RMS value per 10 ms, called as start, then feed, then finish. findSentences needs the whole
 * list of levels at once, because the threshold between sound and quiet is derived from them.
 * findSentencesInFile joins the two, streaming a WAV file into the levels and keeping no samples
 * itself.
 */
#include "core/analysis/sentencefinder.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

#include "core/analysis/monosignal.h"
#include "core/audio/wavfile.h"

namespace {

// The recording's loudness: the level its loud frames reach, not its single loudest one (a
// click), and not its mean, which the pauses pull down.
constexpr double loudnessPercentile = 0.95;

float loudness(const std::vector<float> &frameRms)
{
    if (frameRms.empty())
        return 0.0f;
    // A copy, since the caller's levels must stay in time order. nth_element puts in place just
    // the one value needed: index 190 of 200 frames.
    std::vector<float> sorted = frameRms;
    const size_t at = std::min(sorted.size() - 1, size_t(double(sorted.size()) * loudnessPercentile));
    std::nth_element(sorted.begin(), sorted.begin() + qint64(at), sorted.end());
    return sorted[at];
}

// Frames [first, end) of sound as a line in ms, if it is long enough to be one.
void addLine(size_t first, size_t end, const SentenceSettings &settings, double lengthMs, SubtitleLines *lines)
{
    SubtitleLine line;
    line.startMs = double(first) * FrameLevels::frameMs;
    line.endMs = double(end) * FrameLevels::frameMs;
    // A negative length means unknown. The last frame may be a part one: in a recording of 1234 ms
    // it would end at 1240, which is cut to 1234.
    if (lengthMs >= 0.0)
        line.endMs = qMin(line.endMs, lengthMs);
    if (line.endMs - line.startMs >= settings.shortestLineMs)
        lines->append(line);
}

} // namespace

void FrameLevels::start(int sampleRate)
{
    m_rate = qMax(1, sampleRate);
    m_seen = 0;
    m_filled = 0;
    m_sum = 0.0;
    m_rms.clear();
    m_frameEnd = frameEnd(0);
}

quint64 FrameLevels::frameEnd(size_t frame) const
{
    // Frame boundaries on the sample nearest each 10 ms: at 22050 Hz a frame is 220 or 221
    // samples, and the lines' times do not drift from the recording's.
    return quint64(std::llround(double(frame + 1) * m_rate * frameMs / 1000.0));
}

void FrameLevels::feed(const float *samples, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        m_sum += double(samples[i]) * samples[i];
        ++m_filled;
        // m_seen counts from the start of the recording, not of the block, so a frame may begin in
        // one feed and end in a later one.
        if (++m_seen == m_frameEnd) {
            m_rms.push_back(float(std::sqrt(m_sum / double(m_filled))));
            m_filled = 0;
            m_sum = 0.0;
            m_frameEnd = frameEnd(m_rms.size());
        }
    }
}

void FrameLevels::finish()
{
    // Divided by the samples really there, so that a short tail is not measured too quiet.
    if (m_filled > 0)
        m_rms.push_back(float(std::sqrt(m_sum / double(m_filled))));
    m_filled = 0;
    m_sum = 0.0;
}

SubtitleLines findSentences(const std::vector<float> &frameRms, const SentenceSettings &settings, double lengthMs)
{
    SubtitleLines lines;
    const float loud = loudness(frameRms);
    // Written as a negation so that a NaN level is turned away as well.
    if (!(loud > 0.0f))
        return lines;
    // At -30 dB the factor is about 0.0316, so a loudness of 0.2 makes frames under about 0.0063
    // quiet.
    const float quiet = float(loud * std::pow(10.0, settings.levelDb / 20.0));
    // A pause a hair shorter than asked through rounding still counts.
    const size_t pauseFrames = std::max<size_t>(1, size_t(std::ceil(settings.shortestPauseMs / FrameLevels::frameMs - 1e-6)));
    bool inLine = false;
    size_t first = 0;
    size_t lastSound = 0;
    for (size_t i = 0; i < frameRms.size(); ++i) {
        // The second test keeps digital silence quiet even if a very low levelDb takes the
        // threshold down to 0.
        if (!(frameRms[i] >= quiet) || frameRms[i] <= 0.0f)
            continue;
        // A pause is measured when the next sound comes. With 30 pause frames, sound at 50 and
        // then 81 has 30 quiet frames between and starts a new line; at 80 there are 29 and the
        // line goes on.
        if (inLine && i - lastSound - 1 >= pauseFrames) {
            addLine(first, lastSound + 1, settings, lengthMs, &lines);
            inLine = false;
        }
        if (!inLine) {
            inLine = true;
            first = i;
        }
        lastSound = i;
    }
    if (inLine)
        addLine(first, lastSound + 1, settings, lengthMs, &lines);
    return lines;
}

bool findSentencesInFile(const QString &wavPath, const SentenceSettings &settings, SubtitleLines *lines,
                         QString *reason, const std::function<void(double)> &progress,
                         const std::atomic_bool *cancelled)
{
    WavFile headers;
    QVector<WavDataSpan> spans;
    if (!readWavHeaders(wavPath, &headers, &spans) || headers.frameBytes() <= 0 || headers.sampleRate() <= 0) {
        *reason = QStringLiteral("%1 could not be read as a WAV file.").arg(wavPath);
        return false;
    }
    const double frames = double(wavDataBytes(spans) / headers.frameBytes());
    const double lengthMs = frames * 1000.0 / headers.sampleRate();
    FrameLevels levels;
    // The stream may come at another rate than the file's: 441000 frames at 44100 Hz are 220500
    // samples at 22050, and progress is measured against those.
    double expected = frames;
    double fed = 0.0;
    const bool read = streamMonoSignal(
        wavPath,
        [&](int rate) {
            levels.start(rate);
            expected = frames * rate / headers.sampleRate();
        },
        [&](const float *samples, size_t count) {
            levels.feed(samples, count);
            fed += double(count);
            if (progress && expected > 0.0)
                progress(fed / expected);
        },
        reason, cancelled);
    if (!read)
        return false;
    // Closes the part frame, which must be in before rms() is read.
    levels.finish();
    *lines = findSentences(levels.rms(), settings, lengthMs);
    return true;
}
