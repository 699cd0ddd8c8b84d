// The window on a real X server as desktops differ: any size down to a small screen's, any
// font and style, a dark palette, a title naming the file, and names for screen readers.
#include <QtTest>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>

#include "core/view/timelabel.h"
#include "gui/plots/plotpalette.h"
#include "robustfixtures.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace {

// The controls a user sees and works: buttons, sliders, fields, lists, the plots, and the
// labels that say something.
QList<QWidget *> visibleControls(MainWindow &w)
{
    // findChildren goes through all levels, so controls nested in panels are found too.
    // isVisibleTo asks whether a child would show once the window does, and the window() test
    // leaves out children that are windows of their own, such as a pop-up list, which have no
    // place in this window's layout.
    QList<QWidget *> controls;
    for (QWidget *child : w.centralWidget()->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(&w) || child->window() != &w)
            continue;
        // The scroll bar folds away while there is nothing to scroll.
        if (auto *bar = qobject_cast<QScrollBar *>(child); bar && bar->maximum() == 0)
            continue;
        // The cast gives null for anything but a label, so the text is read only behind that
        // check. A label with no text takes no part, as it has nothing that could be cut short.
        const auto *label = qobject_cast<QLabel *>(child);
        if (qobject_cast<QAbstractButton *>(child) || qobject_cast<QAbstractSlider *>(child)
            || qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child)
            || qobject_cast<QCustomPlot *>(child) || (label && !label->text().isEmpty()))
            controls.append(child);
    }
    return controls;
}

QString describe(const QWidget *w, const QRect &r)
{
    // Gives text such as "btnStop at 10,20 24x24" for failure messages, so a failing row names the
    // control and its rectangle.
    return QString("%1 at %2,%3 %4x%5").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QPalette darkPalette()
{
    // setColor without a colour group sets the active, inactive and disabled groups alike, so
    // later reads through color(role) give these values whichever group is current. Roles not set
    // here keep the default palette's colours.
    QPalette p;
    const QColor window(0x2a, 0x2e, 0x32), base(0x1b, 0x1e, 0x20), text(0xfc, 0xfc, 0xfc);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Mid, QColor(0x4d, 0x4d, 0x4d));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(QPalette::HighlightedText, text);
    // The default link blue, dark on dark: the plots must not take it as it is.
    p.setColor(QPalette::Link, QColor(0x00, 0x00, 0xff));
    return p;
}

// The Save As dialog saving the name typed into folder.
std::function<int(QFileDialog *)> saveInto(const QString &folder, const QString &name, QString *shownFolder = nullptr)
{
    // The lambda copies folder and name, so it may run long after this call returns. It also
    // copies the pointer shownFolder, whose target must still exist when the dialog is run.
    return [=](QFileDialog *dialog) {
        dialog->show();
        if (shownFolder)
            *shownFolder = dialog->directory().absolutePath();
        // Must come after the folder has been noted: once setDirectory has run, the dialog no
        // longer tells where it started.
        dialog->setDirectory(folder);
        dialog->selectNameFilter("Wave files (*.wav)");
        // Both object names belong to the widgets of Qt's own file dialog. A native dialog has no
        // such children, and then the run ends with -1, which is neither Accepted (1) nor Rejected
        // (0).
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
        QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!edit || !save)
            return -1;
        edit->setFocus();
        // Selecting everything makes the typed name replace a suggested one instead of being added
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        save->click();
        // show() does not block and click() calls its slots directly, so the result is already set
        // here: Accepted if the dialog took the name.
        return dialog->result();
    };
}

} // namespace

// Runs each private slot as a test against a real MainWindow built inside that test, with init()
// before every test and every data row. The temporary folder is shared by the whole run:
// recordings written by one test are still there for the next, and tone.wav is written anew with
// the length each test needs. State that must not pass between tests is cleared in init(), while
// application-wide font, style and palette are put back by local guard objects.
class TestDesktopWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void smallWindowShowsEveryControl_data();
    void smallWindowShowsEveryControl();
    void sizeAndPlaceAreKept();
    void placeOffEveryScreenIsBroughtBack();
    void darkPaletteIsFollowed();
    void titleNamesTheFileAndItsEdits();
    void saveAsStartsInTheFolderLastUsed();
    void everyControlHasAName();
    void plotsDescribeCursorSelectionAndMarker();

