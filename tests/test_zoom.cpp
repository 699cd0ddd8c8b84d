// Zoom buttons, Fit, Zoom to Selection, Ctrl+wheel and wheel scrolling: the plot width
// limits, the button states, the cursor and selection kept in place and the view.
#include "navfixtures.h"

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>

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
    void zoomKeepsTheViewsStart_data();
    void zoomKeepsTheViewsStart();
    void ctrlWheelZooms();
    void ctrlWheelKeepsTimeUnderPointer_data();
    void ctrlWheelKeepsTimeUnderPointer();
    void fitShowsTheWhole_data();
    void fitShowsTheWhole();
    void zoomToSelection_data();
    void zoomToSelection();
    void zoomToSelectionNeedsOne();
    void wheelScrolls();
    void plotsAsWideAsTheView();

private:
    void open(const QString &path);
    // The zoom: the whole recording's plot width.
    int zoom() const { return Access::recordingSession(*w)->view()->width(); }
    int viewWidth() const { return Access::ui(*w)->plotArea->width(); }
    QAction *action(const char *name) const { return w->findChild<QAction *>(name); }
    // Both plots show keys from..to seconds, to a pixel.
    void showsKeys(double from, double to);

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
    fixtures::openFile(*w, path);
    QCOMPARE(Access::currentWavPath(*w), fixtures::editStateFileName(*w, 0));
    left->repaint();
    QVERIFY(fixtures::plotLaidOut(*w));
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
    // It opens fitted: the whole recording across the view.
    showsKeys(0.0, (30.0 * 8000 - 1) / 8000);

    // Ctrl+wheel out stays narrowest, yet counts as a change of the controls.
    wheel(left, -120, Qt::ControlModifier);
    QCOMPARE(zoom(), viewWidth());
    QVERIFY(ui->action_Reset_Current->isEnabled());
}

void TestZoom::longRecordingCapped()
{
    open(sixtyMinutes);
    QCOMPARE(fixtures::durationMs(*w), 3600000);
    // 72,000 pixels at 20 per second: lowered to 32767 at a device pixel ratio of 1.
    QCOMPARE(left->devicePixelRatio(), 1);
    QCOMPARE(zoom(), 32767);
    QVERIFY(ui->btnZoomIn->isEnabled());
    QVERIFY(ui->btnZoomOut->isEnabled());
    QCOMPARE(scrollBar(*w)->maximum(), 32767 - left->width());

    // Zooming in goes on past the width it opened at, centres the view on the cursor and
    // enables Reset Controls.
    const double cursor = Access::plots(*w)->recordingAxis().msForX(20000);
    Access::recordingSession(*w)->setCursorMs(cursor);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QVERIFY(qAbs(zoom() - 32767 * M_SQRT2) <= 0.5);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), cursor);
    QCOMPARE(scrollBar(*w)->value(), int(Access::plots(*w)->recordingAxis().xForMs(cursor) - viewWidth() / 2));
    QVERIFY(qAbs(Access::plots(*w)->timeAxis().xForMs(cursor) - viewWidth() / 2) <= 1.0);
    QVERIFY(ui->action_Reset_Current->isEnabled());
    QCOMPARE(QApplication::focusWidget(), left);

    // A step out comes back to it.
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QCOMPARE(zoom(), 32767);
    QVERIFY(ui->btnZoomIn->isEnabled());
}

