#ifndef TARDIVOX_PRACTICEMARKS_H
#define TARDIVOX_PRACTICEMARKS_H

#include <QString>
#include <QVector>

// A named point of the recording, in milliseconds of the unprocessed recording.
struct PracticeMarker
{
    qint64 positionMs = 0;
    QString name;

    bool operator==(const PracticeMarker &other) const
    {
        return positionMs == other.positionMs && name == other.name;
    }
};

// A named range [startMs, endMs) of the recording; endMs > startMs always.
struct PracticeLoop
{
    QString name;
    qint64 startMs = 0;
    qint64 endMs = 0;

    bool operator==(const PracticeLoop &other) const
    {
        return name == other.name && startMs == other.startMs && endMs == other.endMs;
    }
};

// The markers and loops of one recording. A value: every edit state of the recording
// keeps its own copy, so Undo and Redo just show that state's copy again.
class PracticeMarks
{
public:
    // A cursor this close to a marker stands on it: moving goes to the one beyond.
    static constexpr qint64 markerToleranceMs = 10;

    // Sorted by position; markers at the same position keep the order they were added in.
    const QVector<PracticeMarker> &markers() const { return m_markers; }
    // In the order they were added.
    const QVector<PracticeLoop> &loops() const { return m_loops; }

    // The new marker's index; a negative position is put at 0.
    int addMarker(qint64 positionMs, const QString &name);
    bool renameMarker(int index, const QString &name);
    bool removeMarker(int index);

    // The new loop's index, or -1 (nothing added) when endMs <= startMs once a negative
    // start is put at 0.
    int addLoop(const QString &name, qint64 startMs, qint64 endMs);
    bool renameLoop(int index, const QString &name);
    bool removeLoop(int index);

    // Many at once, in the time of one sort rather than one sorted insert each: the
    // markers as addMarker would leave them added in this order, the loops as addLoop would.
    void setMarkers(QVector<PracticeMarker> markers);
    void setLoops(const QVector<PracticeLoop> &loops);

    // Index of the nearest marker more than the tolerance before / after ms, or -1.
    int previousMarker(qint64 ms) const;
    int nextMarker(qint64 ms) const;

    // The marks once [startMs, endMs) is removed (Delete, Cut): later marks move left by its
    // length, markers inside go, loops are cut to what remains of them and go when nothing does.
    PracticeMarks afterDelete(qint64 startMs, qint64 endMs) const;
    // The marks once only [startMs, endMs) is kept (Crop): what lies inside, shifted by -startMs,
    // loops clipped to it.
    PracticeMarks afterCrop(qint64 startMs, qint64 endMs) const;
    // The marks once lengthMs is inserted at atMs (Paste): everything at or after atMs moves
    // right; a loop holding atMs strictly inside grows.
    PracticeMarks afterInsert(qint64 atMs, qint64 lengthMs) const;

    bool isEmpty() const { return m_markers.isEmpty() && m_loops.isEmpty(); }
    bool operator==(const PracticeMarks &other) const
    {
        return m_markers == other.m_markers && m_loops == other.m_loops;
    }
    bool operator!=(const PracticeMarks &other) const { return !(*this == other); }

private:
    QVector<PracticeMarker> m_markers;
    QVector<PracticeLoop> m_loops;
};

#endif // TARDIVOX_PRACTICEMARKS_H
