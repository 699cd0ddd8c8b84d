// The two waveform plots as a load leaves them: what they draw, labels, time
// tickers, shared value range, width, file name and focus.
#include <QtTest>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

#include "gui/mainwindow/mainwindow.h"
#include "core/view/plotdata.h"
#include "gui/plots/waveformplottable.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "core/audio/wavfile.h"

using namespace wavbytes;
using Access = MainWindowTestAccess;

class TestPlots : public QObject
{
    Q_OBJECT

private slots:
    void stereoFill();
    void monoInBothPlots();
    void emptyRecordingGetsFreshAxes();
    void width_data();
    void width();
    void focusAfterFill();
    void spikeShowsAtEveryZoom_data();
    void spikeShowsAtEveryZoom();
    void samplesAtCloseZoom();
    void longRecordingAtQualityThree();

private:
    QTemporaryDir dir;
};

// frames of 16-bit samples, f(i, channel) in full scale.
template<typename F>
static WavFile wav16(int channels, int rate, int frames, F f)
{
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            data += le16(quint16(qint16(qRound(f(i, c) * 32767))));
    }
    const int align = 2 * channels;
    return WavFile(0, 1, quint16(channels), rate, rate * align, quint16(align), 16, {WavChunk("data", data)});
}

static WavFile silence(int rate, int frames)
{
    return wav16(2, rate, frames, [](int, int) { return 0.0; });
}

static QSharedPointer<QCPAxisTickerTime> timeTicker(QCustomPlot *plot)
{
    return qSharedPointerDynamicCast<QCPAxisTickerTime>(plot->xAxis->ticker());
}

// Plots are laid out only when shown.
static void showWindow(MainWindow &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

static WaveformPlottable *waveOf(QCustomPlot *plot)
{
    return plot->plottableCount() == 1 ? qobject_cast<WaveformPlottable *>(plot->plottable(0)) : nullptr;
}

// The peaks a plot draws, laid out at its present size.
static const ColumnPeaks &drawnPeaks(QCustomPlot *plot)
{
    plot->replot();
    return waveOf(plot)->drawnPeaks();
}

void TestPlots::stereoFill()
{
    MainWindow w;
    showWindow(w);
    MainWindowForm *ui = Access::ui(w);
    ui->plotScrollBar->setSliderPosition(100);

    // Left a rising ramp up to 0.5, right a falling one down to -0.25.
    const WavFile file = wav16(2, 8000, 16001, [](int i, int c) { return c == 0 ? i / 32002.0 : -i / 64004.0; });
    Access::plotRecording(w, file, "/some/where/tone.wav", true, false);

    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        QVERIFY(waveOf(plot));
        QCOMPARE(plot->xAxis->range().lower, 0.0);
        QCOMPARE(plot->xAxis->range().upper, 2.0); // the last frame's time
        QVERIFY(timeTicker(plot));
        QCOMPARE(timeTicker(plot)->timeFormat(), QString("%m:%s"));
        // One range for both, holding 0 and every value of both channels.
        QCOMPARE(plot->yAxis->range().lower, qRound(-16000 / 64004.0 * 32767) / 32768.0);
        QCOMPARE(plot->yAxis->range().upper, qRound(16000 / 32002.0 * 32767) / 32768.0);
    }
    QCOMPARE(ui->customPlotLeft->yAxis->label(), QString("L"));
    QCOMPARE(ui->customPlotRight->yAxis->label(), QString("R"));
    // Each channel in its own plot, from 0 at the first column to its end at the last.
    const ColumnPeaks &left = drawnPeaks(ui->customPlotLeft);
    QCOMPARE(left.min.first(), 0.0f);
    QCOMPARE(left.max.last(), float(qRound(16000 / 32002.0 * 32767) / 32768.0));
    const ColumnPeaks &right = drawnPeaks(ui->customPlotRight);
    QCOMPARE(right.min.last(), float(qRound(-16000 / 64004.0 * 32767) / 32768.0));
    QVERIFY(timeTicker(ui->customPlotLeft) != timeTicker(ui->customPlotRight));
    QCOMPARE(ui->lblFilename->text(), QString("tone.wav"));
    QVERIFY(ui->lblFilename->isVisibleTo(&w));
    QCOMPARE(ui->plotScrollBar->sliderPosition(), 0);

    // A new fill brings new tickers and replaces the plottable; an edit leaves the file
    // name alone.
    const auto oldTicker = timeTicker(ui->customPlotLeft);
    const WaveformPlottable *oldWave = waveOf(ui->customPlotLeft);
    Access::plotRecording(w, file, "/other/name.wav", false, true, 946, 2000);
    QVERIFY(waveOf(ui->customPlotLeft));
    QVERIFY(waveOf(ui->customPlotLeft) != oldWave);
    QVERIFY(timeTicker(ui->customPlotLeft) != oldTicker);
    QCOMPARE(ui->lblFilename->text(), QString("tone.wav"));
}

