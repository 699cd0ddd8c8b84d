#ifndef TARDIVOX_LIVEOUTPUT_H
#define TARDIVOX_LIVEOUTPUT_H

#include <QIODevice>

#include <utility>
#include <vector>

class LiveProducer;
class QAudioOutput;
struct LiveControls;

// What QAudioOutput pulls: 16-bit stereo frames from the producer's queue, at the volume
// asked for. When the queue runs dry before the end, a little silence keeps the output
// running; where it went is remembered so that positions stay exact.
class LiveOutput : public QIODevice
{
public:
    LiveOutput(LiveProducer *producer, const LiveControls *controls, int sampleRate, QObject *parent = nullptr);

    static constexpr int frameBytes = 4;

    // Frames handed to the audio output so far, silence included.
    qint64 framesOut() const { return m_framesOut; }
    // The producer's frame heard at output frame `frame` (silence holds the frame before it).
    qint64 producedAt(qint64 frame) const;
    bool isSequential() const override { return true; }
    // The output that pulls: nothing is handed to it once its stream has died.
    void setOutput(const QAudioOutput *audio) { m_audio = audio; }
    // The next `frames` handed out fade to silence, and only silence follows: a pause or
    // stop that does not click. The output frame where the fade ends.
    qint64 fadeOut(int frames);
    // A fade-out under way, or the silence after it, turns back into sound over `frames`:
    // what the producer has next follows.
    void fadeIn(int frames);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // The first `got` frames of the buffer, at the volume asked for, as 16-bit frames.
    qint64 writeFrames(char *data, int got);
    double gainNow() const;
    void addSilence(int frames);

private:
    LiveProducer *m_producer;
    const LiveControls *m_controls;
    const QAudioOutput *m_audio = nullptr;
    int m_gapFrames;
    int m_leadLeft; // silence still to come before the first frame
    qint64 m_framesOut = 0;
    int m_fadeFrames = 0, m_fadeLeft = -1; // -1: no fade asked for
    qint64 m_fadeFrom = 0;
    int m_inFrames = 1, m_inLeft = 0; // a fade-in after fadeIn()
    double m_inFrom = 0.0;
    std::vector<float> m_buffer;
    std::vector<std::pair<qint64, qint64>> m_silences; // (first output frame, length)
};

#endif // TARDIVOX_LIVEOUTPUT_H
