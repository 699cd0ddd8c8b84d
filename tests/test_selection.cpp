// Cursor, selection and time label, driven by mouse and key events on the plots.
#include "navfixtures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include "gui/plots/plotpalette.h"

using namespace nav;

// Sends mouse and key events to the two plots of a shown main window and checks what the recording
// session then holds: cursor, selection, edit state and time label. QTest runs init() before each
// test function and each data row, and cleanup() after it, so every case starts from a new window
// with its startup recording. Expected times are mostly not written out but asked of the window's
// own time axis through ms() and px(), which turn pixels into milliseconds and back. Tests that
// must look at samples or at known times first load a ten-second ramp with openRamp(), in which a
// sample's value tells its place.
class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cursorAfterLoad();
    void clickOrDrag_data();
    void clickOrDrag();
    void rightToLeftDragMatches();
    void quickSecondPressDrags();
    void dragFromMarginAndPastEnd();
    void dragPastViewScrolls();
    void plainClickRemovesSelection();
    void shiftClick_data();
    void shiftClick();
    void arrows();
    void shiftLeftKeepsOnePixel();
    void otherKeysAndEventsPassThrough();
    void timeLabel();
    void overlayColoursAndOrder();
    void marginChangeKeepsTimes();
    void timeAtPixelIsTheAxisTime();
    void selectAllEndsAtLastSample();
    void cursorKeepsItsTimeAfterEdits_data();
    void cursorKeepsItsTimeAfterEdits();
    void spaceNeverPressesAButton();
    void sliderReleaseFocusesPlot();
    void transportButtonsFocusPlot_data();
    void transportButtonsFocusPlot();
    void deleteAndBackspaceDelete_data();
    void deleteAndBackspaceDelete();

private:
    // Owned here: made in init() and deleted in cleanup(). The plot pointers below come from its
    // form, so they hold only between those two calls.
    MainWindow *w = nullptr;
    QWidget *left = nullptr;
    QWidget *right = nullptr;
    // Left edge of the axis rectangle, the pixel where time 0 is drawn. It is read once in init()
    // and does not follow a later change of the plot's margin.
    int margin = 0;
    // Plot width just after loading, used to aim beyond the right edge and to notice an unwanted
    // zoom.
    int width = 0;

    // The time the drawn axis shows at pixel x, and the pixel of time ms.
    double ms(double x) const { return Access::plots(*w)->timeAxis().msForX(x); }
    // The inverse of ms(). Both ask for the axis at each call, so a result taken before a change
    // of length, zoom or margin may not fit the axis after it.
    double px(double ms) const { return Access::plots(*w)->timeAxis().xForMs(ms); }
    double endMs() const { return Access::plots(*w)->timeAxis().durationMs; }

    // Delete speaks for Crop, Copy and Cut, because the four must be enabled together. If one
    // differs, qFatal ends the whole test program; the false after the comma only gives the
    // expression its bool type. Paste is left out, as it is awaited separately after a Copy.
    bool actionsOn() const
    {
        MainWindowForm *ui = Access::ui(*w);
        const bool on = ui->action_Delete_Selection->isEnabled();
        return on == ui->action_Crop_to_Selection->isEnabled() && on == ui->action_Copy->isEnabled()
                   && on == ui->action_Cut->isEnabled()
               ? on
               : (qFatal("Edit actions out of step"), false);
    }
};

void TestSelection::init()
{
    w = new MainWindow;
    QVERIFY(showWindow(*w));
    left = Access::ui(*w)->customPlotLeft;
    right = Access::ui(*w)->customPlotRight;
    // Read only after the window is shown, since QCustomPlot works out automatic margins when it
    // lays out the plot.
    margin = static_cast<QCustomPlot *>(left)->axisRect()->left();
    width = left->width();
    // With the plot exactly as wide as its area nothing is scrolled, so the fixed pixels in the
    // tests, such as 300 or 700, are counted from the start of the recording.
    QCOMPARE(width, Access::ui(*w)->plotArea->width()); // the demo is shorter than the view
}

void TestSelection::cleanup()
{
    delete w;
    w = nullptr;
}

