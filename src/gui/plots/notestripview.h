#ifndef TARDIVOX_NOTESTRIPVIEW_H
#define TARDIVOX_NOTESTRIPVIEW_H

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <qcustomplot.h>

#include "core/analysis/notestrip.h"

class RecordingAnalyses;

// The note strip under the waveforms: the columns of the time the plot it follows shows,
// drawn across that plot's axis rect, low notes at the bottom; the notes' names in the
// margin to its left, and a line at each C. Colours from the palette: the level a ramp from
// the plot's background through the highlight to the text colour.
class NoteStripView : public QWidget
{
    Q_OBJECT

public:
    explicit NoteStripView(QWidget *parent = nullptr);

    // Its time range and its axis rect's left and right edge.
    void follow(QCustomPlot *plot);
    // Draws the strips analyses makes, and tells it the stretch in view of the plot followed.
    void listenTo(RecordingAnalyses *analyses);
    void setStrip(std::shared_ptr<const NoteStrip> strip);
    // More columns of the strip are there.
    void stripGrew();

    // What the last paint drew: the seconds, and the pixels of this widget they spanned.
    QCPRange drawnRange() const { return m_drawnRange; }
    int drawnLeft() const { return m_drawnLeft; }
    int drawnRight() const { return m_drawnRight; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The strip's columns of range, one pixel column each of width, rows bottom up.
    QImage columnsImage(const QCPRange &range, int width) const;
    void paintNoteNames(QPainter *painter, int left, int right) const;
    // Moves the image kept to range, a move by whole pixels at the same zoom; false for any other.
    bool shiftImage(const QCPRange &range);

    // The image of the last paint, drawn again while range, width and strip are the same (a
    // replot of the waveform at each playback tick costs the strip nothing), and shifted while
    // the view follows the playhead.
    struct Drawn {
        QImage image;
        QCPRange range;
        int width = 0;
        const NoteStrip *strip = nullptr;
        quint64 version = 0;
    };

    QPointer<QCustomPlot> m_plot;
    Drawn m_image;
    quint64 m_version = 0; // counts the strip's changes and the palette's
    std::shared_ptr<const NoteStrip> m_strip;
    QRgb m_ramp[256] = {};
    QCPRange m_drawnRange;
    int m_drawnLeft = 0;
    int m_drawnRight = 0;
};

#endif // TARDIVOX_NOTESTRIPVIEW_H