private:
    QTemporaryDir dir;
};

void TestDesktopWindow::init()
{
    // A failed check in init() keeps the test function itself from running, so no test starts on
    // an unusable folder.
    QVERIFY(dir.isValid());
    QVERIFY(fixtures::forgetPracticeRecords());
    // The window's geometry is kept in this file, so leaving it would let one test's window decide
    // where the next one opens. The result is ignored because the file may well not exist yet.
    QFile::remove(fixtures::configPath());
}

void TestDesktopWindow::smallWindowShowsEveryControl_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("style");
    // Three sizes with two styles give six rows. An empty style name means the application's
    // current style stays in place.
    for (const int size : {9, 11, 14}) {
        QTest::addRow("%d pt, default style", size) << size << QString();
        QTest::addRow("%d pt, Fusion", size) << size << QString("Fusion");
    }
}

void TestDesktopWindow::smallWindowShowsEveryControl()
{
    QFETCH(int, pointSize);
    QFETCH(QString, style);
    const QFont font = QApplication::font();
    QStyle *const oldStyle = QApplication::style();
    // The name is copied now because QApplication deletes the old style when another is set, after
    // which oldStyle would dangle.
    const QString oldStyleName = oldStyle->objectName();
    // The checks leave the function on failure, so the font and style are put back by a
    // destructor. The window is declared after the guard and therefore destroyed before it, so it
    // never sees the restoration.
    struct Restore {
        QFont font;
        QString style;
        ~Restore()
        {
            QApplication::setFont(font);
            QApplication::setStyle(QStyleFactory::create(style));
        }
    } restore{font, oldStyleName};
    if (!style.isEmpty())
        QApplication::setStyle(QStyleFactory::create(style));
    QFont sized = font;
    sized.setPointSize(pointSize);
    // Set before the window is built, so its layout is made with this font from the start.
    QApplication::setFont(sized);

    MainWindow w;
    QVERIFY(fixtures::writeWav8k(dir.filePath("tone.wav"), 3.0));
    QVERIFY(fixtures::openShown(w, dir.filePath("tone.wav")));
    // Checked ahead of the resize: a layout that needs more than 800x500 could not shrink that
    // far, and this message gives the size it asks for.
    QVERIFY2(w.minimumSizeHint().width() <= 800 && w.minimumSizeHint().height() <= 500,
             qPrintable(QString("%1x%2").arg(w.minimumSizeHint().width()).arg(w.minimumSizeHint().height())));
    QVERIFY2(fixtures::resizeTo(w, QSize(800, 500)), qPrintable(QString("%1x%2").arg(w.width()).arg(w.height())));
    // Lets pending layout and resize events run, so the positions read below are the settled ones.
    QCoreApplication::processEvents();

    const QRect inside = w.rect();
    const QList<QWidget *> controls = visibleControls(w);
    // Without a lower limit the loop would pass on an empty list, for instance if the window had
    // not been laid out.
    QVERIFY(controls.size() > 20);
    for (QWidget *c : controls) {
        // Brings each control into window coordinates, whatever its parent. In a window 800 wide,
        // whose last column is 799, a control at x 790 that is 24 wide ends at 813 and fails.
        const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
        QVERIFY2(inside.contains(r) && !r.isEmpty(), qPrintable(describe(c, r)));
        // No text cut short: each label, field and text button as wide as its text.
        if (auto *label = qobject_cast<QLabel *>(c))
            QVERIFY2(c->width() >= label->sizeHint().width() && c->height() >= label->sizeHint().height(),
                     qPrintable(describe(c, r) + " for " + label->text()));
        if (auto *field = qobject_cast<QLineEdit *>(c)) {
            // The widest value expected in a field: "-12.5" for the pitch percentage, "100" for
            // the rest. It is measured in the field's own font, so the need grows with the point
            // size.
            const int widest = field->fontMetrics().horizontalAdvance(field == Access::ui(w)->txtPitchPct ? "-12.5" : "100");
            const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
            // The text gets the width less the frame on both sides and a further 4 pixels: a field
            // 40 wide with a frame of 2 leaves 40 - 4 - 4 = 32.
            QVERIFY2(field->width() - 2 * frame - 4 >= widest, qPrintable(describe(c, r)));
        }
        if (auto *button = qobject_cast<QPushButton *>(c); button && !button->text().isEmpty())
            QVERIFY2(c->width() >= button->fontMetrics().horizontalAdvance(button->text()), qPrintable(describe(c, r)));
    }
    // The plots take what the controls leave.
    QVERIFY(Access::ui(w)->customPlotLeft->height() >= 60);
    // Enlarging must give the new room to the plots. The window system answers a resize later, so
    // the sizes are polled and not read once.
    w.resize(1200, 900);
    QTRY_COMPARE(w.size(), QSize(1200, 900));
    QTRY_VERIFY(Access::ui(w)->customPlotLeft->height() > 200);
    QTRY_COMPARE(Access::ui(w)->customPlotLeft->width(), Access::ui(w)->plotArea->width());
}