void TestZoom::zoomKeepsTimes()
{
    open(thirty);
    const int m = left->axisRect()->left();
    drag(left, m + 100, m + 300);
    const double start = Access::recordingSession(*w)->selectionStartMs();
    const double end = Access::recordingSession(*w)->selectionEndMs();
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), start);
    QVERIFY(start > 0.0 && end > start);

    const int before = zoom();
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QVERIFY(qAbs(zoom() - before * M_SQRT2) <= 0.5);
    // Nothing moves in the recording; the pixels follow the axis drawn at the new width.
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), start);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), start);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), end);
    left->replot();
    QCOMPARE(Access::plots(*w)->timeAxis().xForMs(start), left->xAxis->coordToPixel(start / 1000.0));
    QVERIFY(ui->btnZoomOut->isEnabled());
    QVERIFY(ui->action_Reset_Current->isEnabled());
    // The cursor lies in the first half of the view: the view stays at the start.
    QVERIFY(Access::plots(*w)->timeAxis().xForMs(start) < viewWidth() / 2);
    QCOMPARE(scrollBar(*w)->value(), 0);

    // Beyond half a view the next step brings the cursor to the middle.
    const double cursor = Access::plots(*w)->timeAxis().msForX(m + 800);
    Access::recordingSession(*w)->setCursorMs(cursor);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), cursor);
    QCOMPARE(scrollBar(*w)->value(), int(Access::plots(*w)->recordingAxis().xForMs(cursor) - viewWidth() / 2));
    // The view shows the cursor in its middle.
    QVERIFY(qAbs(Access::plots(*w)->timeAxis().xForMs(cursor) - viewWidth() / 2) <= 1.0);

    // Out again: still the same times.
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QCOMPARE(zoom(), before);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), cursor);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), start);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), end);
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

// With the cursor at the start and the view scrolled away from it, a step keeps the time at
// the view's left edge there.
void TestZoom::zoomKeepsTheViewsStart_data()
{
    QTest::addColumn<int>("steps");
    QTest::newRow("a step in") << 1;
    QTest::newRow("two steps in") << 2;
    QTest::newRow("a step out") << -1;
}

void TestZoom::zoomKeepsTheViewsStart()
{
    QFETCH(int, steps);
    open(sixtyMinutes);
    const int m = left->axisRect()->left();
    scrollBar(*w)->setValue(10000);
    const double start = Access::plots(*w)->timeAxis().msForX(m);
    for (int i = 0; i < qAbs(steps); ++i)
        QTest::mouseClick(steps > 0 ? ui->btnZoomIn : ui->btnZoomOut, Qt::LeftButton);
    left->repaint();
    const TimeAxis axis = Access::plots(*w)->timeAxis();
    QVERIFY2(qAbs(axis.msForX(m) - start) <= axis.msPerPixel(),
             qPrintable(QString("%1 ms at the left edge, %2 before").arg(axis.msForX(m)).arg(start)));
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), 0.0);
}

void TestZoom::ctrlWheelZooms()
{
    open(thirty);
    const int before = zoom();
    wheel(left, 120, Qt::ControlModifier); // away from the user: in
    QVERIFY(qAbs(zoom() - before * M_SQRT2) <= 0.5);
    QVERIFY(ui->action_Reset_Current->isEnabled());
    wheel(ui->customPlotRight, 240, Qt::ControlModifier);
    QVERIFY(qAbs(zoom() - before * 2 * M_SQRT2) <= 1.0);
    wheel(left, -120, Qt::ControlModifier); // towards the user: out
    QVERIFY(qAbs(zoom() - before * 2) <= 1.0);
    // A touchpad's small deltas zoom by as much in all.
    for (int i = 0; i < 4; ++i)
        wheel(left, -30, Qt::ControlModifier);
    QVERIFY(qAbs(zoom() - before * M_SQRT2) <= 1.0);
}

void TestZoom::ctrlWheelKeepsTimeUnderPointer_data()
{
    QTest::addColumn<bool>("rightPlot");
    QTest::addColumn<int>("from"); // the scroll bar's value first
    QTest::addColumn<double>("x"); // the pointer, in the view's pixels
    QTest::addColumn<int>("delta");
    // 60 minutes opened at 32767 pixels.
    QTest::newRow("in, pointer in the middle") << false << 10000 << 480.0 << 120;
    QTest::newRow("in, pointer near the left") << false << 10000 << 70.0 << 120;
    QTest::newRow("in, pointer near the right") << false << 10000 << 900.0 << 120;
    QTest::newRow("two notches in, on the right plot") << true << 20000 << 300.0 << 240;
    QTest::newRow("out") << false << 20000 << 480.0 << -120;
    QTest::newRow("a touchpad's small delta") << false << 5000 << 600.0 << 15;
    QTest::newRow("in at the start") << false << 0 << 200.0 << 120;
}

