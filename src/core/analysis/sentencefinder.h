#ifndef TARDIVOX_SENTENCEFINDER_H
#define TARDIVOX_SENTENCEFINDER_H

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <vector>

#include "core/subtitles/subtitleline.h"

// How a speech recording is split at its pauses.
struct SentenceSettings {
    // A frame is quiet below this many dB under the recording's loudness.
    double levelDb = -30.0;
    // Quiet for at least this long is a pause between two lines.
    double shortestPauseMs = 300.0;
    // A sound shorter than this alone (a click, a breath) is no line.
    double shortestLineMs = 200.0;
};

// The level of each 10 ms frame of a mono signal, fed a block at a time.
class FrameLevels
{
public:
    static constexpr double frameMs = 10.0;

    void start(int sampleRate);
    void feed(const float *samples, size_t count);
    // The last part frame counts as a frame.
    void finish();
    const std::vector<float> &rms() const { return m_rms; }

private:
    quint64 frameEnd(size_t frame) const;

    int m_rate = 1;
    quint64 m_seen = 0;
    quint64 m_frameEnd = 0;
    size_t m_filled = 0;
    double m_sum = 0.0;
    std::vector<float> m_rms;
};

// The lines of sound between the pauses of frame levels, without text: each from where
// its sound starts to where it ends. None for a silent recording.
// lengthMs, when known, bounds the last line.
SubtitleLines findSentences(const std::vector<float> &frameRms, const SentenceSettings &settings,
                            double lengthMs = -1.0);

// The same for a WAV file of plain samples (a working copy). progress gets 0 to 1; false,
// with the reason, when the file cannot be read or cancelled was set.
bool findSentencesInFile(const QString &wavPath, const SentenceSettings &settings, SubtitleLines *lines,
                         QString *reason, const std::function<void(double)> &progress = nullptr,
                         const std::atomic_bool *cancelled = nullptr);

#endif // TARDIVOX_SENTENCEFINDER_H