void TestDesktopWindow::sizeAndPlaceAreKept()
{
    QRect kept;
    {
        MainWindow w;
        QVERIFY(fixtures::showWindow(w));
        w.setGeometry(QRect(QPoint(50, 60), QSize(900, 560)));
        QTRY_COMPARE(w.size(), QSize(900, 560));
        // Read back from the window, since a window manager may place it elsewhere than asked. The
        // second window has to match what was really there.
        kept = w.geometry();
        w.close();
    }
    QFile config(fixtures::configPath());
    QVERIFY(config.open(QIODevice::ReadOnly));
    // The leading newline accepts the key only at the start of a line, not as the tail of a longer
    // key.
    QVERIFY(config.readAll().contains("\nWindowGeometry="));
    config.close();

    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // Nothing sets a size or place on this window, so a match can only come from what the first
    // one left behind.
    QTRY_COMPARE(again.geometry(), kept);
}

void TestDesktopWindow::placeOffEveryScreenIsBroughtBack()
{
    {
        MainWindow w;
        w.setGeometry(QRect(QPoint(50, 60), QSize(900, 560)));
        QVERIFY(fixtures::showWindow(w));
        // Far beyond any usual screen. The window is closed straight after, without waiting for
        // events in between.
        w.move(20000, 20000);
        w.close();
    }
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // availableGeometry leaves out panels and docks, and frameGeometry includes the title bar, so
    // the window must be wholly reachable and not just touch the screen.
    const QRect screen = again.screen()->availableGeometry();
    QTRY_VERIFY2(screen.contains(again.frameGeometry()),
                 qPrintable(describe(&again, again.frameGeometry())));
}

