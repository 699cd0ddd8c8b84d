// Cursor, selection and time label, driven by mouse and key events on the plots.
#include "navfixtures.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace nav;

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void marginAndCursorAfterLoad();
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
    void marginChangeKeepsDistance();
    void spaceNeverPressesAButton();
    void sliderReleaseFocusesPlot();
    void transportButtonsFocusPlot_data();
    void transportButtonsFocusPlot();
    void deleteAndBackspaceDelete_data();
    void deleteAndBackspaceDelete();

private:
    MainWindow *w = nullptr;
    QWidget *left = nullptr;
    QWidget *right = nullptr;
    int margin = 0;
    int width = 0;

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
    margin = Access::plotLeftMargin(*w);
    width = left->width();
    QCOMPARE(width, 946); // the demo is shorter than the narrowest plot
}

void TestSelection::cleanup()
{
    delete w;
    w = nullptr;
}

void TestSelection::marginAndCursorAfterLoad()
{
    auto *plot = static_cast<QCustomPlot *>(left);
    QVERIFY(margin > 0);
    QCOMPARE(margin, plot->axisRects().first()->margins().left());
    // cursorX was 0 before the first paint; the paint put it at time 0.
    QCOMPARE(Access::cursorX(*w), double(margin));
    QCOMPARE(Access::ui(*w)->lblTime->text(), QString("00:00"));
    QCOMPARE(Access::selectionStart(*w), -1.0);
    QVERIFY(!actionsOn());
    QCOMPARE(QApplication::focusWidget(), left);
}

void TestSelection::clickOrDrag_data()
{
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
    drag(right, from, from + distance);
    QCOMPARE(actionsOn(), selected);
    QVERIFY(!Access::selectionDragging(*w));
    if (selected) {
        QCOMPARE(Access::selectionStart(*w), double(qMin(from, from + distance)));
        QCOMPARE(Access::selectionEnd(*w), double(qMax(from, from + distance)));
        QCOMPARE(Access::cursorX(*w), Access::selectionStart(*w));
    } else {
        QCOMPARE(Access::selectionStart(*w), -1.0);
        QCOMPARE(Access::selectionEnd(*w), -1.0);
        // A click puts the cursor where the button went up.
        QCOMPARE(Access::cursorX(*w), double(from + distance));
    }
}

void TestSelection::rightToLeftDragMatches()
{
    drag(left, 250, 480);
    const double start = Access::selectionStart(*w);
    const double end = Access::selectionEnd(*w);
    QCOMPARE(start, 250.0);
    QCOMPARE(end, 480.0);

    drag(left, 480, 250);
    QCOMPARE(Access::selectionStart(*w), start);
    QCOMPARE(Access::selectionEnd(*w), end);
    QCOMPARE(Access::cursorX(*w), start);
    QVERIFY(actionsOn());
}

void TestSelection::quickSecondPressDrags()
{
    // Click, then press again at once and drag: the second press comes as a double click.
    drag(left, 300, 300);
    mouse(left, QEvent::MouseButtonDblClick, 300);
    move(left, 420);
    release(left, 420);
    QCOMPARE(Access::selectionStart(*w), 300.0);
    QCOMPARE(Access::selectionEnd(*w), 420.0);
    QVERIFY(actionsOn());
}

void TestSelection::dragFromMarginAndPastEnd()
{
    // While dragging, the start is raised to time 0 and the end follows the pointer.
    press(left, margin / 2);
    move(left, 200);
    QCOMPARE(Access::selectionStart(*w), double(margin));
    QCOMPARE(Access::selectionEnd(*w), 200.0);
    QVERIFY(Access::selectionDragging(*w));
    release(left, 200);
    QCOMPARE(Access::selectionStart(*w), double(margin));
    QCOMPARE(Access::selectionEnd(*w), 200.0);

    // A release in the margin, dragged from the right, ends at time 0 as well.
    drag(left, 300, 2);
    QCOMPARE(Access::selectionStart(*w), double(margin));
    QCOMPARE(Access::selectionEnd(*w), 300.0);

    drag(left, 700, width + 80);
    QCOMPARE(Access::selectionStart(*w), 700.0);
    QCOMPARE(Access::selectionEnd(*w), double(width));
}

void TestSelection::dragPastViewScrolls()
{
    const int before = Access::ui(*w)->scrollAreaWidgetContents->width();
    QTest::mouseClick(Access::ui(*w)->btnZoomIn, Qt::LeftButton);
    QTest::mouseClick(Access::ui(*w)->btnZoomIn, Qt::LeftButton);
    QCOMPARE(left->width(), before + 2400);
    QScrollBar *bar = scrollBar(*w);
    const int view = Access::ui(*w)->scrollArea->width();
    QCOMPARE(bar->value(), 0);

    press(left, 400);
    move(left, view - 10); // still in view: no scrolling
    QCOMPARE(bar->value(), 0);
    move(left, view + 150);
    QCOMPARE(bar->value(), 150); // the pointer stays at the right edge
    move(left, view + 400);
    QCOMPARE(bar->value(), 400);
    QCOMPARE(Access::selectionEnd(*w), double(view + 400));
    move(left, 300); // back past the left edge
    QCOMPARE(bar->value(), 300);
    release(left, 300);
    QCOMPARE(Access::selectionStart(*w), 300.0);
    QCOMPARE(Access::selectionEnd(*w), 400.0);
}

