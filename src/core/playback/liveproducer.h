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

#include "core/filters/filterchain.h"
#include "core/playback/liveloop.h"
#include "core/playback/livesource.h"
#include "core/playback/livestretcher.h"

// What the listener asks for, set from any thread and read by the producer at each block.
struct LiveControls {
    std::atomic<double> speed{100.0};  // percent
    std::atomic<double> pitch{0.0};    // semitones
    std::atomic<int> backend{int(LiveBackend::RubberBand)};
    // Of Rubber Band: its R3 engine (a new stretcher), formants kept (switched as it plays).
    std::atomic<bool> finer{false};
    std::atomic<bool> formants{false};
    std::atomic<float> gain{1.0f};
    // Clicks played before each pass of a loop (at its wrap, and at a start from its start).
    std::atomic<int> countInClicks{0};

    // The filters after the stretcher, set whole; the producer takes them at its next block.
    void setFilters(const FilterSettings &settings)
    {
        std::lock_guard<std::mutex> lock(filtersMutex);
        filters = settings;
        ++filtersSeq;
    }
    FilterSettings currentFilters() const
    {
        std::lock_guard<std::mutex> lock(filtersMutex);
        return filters;
    }
    std::atomic<unsigned> filtersSeq{0};

private:
    mutable std::mutex filtersMutex;
    FilterSettings filters;
};

// Reads the source in blocks on a thread of its own, stretches them and keeps a small
// queue of output frames (float stereo) filled; remembers which source frames every
// output frame came from. Every join is a short crossfade: a change of path (the samples
// themselves, a stretcher, a new one at other ratios), a seek, the loop's wrap, a start.
class LiveProducer
{
public:
    // primeFrames: made before start() returns, enough to fill the audio output's buffer.
    LiveProducer(const QString &path, const LiveControls *controls, int queueFrames, int primeFrames = 0);
    ~LiveProducer();

    // Fills the queue from fromFrame and starts the thread. False with a reason when the
    // source cannot be read.
    bool start(qint64 fromFrame, QString *reason);
    void stop();

    // Loop [start, end) in source frames; end <= start ends the loop.
    void setLoop(qint64 start, qint64 end);
    // Plays on from `frame` of the source, crossfaded from what plays now.
    void seek(qint64 frame);
    // The controls were changed: the thread takes them up now rather than once the output
    // has taken a period.
    void controlsChanged();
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
    // The output frame of the next wrap not yet taken; < 0 when none is known.
    double nextWrap() const;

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

    // One way of making output from the source: the samples themselves (no stretcher) or a
    // stretcher at its ratios, reading on from `position`.
    struct Path {
        std::unique_ptr<LiveStretcher> stretcher;
        int mode = -1; // -1: samples pass straight through, else the LiveBackend
        bool finer = false;
        bool formants = false;
        double timeRatio = 1.0, pitchScale = 1.0;
        qint64 position = 0;
        qint64 mapFrom = 0;  // reads before it only prime the stretcher
        int skip = 0;        // output frames of that priming, still to drop
        bool heard = true;   // its reads go in the map (not so once it fades out)
        bool ended = false;  // the source's end was fed
        bool atWrap = false; // stopped at the loop's end for a count-in
        std::vector<float> ready; // output not yet mixed, 2 floats a frame
        int readyFrames() const { return int(ready.size() / 2); }
    };

    struct Wanted {
        int mode;
        double timeRatio, pitchScale;
        bool finer, formants;
    };

    void run();
    void produceBlock();
    Wanted wanted() const;
    std::unique_ptr<Path> makePath(const Wanted &w, qint64 from) const;
    void applyControls();
    void retimePending(double outAt, double ratio);
    void crossfadeTo(std::unique_ptr<Path> next);
    void joinNewPath(const Wanted &w, qint64 seekTo);
    bool reclaimable() const;
    int reclaimAfter(qint64 join);
    std::vector<float> heardFrom(qint64 from, int n);
    qint64 alignedStart(qint64 produced);
    void fill(Path &path, int frames);
    void feedBlock(Path &path);
    void mixOld(int n);
    void wrapForCountIn();
    void startCountIn();
    void pushCountIn();
    void syncLoop();
    void push(const float *frames, int n);
    void flushFilters();
    int queued() const;
    qint64 producedSoFar() const;
    void trimMapAfter(qint64 produced);
    double mapLocked(qint64 produced) const;

    const QString m_path;
    const LiveControls *m_controls;
    const int m_target;
    const int m_prime;
    LiveSource m_source;
    LiveLoopReader m_loop{&m_source};
    int m_fadeFrames = 1;
    std::unique_ptr<Path> m_heard;   // what is heard
    std::unique_ptr<Path> m_leaving; // what fades out under it
    int m_leavingDone = 0;           // frames of that crossfade mixed
    qint64 m_resumeAt = 0;           // where a path starts when there is none
    int m_fadeInLeft = 0;            // of a fade from silence (a start, after a count-in)
    std::atomic<qint64> m_seekTo{-1};
    std::atomic<bool> m_changed{false}; // set with the queue locked
    std::vector<float> m_in, m_out, m_mix;
    // After everything else, so that a join of paths is filtered as one stream; frame n in
    // is frame n out, so the map needs no change. Used by the producer's thread alone.
    std::unique_ptr<FilterChain> m_filters;
    unsigned m_filtersSeq = ~0u;
    std::vector<float> m_filtered;
    bool m_filtersFlushed = false;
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
