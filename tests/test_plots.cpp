// The two waveform plots as a load leaves them: graph data, labels, time
// tickers, shared value range, width, file name and focus.
#include <QtTest>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <qcustomplot.h>

#include "gui/mainwindow/mainwindow.h"
#include "core/view/plotdata.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "core/audio/wavfile.h"

using namespace wavbytes;

struct MainWindowTestAccess {
    static MainWindowForm *ui(MainWindow &w) { return w.ui; }
    static int &durationMs(MainWindow &w) { return w.durationMs; }
    static int &graphQuality(MainWindow &w) { return w.config.graphQuality; }
    // As the load does: durationMs first, then one call per data chunk.
    static void load(MainWindow &w, const WavFile &file, bool newSource, bool keepZoom, const QString &path,
                     int oldPlotWidth = 0, int oldDurationMs = 0)
    {
        w.durationMs = file.lengthMs();
        w.plotRecording(file, file.dataChunk(), newSource, keepZoom, path, oldPlotWidth, oldDurationMs);
    }
};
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

void TestPlots::stereoFill()
{
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    ui->scrollArea->horizontalScrollBar()->setSliderPosition(100);

    // Left a rising ramp up to 0.5, right a falling one down to -0.25.
    const WavFile file = wav16(2, 8000, 16001, [](int i, int c) { return c == 0 ? i / 32002.0 : -i / 64004.0; });
    Access::load(w, file, true, false, "/some/where/tone.wav");

    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        QCOMPARE(plot->graphCount(), 1);
        QCOMPARE(plot->graph(0)->dataCount(), 801); // 16001 frames at step 20
        QCOMPARE(plot->graph(0)->data()->at(800)->key, 16000 / 8000.0);
        QCOMPARE(plot->xAxis->range().lower, 0.0);
        QCOMPARE(plot->xAxis->range().upper, 2.0);
        QVERIFY(timeTicker(plot));
        QCOMPARE(timeTicker(plot)->timeFormat(), QString("%m:%s"));
        // One range for both, holding 0 and every value of both channels.
        QCOMPARE(plot->yAxis->range().lower, qRound(-16000 / 64004.0 * 32767) / 32768.0);
        QCOMPARE(plot->yAxis->range().upper, qRound(16000 / 32002.0 * 32767) / 32768.0);
    }
    QCOMPARE(ui->customPlotLeft->yAxis->label(), QString("L"));
    QCOMPARE(ui->customPlotRight->yAxis->label(), QString("R"));
    QCOMPARE(ui->customPlotLeft->graph(0)->data()->at(20)->value, qRound(400 / 32002.0 * 32767) / 32768.0);
    QCOMPARE(ui->customPlotRight->graph(0)->data()->at(20)->value, qRound(-400 / 64004.0 * 32767) / 32768.0);
    QVERIFY(timeTicker(ui->customPlotLeft) != timeTicker(ui->customPlotRight));
    QCOMPARE(ui->lblFilename->text(), QString("tone.wav"));
    QVERIFY(ui->lblFilename->isVisibleTo(&w));
    QCOMPARE(ui->scrollArea->horizontalScrollBar()->sliderPosition(), 0);

    // Graph quality 3 draws every frame; a new fill brings new tickers and
    // replaces the graph; an edit leaves the file name alone.
    const auto oldTicker = timeTicker(ui->customPlotLeft);
    Access::graphQuality(w) = 3;
    Access::load(w, file, false, true, "/other/name.wav", 946, 2000);
    QCOMPARE(ui->customPlotLeft->graphCount(), 1);
    QCOMPARE(ui->customPlotLeft->graph(0)->dataCount(), 16001);
    QVERIFY(timeTicker(ui->customPlotLeft) != oldTicker);
    QCOMPARE(ui->lblFilename->text(), QString("tone.wav"));
}

void TestPlots::monoInBothPlots()
{
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    const WavFile file = wav16(1, 8000, 4000, [](int i, int) { return std::sin(i / 10.0) * 0.8; });
    Access::load(w, file, true, false, "mono.wav");
    QCOMPARE(ui->lblFilename->text(), QString("mono.wav"));
    auto left = ui->customPlotLeft->graph(0)->data();
    auto right = ui->customPlotRight->graph(0)->data();
    QCOMPARE(left->size(), 200);
    QCOMPARE(right->size(), 200);
    for (int k = 0; k < left->size(); ++k) {
        QCOMPARE(left->at(k)->key, right->at(k)->key);
        QCOMPARE(left->at(k)->value, right->at(k)->value);
    }
    QCOMPARE(ui->customPlotLeft->yAxis->range(), ui->customPlotRight->yAxis->range());
    QVERIFY(ui->customPlotLeft->yAxis->range().lower < -0.7);
}

// After a crop to nothing, or on silence, the axes belong to the new
// recording, not to the one drawn before.
void TestPlots::emptyRecordingGetsFreshAxes()
{
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    Access::load(w, wav16(2, 8000, 80000, [](int i, int) { return (i % 100) / 200.0; }), true, false, "a.wav");
    QCOMPARE(ui->customPlotLeft->xAxis->range().upper, 79980 / 8000.0);

    Access::load(w, silence(8000, 0), false, true, "a.wav", 2000, 10000);
    for (QCustomPlot *plot : {ui->customPlotLeft, ui->customPlotRight}) {
        QCOMPARE(plot->graph(0)->dataCount(), 0);
        QCOMPARE(plot->xAxis->range(), QCPRange(0.0, 1.0));
        QCOMPARE(plot->yAxis->range(), QCPRange(-1.0, 1.0));
    }

    Access::load(w, silence(8000, 16000), false, true, "a.wav", 946, 0);
    QCOMPARE(ui->customPlotLeft->xAxis->range(), QCPRange(0.0, 15980 / 8000.0));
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
    QTest::newRow("30 s raised to the minimum") << 240000 << false << 0 << 0 << 946;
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
        oldWidth = ui->scrollArea->width();
    const WavFile file(0, 1, 1, 8000, 8000, 1, 8, {WavChunk("data", QByteArray(frames, '\x80'))});
    Access::load(w, file, false, keepZoom, "x.wav", oldWidth, oldDurationMs);
    QCOMPARE(ui->customPlotLeft->width(), width);
    QCOMPARE(ui->customPlotRight->width(), width);
    QCOMPARE(ui->scrollAreaWidgetContents->minimumWidth(), width);
}

void TestPlots::focusAfterFill()
{
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ui->btnPlay->setFocus();
    Access::load(w, silence(8000, 800), true, false, "f.wav");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui->customPlotLeft));
}

QTEST_MAIN(TestPlots)
#include "test_plots.moc"
