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

private:
    void open(const QString &path);
    int contentWidth() const { return Access::ui(*w)->scrollAreaWidgetContents->width(); }
    int viewWidth() const { return Access::ui(*w)->scrollArea->width(); }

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
    // 20 pixels per second would be 600: raised to the window's minimum width less 40.
    QCOMPARE(left->width(), 946);
    QCOMPARE(ui->customPlotRight->width(), 946);
    QCOMPARE(ui->scrollAreaWidgetContents->minimumWidth(), 946);
    QVERIFY(!ui->btnZoomOut->isEnabled());
    QVERIFY(ui->btnZoomIn->isEnabled());
    QVERIFY(!ui->action_Reset_Current->isEnabled());

    // Ctrl+wheel out stays narrowest, yet counts as a change of the controls.
    wheel(left, -120, Qt::ControlModifier);
    QCOMPARE(left->width(), 946);
    QVERIFY(ui->action_Reset_Current->isEnabled());
}

void TestZoom::longRecordingCapped()
{
    open(sixtyMinutes);
    QCOMPARE(Access::durationMs(*w), 3600000);
    // 72,000 pixels at 20 per second: lowered to 32767 at a device pixel ratio of 1.
    QCOMPARE(left->devicePixelRatio(), 1);
    QCOMPARE(left->width(), 32767);
    QVERIFY(!ui->btnZoomIn->isEnabled());
    QVERIFY(ui->btnZoomOut->isEnabled());
    QCOMPARE(scrollBar(*w)->maximum(), 32767 - ui->scrollArea->viewport()->width());

    // Zooming in at the limit (the button is off, the wheel is not) keeps the width, centres
    // the view on the cursor and still enables Reset Controls.
    const double cursor = Access::timeAxis(*w).msForX(20000);
    Access::cursorMs(*w) = cursor;
    wheel(left, 120, Qt::ControlModifier);
    QCOMPARE(left->width(), 32767);
    QCOMPARE(Access::cursorMs(*w), cursor);
    QCOMPARE(scrollBar(*w)->value(), int(Access::timeAxis(*w).xForMs(cursor) - viewWidth() / 2));
    QVERIFY(qAbs(scrollBar(*w)->value() - (20000 - viewWidth() / 2)) <= 1);
    QVERIFY(ui->action_Reset_Current->isEnabled());
    QCOMPARE(QApplication::focusWidget(), left);

    // A step out from the limit enables Zoom In again.
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QCOMPARE(left->width(), 32767 - 1200);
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

    const int before = contentWidth();
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    const int width = before + 1200;
    QCOMPARE(left->width(), width);
    QCOMPARE(ui->customPlotRight->width(), width);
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
    Access::cursorMs(*w) = cursor;
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QCOMPARE(Access::cursorMs(*w), cursor);
    QCOMPARE(scrollBar(*w)->value(), int(Access::timeAxis(*w).xForMs(cursor) - viewWidth() / 2));

    // Out again: still the same times.
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomOut, Qt::LeftButton);
    QCOMPARE(left->width(), before);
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
    QCOMPARE(left->width(), qMax(946, viewWidth() - 20));
    QVERIFY(!ui->btnZoomOut->isEnabled());
}

void TestZoom::ctrlWheelZooms()
{
    open(thirty);
    const int before = contentWidth();
    wheel(left, 120, Qt::ControlModifier); // away from the user: in
    QCOMPARE(left->width(), before + 1200);
    QVERIFY(ui->action_Reset_Current->isEnabled());
    wheel(ui->customPlotRight, 240, Qt::ControlModifier);
    QCOMPARE(left->width(), before + 3600);
    wheel(left, -120, Qt::ControlModifier); // towards the user: out
    QCOMPARE(left->width(), before + 2400);
    QCOMPARE(scrollBar(*w)->value(), 0); // zooming does not scroll
}

void TestZoom::wheelScrolls()
{
    open(thirty);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    const int width = left->width();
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
    QCOMPARE(left->width(), width); // no zoom without Ctrl
}

QTEST_MAIN(TestZoom)
#include "test_zoom.moc"
