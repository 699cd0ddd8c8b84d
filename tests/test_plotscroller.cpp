// A plot scrolled by whole pixels without a replot shows, on screen and when drawn again,
// what a replot of the same range shows: the columns moved, those that came into view, the
// tick labels over the margins and the margins themselves.
#include <QtTest>

#include <QImage>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include <qcustomplot.h>

#include "core/audio/wavfile.h"
#include "core/view/waveformcolumns.h"
#include "core/view/waveformsummary.h"
#include "gui/plots/plotpalette.h"
#include "gui/plots/plotscroller.h"
#include "gui/plots/waveformplottable.h"
#include "wavbytes.h"

namespace {

constexpr double secondsShown = 10.0;

// A minute of an 8 kHz 16-bit mono recording, a tone under a slow swell.
std::shared_ptr<const WaveformSummary> minuteSummary()
{
    QByteArray data;
    for (int i = 0; i < 8000 * 60; ++i)
        data += wavbytes::le16(quint16(qint16(std::lround(20000.0 * std::sin(i * 0.05) * std::cos(i * 0.00011)))));
    const WavFile format(0, 1, 1, 8000, 16000, 2, 16, {WavChunk("data", data)});
    return std::make_shared<const WaveformSummary>(WaveformSummary::fromData(format, data));
}

// The recording's waveform with its ticks as times, in the window's look.
void fillPlot(QCustomPlot *plot, WaveformColumns *columns)
{
    new WaveformPlottable(plot->xAxis, plot->yAxis, columns, 0);
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%m:%s"));
    plot->xAxis->setTicker(ticker);
    plot->yAxis->setLabel(QStringLiteral("L"));
    plot->yAxis->setRange(-1.0, 1.0);
    applyPlotColors(plot, plotColors(plot->palette()));
}

QImage onScreen(QCustomPlot *plot)
{
    const QPoint at = plot->mapTo(plot->window(), QPoint(0, 0));
    return plot->window()->windowHandle()->screen()
        ->grabWindow(plot->window()->winId(), at.x(), at.y(), plot->width(), plot->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels of a and b (of one size) differ by more than the rounding of a line's
// smoothed edge drawn on the plot's background or on a layer over it.
int differingPixels(const QImage &a, const QImage &b)
{
    constexpr int rounding = 2;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > rounding || std::abs(qGreen(p) - qGreen(q)) > rounding
                     || std::abs(qBlue(p) - qBlue(q)) > rounding;
        }
    return count;
}

QImage drawnAgain(QCustomPlot *plot)
{
    return plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Paints the plot through its scroller, as the window's plots are painted.
class ThroughScroller : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        PlotScroller::of(static_cast<QCustomPlot *>(watched))->paint(static_cast<QPaintEvent *>(event));
        return true;
    }
};

} // namespace

class TestPlotScroller : public QObject
{
    Q_OBJECT

private slots:
    void matchesAReplot_data();
    void matchesAReplot();
};

void TestPlotScroller::matchesAReplot_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("one pixel at a time, as the playhead is followed") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("a tick label crossing the right edge") << QList<int>{7, 13, 29, 41};
    QTest::newRow("back to the left") << QList<int>{-1, -5, -17, -40};
    QTest::newRow("back and forth") << QList<int>{3, -2, 9, -9, 1, 0, 4};
    QTest::newRow("more than half the view: replotted") << QList<int>{500, 2};
}

void TestPlotScroller::matchesAReplot()
{
    QFETCH(QList<int>, steps);
    QWidget window;
    auto *plot = new QCustomPlot(&window);
    ThroughScroller painter;
    plot->installEventFilter(&painter);
    plot->setGeometry(0, 0, 640, 160);
    window.resize(640, 160);
    WaveformColumns columns;
    columns.setRecording(minuteSummary(), QString(), finestBlockFrames(0));
    fillPlot(plot, &columns);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    double lower = 20.0;
    PlotScroller::of(plot)->showKeys(lower, lower + secondsShown, true);
    QCoreApplication::processEvents();

    const double secondsPerPixel = secondsShown / plot->axisRect()->width();
    for (const int step : steps) {
        lower += step * secondsPerPixel;
        PlotScroller::of(plot)->showKeys(lower, lower + secondsShown, true);
        QCoreApplication::processEvents();
    }
    const QImage screen = onScreen(plot);
    if (qEnvironmentVariableIsSet("H26_DUMP")) screen.save("/tmp/h26/screen.ppm");
    const QImage again = drawnAgain(plot);

    plot->replot();
    QCoreApplication::processEvents();
    const QImage replotted = drawnAgain(plot);
    if (qEnvironmentVariableIsSet("H26_DUMP")) replotted.save("/tmp/h26/replotted.ppm");
    QCOMPARE(again.size(), replotted.size());
    QCOMPARE(screen.size(), replotted.size());
    // A tick or a dot on the axis rect's edge may round the other way than in a replot; a
    // band left out or moved the wrong way is thousands of pixels.
    const int allowed = replotted.width() * replotted.height() / 200;
    QVERIFY2(differingPixels(again, replotted) <= allowed, "drawn again, it is not what a replot draws");
    QVERIFY2(differingPixels(screen, replotted) <= allowed, "on screen, it is not what a replot draws");
}

QTEST_MAIN(TestPlotScroller)
#include "test_plotscroller.moc"
