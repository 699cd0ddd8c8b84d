#ifndef TARDIVOX_NOTESTRIPRUNNER_H
#define TARDIVOX_NOTESTRIPRUNNER_H

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

#include "core/analysis/notestrip.h"

class QThread;

// Makes the note strip of the recording shown on a worker thread at low priority, a chunk
// at a time: first those of the stretch in view (which may move while it runs), then the
// rest. The strip shown stays until the new one covers that stretch, so an edit's strip
// never flashes empty. Finished strips are kept per working file (each edit state has its
// own), so that Undo and Redo show theirs at once.
class NoteStripRunner : public QObject
{
    Q_OBJECT

public:
    explicit NoteStripRunner(QObject *parent = nullptr);
    // Cancels what runs and waits for it to stop (at most a chunk of its work).
    ~NoteStripRunner() override;

    // The stretch in view, in seconds of the recording, made first.
    void compute(const QString &wavPath, double fromSeconds, double toSeconds);
    void setWanted(double fromSeconds, double toSeconds);
    // Nothing is shown or made any more; the strips kept stay.
    void clear();

    // What to draw: null for none yet.
    std::shared_ptr<const NoteStrip> strip() const { return m_shown; }
    // A strip is being made.
    bool busy() const { return !m_pendingPath.isEmpty(); }

signals:
    // Another strip is shown.
    void stripChanged();
    // More of the strip shown is there: columns [first, first + count).
    void columnsReady(qint64 first, qint64 count);
    // All of the strip is there.
    void finished();

private:
    struct Wanted {
        std::mutex lock;
        double from = 0.0;
        double to = 0.0;
    };
    struct Kept {
        QString path;
        qint64 size = 0;
        QDateTime modified;
        std::shared_ptr<NoteStrip> strip;
    };

    void cancelRunning();
    void run(const QString &wavPath, quint64 generation, std::shared_ptr<std::atomic_bool> cancelled,
             std::shared_ptr<Wanted> wanted);
    void take(int chunk, const std::vector<uint8_t> &cells);
    void forgetPending();
    void keep(const QString &path, std::shared_ptr<NoteStrip> strip);
    std::shared_ptr<NoteStrip> kept(const QString &path) const;

    quint64 m_generation = 0;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    std::shared_ptr<Wanted> m_wanted;
    QList<QPointer<QThread>> m_threads;
    QString m_pendingPath;
    std::shared_ptr<NoteStrip> m_pending;
    std::shared_ptr<const NoteStrip> m_shown;
    QList<Kept> m_kept; // most recent first
};

#endif // TARDIVOX_NOTESTRIPRUNNER_H