void TestSelection::cursorAfterLoad()
{
    QVERIFY(margin > 0);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), 0.0);
    // Many tests write positions as margin + n and read them as n pixels after time 0; this is the
    // check they rest on.
    QCOMPARE(px(0.0), double(margin));
    QCOMPARE(Access::ui(*w)->lblTime->text().section(" / ", 0, 0), QString("00:00.0"));
    // A start or end of -1 means that there is no selection. Time 0 cannot serve for that, because
    // it is a valid start.
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), -1.0);
    QVERIFY(!actionsOn());
    QCOMPARE(QApplication::focusWidget(), left);
}

void TestSelection::clickOrDrag_data()
{
    // Signed distance from press to release. The rows close in on the limit: 4 px is still a click
    // and 5 px selects, and the direction makes no difference.
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("selected");
    QTest::newRow("3 px is a click") << 3 << false;
    QTest::newRow("4 px is a click") << 4 << false;
    QTest::newRow("5 px selects") << 5 << true;
    QTest::newRow("-3 px is a click") << -3 << false;
    QTest::newRow("-5 px selects") << -5 << true;
}

void TestSelection::clickOrDrag()
{
    QFETCH(int, distance);
    QFETCH(bool, selected);
    // A selection first, so that a click visibly removes it.
    drag(left, 600, 700);
    QVERIFY(actionsOn());

    const int from = 300;
    // The first selection was made on the left plot and this drag is on the right one, so the case
    // also shows that both plots work on one selection. For a distance of -5 the selection runs
    // from ms(295) to ms(300) and the cursor lands on ms(295).
    drag(right, from, from + distance);
    QCOMPARE(actionsOn(), selected);
    // The release has to end the drag state after a mere click too, or later moves would go on
    // selecting.
    QVERIFY(!Access::plots(*w)->tracking().selectionDragging);
    if (selected) {
        QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), ms(qMin(from, from + distance)));
        QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(qMax(from, from + distance)));
        QCOMPARE(Access::recordingSession(*w)->cursorMs(), Access::recordingSession(*w)->selectionStartMs());
    } else {
        QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), -1.0);
        QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), -1.0);
        // A click puts the cursor where the button went up.
        QCOMPARE(Access::recordingSession(*w)->cursorMs(), ms(from + distance));
    }
}

void TestSelection::rightToLeftDragMatches()
{
    drag(left, 250, 480);
    const double start = Access::recordingSession(*w)->selectionStartMs();
    const double end = Access::recordingSession(*w)->selectionEndMs();
    QCOMPARE(start, ms(250));
    QCOMPARE(end, ms(480));

    // The same two pixels in the other order. The ends are sorted by time, so the start stays the
    // smaller one although the press was on the right.
    drag(left, 480, 250);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), start);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), end);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), start);
    QVERIFY(actionsOn());
}

void TestSelection::quickSecondPressDrags()
{
    // Click, then press again at once and drag: the second press comes as a double click.
    drag(left, 300, 300);
    // Qt reports the second press of a double click as MouseButtonDblClick instead of
    // MouseButtonPress. A plot that began drags only on the latter would miss this one. Sending
    // the type outright keeps the test free of the double-click interval.
    mouse(left, QEvent::MouseButtonDblClick, 300);
    move(left, 420);
    release(left, 420);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), ms(300));
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(420));
    QVERIFY(actionsOn());
}

void TestSelection::dragFromMarginAndPastEnd()
{
    // While dragging, the start is raised to time 0 and the end follows the pointer.
    press(left, margin / 2);
    move(left, 200);
    // The press lay left of time 0, where the axis would give a negative time, so the start is
    // raised to 0.
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), 0.0);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(200));
    QVERIFY(Access::plots(*w)->tracking().selectionDragging);
    release(left, 200);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), 0.0);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(200));

    // A release in the margin, dragged from the right, ends at time 0 as well.
    drag(left, 300, 2);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), 0.0);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(300));

    // The release lies 80 px outside the widget. The whole recording is already in view, so there
    // is nothing to scroll to, and the end is held at the duration.
    drag(left, 700, width + 80);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), ms(700));
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), endMs());
}