void TestDesktopWindow::darkPaletteIsFollowed()
{
    MainWindow w;
    QVERIFY(fixtures::writeWav8k(dir.filePath("tone.wav"), 3.0));
    QVERIFY(fixtures::openShown(w, dir.filePath("tone.wav")));
    MainWindowForm *ui = Access::ui(w);
    // Taken before the palette changes, as the reference for both later comparisons: the dark icon
    // must differ from it and the final one must equal it.
    const QImage lightStop = ui->btnStop->icon().pixmap(24).toImage();

    const QPalette old = QApplication::palette();
    // Puts the palette back even when a check fails halfway, so the tests that follow do not run
    // dark.
    struct Restore {
        QPalette palette;
        ~Restore() { QApplication::setPalette(palette); }
    } restore{old};
    QApplication::setPalette(darkPalette());
    // Lets the events set off by the palette change reach the widgets before anything is painted
    // or read.
    QCoreApplication::processEvents();

    QCustomPlot *plot = ui->customPlotLeft;
    plot->replot();
    const QPalette dark = darkPalette();
    // Widget coordinates are used as image pixels below, which holds at a device pixel ratio of 1.
    // Pixel 2,2 lies in the corner, where only the background is expected.
    const QImage image = plot->grab().toImage();
    QCOMPARE(image.pixelColor(2, 2), dark.color(QPalette::Base));
    const QColor text = plot->xAxis->tickLabelColor();
    // Text and the marker colour are held to a contrast of 4.5, while the curve and the cursor
    // line need only 3.0.
    QVERIFY2(contrastRatio(text, dark.color(QPalette::Base)) >= 4.5, qPrintable(text.name()));
    QVERIFY(contrastRatio(plot->xAxis->labelColor(), dark.color(QPalette::Base)) >= 4.5);
    QVERIFY(contrastRatio(plot->plottable(0)->pen().color(), dark.color(QPalette::Base)) >= 3.0);
    const PlotColors colors = plotColors(dark);
    QVERIFY(contrastRatio(colors.marker, colors.background) >= 4.5);
    QVERIFY(contrastRatio(colors.cursor, colors.background) >= 3.0);
    // The cursor line at time 0, in the palette's cursor colour.
    QCOMPARE(image.pixelColor(qRound(plot->xAxis->coordToPixel(0.0)), 3), colors.cursor);

    // The processor buttons and the warning read on the dark palette too.
    const QRegularExpression colour("(?:^|[ ;{])color:\\s*(#[0-9a-f]{6})");
    // The pattern above wants the start, a space, a semicolon or a brace before "color:", so it
    // passes over "background-color:". From "background-color: #112233; color: #ffffff" it takes
    // #ffffff, and this one takes #112233. Both accept only six lower-case hex digits.
    const QRegularExpression back("background-color:\\s*(#[0-9a-f]{6})");
    const QString chosen = ui->btnProcessorPV->styleSheet();
    const QString other = ui->btnProcessorSOLA->styleSheet();
    QVERIFY2(colour.match(chosen).hasMatch() && back.match(chosen).hasMatch(), qPrintable(chosen));
    QVERIFY2(contrastRatio(QColor(colour.match(chosen).captured(1)), QColor(back.match(chosen).captured(1))) >= 4.5,
             qPrintable(chosen));
    QVERIFY2(colour.match(other).hasMatch(), qPrintable(other));
    // This button is not required to set a background of its own, so its text is measured against
    // the palette's button colour.
    QVERIFY2(contrastRatio(QColor(colour.match(other).captured(1)), dark.color(QPalette::Button)) >= 4.5,
             qPrintable(other));
    const QString wait = ui->lblPleaseWait->styleSheet();
    QVERIFY2(colour.match(wait).hasMatch(), qPrintable(wait));
    QVERIFY2(contrastRatio(QColor(colour.match(wait).captured(1)), dark.color(QPalette::Window)) >= 4.5,
             qPrintable(wait));

    // The dark glyphs are painted light.
    const QImage darkStop = ui->btnStop->icon().pixmap(24).toImage();
    QVERIFY(darkStop != lightStop);
    // Counts pixels that are more than half opaque and lighter than 200 of 255. The alpha test
    // keeps transparent pixels from counting, whatever colour they carry.
    int light = 0;
    for (int y = 0; y < darkStop.height(); ++y)
        for (int x = 0; x < darkStop.width(); ++x)
            light += darkStop.pixelColor(x, y).alpha() > 128 && darkStop.pixelColor(x, y).lightness() > 200;
    QVERIFY(light > 20);

    // And back: the light palette gives the light look again.
    QApplication::setPalette(old);
    QCoreApplication::processEvents();
    // Equality pixel by pixel: the icon has to come back exactly, with no trace of the dark
    // palette.
    QCOMPARE(ui->btnStop->icon().pixmap(24).toImage(), lightStop);
    plot->replot();
    QCOMPARE(plot->grab().toImage().pixelColor(2, 2), old.color(QPalette::Base));
}