void TestZoom::ctrlWheelKeepsTimeUnderPointer()
{
    QFETCH(bool, rightPlot);
    QFETCH(int, from);
    QFETCH(double, x);
    QFETCH(int, delta);
    open(sixtyMinutes);
    QScrollBar *bar = scrollBar(*w);
    bar->setValue(from);
    const double before = Access::plots(*w)->timeAxis().msForX(x);
    const int width = zoom();

    wheelAt(rightPlot ? ui->customPlotRight : left, x, delta, Qt::ControlModifier);
    QVERIFY(qAbs(zoom() - width * std::pow(M_SQRT2, delta / 120.0)) <= 0.5);
    // The same time under the pointer, to a pixel, on both plots.
    left->repaint();
    const TimeAxis axis = Access::plots(*w)->timeAxis();
    QVERIFY2(qAbs(axis.msForX(x) - before) <= axis.msPerPixel(),
             qPrintable(QString("%1 ms under the pointer, %2 before").arg(axis.msForX(x)).arg(before)));
    QCOMPARE(ui->customPlotRight->xAxis->range().lower, left->xAxis->range().lower);
    QCOMPARE(ui->customPlotRight->xAxis->range().upper, left->xAxis->range().upper);
    QVERIFY(ui->action_Reset_Current->isEnabled());
}

void TestZoom::fitShowsTheWhole_data()
{
    QTest::addColumn<int>("zoomIns");
    QTest::addColumn<int>("scrolled");
    QTest::newRow("as opened") << 0 << 0;
    QTest::newRow("scrolled") << 0 << 12000;
    QTest::newRow("zoomed in and scrolled") << 3 << 50000;
}

// Ctrl+0 shows a 60-minute recording whole, however zoomed and scrolled.
void TestZoom::fitShowsTheWhole()
{
    QFETCH(int, zoomIns);
    QFETCH(int, scrolled);
    open(sixtyMinutes);
    for (int i = 0; i < zoomIns; ++i)
        QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    scrollBar(*w)->setValue(scrolled);
    QVERIFY(action("actionZoomFit")->isEnabled());

    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keySequence(w, QKeySequence(QStringLiteral("Ctrl+0")));
    QCOMPARE(zoom(), viewWidth());
    QCOMPARE(scrollBar(*w)->maximum(), 0);
    QVERIFY(!scrollBar(*w)->isVisible());
    showsKeys(0.0, (3600.0 * 8000 - 1) / 8000);
    // The recording's end is at the axis rect's right edge.
    left->repaint();
    const QCPAxisRect *rect = left->axisRect();
    QVERIFY(qAbs(Access::plots(*w)->timeAxis().xForMs(3600000.0) - (rect->left() + rect->width())) < 1.0);
    QVERIFY(!ui->btnZoomOut->isEnabled());
    QVERIFY(!action("actionZoomFit")->isEnabled());
    QVERIFY(ui->btnZoomIn->isEnabled());
    QVERIFY(ui->action_Reset_Current->isEnabled());
}

void TestZoom::zoomToSelection_data()
{
    QTest::addColumn<bool>("hour");
    QTest::addColumn<double>("startMs");
    QTest::addColumn<double>("endMs");
    QTest::newRow("2 s in the middle of 60 minutes") << true << 1800000.0 << 1802000.0;
    QTest::newRow("2 s at the start of 60 minutes") << true << 0.0 << 2000.0;
    QTest::newRow("the last 3 s of 60 minutes") << true << 3597000.0 << 3600000.0;
    QTest::newRow("10 minutes of 60") << true << 600000.0 << 1200000.0;
    QTest::newRow("10 s of 30") << false << 5000.0 << 15000.0;
}