void TestSelection::dragPastViewScrolls()
{
    const int before = Access::recordingSession(*w)->view()->width();
    QTest::mouseClick(Access::ui(*w)->btnZoomIn, Qt::LeftButton);
    QTest::mouseClick(Access::ui(*w)->btnZoomIn, Qt::LeftButton);
    // Two steps double the width.
    QVERIFY(qAbs(Access::recordingSession(*w)->view()->width() - 2 * before) <= 1);
    QScrollBar *bar = scrollBar(*w);
    const int view = left->width();
    QCOMPARE(bar->value(), 0);
    // Pixels of the whole recording's plot, where the scroll bar's value is the view's left edge.
    const auto at = [&](int x) { return x - bar->value(); };
    // Uses the recording's axis and not ms(), because these pixels count from the recording's
    // start and not from the left edge of the view.
    const auto recordingMs = [&](int x) { return Access::plots(*w)->recordingAxis().msForX(x); };

    press(left, 400);
    move(left, at(view - 10)); // still in view: no scrolling
    QCOMPARE(bar->value(), 0);
    move(left, at(view + 150));
    // The pointer was 150 px beyond the right edge, so the view moves by just that much. The next
    // move is sent at view + 250 in the widget, since 150 is already scrolled, and brings the bar
    // to 400.
    QCOMPARE(bar->value(), 150); // the pointer stays at the right edge
    move(left, at(view + 400));
    QCOMPARE(bar->value(), 400);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), recordingMs(view + 400));
    move(left, at(300)); // back past the left edge
    // The pointer was at widget pixel -100 with the bar at 400, so the view goes back by 100.
    QCOMPARE(bar->value(), 300);
    release(left, at(300));
    // The press at 400 is kept as a place in the recording, not in the widget, so it survives the
    // scrolling. With the pointer now left of it, it has become the end of the selection.
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), recordingMs(300));
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), recordingMs(400));
}

void TestSelection::plainClickRemovesSelection()
{
    drag(left, 200, 400);
    QVERIFY(actionsOn());
    press(left, 300);
    // The press alone already drops the old end: the band is gone while the button is down.
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), -1.0);
    release(left, 300);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), -1.0);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), -1.0);
    QVERIFY(!actionsOn());
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), ms(300));

    // A click in the margin puts the cursor at time 0.
    press(left, 3);
    release(left, 3);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), 0.0);
    QCOMPARE(Access::ui(*w)->lblTime->text().section(" / ", 0, 0), QString("00:00.0"));
}

void TestSelection::shiftClick_data()
{
    QTest::addColumn<bool>("withSelection");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // Pixels after time 0. The cursor is put at 100 with the arrow keys; the selection is
    // 200..300; -1 is no selection.
    QTest::newRow("no selection: from the cursor") << false << 250 << 100 << 250;
    // Without a selection the cursor is the fixed end. A click to its left makes the cursor's
    // place, 100, the end and the clicked place, 30, the start.
    QTest::newRow("no selection: left of the cursor") << false << 30 << 30 << 100;
    QTest::newRow("no selection: into the margin") << false << -50 << 0 << 100;
    QTest::newRow("left of the selection moves its start") << true << 100 << 100 << 300;
    // Only a click left of the start moves the start; inside the selection it is the end that
    // moves, however near the start the click is, down to the limit in the last row.
    QTest::newRow("inside the selection moves its end") << true << 250 << 200 << 250;
    QTest::newRow("right of the selection moves its end") << true << 500 << 200 << 500;
    QTest::newRow("left margin: start at time 0") << true << -50 << 0 << 300;
    // Moving the end to 203 would leave 3 px from the start at 200, which is within the click
    // limit of clickOrDrag(). So the selection goes and the cursor takes the clicked place.
    QTest::newRow("within 4 px of the start is a click") << true << 203 << -1 << -1;
}