void TestDesktopWindow::titleNamesTheFileAndItsEdits()
{
    MainWindow w;
    QVERIFY(fixtures::writeWav8k(dir.filePath("take one.wav"), 3.0));
    QVERIFY(fixtures::openShown(w, dir.filePath("take one.wav")));
    // windowTitle() returns the text as set, placeholder included. Qt shows a mark at [*] only
    // while the window is modified, so the title itself stays the same through all edits.
    QCOMPARE(w.windowTitle(), QString("take one.wav[*] \u2014 Tardivox"));
    QVERIFY(!w.isWindowModified());

    fixtures::select(w, 240, 540, 240);
    robust::triggerEdit(w, "Delete");
    // The edit state counts 0 as opened and 1 after the deletion; undo and redo move between the
    // two, and the modified flag has to follow.
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 1);
    QVERIFY(w.isWindowModified());

    // Undone, the recording is as opened.
    Access::ui(w)->action_Undo->trigger();
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 0);
    QVERIFY(!w.isWindowModified());
    Access::ui(w)->action_Redo->trigger();
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 1);
    QVERIFY(w.isWindowModified());

    QDir().mkpath(dir.filePath("out"));
    fixtures::setSaveDialogRunner(w, saveInto(dir.filePath("out"), "saved.wav"));
    Access::ui(w)->action_Save->trigger();
    QTRY_VERIFY(QFile::exists(dir.filePath("out/saved.wav")));
    // State 1 is now the saved one, so the flag clears although the recording differs from the
    // file opened. The title keeps the opened file's name.
    QVERIFY(!w.isWindowModified());
    QCOMPARE(w.windowTitle(), QString("take one.wav[*] \u2014 Tardivox"));

    // Undo to the state opened, then another edit: the state saved is gone.
    Access::ui(w)->action_Undo->trigger();
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 0);
    // Back at state 0 the recording equals the file opened but no longer the file saved, so it
    // counts as modified.
    QVERIFY(w.isWindowModified());
    fixtures::select(w, 240, 440, 240);
    robust::triggerEdit(w, "Crop");
    QTRY_COMPARE(Access::recordingSession(w)->editState(), 1);
    // The crop gives state 1 again, the same number that was saved, yet with other content.
    // Comparing the numbers alone would wrongly report the recording as saved.
    QVERIFY(w.isWindowModified());

    // Another file: its name, nothing edited.
    QVERIFY(fixtures::writeWav8k(dir.filePath("b[*].wav"), 2.0));
    fixtures::openFile(w, dir.filePath("b[*].wav"));
    // A file name may itself contain [*]. Qt shows a doubled [*][*] as a literal [*], so the
    // name's own is doubled and only the last one remains the placeholder.
    QTRY_COMPARE(w.windowTitle(), QString("b[*][*].wav[*] \u2014 Tardivox"));
    QVERIFY(!w.isWindowModified());
}

void TestDesktopWindow::saveAsStartsInTheFolderLastUsed()
{
    QVERIFY(fixtures::writeWav8k(dir.filePath("tone.wav"), 2.0));
    const QString elsewhere = dir.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    {
        MainWindow w;
        QVERIFY(fixtures::openShown(w, dir.filePath("tone.wav")));
        QString shown;
        fixtures::setSaveDialogRunner(w, saveInto(elsewhere, "first.wav", &shown));
        Access::ui(w)->action_Save->trigger();
        QTRY_VERIFY(QFile::exists(elsewhere + "/first.wav"));
        // The first time beside the recording.
        QCOMPARE(shown, QFileInfo(dir.path()).absoluteFilePath());
        w.close();
    }
    MainWindow w;
    // The same recording as before, in a folder other than the one last saved to. Starting beside
    // the recording would therefore give a different path and fail below.
    QVERIFY(fixtures::openShown(w, dir.filePath("tone.wav")));
    QString shown;
    fixtures::setSaveDialogRunner(w, saveInto(elsewhere, "second.wav", &shown));
    Access::ui(w)->action_Save->trigger();
    QTRY_VERIFY(QFile::exists(elsewhere + "/second.wav"));
    QCOMPARE(shown, QFileInfo(elsewhere).absoluteFilePath());
}