// Ctrl+9 shows the selection across the view, at any length of the recording.
void TestZoom::zoomToSelection()
{
    QFETCH(bool, hour);
    QFETCH(double, startMs);
    QFETCH(double, endMs);
    open(hour ? sixtyMinutes : thirty);
    Access::recordingSession(*w)->setSelection(startMs, endMs);
    Access::updateActions(*w);
    QVERIFY(action("actionZoomToSelection")->isEnabled());

    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keySequence(w, QKeySequence(QStringLiteral("Ctrl+9")));
    left->repaint();
    const QCPAxisRect *rect = left->axisRect();
    const double msPerPixel = Access::plots(*w)->timeAxis().msPerPixel();
    for (QCustomPlot *plot : {left, ui->customPlotRight}) {
        const double start = plot->xAxis->coordToPixel(startMs / 1000.0);
        const double end = plot->xAxis->coordToPixel(endMs / 1000.0);
        QVERIFY2(qAbs(start - rect->left()) <= 1.0 && qAbs(end - (rect->left() + rect->width())) <= 1.0,
                 qPrintable(QString("drawn from %1 to %2 in %3..%4")
                                .arg(start).arg(end).arg(rect->left()).arg(rect->left() + rect->width())));
    }
    // A pixel is the selection's share of the view.
    QVERIFY(qAbs(msPerPixel * rect->width() - (endMs - startMs)) <= 2 * msPerPixel);
    // The selection and the cursor stay.
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), startMs);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), endMs);
    QVERIFY(ui->btnZoomOut->isEnabled());
    QVERIFY(ui->action_Reset_Current->isEnabled());

    // Fit shows the whole again.
    action("actionZoomFit")->trigger();
    QCOMPARE(zoom(), viewWidth());
}

void TestZoom::zoomToSelectionNeedsOne()
{
    open(thirty);
    QVERIFY(!action("actionZoomToSelection")->isEnabled());
    // Without a selection the key does nothing.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keySequence(w, QKeySequence(QStringLiteral("Ctrl+9")));
    QCOMPARE(zoom(), viewWidth());
    QVERIFY(!ui->action_Reset_Current->isEnabled());

    const int m = left->axisRect()->left();
    drag(left, m + 100, m + 300);
    QVERIFY(action("actionZoomToSelection")->isEnabled());
    // A click drops the selection, and the action with it.
    press(left, m + 400);
    release(left, m + 400);
    QVERIFY(!action("actionZoomToSelection")->isEnabled());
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
        QVERIFY2(qAbs(Access::recordingSession(*w)->cursorMs() - expected) < 1e-6,
                 qPrintable(QString("%1 ms at %2, expected %3").arg(Access::recordingSession(*w)->cursorMs()).arg(position).arg(expected)));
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
    QVERIFY(qAbs(Access::plots(*w)->timeAxis().xForMs(3600000.0) - (rect->left() + rect->width())) < 1.0);
    QVERIFY(3600000.0 - Access::plots(*w)->timeAxis().msForX(rect->left() + rect->width()) < msPerPixel);
}

void TestZoom::showsKeys(double from, double to)
{
    left->repaint();
    const double secondsPerPixel = (to - from) / left->axisRect()->width();
    for (QCustomPlot *plot : {left, ui->customPlotRight}) {
        QVERIFY2(qAbs(plot->xAxis->range().lower - from) <= secondsPerPixel
                     && qAbs(plot->xAxis->range().upper - to) <= secondsPerPixel,
                 qPrintable(QString("%1 to %2 shown").arg(plot->xAxis->range().lower).arg(plot->xAxis->range().upper)));
    }
}

QTEST_MAIN(TestZoom)
#include "test_zoom.moc"
