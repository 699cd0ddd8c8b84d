// The note strip in the window: in step with the waveform at every zoom and scroll, the
// tone drawn in its row in light and dark palettes, made anew after an edit and back at
// once after Undo, and View > Note Strip switching it.
#include <QtTest>

#include <QAction>
#include <QScrollBar>
#include <QSplitter>

#include <cmath>

#include "core/analysis/notestrip.h"
#include "core/analysis/notestriprunner.h"
#include "gui/plots/notestripview.h"
#include "gui/plots/plotpalette.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace {

// 8 kHz 16-bit mono, a sine of hz at half of full scale.
QByteArray toneWav(double hz, double seconds)
{
    QByteArray data;
    // A peak of 16000 is about half of the 16-bit range, and 440 * 20 is a whole number of
    // periods, so the 20 s tone ends as it began, near zero.
    for (int i = 0; i < int(seconds * 8000); ++i)
        data += wavbytes::le16(quint16(qint16(std::lround(16000.0 * std::sin(2 * M_PI * hz * i / 8000.0)))));
    return wavbytes::simpleWav(1, 8000, 16, data);
}

QPalette darkPalette()
{
    QPalette p;
    const QColor base(0x1b, 0x1e, 0x20), text(0xfc, 0xfc, 0xfc);
    p.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Mid, QColor(0x4d, 0x4d, 0x4d));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    return p;
}

} // namespace

// init() and cleanup() give every test function and data row a fresh window; the folder and the
// tone file last for the whole run.
class TestNoteStripView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void followsTheView_data();
    void followsTheView();
    void toneDrawnInItsRow_data();
    void toneDrawnInItsRow();
    void editMakesItAnew();
    void switchedFromTheMenu();
    void offAtStartWhenSwitchedOff();

private:
    // Opens path and waits for its whole strip.
    bool openAndWait(const QString &path);
    // Asks the runner anew at each call, so the polling macros see a strip that has been replaced.
    std::shared_ptr<const NoteStrip> strip() const { return runner->strip(); }

    QTemporaryDir dir;
    QString tone;
    MainWindow *w = nullptr;
    // This and runner are children of w and die with it, so they may not be used after w is
    // deleted.
    NoteStripView *view = nullptr;
    NoteStripRunner *runner = nullptr;
};

void TestNoteStripView::initTestCase()
{
    QVERIFY(dir.isValid());
    tone = dir.filePath("a4.wav");
    QVERIFY(wavbytes::writeBytes(tone, toneWav(440.0, 20.0)));
}

void TestNoteStripView::init()
{
    // The config goes before the window is made, since settings are read at start. Each test thus
    // begins with the defaults, among them the strip switched on.
    QFile::remove(fixtures::configPath());
    w = new MainWindow;
    QVERIFY(fixtures::showWindow(*w));
    view = w->findChild<NoteStripView *>("noteStrip");
    runner = w->findChild<NoteStripRunner *>();
    QVERIFY(view && runner);
}

void TestNoteStripView::cleanup()
{
    // w may already be null after offAtStartWhenSwitchedOff(), which deletes its window early;
    // deleting null does nothing.
    delete w;
    w = nullptr;
    QApplication::setPalette(QPalette());
}

bool TestNoteStripView::openAndWait(const QString &path)
{
    if (!fixtures::openShown(*w, path))
        return false;
    // Made for this recording, not the one shown before.
    QTest::qWaitFor([this] { return !runner->busy(); }, 30000);
    // The result of the wait isn't used: after 30 s without an end, busy() is still true here and
    // the caller gets false.
    return !runner->busy() && strip() && strip()->complete();
}

void TestNoteStripView::followsTheView_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("fit") << "fit";
    QTest::newRow("zoom to selection") << "selection";
    QTest::newRow("zoomed in and scrolled") << "scrolled";
}