void TestSelection::shiftClick()
{
    QFETCH(bool, withSelection);
    QFETCH(int, x);
    QFETCH(int, start);
    QFETCH(int, end);
    // From here x is a pixel of the widget. A row of -50 may fall outside it when the margin is
    // narrow, so it is kept at 1 or more.
    x = qMax(1, margin + x);

    if (withSelection) {
        drag(left, margin + 200, margin + 300);
    } else {
        for (int i = 0; i < 100; ++i)
            QTest::keyClick(left, Qt::Key_Right);
        // A hundred presses of one pixel each add up small rounding errors. QCOMPARE compares
        // doubles with a relative tolerance, which absorbs them.
        QCOMPARE(Access::recordingSession(*w)->cursorMs(), ms(margin + 100));
    }
    press(left, x, Qt::ShiftModifier);
    release(left, x, Qt::ShiftModifier);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), start < 0 ? -1.0 : ms(margin + start));
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), end < 0 ? -1.0 : ms(margin + end));
    QCOMPARE(actionsOn(), start >= 0);
    // A new or changed selection takes the cursor to its start. In the row with 30 it goes from
    // 100 to 30, though it was the cursor that fixed the other end.
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), start >= 0 ? ms(margin + start) : ms(x));
}

void TestSelection::arrows()
{
    // Each press moves by the time of one pixel of the axis.
    const auto cursor = [this] { return Access::recordingSession(*w)->cursorMs(); };
    QTest::keyClick(left, Qt::Key_Right);
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(cursor(), ms(margin + 2));
    QTest::keyClick(left, Qt::Key_Left);
    QCOMPARE(cursor(), ms(margin + 1));
    QTest::keyClick(left, Qt::Key_Left);
    QTest::keyClick(left, Qt::Key_Left);
    // Two steps left from one pixel after time 0 would end one pixel before it. QCOMPARE's
    // tolerance is relative, so against 0.0 only an exact zero passes.
    QCOMPARE(cursor(), 0.0); // never before time 0
    QTest::keyClick(left, Qt::Key_Right, Qt::ShiftModifier); // no selection: moves the cursor
    QCOMPARE(cursor(), ms(margin + 1));

    // One pixel before the end, so the first press reaches the end and the second has nowhere to
    // go.
    Access::recordingSession(*w)->setCursorMs(ms(px(endMs()) - 1));
    QTest::keyClick(left, Qt::Key_Right);
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(cursor(), endMs()); // never past the end

    drag(left, 300, 400);
    QTest::keyClick(left, Qt::Key_Right, Qt::ShiftModifier);
    // With a selection, Shift and an arrow move its end and leave the cursor alone. The cursor is
    // still at 300 from the drag, which is why a plain Right further down brings it to 301.
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(401));
    QTest::keyClick(left, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(left, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(399));
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), ms(300));
    // Without Shift the cursor moves and the selection stays.
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(cursor(), ms(301));
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(399));

    // Shift+Right stops at the end.
    drag(left, 800, width + 50);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), endMs());
    QTest::keyClick(left, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), endMs());
}

void TestSelection::shiftLeftKeepsOnePixel()
{
    drag(left, 300, 306);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(left, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), ms(300));
    // The selection is 6 px wide, so five presses bring its end from 306 to 301 and the other five
    // change nothing. Without this stop the end would meet the start and then pass it.
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), ms(301));
}

void TestSelection::otherKeysAndEventsPassThrough()
{
    // Mouse moves without a drag are consumed and change nothing.
    move(left, 500);
    // No button was pressed before the move, so there is no place from which a selection could
    // run.
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), -1.0);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), -1.0);

    const double cursor = Access::recordingSession(*w)->cursorMs();
    QTest::keyClick(left, Qt::Key_Up);
    QTest::keyClick(left, Qt::Key_Home);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), cursor);
}

