/*
 * Paints the levels of a NoteStrip as a colour image, lined up with a plot's axis rect and time
 * range. follow gives the plot and comes before listenTo, which passes the range on to the
 * analyses only when a plot is already set. New strips, new columns and palette changes raise
 * m_version; paintEvent compares it, with range, width and strip, to the image kept, and then
 * reuses, shifts or remakes that image. The time and edges drawn are stored last for callers to
 * read.
 */
#include "gui/plots/notestripview.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/analysis/notestriprunner.h"
#include "core/analysis/recordinganalyses.h"
#include "gui/plots/plotpalette.h"

namespace {

// A pixel column that spans more columns than this reads this many of them, evenly.
constexpr int columnsReadPerPixel = 16;

QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Quiet cells stay the background; the loud pass through the highlight to the text colour.
void makeRamp(const QPalette &palette, QRgb *ramp)
{
    const PlotColors colors = plotColors(palette);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    constexpr int quiet = 96; // some -45 dB
    constexpr int middle = 190; // some -18 dB
    // Up to 96 the cell is the background; 143 is half way to the highlight, 190 the highlight
    // itself, 255 the text colour.
    for (int v = 0; v < 256; ++v) {
        QColor c = colors.background;
        if (v >= middle)
            c = mixed(highlight, colors.text, double(v - middle) / (255 - middle));
        else if (v > quiet)
            c = mixed(colors.background, highlight, double(v - quiet) / (middle - quiet));
        ramp[v] = c.rgb();
    }
}

} // namespace

NoteStripView::NoteStripView(QWidget *parent)
    : QWidget(parent)
{
    // Qt then clears nothing beforehand, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    makeRamp(palette(), m_ramp);
}

void NoteStripView::follow(QCustomPlot *plot)
{
    if (m_plot)
        disconnect(m_plot, nullptr, this, nullptr);
    m_plot = plot;
    // The range, and the axis rect's margins, which a replot may move.
    connect(plot->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), this, [this] { update(); });
    connect(plot, &QCustomPlot::afterReplot, this, [this] { update(); });
    update();
}

void NoteStripView::listenTo(RecordingAnalyses *analyses)
{
    NoteStripRunner *strips = analyses->noteStrips();
    connect(strips, &NoteStripRunner::stripChanged, this, [this, strips] { setStrip(strips->strip()); });
    connect(strips, &NoteStripRunner::columnsReady, this, &NoteStripView::stripGrew);
    if (!m_plot)
        return;
    const auto inView = [analyses](const QCPRange &range) { analyses->setNoteStripRange(range.lower, range.upper); };
    connect(m_plot->xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), analyses, inView);
    // rangeChanged tells only of later changes, so the present range is sent once by hand.
    inView(m_plot->xAxis->range());
}

void NoteStripView::setStrip(std::shared_ptr<const NoteStrip> strip)
{
    m_strip = std::move(strip);
    // The image kept holds only a bare pointer, and after two changes between paints a new strip
    // may sit at the old address; the count still tells them apart.
    ++m_version;
    update();
}

void NoteStripView::stripGrew()
{
    // The strip stays the same object as it fills, so only the count shows that the image is out
    // of date.
    ++m_version;
    update();
}

QSize NoteStripView::minimumSizeHint() const
{
    return QSize(0, 0);
}

QSize NoteStripView::sizeHint() const
{
    // Every other C's name: the waveforms above it come first.
    return QSize(200, 3 * fontMetrics().height() + 6);
}

void NoteStripView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange) {
        makeRamp(palette(), m_ramp);
        // The image kept holds finished colours, not levels, so a new ramp makes it stale.
        ++m_version;
    }
    QWidget::changeEvent(event);
}

QImage NoteStripView::columnsImage(const QCPRange &range, int width) const
{
    QImage image(width, NoteStrip::rowCount, QImage::Format_RGB32);
    // Pixels before the strip, past its end or in chunks not done keep the colour of level 0.
    image.fill(m_ramp[0]);
    const NoteStrip &strip = *m_strip;
    const double hop = strip.hopSeconds();
    if (hop <= 0.0 || strip.columnCount() <= 0)
        return image;
    const double secondsPerPixel = range.size() / width;
    for (int x = 0; x < width; ++x) {
        const double from = range.lower + x * secondsPerPixel;
        // The columns centred within the pixel, or the one nearest its middle.
        qint64 first = qint64(std::ceil(from / hop - 0.5));
        // Column c is centred at (c + 0.5) * hop. With a hop of 0.01 s and a pixel from 0.10 to
        // 0.15 s, first is 10 and end 15: the centres from 0.105 to 0.145.
        qint64 end = qint64(std::ceil((from + secondsPerPixel) / hop - 0.5));
        if (end <= first) {
            first = qint64(std::floor((from + 0.5 * secondsPerPixel) / hop + 0.5));
            end = first + 1;
        }
        first = std::max<qint64>(first, 0);
        end = std::min(end, strip.columnCount());
        if (end <= first)
            continue;
        // Whole division keeps the columns looked at between 16 and 31 for a wide pixel: 40
        // columns give a step of 2 and 20 looks, 160 a step of 10 and 16 looks.
        const qint64 step = std::max<qint64>(1, (end - first) / columnsReadPerPixel);
        uint8_t loudest[NoteStrip::rowCount] = {};
        bool any = false;
        for (qint64 c = first; c < end; c += step) {
            if (!strip.chunkDone(int(c / NoteStrip::chunkColumns)))
                continue;
            any = true;
            const uint8_t *cells = strip.column(c);
            for (int row = 0; row < NoteStrip::rowCount; ++row)
                loudest[row] = std::max(loudest[row], cells[row]);
        }
        if (!any)
            continue;
        for (int row = 0; row < NoteStrip::rowCount; ++row)
            reinterpret_cast<QRgb *>(image.scanLine(NoteStrip::rowCount - 1 - row))[x] = m_ramp[loudest[row]];
    }
    return image;
}