void TestNoteStripView::followsTheView()
{
    QFETCH(QString, how);
    QVERIFY(openAndWait(tone));
    MainWindowForm *ui = Access::ui(*w);
    if (how == "fit") {
        // The plot is first stretched to three times the width of its area, so that fitting it has
        // something to change.
        Access::plots(*w)->setPlotWidth(3 * ui->plotArea->width());
        w->findChild<QAction *>("actionZoomFit")->trigger();
    } else if (how == "selection") {
        // The selection is in milliseconds and the plot's axis in seconds: 7250 to 9100 should
        // show as 7.25 to 9.1.
        Access::recordingSession(*w)->setSelection(7250.0, 9100.0);
        // Refreshes the actions after the selection was set behind the window's back; triggering a
        // disabled QAction does nothing.
        Access::updateActions(*w);
        w->findChild<QAction *>("actionZoomToSelection")->trigger();
    } else {
        for (int i = 0; i < 4; ++i)
            w->findChild<QAction *>("actionZoomIn")->trigger();
        // A third of the way along leaves recording on both sides of the view, so a strip stuck at
        // the start would be noticed.
        ui->plotScrollBar->setValue(ui->plotScrollBar->maximum() / 3);
    }
    QCustomPlot *plot = ui->customPlotLeft;
    // The range must be equal to the bit, not merely close, so the strip has to draw with the axis
    // range itself. The axis rectangle is read on every call because a new layout can move it.
    const auto inStep = [&] {
        const QCPAxisRect *rect = plot->axisRect();
        // The plot and the strip are different widgets, so the left edge goes through global
        // coordinates to become an x in the strip.
        const int left = view->mapFromGlobal(plot->mapToGlobal(QPoint(rect->left(), 0))).x();
        return view->drawnRange() == plot->xAxis->range() && view->drawnLeft() == left
            && view->drawnRight() == left + rect->width();
    };
    QTRY_VERIFY2(inStep(), qPrintable(QString("drew %1..%2 s at %3..%4, the plot shows %5..%6 s")
                                          .arg(view->drawnRange().lower).arg(view->drawnRange().upper)
                                          .arg(view->drawnLeft()).arg(view->drawnRight())
                                          .arg(plot->xAxis->range().lower).arg(plot->xAxis->range().upper)));
    // The strip is known to match the axis by now; these checks make sure the action really moved
    // the axis, or an unchanged view would pass too.
    if (how == "selection")
        QVERIFY(std::abs(view->drawnRange().lower - 7.25) < 0.1 && std::abs(view->drawnRange().upper - 9.1) < 0.1);
    else if (how == "fit")
        QVERIFY(view->drawnRange().lower <= 0.0 && view->drawnRange().upper >= 19.9);
    else
        QVERIFY(view->drawnRange().lower > 1.0);
}

void TestNoteStripView::toneDrawnInItsRow_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestNoteStripView::toneDrawnInItsRow()
{
    QFETCH(bool, dark);
    if (dark)
        QApplication::setPalette(darkPalette());
    QVERIFY(openAndWait(tone));
    QSplitter *splitter = w->findChild<QSplitter *>("plotSplitter");
    QVERIFY(splitter);
    // Tall enough for a few pixels a row.
    splitter->setSizes({200, 4 * NoteStrip::rowCount});
    // The splitter shares out its height by proportion and the layout may settle later, so the
    // height is awaited: 3 pixels a row keep the rounding below within the right row.
    QTRY_VERIFY(view->height() >= 3 * NoteStrip::rowCount);
    const QImage image = view->grab().toImage();
    const QColor background = plotColors(view->palette()).background;
    // Halfway across the fitted view is about 10 s into the tone, far from either end.
    const int x = (view->drawnLeft() + view->drawnRight()) / 2;
    int loudestY = -1;
    // 1.0 is the contrast of the background with itself, so a column of bare background leaves
    // loudestY at -1. That works out as the top row, which is not A4, and the comparison fails.
    double loudest = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        const double ratio = contrastRatio(image.pixelColor(x, y), background);
        if (ratio > loudest) {
            loudest = ratio;
            loudestY = y;
        }
    }
    // Image y grows downwards and rows upwards. With 61 rows of 4 pixels, y = 110 gives 110 * 61 /
    // 244 = 27 and so row 60 - 27 = 33.
    const int row = NoteStrip::rowCount - 1 - int(loudestY * NoteStrip::rowCount / image.height());
    QCOMPARE(row, 69 - NoteStrip::lowestNote);
    // The tone stands out of the background as a line does.
    QVERIFY2(loudest >= 3.0, qPrintable(QString::number(loudest)));
}