void TestSelection::timeLabel()
{
    QLabel *label = Access::ui(*w)->lblTime;
    Access::recordingSession(*w)->setLengthMs(3723000); // 1 h 2 min 3 s
    // Three pixels before the end, so three of the five presses move the cursor and two are held
    // at the end.
    Access::recordingSession(*w)->setCursorMs(ms(px(endMs()) - 3));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(left, Qt::Key_Right); // the last presses stop at the end
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), 3723000.0);
    QCOMPARE(label->text(), QString("01:02:03.0 / 01:02:03.0"));

    Access::recordingSession(*w)->setCursorMs(ms(margin + 1));
    QTest::keyClick(left, Qt::Key_Left);
    // The cursor's part has no hours although the recording is longer than an hour: each part of
    // the label takes the form its own time needs.
    QCOMPARE(label->text().section(" / ", 0, 0), QString("00:00.0"));

    // Half-way through 3 min 7 s x 2.
    Access::recordingSession(*w)->setLengthMs(374000);
    // Time 0 is at the margin, so ms(margin + 1) is the time of one pixel. Starting that much
    // before 187000 ms lets a single Right land on 3 min 7 s. It must be asked after the new
    // length is set, as the length changes the time per pixel.
    Access::recordingSession(*w)->setCursorMs(187000.0 - ms(margin + 1));
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(label->text(), QString("03:07.0 / 06:14.0"));
}

void TestSelection::overlayColoursAndOrder()
{
    // Cursor at margin + 50, a selection from margin + 150 to margin + 250.
    drag(left, margin + 150, margin + 250);
    Access::recordingSession(*w)->setCursorMs(ms(margin + 50));
    const QImage image = left->grab().toImage();
    const int y = 3; // above the axis rectangle: plain background
    const QColor background = image.pixelColor(margin + 100, y);
    QCOMPARE(background, left->palette().color(QPalette::Base));
    QCOMPARE(image.pixelColor(margin + 50, y), plotColors(left->palette()).cursor);
    // The lowest row as well as the one near the top, so the line must run the full height of the
    // widget and not just that of the axis rectangle.
    QCOMPARE(image.pixelColor(margin + 50, left->height() - 1), plotColors(left->palette()).cursor);
    // The translucent band tints what lies beneath it.
    const QColor band = image.pixelColor(margin + 200, y);
    const QColor tint = plotColors(left->palette()).selection;
    const double a = tint.alphaF();
    // Ordinary blending of a translucent colour: its share a of the tint plus the rest of the
    // background, for each channel.
    const QColor blended = QColor::fromRgbF(tint.redF() * a + background.redF() * (1 - a),
                                            tint.greenF() * a + background.greenF() * (1 - a),
                                            tint.blueF() * a + background.blueF() * (1 - a));
    // The tolerance of 2 allows for rounding to 8-bit channels. The last condition is needed
    // because a very faint tint could come within 2 of the background and would pass with no band
    // drawn.
    QVERIFY2(qAbs(band.red() - blended.red()) <= 2 && qAbs(band.green() - blended.green()) <= 2
                 && qAbs(band.blue() - blended.blue()) <= 2 && band != background,
             qPrintable(band.name() + " for " + blended.name()));
    // Ten pixels past the end of the selection the background is plain again.
    QCOMPARE(image.pixelColor(margin + 260, y), background);

    // The cursor line lies under the band: where both meet, the band tints the line.
    Access::recordingSession(*w)->setCursorMs(ms(margin + 200));
    // Taken from the right plot, while the drag was on the left one, so the overlay must be drawn
    // on both.
    const QImage both = right->grab().toImage();
    const QColor tinted = both.pixelColor(margin + 200, y);
    QVERIFY2(tinted.red() > 160 && tinted.red() < 220 && tinted.green() < 170 && tinted.blue() > 160,
             qPrintable(tinted.name()));
}