void TestDesktopWindow::everyControlHasAName()
{
    MainWindow w;
    QVERIFY(fixtures::writeWav8k(dir.filePath("tone.wav"), 2.0));
    QVERIFY(fixtures::openShown(w, dir.filePath("tone.wav")));
    int named = 0;
    // Labels are left out here, and unlike in visibleControls a scroll bar counts even with
    // nothing to scroll.
    for (QWidget *c : w.centralWidget()->findChildren<QWidget *>()) {
        if (!c->isVisibleTo(&w) || !(qobject_cast<QAbstractButton *>(c) || qobject_cast<QAbstractSlider *>(c)
                                     || qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c)
                                     || qobject_cast<QCustomPlot *>(c)))
            continue;
        // What the desktop's accessibility bridge reads.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(face, qPrintable(c->objectName()));
        // Trimmed, so a name made of blanks alone fails as well.
        QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(c->objectName()));
        // Tooltips are plain text, and a tooltip that says more is the description.
        QVERIFY2(!Qt::mightBeRichText(c->toolTip()), qPrintable(c->objectName()));
        // A tooltip equal to the name adds nothing and needs no description; one that differs must
        // have one.
        if (!c->toolTip().isEmpty() && c->toolTip() != face->text(QAccessible::Name))
            QVERIFY2(!face->text(QAccessible::Description).isEmpty(), qPrintable(c->objectName()));
        ++named;
    }
    // Guards against a loop that skipped everything and so checked nothing.
    QVERIFY(named > 20);
}

void TestDesktopWindow::plotsDescribeCursorSelectionAndMarker()
{
    MainWindow w;
    QVERIFY(fixtures::writeWav8k(dir.filePath("tone.wav"), 4.0));
    QVERIFY(fixtures::openShown(w, dir.filePath("tone.wav")));
    MainWindowForm *ui = Access::ui(w);
    QCustomPlot *plot = ui->customPlotLeft;
    auto description = [&] {
        // repaint() paints at once where update() would only queue it, so the description is read
        // after a paint with the current state. Qt owns the interface returned, so it is not
        // deleted here.
        plot->repaint();
        return QAccessible::queryAccessibleInterface(plot)->text(QAccessible::Description);
    };

    Access::recordingSession(w)->setCursorMs(1250.0);
    // 1250 ms reads as 00:01.2 and not 00:01.3, and the four-second recording gives the 00:04.0.
    QCOMPARE(description(), "Cursor at 00:01.2 / 00:04.0");
    QCOMPARE(ui->lblTime->text(), QString("00:01.2 / 00:04.0"));

    // The ends are given in reverse on purpose: 2500 and 1000 must read as 1.0 to 2.5, a length of
    // 1.5 s. The cursor stays at 1250, as the time label below expects.
    Access::recordingSession(w)->setSelection(2500.0, 1000.0);
    QVERIFY(description().contains("Selection 00:01.0\u201300:02.5 (1.5 s)"));
    QCOMPARE(ui->lblTime->text(), timeLabelText(1250.0, 4000.0, true, 2500.0, 1000.0));

    // Answers for the user when a marker needs a name: it fills in the name and returns true to
    // accept. The asker has to be in place before the action is triggered.
    Access::edits(w)->marks()->setNameAsker([](const QString &, const QString &, QString *name) {
        *name = "Bridge";
        return true;
    });
    Access::recordingSession(w)->setSelection(-1.0, -1.0);
    w.findChild<QAction *>("actionAddMarker")->trigger();
    QTRY_VERIFY(description().contains("\nMarker "));
    // The marker was added with the cursor at 1250 ms. Moving to 3000 must drop it from the
    // description, which names a marker only when the cursor is at it.
    Access::recordingSession(w)->setCursorMs(3000.0);
    QTRY_VERIFY(!description().contains("Marker"));
    QCOMPARE(QAccessible::queryAccessibleInterface(ui->customPlotRight)->text(QAccessible::Description),
             description());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestDesktopWindow)
#include "test_desktopwindow.moc"