void TestNoteStripView::editMakesItAnew()
{
    QVERIFY(openAndWait(tone));
    // Held through the edit, so its address cannot be reused and a different pointer means a
    // different strip.
    const std::shared_ptr<const NoteStrip> whole = strip();
    Access::recordingSession(*w)->setSelection(0.0, 5000.0);
    Access::updateActions(*w);
    Access::ui(*w)->action_Delete_Selection->trigger();
    QCOMPARE(Access::currentWavPath(*w), fixtures::editStateFileName(*w, 1));
    // The old strip stays shown until the new one covers the view, so the pointer has to change
    // before complete() says anything about the edit.
    QTRY_VERIFY(strip() != whole && strip()->complete());
    // Taking 5 s from 20 s leaves 15 s; a strip of the uncut file would have a third more columns.
    QCOMPARE(strip()->columnCount(), qint64(std::ceil(15.0 / strip()->hopSeconds())));
    // The view draws the new one.
    QTRY_VERIFY(view->drawnRange().upper < 15.5);

    // State 0 is the file opened at first. The strip is compared below without a wait, so it has
    // to be back by the time the action returns.
    Access::ui(*w)->action_Undo->trigger();
    QCOMPARE(Access::currentWavPath(*w), fixtures::editStateFileName(*w, 0));
    // Kept for its edit state: there at once.
    QCOMPARE(strip(), whole);
}

void TestNoteStripView::switchedFromTheMenu()
{
    QVERIFY(openAndWait(tone));
    QAction *shown = w->findChild<QAction *>("actionShowNoteStrip");
    QVERIFY(shown && shown->isCheckable() && shown->isChecked());
    QCOMPARE(shown->shortcut(), QKeySequence(Qt::Key_F7));
    QCustomPlot *plot = Access::ui(*w)->customPlotLeft;
    // Measured before the switch, to be compared with the height once the strip has given up its
    // room.
    const int withStrip = plot->height();
    shown->trigger();
    QVERIFY(!view->isVisible());
    // Switching off also takes the strip from the runner, not just the widget from the window.
    QVERIFY(!strip());
    // The plots take its room.
    QTRY_VERIFY(plot->height() > withStrip);
    // The setting is written when it is switched, not at exit. The line end in the pattern makes
    // it match the whole value.
    QVERIFY(wavbytes::readBytes(fixtures::configPath()).contains("ShowNoteStrip=0\n"));

    shown->trigger();
    QVERIFY(view->isVisible());
    // Its strip was kept.
    QVERIFY(strip() && strip()->complete());
    // Either a 1 or no entry will do, as on is the default.
    QVERIFY(!wavbytes::readBytes(fixtures::configPath()).contains("ShowNoteStrip=0"));
}

void TestNoteStripView::offAtStartWhenSwitchedOff()
{
    // The window from init() read its settings already, so it makes way for one that starts with
    // the config written below. The null keeps cleanup() from deleting it twice.
    delete w;
    w = nullptr;
    QVERIFY(wavbytes::writeBytes(fixtures::configPath(), "ShowNoteStrip=0\n"));
    MainWindow next;
    QVERIFY(fixtures::openShown(next, tone));
    QVERIFY(!next.findChild<QAction *>("actionShowNoteStrip")->isChecked());
    // isVisibleTo() asks whether the strip would show along with its window, so the answer doesn't
    // depend on the window itself being on screen.
    QVERIFY(!next.findChild<NoteStripView *>("noteStrip")->isVisibleTo(&next));
    // Nothing is made for a strip not shown.
    QVERIFY(!next.findChild<NoteStripRunner *>()->busy());
    QVERIFY(!next.findChild<NoteStripRunner *>()->strip());
}

// Widgets and palettes need a full QApplication, unlike the runner's own tests.
QTEST_MAIN(TestNoteStripView)
#include "test_notestripview.moc"