void TestSelection::marginChangeKeepsTimes()
{
    // As after a load whose y labels are wider than the last one's.
    drag(left, margin + 100, margin + 200);
    const double start = Access::recordingSession(*w)->selectionStartMs();
    const double end = Access::recordingSession(*w)->selectionEndMs();
    Access::recordingSession(*w)->setCursorMs(ms(margin + 30));
    const double cursor = Access::recordingSession(*w)->cursorMs();
    auto *plot = static_cast<QCustomPlot *>(left);
    QFont wide = plot->yAxis->tickLabelFont();
    wide.setPointSize(wide.pointSize() * 3);
    plot->yAxis->setTickLabelFont(wide);
    // The replot lays the axis out anew with the larger labels; the repaint then runs at once,
    // without waiting for the event loop.
    plot->replot();
    left->repaint();
    // Makes sure the margin really grew. If it had not, the checks below would pass without
    // testing anything.
    QVERIFY(plot->axisRect()->left() > margin + 5);
    // Cursor and selection are times, not pixels, so moving the axis must leave them as they were.
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), cursor);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), start);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), end);
    // The cursor is drawn where the axis now shows its time.
    QCOMPARE(px(cursor), plot->xAxis->coordToPixel(cursor / 1000.0));
    const QImage image = left->grab().toImage();
    QCOMPARE(image.pixelColor(qRound(px(cursor)), 3), plotColors(left->palette()).cursor);
}

// Opens a recording of 10 s at 8 kHz, 16-bit mono, whose every sample tells where it was.
static bool openRamp(MainWindow &w)
{
    QByteArray data;
    for (int k = 0; k < 80000; ++k) {
        // Runs from -30000 to 29999 and starts again after 60000 frames, so it stays within 16
        // bits and neighbouring samples differ by one, except at the restart.
        const qint16 v = qint16(k % 60000 - 30000);
        // Low byte first, the order of PCM samples in a WAV file.
        data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    const QString path = QDir(QDir::tempPath()).filePath("ramp10.wav");
    if (!wavbytes::writeBytes(path, wavbytes::simpleWav(1, 8000, 16, data)))
        return false;
    fixtures::openFile(w, path);
    QCoreApplication::processEvents();
    // An empty message box is taken as a successful load. Callers wrap the call in QVERIFY, so a
    // failed load stops the test before it touches the plots.
    return Access::messageBox(w).text().isEmpty();
}

void TestSelection::timeAtPixelIsTheAxisTime()
{
    QVERIFY(openRamp(*w));
    left->repaint();
    auto *plot = static_cast<QCustomPlot *>(left);
    // Rounded, because a mouse event lands on a whole pixel. The time clicked can therefore differ
    // a little from the tick, which is why the checks below allow one pixel's time.
    const int at2 = qRound(plot->xAxis->coordToPixel(2.0));
    const int at4 = qRound(plot->xAxis->coordToPixel(4.0));
    // Milliseconds per pixel, from the pixels that one second takes: at 80 px per second it would
    // be 12.5.
    const double pixelMs = 1000.0 / (plot->xAxis->coordToPixel(1.0) - plot->xAxis->coordToPixel(0.0));

    // A click on the 00:02 tick: the label says what the axis says there.
    drag(left, at2, at2);
    left->repaint();
    QCOMPARE(Access::ui(*w)->lblTime->text().section(" / ", 0, 0), QString("00:02.0"));
    QVERIFY2(qAbs(Access::recordingSession(*w)->cursorMs() - 2000.0) <= pixelMs, qPrintable(QString::number(Access::recordingSession(*w)->cursorMs())));

    // From the 00:02 tick to the 00:04 tick: 2 s from 2 s go, within one pixel's time.
    drag(left, at2, at4);
    QVERIFY(actionsOn());
    QTest::keyClick(left, Qt::Key_Delete);
    QCOMPARE(Access::recordingSession(*w)->editLabels(), QStringList({"Delete"}));
    WavFile edited;
    // State 1 is the one after the first edit, so this reads back the samples that the deletion
    // left.
    QVERIFY(readWavFile(fixtures::editStateFileName(*w, 1), &edited));
    const QByteArray after = edited.dataChunk().data();
    // One frame is one 16-bit sample, thus two bytes.
    const int deletedFrames = 80000 - after.size() / 2;
    int startFrame = 0;
    // The cast to uchar matters where char is signed: a low byte of 0xff would become -1 and set
    // all the bits of the high byte.
    const auto sample = [&after](int k) { return qint16(uchar(after[2 * k]) | (uchar(after[2 * k + 1]) << 8)); };
    // Follows the ramp until a sample is not the one expected there, which is where the cut
    // begins. With exactly 2 s gone from 2 s, frame 16000 holds the old frame 32000: 2000 instead
    // of -14000.
    while (startFrame < after.size() / 2 && sample(startFrame) == qint16(startFrame % 60000 - 30000))
        ++startFrame;
    const QString where = QString("%1 frames from frame %2").arg(deletedFrames).arg(startFrame);
    // At 8 kHz there are 8 frames in a millisecond, so frame 16000 is 2000 ms.
    QVERIFY2(qAbs(startFrame / 8.0 - 2000.0) <= pixelMs, qPrintable(where));
    QVERIFY2(qAbs(deletedFrames / 8.0 - 2000.0) <= pixelMs, qPrintable(where));
}

void TestSelection::selectAllEndsAtLastSample()
{
    QVERIFY(openRamp(*w));
    Access::ui(*w)->action_Select_All->trigger();
    const QImage image = left->grab().toImage();
    auto *plot = static_cast<QCustomPlot *>(left);
    const double lastKey = plot->xAxis->range().upper;
    const int lastSample = qRound(plot->xAxis->coordToPixel(lastKey));
    // Above the axis rectangle the band shows on the plain background.
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, 3);
        // Whatever is neither background nor cursor line counts as the band, and the last such x
        // is its right edge.
        if (c != left->palette().color(QPalette::Base) && c != plotColors(left->palette()).cursor)
            rightmost = x;
    }
    // Guards the check after it: with no band at all, rightmost would still be -1 and would pass
    // as not beyond the last sample.
    QVERIFY(rightmost > lastSample - 3);
    QVERIFY2(rightmost <= lastSample, qPrintable(QString("%1 > %2").arg(rightmost).arg(lastSample)));
}

