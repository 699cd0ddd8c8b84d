#ifndef TARDIVOX_LIVEPRODUCER_H
#define TARDIVOX_LIVEPRODUCER_H

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/playback/livesource.h"
#include "core/playback/livestretcher.h"

// What the listener asks for, set from any thread and read by the producer at each block.
struct LiveControls {
    std::atomic<double> speed{100.0};  // percent
    std::atomic<double> pitch{0.0};    // semitones
    std::atomic<int> backend{int(LiveBackend::RubberBand)};
    std::atomic<float> gain{1.0f};
    // Clicks played before each pass of a loop (at its wrap, and at a start from its start).
    std::atomic<int> countInClicks{0};
};

// Reads the source in blocks on a thread of its own, stretches them and keeps a small
// queue of output frames (float stereo) filled; remembers which source frames every
// output frame came from.
class LiveProducer
{
public:
    LiveProducer(const QString &path, const LiveControls *controls, int queueFrames);
    ~LiveProducer();

    // Fills the queue from fromFrame and starts the thread. False with a reason when the
    // source cannot be read.
    bool start(qint64 fromFrame, QString *reason);
    void stop();

    // Loop [start, end) in source frames; end <= start ends the loop.
    void setLoop(qint64 start, qint64 end);
    // Takes up to max frames from the queue (any thread but the producer's).
    int pull(float *out, int max);
    // The source has ended and every frame of it was pulled.
    bool finished() const { return m_finished.load(); }
    // The source frame (fractional) heard at output frame `produced` (frames pulled so far
    // count from 0 at start()).
    double sourceFrameAt(qint64 produced) const;
    int sampleRate() const { return m_source.sampleRate(); }
    // How many wraps of the loop lie at or before output frame `produced` since the last
    // call; those are forgotten.
    int takeWrapsBefore(qint64 produced);

    // The count-in: a click of clickSeconds every clickSpacing seconds, then the pass.
    static constexpr double clickSpacing = 0.5;
    static constexpr double clickSeconds = 0.02;
    static constexpr double clickFrequency = 1000.0;

private:
    // A run of source frames fed at one time ratio, and where its output begins.
    struct Segment {
        double outStart;
        qint64 source;
        int frames;
        double ratio;
    };

    void run();
    void produceBlock();
    // Everything the stretcher has ready, into the queue.
    void pushStretched();
    bool loopEndReached();
    void wrapLoop();
    void startCountIn();
    void pushCountIn();
    void applyMode();
    int readBlock(qint64 *from);
    void push(const float *frames, int n);
    int queued() const;
    void trimMapAfter(qint64 produced);
    double mapLocked(qint64 produced) const;

    const QString m_path;
    const LiveControls *m_controls;
    const int m_target;
    LiveSource m_source;
    std::unique_ptr<LiveStretcher> m_stretcher;
    int m_mode = -1; // -1: samples pass straight through, else the LiveBackend
    std::vector<float> m_in, m_out;
    bool m_endFed = false;

    mutable std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::vector<float> m_queue; // circular, 2 floats a frame
    size_t m_head = 0, m_fill = 0; // in frames
    qint64 m_produced = 0; // frames pushed
    std::atomic<qint64> m_pulled{0};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;

    mutable std::mutex m_mapMutex;
    std::deque<Segment> m_map;
    double m_nominalOut = 0.0;

    // Output frames (as the map counts them) where a pass of the loop begins.
    std::deque<double> m_wraps;
    // Count-in frames still to push, of m_countInFrames.
    qint64 m_countInLeft = 0, m_countInFrames = 0;

    std::mutex m_loopMutex;
    qint64 m_loopStart = 0, m_loopEnd = 0;
};

#endif // TARDIVOX_LIVEPRODUCER_H