void NoteStripView::paintNoteNames(QPainter *painter, int left, int right) const
{
    const PlotColors colors = plotColors(palette());
    const double rowHeight = double(height()) / NoteStrip::rowCount;
    const int textHeight = fontMetrics().height();
    // Every C where each has a line of text, else every other.
    const int octaveStep = rowHeight * 12 >= textHeight ? 1 : 2;
    for (int octave = 0; octave * 12 < NoteStrip::rowCount; ++octave) {
        // The line runs under the C's row.
        const int y = int(std::lround(height() - octave * 12 * rowHeight)) - 1;
        painter->setPen(QPen(colors.grid, 0));
        painter->drawLine(left, y, right, y);
        if (octave % octaveStep != 0)
            continue;
        // Note number 60 gives C4, from 60 / 12 - 1.
        const QString name = QStringLiteral("C%1").arg((NoteStrip::lowestNote + octave * 12) / 12 - 1);
        // Beside its row, kept inside the strip.
        const int middle = int(std::lround(height() - (octave * 12 + 0.5) * rowHeight));
        const int top = qBound(0, middle - textHeight / 2, std::max(0, height() - textHeight));
        const QRect box(0, top, std::max(0, left - 4), textHeight);
        painter->setPen(colors.text);
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, name);
    }
}

bool NoteStripView::shiftImage(const QCPRange &range)
{
    const int width = m_image.width;
    const double secondsPerPixel = m_image.range.size() / width;
    // Written as a negated test so that NaN is refused too; a changed zoom needs every column made
    // anew.
    if (!(secondsPerPixel > 0.0) || std::abs(range.size() - m_image.range.size()) > 1e-6 * range.size())
        return false;
    const double pixels = (range.lower - m_image.range.lower) / secondsPerPixel;
    const int dx = int(std::lround(pixels));
    if (std::abs(pixels - dx) > 1e-3 || std::abs(dx) >= width / 2)
        return false;
    // The view followed the playhead by whole pixels: the columns kept move, the new ones are made.
    QImage &image = m_image.image;
    const int kept = width - std::abs(dx);
    const int bytes = int(sizeof(QRgb));
    const int newFrom = dx > 0 ? kept : 0;
    // At 0.01 s per pixel and 800 wide, a lower end going from 10.00 to 10.05 s gives dx 5:
    // columns 5 to 799 move to 0 to 794, and the 5 new ones go in at 795.
    const QCPRange added(range.lower + newFrom * secondsPerPixel, range.lower + (newFrom + std::abs(dx)) * secondsPerPixel);
    const QImage made = columnsImage(added, std::abs(dx));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Source and target overlap, which memcpy does not allow.
        std::memmove(line + (dx > 0 ? 0 : -dx), line + (dx > 0 ? dx : 0), size_t(kept * bytes));
        std::memcpy(line + newFrom, made.constScanLine(y), size_t(std::abs(dx) * bytes));
    }
    m_image.range = range;
    return true;
}

void NoteStripView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), plotColors(palette()).background);
    if (!m_plot || !m_plot->axisRect())
        return;
    const QRect axes = m_plot->axisRect()->rect();
    // The plot and this widget may start at different places across the window, so the edge goes
    // through global coordinates.
    const int left = mapFromGlobal(m_plot->mapToGlobal(axes.topLeft())).x();
    const int right = left + axes.width();
    const QCPRange range = m_plot->xAxis->range();
    if (m_strip && axes.width() > 0 && range.size() > 0.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // shiftImage comes last: it relies on width, strip and version being unchanged, and leaves
        // the image alone when it returns false.
        if (m_image.width != axes.width() || m_image.strip != m_strip.get() || m_image.version != m_version
            || (m_image.range != range && !shiftImage(range)))
            m_image = {columnsImage(range, axes.width()), range, axes.width(), m_strip.get(), m_version};
        painter.drawImage(QRect(left, 0, axes.width(), height()), m_image.image);
    }
    paintNoteNames(&painter, left, right);
    m_drawnRange = range;
    m_drawnLeft = left;
    m_drawnRight = right;
}