void TestSelection::cursorKeepsItsTimeAfterEdits_data()
{
    // Object name of the action, by which the test finds it in the window, so it must match the
    // form.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<double>("cursorAfter");
    QTest::addColumn<QString>("label");
    // The cursor at 5 s of 10 s; 6 s to 8 s selected (or copied, for the paste).
    QTest::newRow("delete") << "action_Delete_Selection" << 5000.0 << "00:05.0";
    QTest::newRow("cut") << "action_Cut" << 5000.0 << "00:05.0";
    QTest::newRow("paste") << "action_Paste" << 5000.0 << "00:05.0";
    // The kept part, 6 s to 8 s, becomes 0 s to 2 s. The cursor at 5 s was before it and would
    // fall below zero, so it is held at 0.
    QTest::newRow("crop: time 0, where the selection now begins") << "action_Crop_to_Selection" << 0.0 << "00:00.0";
}

void TestSelection::cursorKeepsItsTimeAfterEdits()
{
    QFETCH(QString, edit);
    QFETCH(double, cursorAfter);
    QFETCH(QString, label);
    QVERIFY(openRamp(*w));
    left->repaint();
    auto *plot = static_cast<QCustomPlot *>(left);
    drag(left, qRound(plot->xAxis->coordToPixel(6.0)), qRound(plot->xAxis->coordToPixel(8.0)));
    QVERIFY(actionsOn());
    if (edit == "action_Paste") {
        Access::ui(*w)->action_Copy->trigger();
        // Waits, since Paste need not be enabled at the moment Copy returns.
        QTRY_VERIFY(Access::ui(*w)->action_Paste->isEnabled());
    }
    // Set after the drag, because the drag itself puts the cursor at the start of the selection, 6
    // s.
    Access::recordingSession(*w)->setCursorMs(5000.0);
    w->findChild<QAction *>(edit)->trigger();
    QCOMPARE(Access::recordingSession(*w)->editState(), 1);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), cursorAfter);
    left->repaint();
    QCOMPARE(Access::ui(*w)->lblTime->text().section(" / ", 0, 0), label);
    // Drawn where the axis of the new length shows that time.
    const QImage image = left->grab().toImage();
    QCOMPARE(image.pixelColor(qRound(plot->xAxis->coordToPixel(cursorAfter / 1000.0)), 3), plotColors(left->palette()).cursor);
}