void TestPlots::monoInBothPlots()
{
    MainWindow w;
    showWindow(w);
    MainWindowForm *ui = Access::ui(w);
    const WavFile file = wav16(1, 8000, 4000, [](int i, int) { return std::sin(i / 10.0) * 0.8; });
    Access::plotRecording(w, file, "mono.wav", true, false);
    QCOMPARE(ui->lblFilename->text(), QString("mono.wav"));
    const ColumnPeaks left = drawnPeaks(ui->customPlotLeft);
    const ColumnPeaks right = drawnPeaks(ui->customPlotRight);
    QVERIFY(left.min.size() > 100);
    QCOMPARE(left.min, right.min);
    QCOMPARE(left.max, right.max);
    QCOMPARE(ui->customPlotLeft->yAxis->range(), ui->customPlotRight->yAxis->range());
    QVERIFY(ui->customPlotLeft->yAxis->range().lower < -0.7);
}

// After a crop to nothing, or on silence, the axes belong to the new
// recording, not to the one drawn before.
void TestPlots::emptyRecordingGetsFreshAxes()
{
    MainWindow w;
    showWindow(w);
    MainWindowForm *ui = Access::ui(w);
    Access::plotRecording(w, wav16(2, 8000, 80000, [](int i, int) { return (i % 100) / 200.0; }), "a.wav", true, false);
    QCOMPARE(ui->customPlotLeft->xAxis->range().upper, 79999 / 8000.0);

    Access::plotRecording(w, silence(8000, 0), "a.wav", false, true, 2000, 10000);
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        QVERIFY(waveOf(plot));
        QCOMPARE(plot->xAxis->range(), QCPRange(0.0, 1.0));
        QCOMPARE(plot->yAxis->range(), QCPRange(-1.0, 1.0));
        QVERIFY(std::isnan(drawnPeaks(plot).min.first()));
    }

    Access::plotRecording(w, silence(8000, 16000), "a.wav", false, true, 946, 0);
    QCOMPARE(ui->customPlotLeft->xAxis->range(), QCPRange(0.0, 15999 / 8000.0));
    QCOMPARE(ui->customPlotLeft->yAxis->range(), QCPRange(-1.0, 1.0));
}

void TestPlots::width_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("keepZoom");
    QTest::addColumn<int>("oldWidth");
    QTest::addColumn<int>("oldDurationMs");
    QTest::addColumn<int>("width");
    // 8000 Hz 8-bit mono: one byte per frame.
    // 0: as wide as the view.
    QTest::newRow("30 s raised to the view's width") << 240000 << false << 0 << 0 << 0;
    QTest::newRow("100 s at 20 px per second") << 800000 << false << 0 << 0 << 2000;
    QTest::newRow("60 min capped") << 28800000 << false << 0 << 0 << 32767;
    QTest::newRow("half deleted keeps the zoom") << 800000 << true << 8000 << 200000 << 4000;
    QTest::newRow("edit, no wider than the view") << 800000 << true << -1 << 50000 << 2000;
}

void TestPlots::width()
{
    QFETCH(int, frames);
    QFETCH(bool, keepZoom);
    QFETCH(int, oldWidth);
    QFETCH(int, oldDurationMs);
    QFETCH(int, width);
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    if (ui->customPlotLeft->devicePixelRatio() != 1)
        QSKIP("the limits are for a device pixel ratio of 1");
    if (oldWidth < 0)
        oldWidth = ui->plotArea->width();
    const WavFile file(0, 1, 1, 8000, 8000, 1, 8, {WavChunk("data", QByteArray(frames, '\x80'))});
    if (width == 0)
        width = qMax(600, minPlotWidth(ui->plotArea->width()));
    Access::plotRecording(w, file, "x.wav", false, keepZoom, oldWidth, oldDurationMs);
    QCOMPARE(Access::recordingSession(w)->view()->width(), width);
    // The plots are no wider than that; the scroll bar reaches over the rest.
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight})
        QVERIFY(plot->width() <= width);
    QCOMPARE(ui->plotScrollBar->maximum(), width - ui->customPlotLeft->width());
}

void TestPlots::focusAfterFill()
{
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ui->btnPlay->setFocus();
    Access::plotRecording(w, silence(8000, 800), "f.wav", true, false);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui->customPlotLeft));
}

