// Zoom buttons, Ctrl+wheel and wheel scrolling: the plot width limits, the
// button states, the cursor and selection kept in place and the view.
#include "navfixtures.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>

using namespace nav;

class TestZoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shortRecordingFloored();
    void longRecordingCapped();
    void zoomKeepsTimes();
    void zoomOutStopsAtView();
    void ctrlWheelZooms();
    void wheelScrolls();
    void plotsAsWideAsTheView();

private:
    void open(const QString &path);
    // The zoom: the whole recording's plot width.
    int zoom() const { return Access::plotWidth(*w); }
    int viewWidth() const { return Access::ui(*w)->plotArea->width(); }

    QTemporaryDir dir;
    QString thirty;
    QString sixtyMinutes;
    MainWindow *w = nullptr;
    MainWindowForm *ui = nullptr;
    QCustomPlot *left = nullptr;
};

void TestZoom::initTestCase()
{
    QVERIFY(dir.isValid());
    thirty = dir.filePath("thirty.wav");
    sixtyMinutes = dir.filePath("hour.wav");
    QVERIFY(writeWav8k(thirty, 30));
    QVERIFY(writeWav8k(sixtyMinutes, 3600));
}

void TestZoom::init()
{
    w = new MainWindow;
    QVERIFY(showWindow(*w));
    ui = Access::ui(*w);
    left = ui->customPlotLeft;
}

void TestZoom::cleanup()
{
    delete w;
    w = nullptr;
}

void TestZoom::open(const QString &path)
{
    Access::openFile(*w, path);
    QCOMPARE(Access::currentWavPath(*w), Access::editStateFileName(*w, 0));
    left->repaint();
    QVERIFY(Access::plotLaidOut(*w));
}

void TestZoom::shortRecordingFloored()
{
    open(thirty);
    // 20 pixels per second would be 600: raised to the view's width.
    QCOMPARE(zoom(), viewWidth());
    // As wide as the view: nothing to scroll.
    QCOMPARE(left->width(), viewWidth());
    QCOMPARE(ui->customPlotRight->width(), viewWidth());
    QCOMPARE(scrollBar(*w)->maximum(), 0);
    QVERIFY(!ui->btnZoomOut->isEnabled());
    QVERIFY(ui->btnZoomIn->isEnabled());
    QVERIFY(!ui->action_Reset_Current->isEnabled());

    // Ctrl+wheel out stays narrowest, yet counts as a change of the controls.
    wheel(left, -120, Qt::ControlModifier);
    QCOMPARE(zoom(), viewWidth());
    QVERIFY(ui->action_Reset_Current->isEnabled());
}

void TestZoom::longRecordingCapped()
{
    open(sixtyMinutes);
    QCOMPARE(Access::durationMs(*w), 3600000);
    // 72,000 pixels at 20 per second: lowered to 32767 at a device pixel ratio of 1.
    QCOMPARE(left->devicePixelRatio(), 1);
    QCOMPARE(zoom(), 32767);
    QVERIFY(!ui->btnZoomIn->isEnabled());
    QVERIFY(ui->btnZoomOut->isEnabled());
    QCOMPARE(scrollBar(*w)->maximum(), 32767 - left->width());

    // Zooming in at the limit (the button is off, the wheel is not) keeps the width, centres
    // the view on the cursor and still enables Reset Controls.
    const double cursor = Access::recordingAxis(*w).msForX(20000);
    Access::setCursorMs(*w, cursor);
    wheel(left, 120, Qt::ControlModifier);
    QCOMPARE(zoom(), 32767);
    QCOMPARE(Access::cursorMs(*w), cursor);
    QCOMPARE(scrollBar(*w)->value(), int(Access::recordingAxis(*w).xForMs(cursor) - viewWidth() / 2));
    QVERIFY(qAbs(scrollBar(*w)->value() - (20000 - viewWidth() / 2)) <= 1);
    QVERIFY(ui->action_Reset_Current->isEnabled());
    QCOMPARE(QApplication::focusWidget(), left);

    // A step out from the limit enables Zoom In again.
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QCOMPARE(zoom(), 32767 - 1200);
    QVERIFY(ui->btnZoomIn->isEnabled());
}

void TestZoom::zoomKeepsTimes()
{
    open(thirty);
    const int m = left->axisRect()->left();
    drag(left, m + 100, m + 300);
    const double start = Access::selectionStartMs(*w);
    const double end = Access::selectionEndMs(*w);
    QCOMPARE(Access::cursorMs(*w), start);
    QVERIFY(start > 0.0 && end > start);

    const int before = zoom();
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QCOMPARE(zoom(), before + 1200);
    // Nothing moves in the recording; the pixels follow the axis drawn at the new width.
    QCOMPARE(Access::cursorMs(*w), start);
    QCOMPARE(Access::selectionStartMs(*w), start);
    QCOMPARE(Access::selectionEndMs(*w), end);
    left->replot();
    QCOMPARE(Access::timeAxis(*w).xForMs(start), left->xAxis->coordToPixel(start / 1000.0));
    QVERIFY(ui->btnZoomOut->isEnabled());
    QVERIFY(ui->action_Reset_Current->isEnabled());
    // The cursor lies in the first half of the view: the view stays at the start.
    QVERIFY(Access::timeAxis(*w).xForMs(start) < viewWidth() / 2);
    QCOMPARE(scrollBar(*w)->value(), 0);

    // Beyond half a view the next step brings the cursor to the middle.
    const double cursor = Access::timeAxis(*w).msForX(m + 800);
    Access::setCursorMs(*w, cursor);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QCOMPARE(Access::cursorMs(*w), cursor);
    QCOMPARE(scrollBar(*w)->value(), int(Access::recordingAxis(*w).xForMs(cursor) - viewWidth() / 2));
    // The view shows the cursor in its middle.
    QVERIFY(qAbs(Access::timeAxis(*w).xForMs(cursor) - viewWidth() / 2) <= 1.0);

    // Out again: still the same times.
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QCOMPARE(zoom(), before);
    QCOMPARE(Access::cursorMs(*w), cursor);
    QCOMPARE(Access::selectionStartMs(*w), start);
    QCOMPARE(Access::selectionEndMs(*w), end);
}