void TestSelection::spaceNeverPressesAButton()
{
    QPushButton *zoomIn = Access::ui(*w)->btnZoomIn;
    QSignalSpy clicked(zoomIn, &QPushButton::clicked);
    zoomIn->setFocus();
    QTest::keyClick(zoomIn, Qt::Key_Space);
    // Qt normally clicks a focused button on Space, so the key must be taken before the button
    // sees it.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(left->width(), width);

    QSlider *speed = Access::ui(*w)->horizontalSliderPlayback;
    const int value = speed->value();
    // Sent by hand instead of with keyClick, so that the event can be asked afterwards whether it
    // was accepted.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(speed, &space);
    QVERIFY(space.isAccepted());
    QCOMPARE(speed->value(), value);
}

void TestSelection::sliderReleaseFocusesPlot()
{
    MainWindowForm *ui = Access::ui(*w);
    QSlider *pitch = ui->horizontalSliderPitch;
    const QPoint at(pitch->width() / 2, pitch->height() / 2);

    // Nothing changed: the release goes to the slider as usual and the focus stays.
    ui->txtVolume->setFocus();
    QTest::mouseRelease(pitch, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(QApplication::focusWidget(), ui->txtVolume);

    Access::soundControls(*w)->state().changed = true;
    // A change alone is not enough: while resetting is set, the release leaves the focus where it
    // was.
    Access::soundControls(*w)->state().resetting = true;
    QTest::mouseRelease(pitch, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(QApplication::focusWidget(), ui->txtVolume);

    Access::soundControls(*w)->state().resetting = false;
    // Released on another slider than the one above. The state is shared by the sound controls, so
    // changed without resetting sends the focus to the left plot from here as well.
    QTest::mouseRelease(ui->horizontalSliderPlayback, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(QApplication::focusWidget(), left);
}

void TestSelection::transportButtonsFocusPlot_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");
    // The second click pauses again, so that playback does not move the cursor while the arrows
    // are checked.
    QTest::newRow("play and pause") << "btnPlay" << 2;
    QTest::newRow("to the start") << "btnStop" << 1;
    QTest::newRow("to the end") << "btnEnd" << 1;
}

void TestSelection::transportButtonsFocusPlot()
{
    QFETCH(QString, button);
    QFETCH(int, clicks);
    auto *pressed = w->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), left);

    // The arrows move the cursor, not the focus or the view.
    Access::recordingSession(*w)->setCursorMs(ms(margin + 100));
    // Sent to whichever widget has the focus, as a real key press would be, and not straight to
    // the plot.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), ms(margin + 102));
    QCOMPARE(QApplication::focusWidget(), left);
}

void TestSelection::deleteAndBackspaceDelete_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
}

void TestSelection::deleteAndBackspaceDelete()
{
    QFETCH(int, key);
    drag(left, margin + 100, margin + 300);
    QVERIFY(actionsOn());
    QTest::keyClick(left, Qt::Key(key));
    QCOMPARE(Access::recordingSession(*w)->editState(), 1);
    QCOMPARE(Access::recordingSession(*w)->editLabels(), QStringList({"Delete"}));
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), -1.0);

    // The keys still reach a text field: they edit it, not the recording.
    drag(left, margin + 100, margin + 300);
    QLineEdit *volume = Access::ui(*w)->txtVolume;
    volume->setFocus();
    volume->setCursorPosition(0);
    QTest::keyClick(volume, Qt::Key(key));
    QTest::keyClick(volume, Qt::Key_End);
    QTest::keyClick(volume, Qt::Key(key));
    // Each key removes exactly one character in the two presses: Delete works at the front and
    // does nothing at the end, Backspace the other way round. One character left means the field
    // held two.
    QCOMPARE(volume->text().size(), 1);
    // A selection was made again before the field got the focus, so a key that reached the
    // recording would have deleted it and raised the state to 2.
    QCOMPARE(Access::recordingSession(*w)->editState(), 1);
}

QTEST_MAIN(TestSelection)
#include "test_selection.moc"