void TestPlots::spikeShowsAtEveryZoom_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("widest");
    for (int quality : {0, 1, 3, 99}) {
        QTest::newRow(qPrintable(QString("quality %1, default zoom").arg(quality))) << quality << false;
        QTest::newRow(qPrintable(QString("quality %1, widest zoom").arg(quality))) << quality << true;
    }
}

// One full-scale sample in 10 minutes of silence: the column it falls in reaches full
// scale, and the plot's picture has the line there up to the top.
void TestPlots::spikeShowsAtEveryZoom()
{
    QFETCH(int, quality);
    QFETCH(bool, widest);
    const int rate = 8000;
    const int spike = 7 * 60 * rate + 1234;
    QByteArray data(10 * 60 * rate, '\x80');
    data[spike] = '\xff';
    const QString path = dir.filePath("spike.wav");
    QVERIFY(writeBytes(path, simpleWav(1, rate, 8, data)));

    MainWindow w;
    showWindow(w);
    MainWindowForm *ui = Access::ui(w);
    Access::settings(w).graphQuality = quality;
    QVERIFY(Access::load(w, path, true, false, false));
    if (widest)
        Access::plots(w)->setPlotWidth(0);
    // The spike's time in the middle of the view.
    const double spikeX = Access::plots(w)->recordingAxis().xForMs(1000.0 * spike / rate);
    ui->plotScrollBar->setValue(int(spikeX) - ui->customPlotLeft->width() / 2);
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        const ColumnPeaks &peaks = drawnPeaks(plot);
        const int column = qRound(plot->xAxis->coordToPixel(double(spike) / rate)) - plot->axisRect()->left();
        QCOMPARE(peaks.max.at(column), 127 / 128.0f);
        QCOMPARE(peaks.max.at(column - 100), 0.0f);

        const QImage image = plot->grab().toImage();
        const int x = plot->axisRect()->left() + column;
        int top = image.height();
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 100 && c.green() < 100) {
                top = y;
                break;
            }
        }
        QVERIFY2(top <= plot->axisRect()->top() + 2, qPrintable(QString("line from y %1").arg(top)));
    }
}

// Zoomed in closer than the summary's blocks, the columns come from the state file: the
// exact lowest and highest sample under each.
void TestPlots::samplesAtCloseZoom()
{
    QByteArray data;
    QVector<qint16> values;
    for (int i = 0; i < 8000; ++i) {
        values.append(qint16(std::sin(i * 0.3) * (i % 7 == 0 ? 30000 : 10000)));
        data += le16(quint16(values.last()));
    }
    const QString path = dir.filePath("close.wav");
    QVERIFY(writeBytes(path, simpleWav(1, 8000, 16, data)));
    MainWindow w;
    showWindow(w);
    QVERIFY(Access::load(w, path, true, false, false));
    Access::plots(w)->setPlotWidth(8000);
    QCustomPlot *plot = Access::ui(w)->customPlotLeft;
    const ColumnPeaks &peaks = drawnPeaks(plot);
    const ColumnRange range = waveOf(plot)->columnRange();
    QVERIFY(range.framesPerColumn < 2.0);
    for (int c = 100; c < 110; ++c) {
        const int first = int(std::ceil(range.firstFrame + c * range.framesPerColumn));
        const int end = int(std::ceil(range.firstFrame + (c + 1) * range.framesPerColumn));
        if (first == end) {
            QVERIFY(std::isnan(peaks.max.at(c)));
            continue;
        }
        const auto span = std::minmax_element(values.begin() + first, values.begin() + end);
        QCOMPARE(peaks.min.at(c), float(*span.first / 32768.0));
        QCOMPARE(peaks.max.at(c), float(*span.second / 32768.0));
    }
}

// An hour at the finest quality: the plots hold no point per frame, however many there are.
void TestPlots::longRecordingAtQualityThree()
{
    const QString path = dir.filePath("long.wav");
    QVERIFY(writeBytes(path, simpleWav(1, 8000, 8, QByteArray(60 * 60 * 8000, '\x90'))));
    MainWindow w;
    showWindow(w);
    Access::settings(w).graphQuality = 3;
    QVERIFY(Access::load(w, path, true, false, false));
    QCOMPARE(fixtures::durationMs(w), 60 * 60 * 1000);
    QCOMPARE(drawnPeaks(Access::ui(w)->customPlotLeft).max.at(10), float(16 / 128.0));
}

QTEST_MAIN(TestPlots)
#include "test_plots.moc"