void TestZoom::zoomOutStopsAtView()
{
    open(thirty);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QVERIFY(ui->btnZoomOut->isEnabled());
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QCOMPARE(zoom(), viewWidth());
    QVERIFY(!ui->btnZoomOut->isEnabled());
}

void TestZoom::ctrlWheelZooms()
{
    open(thirty);
    const int before = zoom();
    wheel(left, 120, Qt::ControlModifier); // away from the user: in
    QCOMPARE(zoom(), before + 1200);
    QVERIFY(ui->action_Reset_Current->isEnabled());
    wheel(ui->customPlotRight, 240, Qt::ControlModifier);
    QCOMPARE(zoom(), before + 3600);
    wheel(left, -120, Qt::ControlModifier); // towards the user: out
    QCOMPARE(zoom(), before + 2400);
    QCOMPARE(scrollBar(*w)->value(), 0); // zooming does not scroll
}

void TestZoom::wheelScrolls()
{
    open(thirty);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    const int width = zoom();
    QScrollBar *bar = scrollBar(*w);
    QCOMPARE(bar->value(), 0);

    wheel(left, -120); // towards the user: right
    QCOMPARE(bar->value(), 120);
    wheel(ui->customPlotRight, -360);
    QCOMPARE(bar->value(), 480);
    wheel(left, 120); // away: towards the start
    QCOMPARE(bar->value(), 360);
    wheel(left, 1200);
    QCOMPARE(bar->value(), 0);
    wheel(left, -100000);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(zoom(), width); // no zoom without Ctrl
}

// At the deepest zoom the plots stay as wide as the view; the scroll bar moves the time axis,
// and the mouse reads the times the axis shows there.
void TestZoom::plotsAsWideAsTheView()
{
    open(sixtyMinutes);
    QCOMPARE(zoom(), 32767);
    QScrollBar *bar = scrollBar(*w);
    QCustomPlot *right = ui->customPlotRight;
    QCOMPARE(left->width(), viewWidth());
    QCOMPARE(right->width(), viewWidth());

    // The recording's plot of 32767 pixels, margins included, less the view: from its
    // axis rect's pixel p on, the view shows the recording's time at p.
    const QMargins margins = left->axisRect()->margins();
    const double lastKey = (3600.0 * 8000 - 1) / 8000;
    const double msPerPixel = 1000.0 * lastKey / (32767 - margins.left() - margins.right());
    const int m = left->axisRect()->left();
    QCOMPARE(bar->maximum(), 32767 - viewWidth());

    const int positions[] = {0, 10000, bar->maximum() / 2, bar->maximum()};
    for (const int position : positions) {
        bar->setValue(position);
        QCOMPARE(left->width(), viewWidth());
        QCOMPARE(right->width(), viewWidth());
        for (QCustomPlot *plot : {left, right}) {
            QVERIFY(qAbs(plot->xAxis->range().lower * 1000.0 - position * msPerPixel) < 1e-6);
            QVERIFY(qAbs(plot->xAxis->range().size() * 1000.0 - plot->axisRect()->width() * msPerPixel) < 1e-6);
        }

        // A click at a pixel puts the cursor on the time drawn there.
        const int x = m + 300;
        press(left, x);
        release(left, x);
        const double expected = (position + 300) * msPerPixel;
        QVERIFY2(qAbs(Access::cursorMs(*w) - expected) < 1e-6,
                 qPrintable(QString("%1 ms at %2, expected %3").arg(Access::cursorMs(*w)).arg(position).arg(expected)));
        QCOMPARE(bar->value(), position);
    }

    // A wider window shows more of the recording at the same zoom, from the same left edge.
    bar->setValue(10000);
    const int narrower = left->width();
    w->resize(w->width() + 200, w->height());
    QTRY_VERIFY(left->width() > narrower);
    QCOMPARE(left->width(), viewWidth());
    QCOMPARE(right->width(), viewWidth());
    QCOMPARE(zoom(), 32767);
    QCOMPARE(bar->maximum(), 32767 - viewWidth());
    QCOMPARE(bar->value(), 10000);
    QVERIFY(qAbs(left->xAxis->range().lower * 1000.0 - 10000 * msPerPixel) < 1e-6);
    QVERIFY(qAbs(left->xAxis->range().size() * 1000.0 - left->axisRect()->width() * msPerPixel) < 1e-6);

    bar->setValue(bar->maximum());
    // Scrolled to the end, the axis ends where the recording ends.
    left->repaint();
    const QCPAxisRect *rect = left->axisRect();
    QVERIFY(qAbs(left->xAxis->range().upper - lastKey) < 1e-6);
    QVERIFY(qAbs(Access::timeAxis(*w).xForMs(3600000.0) - (rect->left() + rect->width())) < 1.0);
    QVERIFY(3600000.0 - Access::timeAxis(*w).msForX(rect->left() + rect->width()) < msPerPixel);
}

QTEST_MAIN(TestZoom)
#include "test_zoom.moc"
