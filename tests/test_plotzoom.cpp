// The zoom's arithmetic: steps by a factor within the limits, the zoom and left edge that
// show a stretch across the view, the left edge that keeps a time under the pointer, and
// the zoom as the view range keeps and announces it.
#include <QtTest>

#include "core/view/plotzoom.h"
#include "core/view/viewrange.h"

namespace {

// Margins 40 and 10: the view's axis rect is 1000 pixels.
PlotView viewOf(int virtualWidth)
{
    PlotView view;
    view.virtualWidth = virtualWidth;
    view.viewWidth = 1050;
    view.marginLeft = 40;
    view.marginRight = 10;
    return view;
}

// The time (keys 0..100 s) shown x pixels right of the view's axis rect from left edge offset.
double secondsAt(const PlotView &view, int offset, double x)
{
    const AxisRange shown = view.shownKeys({0.0, 100.0}, offset);
    return shown.lower + x * (shown.upper - shown.lower) / (view.viewWidth - view.marginLeft - view.marginRight);
}

} // namespace

class TestPlotZoom : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void stepInAndOutComesBack();
    void limits_data();
    void limits();
    void toRange_data();
    void toRange();
    void keepsTimeUnderPointer_data();
    void keepsTimeUnderPointer();
    void viewRangeZoom_data();
    void viewRangeZoom();
};

void TestPlotZoom::steps_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("steps");
    QTest::addColumn<int>("expected");
    // Limits 966 to 100000.
    QTest::newRow("in") << 1000 << 1.0 << 1414;
    QTest::newRow("out") << 1414 << -1.0 << 1000;
    QTest::newRow("two steps double") << 1000 << 2.0 << 2000;
    QTest::newRow("half a wheel notch") << 1000 << 0.5 << 1189;
    QTest::newRow("three notches out") << 8000 << -3.0 << 2828;
    QTest::newRow("past the width a file opens at") << 32767 << 1.0 << 46340;
    QTest::newRow("out stops at the fit") << 1100 << -1.0 << 966;
    QTest::newRow("in stops at the deepest") << 90000 << 1.0 << 100000;
    QTest::newRow("at the deepest") << 100000 << 1.0 << 100000;
    QTest::newRow("below the fit is raised") << 500 << 0.0 << 966;
}

void TestPlotZoom::steps()
{
    QFETCH(int, width);
    QFETCH(double, steps);
    QFETCH(int, expected);
    QCOMPARE(zoomedWidth(width, steps, ZoomLimits{966, 100000}), expected);
}

// Rounding never drifts: a step in and one out come back to any width.
void TestPlotZoom::stepInAndOutComesBack()
{
    const ZoomLimits limits{966, widestPlot};
    for (int width = 966; width < 2000000; width = width * 3 / 2 + 7) {
        QCOMPARE(zoomedWidth(zoomedWidth(width, 1.0, limits), -1.0, limits), width);
        QCOMPARE(zoomedWidth(zoomedWidth(width, 2.0, limits), -2.0, limits), width);
    }
}

void TestPlotZoom::limits_data()
{
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("deepest");
    // Margins 50: one frame per pixel of the axis rect at the deepest.
    QTest::newRow("an hour at 44.1 kHz") << 966 << qint64(158760000) << 966 << 158760050;
    QTest::newRow("2 s at 8 kHz") << 966 << qint64(16000) << 966 << 16050;
    QTest::newRow("shorter than the view: no zoom in") << 966 << qint64(500) << 966 << 966;
    QTest::newRow("no recording") << 966 << qint64(0) << 966 << 966;
    QTest::newRow("view not laid out") << 0 << qint64(8000) << 100 << 8050;
    QTest::newRow("days at 192 kHz: within int") << 966 << qint64(192000) * 86400 * 3 << 966 << widestPlot;
}

void TestPlotZoom::limits()
{
    QFETCH(int, viewWidth);
    QFETCH(qint64, frames);
    QFETCH(int, fit);
    QFETCH(int, deepest);
    const ZoomLimits limits = ZoomLimits::of(viewWidth, frames, 50);
    QCOMPARE(limits.fitWidth, fit);
    QCOMPARE(limits.deepestWidth, deepest);
}

void TestPlotZoom::toRange_data()
{
    QTest::addColumn<double>("keysMs");
    QTest::addColumn<double>("startMs");
    QTest::addColumn<double>("endMs");
    QTest::addColumn<int>("deepest");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("offset");
    // The view of viewOf(): 1000 pixels of axis rect, 50 of margins; the fit is 1050.
    QTest::newRow("2 s of 60 minutes") << 3600000.0 << 1800000.0 << 1802000.0 << 28800050 << 1800050 << 900000;
    QTest::newRow("7 s of 60 minutes") << 3600000.0 << 1000.0 << 8000.0 << 28800050 << 514335 << 143;
    QTest::newRow("at the start") << 100000.0 << 0.0 << 10000.0 << 800050 << 10050 << 0;
    QTest::newRow("at the end") << 100000.0 << 90000.0 << 100000.0 << 800050 << 10050 << 9000;
    QTest::newRow("the whole recording: the fit") << 100000.0 << 0.0 << 100000.0 << 800050 << 1050 << 0;
    // 1 s at 8 kHz: 8 pixels per ms at the deepest, 10 ms of them in the middle of the view.
    QTest::newRow("past the deepest: centred") << 1000.0 << 500.0 << 510.0 << 8050 << 8050 << 3540;
    QTest::newRow("nothing selected: the fit") << 100000.0 << 500.0 << 500.0 << 800050 << 1050 << 0;
}

