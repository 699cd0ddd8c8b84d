#include "core/playback/liveoutput.h"

#include <QAudioOutput>
#include <QtEndian>

#include <algorithm>
#include <cmath>

#include "core/playback/liveproducer.h"

LiveOutput::LiveOutput(LiveProducer *producer, const LiveControls *controls, int sampleRate, QObject *parent)
    : QIODevice(parent)
    , m_producer(producer)
    , m_controls(controls)
    , m_gapFrames(std::max(1, sampleRate / 200))
    , m_leadLeft(std::max(1, sampleRate / 100))
{
}

qint64 LiveOutput::readData(char *data, qint64 maxSize)
{
    const int want = int(std::min<qint64>(maxSize / frameBytes, 1 << 16));
    if (want <= 0)
        return 0;
    // Qt's PulseAudio output asks for sound, then writes it: a stream killed in between
    // fails the write, which leaves the sound server's lock taken for good (the program
    // then hangs at the next output opened, and at exit). Its writable size, read again
    // here, has turned negative once the kill has come in.
    if (m_audio && m_audio->bytesFree() < 0)
        return 0;
    m_buffer.resize(2 * size_t(want));
    if (m_fadeLeft == 0) {
        // Kept apart from the producer's frames: a resume goes on where the fade left it.
        std::fill(m_buffer.begin(), m_buffer.end(), 0.0f);
        addSilence(want);
        return writeFrames(data, want);
    }
    if (m_leadLeft > 0) {
        // A sound server mixes a new stream in at once, over what it had mixed ahead, and
        // may drop its first samples there: they are silence, not the start of the fade-in.
        const int lead = std::min(want, m_leadLeft);
        m_leadLeft -= lead;
        std::fill(m_buffer.begin(), m_buffer.begin() + 2 * lead, 0.0f);
        addSilence(lead);
        return writeFrames(data, lead);
    }
    int got = m_producer->pull(m_buffer.data(), want);
    if (got == 0) {
        if (m_producer->finished())
            return 0;
        // Late: a few ms of silence rather than an output that stops.
        got = std::min(want, m_gapFrames);
        std::fill(m_buffer.begin(), m_buffer.begin() + 2 * got, 0.0f);
        addSilence(got);
    }
    if (m_fadeLeft > 0 || m_inLeft > 0) {
        // Of what follows a fade-out, nothing is heard.
        for (int i = 0; i < got; ++i) {
            const float g = float(gainNow());
            if (m_fadeLeft > 0)
                --m_fadeLeft;
            else if (m_inLeft > 0)
                --m_inLeft;
            m_buffer[2 * size_t(i)] *= g;
            m_buffer[2 * size_t(i) + 1] *= g;
        }
    }
    return writeFrames(data, got);
}

double LiveOutput::gainNow() const
{
    if (m_fadeLeft >= 0) {
        const double c = std::cos(0.5 * M_PI * double(m_fadeFrames - m_fadeLeft) / m_fadeFrames);
        return m_fadeLeft > 0 ? c * c : 0.0;
    }
    if (m_inLeft <= 0)
        return 1.0;
    const double s = std::sin(0.5 * M_PI * double(m_inFrames - m_inLeft) / m_inFrames);
    return m_inFrom + (1.0 - m_inFrom) * s * s;
}

void LiveOutput::addSilence(int frames)
{
    if (!m_silences.empty() && m_silences.back().first + m_silences.back().second == m_framesOut)
        m_silences.back().second += frames;
    else
        m_silences.emplace_back(m_framesOut, frames);
}

void LiveOutput::fadeIn(int frames)
{
    if (m_fadeLeft < 0)
        return;
    // From the gain the fade-out had reached: the sound turns back up without a step.
    m_inFrom = gainNow();
    m_inFrames = m_inLeft = std::max(1, frames);
    m_fadeLeft = -1;
}

qint64 LiveOutput::writeFrames(char *data, int got)
{
    const float gain = m_controls->gain.load();
    uchar *out = reinterpret_cast<uchar *>(data);
    for (int i = 0; i < 2 * got; ++i) {
        const float v = std::clamp(m_buffer[size_t(i)] * gain, -1.0f, 1.0f);
        qToLittleEndian<qint16>(qint16(std::lrint(v * 32767.0f)), out + 2 * i);
    }
    m_framesOut += got;
    return qint64(got) * frameBytes;
}

qint64 LiveOutput::fadeOut(int frames)
{
    if (m_fadeLeft < 0) {
        m_fadeFrames = m_fadeLeft = std::max(1, frames);
        m_fadeFrom = m_framesOut;
    }
    return m_fadeFrom + m_fadeFrames;
}

// With silence at frames 1000 to 1219, output frame 1100 gives 1000 and 2000 gives 1780. Gaps are
// stored in output order, so the walk stops at the first later one.
qint64 LiveOutput::producedAt(qint64 frame) const
{
    qint64 silent = 0;
    for (const auto &gap : m_silences) {
        if (gap.first >= frame)
            break;
        silent += std::min(gap.second, frame - gap.first);
    }
    return frame - silent;
}