void TestSelection::plainClickRemovesSelection()
{
    drag(left, 200, 400);
    QVERIFY(actionsOn());
    press(left, 300);
    // The press alone already drops the old end: the band is gone while the button is down.
    QCOMPARE(Access::selectionEnd(*w), -1.0);
    release(left, 300);
    QCOMPARE(Access::selectionStart(*w), -1.0);
    QCOMPARE(Access::selectionEnd(*w), -1.0);
    QVERIFY(!actionsOn());
    QCOMPARE(Access::cursorX(*w), 300.0);

    // A click in the margin puts the cursor at time 0.
    press(left, 3);
    release(left, 3);
    QCOMPARE(Access::cursorX(*w), double(margin));
    QCOMPARE(Access::ui(*w)->lblTime->text(), QString("00:00"));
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
    QTest::newRow("no selection: left of the cursor") << false << 30 << 30 << 100;
    QTest::newRow("no selection: into the margin") << false << -50 << 0 << 100;
    QTest::newRow("left of the selection moves its start") << true << 100 << 100 << 300;
    QTest::newRow("inside the selection moves its end") << true << 250 << 200 << 250;
    QTest::newRow("right of the selection moves its end") << true << 500 << 200 << 500;
    QTest::newRow("left margin: start at time 0") << true << -50 << 0 << 300;
    QTest::newRow("within 4 px of the start is a click") << true << 203 << -1 << -1;
}

void TestSelection::shiftClick()
{
    QFETCH(bool, withSelection);
    QFETCH(int, x);
    QFETCH(int, start);
    QFETCH(int, end);
    x = qMax(1, margin + x);

    if (withSelection) {
        drag(left, margin + 200, margin + 300);
    } else {
        for (int i = 0; i < 100; ++i)
            QTest::keyClick(left, Qt::Key_Right);
        QCOMPARE(Access::cursorX(*w), margin + 100.0);
    }
    press(left, x, Qt::ShiftModifier);
    release(left, x, Qt::ShiftModifier);
    QCOMPARE(Access::selectionStart(*w), start < 0 ? -1.0 : double(margin + start));
    QCOMPARE(Access::selectionEnd(*w), end < 0 ? -1.0 : double(margin + end));
    QCOMPARE(actionsOn(), start >= 0);
    QCOMPARE(Access::cursorX(*w), start >= 0 ? double(margin + start) : double(x));
}

