#ifndef TARDIVOX_ANALYSISRUNNER_H
#define TARDIVOX_ANALYSISRUNNER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

#include "core/analysis/beattrack.h"
#include "core/analysis/pitchtrack.h"
#include "core/analysis/tuning.h"

class QThread;

// Runs the analyses of the recording shown on a worker thread at low priority: the pitch
// track and the tuning first (the note label needs them soonest), then the beats. Another
// recording (an edit's state, a new file) cancels what runs; its results never come.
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
    // The pitches are still to come.
    bool pitchesPending() const { return m_pitchesPending; }

signals:
    void pitchesReady();
    void beatsReady();
    // The recording could not be read: nothing will come for it.
    void failed(const QString &reason);

private:
    void cancelRunning();
    void run(const QString &wavPath, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled);

    quint64 m_generation = 0;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    QList<QPointer<QThread>> m_threads;
    std::shared_ptr<const PitchTrack> m_pitches;
    Tuning m_tuning;
    std::shared_ptr<const BeatTrack> m_beats;
    bool m_pitchesPending = false;
};

#endif // TARDIVOX_ANALYSISRUNNER_H
