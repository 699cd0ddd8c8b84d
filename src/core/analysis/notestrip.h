#ifndef TARDIVOX_NOTESTRIP_H
#define TARDIVOX_NOTESTRIP_H

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

// The notes of a recording over time: a constant-Q spectrogram of its mono mix, one row a
// semitone from C2 to C7, one column every hop, each cell its level in dB as a byte (0 at
// floorDb or below, 255 at full scale), so that an hour costs some 10 MB.
class NoteStrip
{
public:
    static constexpr int lowestNote = 36; // C2, as MIDI counts
    static constexpr int rowCount = 61; // to C7
    static constexpr double floorDb = -72.0;
    // Columns are made, and announced, this many at a time.
    static constexpr int chunkColumns = 512;
    // A recording at a lower rate has no strip (no columns).
    static constexpr int minimumRate = 4400;

    NoteStrip() = default;
    // For samples at sampleRate (the mono mix's rate): the rate it is analysed at, the hop
    // and the number of columns follow.
    NoteStrip(int sampleRate, qint64 samples);

    // The same rate, hop and columns without the cells: what makers and schedulers need.
    NoteStrip shape() const;

    int analysedRate() const { return m_rate; }
    int decimation() const { return m_decimation; }
    int hopSamples() const { return m_hop; } // at the analysed rate
    double hopSeconds() const { return m_rate > 0 ? double(m_hop) / m_rate : 0.0; }
    qint64 columnCount() const { return m_columns; }
    int chunkCount() const { return int((m_columns + chunkColumns - 1) / chunkColumns); }

    // Column c is centred on c * hopSeconds().
    double secondsOfColumn(qint64 column) const { return column * hopSeconds(); }
    // The chunks of columns centred within [fromSeconds, toSeconds].
    std::pair<int, int> chunksBetween(double fromSeconds, double toSeconds) const;

    uint8_t level(qint64 column, int row) const { return m_cells[size_t(column) * rowCount + row]; }
    const uint8_t *column(qint64 column) const { return m_cells.data() + size_t(column) * rowCount; }
    bool chunkDone(int chunk) const { return chunk >= 0 && chunk < int(m_done.size()) && m_done[size_t(chunk)]; }
    bool complete() const;
    // Whether every column centred within [fromSeconds, toSeconds] is there.
    bool covers(double fromSeconds, double toSeconds) const;
    // Chunk's cells (its columns' rows in turn), as a maker gives them.
    void setChunk(int chunk, const std::vector<uint8_t> &cells);

    size_t bytes() const { return m_cells.size() + m_done.size(); }
    // The row of the strongest cell of a column; -1 where all are at the floor.
    int loudestRow(qint64 column) const;

private:
    int m_rate = 0;
    int m_decimation = 1;
    int m_hop = 0;
    qint64 m_columns = 0;
    std::vector<uint8_t> m_cells;
    std::vector<bool> m_done;
};

// Makes a strip's columns with qm-dsp's constant-Q transform (its sparse kernel over the
// FFT of each frame): one instance per thread.
class NoteStripMaker
{
public:
    explicit NoteStripMaker(const NoteStrip &layout);
    ~NoteStripMaker();

    // The mono samples chunk needs, as [first, first + count) of the mix at its own rate
    // (first may be below 0, count may pass the end: those are silence).
    std::pair<qint64, qint64> samplesFor(int chunk) const;
    // Chunk's cells from those samples.
    std::vector<uint8_t> make(int chunk, const std::vector<float> &samples) const;

private:
    struct Transform;
    std::unique_ptr<Transform> m_transform;
    NoteStrip m_layout;
};

#endif // TARDIVOX_NOTESTRIP_H
