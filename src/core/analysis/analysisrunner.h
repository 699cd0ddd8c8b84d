#ifndef TARDIVOX_ANALYSISRUNNER_H
#define TARDIVOX_ANALYSISRUNNER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "core/analysis/beatgrid.h"
#include "core/analysis/beattrack.h"
#include "core/analysis/keydetect.h"
#include "core/analysis/pitchtrack.h"
#include "core/analysis/tuning.h"

class QThread;

// Runs the analyses of the recording shown on a worker thread at low priority: the pitch
// track and the tuning first (the note label needs them soonest), then the beats and the key.
// Another recording (an edit's state, a new file) cancels what runs; its results never come.
// The key of a span of it (the selection) is found on a thread of its own, which another span
// cancels in the same way.
class AnalysisRunner : public QObject
{
    Q_OBJECT

public:
    explicit AnalysisRunner(QObject *parent = nullptr);
    // Cancels what runs and waits for it to stop (at most a block of its work).
    ~AnalysisRunner() override;

    void analyse(const QString &wavPath);
    // Nothing is analysed any more, and what was found is forgotten.
    void clear();

    std::shared_ptr<const PitchTrack> pitches() const { return m_pitches; }
    // Known once the pitches are there, for a recording with enough pitched sound.
    Tuning tuning() const { return m_tuning; }
    std::shared_ptr<const BeatTrack> beats() const { return m_beats; }
    // The beats' grid in ms; empty until they are there.
    const BeatGrid &beatGrid() const { return m_beatGrid; }
    // The pitches are still to come.
    bool pitchesPending() const { return m_pitchesPending; }
    // The recording's key, found with the beats.
    MusicalKey key() const { return m_key; }
    bool keyPending() const { return m_keyPending; }

    // The key of the recording analysed from startMs to endMs; the span asked for already
    // changes nothing.
    void analyseSpanKey(double startMs, double endMs);
    // No span's key is wanted any more.
    void clearSpanKey();
    bool hasSpan() const { return m_spanEndMs > m_spanStartMs; }
    MusicalKey spanKey() const { return m_spanKey; }
    bool spanKeyPending() const { return m_spanKeyPending; }

signals:
    void pitchesReady();
    void beatsReady();
    void keyReady();
    void spanKeyReady();
    // The recording could not be read: nothing will come for it.
    void failed(const QString &reason);

private:
    void cancelRunning();
    void run(const QString &wavPath, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled);
    // What a span's thread reads: copies, as the window's thread goes on changing its own.
    struct KeySpan {
        QString wavPath;
        double startMs;
        double endMs;
        double tuningHz;
    };
    void runSpan(const KeySpan &span, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled);
    // Runs work on a new thread at low priority; the destructor waits for it.
    void startThread(std::function<void()> work);
    // Runs take on this object's thread, if generation is still *current then.
    void deliver(const quint64 *current, quint64 generation, std::function<void()> take);

    quint64 m_generation = 0;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    QList<QPointer<QThread>> m_threads;
    std::shared_ptr<const PitchTrack> m_pitches;
    Tuning m_tuning;
    std::shared_ptr<const BeatTrack> m_beats;
    BeatGrid m_beatGrid;
    bool m_pitchesPending = false;
    MusicalKey m_key;
    bool m_keyPending = false;

    QString m_wavPath;
    quint64 m_spanGeneration = 0;
    std::shared_ptr<std::atomic_bool> m_spanCancelled;
    double m_spanStartMs = 0.0;
    double m_spanEndMs = 0.0;
    MusicalKey m_spanKey;
    bool m_spanKeyPending = false;
};

#endif // TARDIVOX_ANALYSISRUNNER_H