void TestSelection::arrows()
{
    double &cursor = Access::cursorX(*w);
    QTest::keyClick(left, Qt::Key_Right);
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(cursor, margin + 2.0);
    QTest::keyClick(left, Qt::Key_Left);
    QCOMPARE(cursor, margin + 1.0);
    QTest::keyClick(left, Qt::Key_Left);
    QTest::keyClick(left, Qt::Key_Left);
    QCOMPARE(cursor, double(margin)); // never before time 0
    QTest::keyClick(left, Qt::Key_Right, Qt::ShiftModifier); // no selection: moves the cursor
    QCOMPARE(cursor, margin + 1.0);

    cursor = width - 2;
    QTest::keyClick(left, Qt::Key_Right);
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(cursor, width - 1.0); // never past the end

    drag(left, 300, 400);
    QTest::keyClick(left, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Access::selectionEnd(*w), 401.0);
    QTest::keyClick(left, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(left, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(Access::selectionEnd(*w), 399.0);
    QCOMPARE(Access::selectionStart(*w), 300.0);
    // Without Shift the cursor moves and the selection stays.
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(cursor, 301.0);
    QCOMPARE(Access::selectionEnd(*w), 399.0);

    // Shift+Right stops at the last pixel.
    drag(left, 800, width + 50);
    QCOMPARE(Access::selectionEnd(*w), double(width));
    QTest::keyClick(left, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Access::selectionEnd(*w), width - 1.0);
}

void TestSelection::shiftLeftKeepsOnePixel()
{
    drag(left, 300, 306);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(left, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(Access::selectionStart(*w), 300.0);
    QCOMPARE(Access::selectionEnd(*w), 301.0);
}

void TestSelection::otherKeysAndEventsPassThrough()
{
    // Mouse moves without a drag are consumed and change nothing.
    move(left, 500);
    QCOMPARE(Access::selectionStart(*w), -1.0);
    QCOMPARE(Access::selectionEnd(*w), -1.0);

    const double cursor = Access::cursorX(*w);
    QTest::keyClick(left, Qt::Key_Up);
    QTest::keyClick(left, Qt::Key_Home);
    QCOMPARE(Access::cursorX(*w), cursor);
}

void TestSelection::timeLabel()
{
    QLabel *label = Access::ui(*w)->lblTime;
    Access::durationMs(*w) = 3723000; // 1 h 2 min 3 s
    Access::cursorX(*w) = width - 4;
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(left, Qt::Key_Right); // the last press stops at the end of the axis
    QCOMPARE(Access::cursorX(*w), width - 1.0);
    QCOMPARE(label->text(), QString("01:02:03"));

    Access::cursorX(*w) = margin + 1;
    QTest::keyClick(left, Qt::Key_Left);
    QCOMPARE(label->text(), QString("00:00"));

    // Half-way through 3 min 7 s x 2.
    Access::durationMs(*w) = 374000;
    const int span = (width - 1) - margin;
    Access::cursorX(*w) = margin + span / 2.0 - 1;
    QTest::keyClick(left, Qt::Key_Right);
    QCOMPARE(label->text(), QString("03:07"));
}

void TestSelection::overlayColoursAndOrder()
{
    // Cursor at margin + 50, a selection from margin + 150 to margin + 250.
    drag(left, margin + 150, margin + 250);
    Access::cursorX(*w) = margin + 50;
    const QImage image = left->grab().toImage();
    const int y = 3; // above the axis rectangle: plain background
    const QColor background = image.pixelColor(margin + 100, y);
    QCOMPARE(background, QColor(Qt::white));
    QCOMPARE(image.pixelColor(margin + 50, y), QColor(255, 128, 128));
    QCOMPARE(image.pixelColor(margin + 50, left->height() - 1), QColor(255, 128, 128));
    // The translucent band tints what lies beneath it.
    const QColor band = image.pixelColor(margin + 200, y);
    QVERIFY2(band.blue() == 255 && band.red() > 170 && band.red() < 210 && band.green() == band.red(),
             qPrintable(band.name()));
    QCOMPARE(image.pixelColor(margin + 260, y), background);

    // The cursor line lies under the band: where both meet, the band tints the line.
    Access::cursorX(*w) = margin + 200;
    const QImage both = right->grab().toImage();
    const QColor tinted = both.pixelColor(margin + 200, y);
    QVERIFY2(tinted.red() > 160 && tinted.red() < 220 && tinted.green() < 170 && tinted.blue() > 160,
             qPrintable(tinted.name()));
}

void TestSelection::marginChangeKeepsDistance()
{
    // As after a load whose y labels are narrower by 10 pixels than the last one.
    drag(left, margin + 100, margin + 200);
    Access::cursorX(*w) = margin + 30;
    Access::plotLeftMargin(*w) = margin + 10;
    Access::plotMarginKnown(*w) = false;
    left->repaint();
    QCOMPARE(Access::plotLeftMargin(*w), margin);
    QCOMPARE(Access::cursorX(*w), margin + 20.0);
    QCOMPARE(Access::selectionStart(*w), margin + 90.0);
    QCOMPARE(Access::selectionEnd(*w), margin + 190.0);
    QVERIFY(Access::plotMarginKnown(*w));
}

void TestSelection::spaceNeverPressesAButton()
{
    QPushButton *zoomIn = Access::ui(*w)->btnZoomIn;
    QSignalSpy clicked(zoomIn, &QPushButton::clicked);
    zoomIn->setFocus();
    QTest::keyClick(zoomIn, Qt::Key_Space);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(left->width(), width);

    QSlider *speed = Access::ui(*w)->horizontalSliderPlayback;
    const int value = speed->value();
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

    Access::controlsChanged(*w) = true;
    Access::resettingControls(*w) = true;
    QTest::mouseRelease(pitch, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(QApplication::focusWidget(), ui->txtVolume);

    Access::resettingControls(*w) = false;
    QTest::mouseRelease(ui->horizontalSliderPlayback, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(QApplication::focusWidget(), left);
}

void TestSelection::transportButtonsFocusPlot_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("clicks");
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
    Access::cursorX(*w) = margin + 100;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(Access::cursorX(*w), double(margin + 102));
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
    QCOMPARE(Access::historyIndex(*w), 1);
    QCOMPARE(Access::historyLabels(*w), QStringList({"Delete"}));
    QCOMPARE(Access::selectionStart(*w), -1.0);

    // The keys still reach a text field: they edit it, not the recording.
    drag(left, margin + 100, margin + 300);
    QLineEdit *volume = Access::ui(*w)->txtVolume;
    volume->setFocus();
    volume->setCursorPosition(0);
    QTest::keyClick(volume, Qt::Key(key));
    QTest::keyClick(volume, Qt::Key_End);
    QTest::keyClick(volume, Qt::Key(key));
    QCOMPARE(volume->text().size(), 1);
    QCOMPARE(Access::historyIndex(*w), 1);
}

QTEST_MAIN(TestSelection)
#include "test_selection.moc"