void TestPlotZoom::toRange()
{
    QFETCH(double, keysMs);
    QFETCH(double, startMs);
    QFETCH(double, endMs);
    QFETCH(int, deepest);
    QFETCH(int, width);
    QFETCH(int, offset);
    const ZoomedView shown = zoomToRange(viewOf(0), keysMs, startMs, endMs, ZoomLimits{1050, deepest});
    QCOMPARE(shown.width, width);
    QCOMPARE(shown.offset, offset);
    if (width == deepest || endMs <= startMs)
        return;
    // Short of the deepest, the stretch spans the view's axis rect to a pixel, its ends no
    // more than half a pixel beyond it.
    const double pixelsPerMs = (width - 50) / keysMs;
    const double start = startMs * pixelsPerMs - offset;
    const double end = endMs * pixelsPerMs - offset;
    QVERIFY2(end - start <= 1000.0 && end - start > 999.0, qPrintable(QString::number(end - start)));
    QVERIFY2(start >= -0.5 && end <= 1000.5, qPrintable(QString("%1 to %2").arg(start).arg(end)));
}

void TestPlotZoom::keepsTimeUnderPointer_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("stays");
    // Widths with axis rects of 10000 and 20000 pixels.
    QTest::newRow("in, pointer in the middle") << 10050 << 20050 << 1000 << 500.0 << 2500 << true;
    QTest::newRow("out, pointer in the middle") << 20050 << 10050 << 2500 << 500.0 << 1000 << true;
    QTest::newRow("in at the left edge") << 10050 << 20050 << 0 << 0.0 << 0 << true;
    QTest::newRow("in near the end") << 10050 << 20050 << 9000 << 900.0 << 18900 << true;
    QTest::newRow("out near the end: the view ends at the end") << 20050 << 10050 << 19000 << 0.0 << 9000 << false;
    QTest::newRow("out to the fit") << 10050 << 1050 << 3000 << 500.0 << 0 << false;
    QTest::newRow("a fraction of a pixel rounds") << 10050 << 10061 << 4000 << 300.0 << 4005 << true;
}

void TestPlotZoom::keepsTimeUnderPointer()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(int, offset);
    QFETCH(double, x);
    QFETCH(int, kept);
    QFETCH(bool, stays);
    const PlotView from = viewOf(before);
    const PlotView to = viewOf(after);
    QCOMPARE(from.offsetKeeping(x, offset, to), kept);
    // Where the scroll allows, the time under the pointer is the same to a pixel of the new zoom.
    if (stays) {
        const double secondsPerPixel = 100.0 / (after - 50);
        QVERIFY(qAbs(secondsAt(to, kept, x) - secondsAt(from, offset, x)) <= secondsPerPixel / 2);
    }
}

namespace {
ZoomLimits limitsOf(int fitWidth, int deepestWidth)
{
    ZoomLimits limits;
    limits.fitWidth = fitWidth;
    limits.deepestWidth = deepestWidth;
    return limits;
}
} // namespace

void TestPlotZoom::viewRangeZoom_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("deepest");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("canZoomIn");
    QTest::addColumn<bool>("canZoomOut");
    QTest::addColumn<bool>("announced");
    // Held first: before, within limits 1000 to 100000; then width within 1000 to deepest.
    QTest::newRow("within the limits") << 2000 << 5000 << 100000 << 5000 << true << true << true;
    QTest::newRow("below the fit: fitted") << 2000 << 10 << 100000 << 1000 << true << false << true;
    QTest::newRow("past the deepest: the deepest") << 2000 << 200000 << 100000 << 100000 << false << true << true;
    QTest::newRow("a recording shorter than the view") << 2000 << 5000 << 1000 << 1000 << false << false << true;
    QTest::newRow("the same zoom: nothing to announce") << 5000 << 5000 << 100000 << 5000 << true << true << false;
    // The width stays, yet Zoom In has nowhere left to go: the actions must hear of it.
    QTest::newRow("the same zoom, now the deepest") << 5000 << 5000 << 5000 << 5000 << false << true << true;
}

void TestPlotZoom::viewRangeZoom()
{
    QFETCH(int, before);
    QFETCH(int, width);
    QFETCH(int, deepest);
    QFETCH(int, expected);
    QFETCH(bool, canZoomIn);
    QFETCH(bool, canZoomOut);
    QFETCH(bool, announced);
    ViewRange view;
    view.setWidth(before, limitsOf(1000, 100000));
    QSignalSpy zoomed(&view, &ViewRange::zoomChanged);
    view.setWidth(width, limitsOf(1000, deepest));
    QCOMPARE(view.width(), expected);
    QCOMPARE(view.canZoomIn(), canZoomIn);
    QCOMPARE(view.canZoomOut(), canZoomOut);
    QCOMPARE(zoomed.count(), announced ? 1 : 0);
    if (announced)
        QCOMPARE(zoomed.first().first().toInt(), expected);
}

QTEST_MAIN(TestPlotZoom)
#include "test_plotzoom.moc"
