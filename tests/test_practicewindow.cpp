// Markers and named loops in the window: made by key and panel, drawn on the plots, moved by
// the real edits and restored by Undo and Redo; and the practice record of a recording kept
// from one run of the program to the next.
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "core/practice/practicestore.h"
#include "gui/panels/markspanel.h"
#include "practicefixtures.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

class TestPracticeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void marksFollowEdits();
    void markerKeysAndDrawing();
    void loopsList();
    void recordKeptAcrossRuns();
    void recordOfAChangedFileIgnored();

private:
    QString recording(const QString &name, double seconds);
    // A window showing the recording, its names asked answered from names in turn.
    bool open(MainWindow &w, const QString &path, QStringList *names = nullptr);

    QTemporaryDir dir;
};

void TestPracticeWindow::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestPracticeWindow::init()
{
    QVERIFY(fixtures::forgetPracticeRecords());
}

QString TestPracticeWindow::recording(const QString &name, double seconds)
{
    const QString path = dir.filePath(name);
    return fixtures::writeWav8k(path, seconds) ? path : QString();
}

bool TestPracticeWindow::open(MainWindow &w, const QString &path, QStringList *names)
{
    Access::nameAsker(w) = [names](const QString &, const QString &, QString *name) {
        if (!names || names->isEmpty())
            return false;
        *name = names->takeFirst();
        return true;
    };
    return fixtures::openShown(w, path);
}

namespace {

void addMarkerAt(MainWindow &w, double ms)
{
    Access::cursorMs(w) = ms;
    QTest::keyClick(&w, Qt::Key_M);
}

void select(MainWindow &w, double startMs, double endMs)
{
    Access::selectionStartMs(w) = startMs;
    Access::selectionEndMs(w) = endMs;
    Access::cursorMs(w) = startMs;
    Access::updateActions(w);
}

} // namespace

void TestPracticeWindow::marksFollowEdits()
{
    MainWindow w;
    QStringList names{"solo"};
    QVERIFY(open(w, recording("edits.wav", 10.0), &names));
    for (double ms : {1000.0, 5000.0, 8000.0})
        addMarkerAt(w, ms);
    select(w, 4000.0, 6000.0);
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    const QString start = "Marker 1@1000 Marker 2@5000 Marker 3@8000 solo:4000-6000";
    QCOMPARE(describeMarks(Access::marks(w)), start);

    // Each step is what the user does, then the marks shown.
    const QList<QPair<QString, QString>> steps{
        {"cut 2000 3000", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
        {"paste at 500", "Marker 1@2000 Marker 2@5000 Marker 3@8000 solo:4000-6000"},
        {"undo", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
        {"undo", start},
        {"redo", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
        {"crop 3500 7500", "Marker 2@500 Marker 3@3500 solo:0-1500"},
        {"delete 0 1000", "Marker 3@2500 solo:0-500"},
        {"undo", "Marker 2@500 Marker 3@3500 solo:0-1500"},
        {"undo", "Marker 1@1000 Marker 2@4000 Marker 3@7000 solo:3000-5000"},
    };
    for (const auto &step : steps) {
        const QStringList words = step.first.split(' ');
        MainWindowForm *ui = Access::ui(w);
        if (words[0] == "undo") {
            ui->action_Undo->trigger();
        } else if (words[0] == "redo") {
            ui->action_Redo->trigger();
        } else if (words[0] == "paste") {
            Access::cursorMs(w) = words[2].toDouble();
            QTRY_VERIFY(ui->action_Paste->isEnabled());
            ui->action_Paste->trigger();
        } else {
            select(w, words[1].toDouble(), words[2].toDouble());
            QAction *edit = words[0] == "cut" ? ui->action_Cut
                          : words[0] == "crop" ? ui->action_Crop_to_Selection
                                               : ui->action_Delete_Selection;
            edit->trigger();
        }
        QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
        QVERIFY2(describeMarks(Access::marks(w)) == step.second,
                 qPrintable(step.first + ": " + describeMarks(Access::marks(w))));
        // The panel lists what the plots show.
        QCOMPARE(Access::marksPanel(w)->markersBox()->count(), Access::marks(w).markers().size());
        QCOMPARE(Access::marksPanel(w)->loopsBox()->count(), Access::marks(w).loops().size());
    }
}

void TestPracticeWindow::markerKeysAndDrawing()
{
    MainWindow w;
    QStringList names{"intro"};
    QVERIFY(open(w, recording("keys.wav", 6.0), &names));
    for (double ms : {1000.0, 3000.0, 4000.0})
        addMarkerAt(w, ms);

    // Ctrl+Right and Ctrl+Left go from marker to marker, and stop at the last.
    Access::cursorMs(w) = 0.0;
    QList<double> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&w, Qt::Key_Right, Qt::ControlModifier);
        visited << Access::cursorMs(w);
    }
    QTest::keyClick(&w, Qt::Key_Left, Qt::ControlModifier);
    visited << Access::cursorMs(w);
    QCOMPARE(visited, QList<double>({1000.0, 3000.0, 4000.0, 4000.0, 3000.0}));

    // Each marker is a line with its name on both plots.
    for (QCustomPlot *plot : {Access::ui(w)->customPlotLeft, Access::ui(w)->customPlotRight}) {
        const QImage image = plot->grab().toImage();
        const TimeAxis axis = Access::timeAxis(w);
        for (double ms : {1000.0, 3000.0, 4000.0}) {
            const int x = qRound(axis.xForMs(ms));
            QCOMPARE(image.pixelColor(x, image.height() / 2), QColor(0, 140, 60));
        }
    }

    // The panel renames and deletes the marker chosen in it.
    MarksPanel *panel = Access::marksPanel(w);
    panel->markersBox()->setCurrentIndex(0);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnRenameMarker"), Qt::LeftButton);
    panel->markersBox()->setCurrentIndex(1);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnDeleteMarker"), Qt::LeftButton);
    QCOMPARE(describeMarks(Access::marks(w)), QString("intro@1000 Marker 3@4000"));
    // No name given: nothing is renamed.
    QTest::mouseClick(panel->findChild<QPushButton *>("btnRenameMarker"), Qt::LeftButton);
    QCOMPARE(describeMarks(Access::marks(w)), QString("intro@1000 Marker 3@4000"));
}

void TestPracticeWindow::loopsList()
{
    MainWindow w;
    QStringList names{"verse", "chorus", "refrain"};
    QVERIFY(open(w, recording("loops.wav", 8.0), &names));
    MainWindowForm *ui = Access::ui(w);

    // Loop Start and Loop End by key, then saved; a second one from a selection.
    Access::cursorMs(w) = 1000.0;
    QTest::keyClick(&w, Qt::Key_BracketLeft);
    Access::cursorMs(w) = 2500.0;
    QTest::keyClick(&w, Qt::Key_BracketRight);
    w.findChild<QAction *>("actionSaveLoop")->trigger();
    select(w, 5000.0, 7000.0);
    w.findChild<QAction *>("actionSaveLoop")->trigger();
    QCOMPARE(describeMarks(Access::marks(w)), QString("verse:1000-2500 chorus:5000-7000"));
    MarksPanel *panel = Access::marksPanel(w);
    QCOMPARE(panel->currentLoop(), 1);

    // Without a selection there is nothing to save, and the window says so.
    Access::clearSelection(w);
    w.findChild<QAction *>("actionSaveLoop")->trigger();
    QCOMPARE(Access::marks(w).loops().size(), 2);
    QVERIFY(!w.statusBar()->currentMessage().isEmpty());

    // Choosing a loop while playing selects it and plays in it at once.
    Access::play(w);
    QTRY_VERIFY(Access::isPlaying(w));
    emit panel->loopChosen(0);
    QCOMPARE(Access::selectionStartMs(w), 1000.0);
    QCOMPARE(Access::selectionEndMs(w), 2500.0);
    QTRY_VERIFY(Access::cursorMs(w) >= 1000.0 && Access::cursorMs(w) < 2600.0);
    ui->btnPlay->click();

    // Ctrl+] and Ctrl+[ step through the loops, round from the last to the first.
    QTest::keyClick(&w, Qt::Key_BracketRight, Qt::ControlModifier);
    QCOMPARE(Access::selectionStartMs(w), 5000.0);
    QTest::keyClick(&w, Qt::Key_BracketRight, Qt::ControlModifier);
    QCOMPARE(Access::selectionStartMs(w), 1000.0);
    QTest::keyClick(&w, Qt::Key_BracketLeft, Qt::ControlModifier);
    QCOMPARE(Access::selectionEndMs(w), 7000.0);
    QCOMPARE(panel->currentLoop(), 1);

    // Renamed and deleted through the panel.
    panel->loopsBox()->setCurrentIndex(0);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnRenameLoop"), Qt::LeftButton);
    panel->loopsBox()->setCurrentIndex(1);
    QTest::mouseClick(panel->findChild<QPushButton *>("btnDeleteLoop"), Qt::LeftButton);
    QCOMPARE(describeMarks(Access::marks(w)), QString("refrain:1000-2500"));
    QCOMPARE(panel->loopsBox()->count(), 1);
}

void TestPracticeWindow::recordKeptAcrossRuns()
{
    const QString path = recording("kept.wav", 6.0);
    const QString other = recording("other.wav", 3.0);
    {
        MainWindow w;
        QStringList names{"solo"};
        QVERIFY(open(w, path, &names));
        addMarkerAt(w, 1500.0);
        select(w, 2000.0, 3000.0);
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        MainWindowForm *ui = Access::ui(w);
        ui->btnProcessorSOLA->click();
        ui->txtPlaybackPct->setText("70");
        emit ui->txtPlaybackPct->editingFinished();
        ui->txtPitchPct->setText("-1.5");
        emit ui->txtPitchPct->editingFinished();
        ui->horizontalSliderVolume->setValue(40);
        Access::clearSelection(w);
        Access::cursorMs(w) = 2500.0;
        // Opening another recording keeps this one's record; that one has none yet.
        Access::openFile(w, other);
        QCOMPARE(ui->txtPlaybackPct->text(), QString("100"));
        QVERIFY(Access::marks(w).isEmpty());
        Access::openFile(w, path);
        QCOMPARE(ui->txtPlaybackPct->text(), QString("70"));
        QVERIFY(w.close());
    }
    // The program started again with the file: everything is back.
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(describeMarks(Access::marks(w)), QString("Marker 1@1500 solo:2000-3000"));
    QCOMPARE(ui->txtPlaybackPct->text(), QString("70"));
    QCOMPARE(ui->txtPitchPct->text(), QString("-1.5"));
    QCOMPARE(Access::controlSettings(w).method, 2);
    QCOMPARE(ui->horizontalSliderVolume->value(), 40);
    QCOMPARE(Access::cursorMs(w), 2500.0);
    // And it is heard so: the processed sound is at those settings.
    QTRY_COMPARE_WITH_TIMEOUT(Access::heardSettings(w).speed, 70, 20000);
    QCOMPARE(Access::marksPanel(w)->loopsBox()->count(), 1);
}

void TestPracticeWindow::recordOfAChangedFileIgnored()
{
    const QString path = recording("changed.wav", 4.0);
    {
        MainWindow w;
        QVERIFY(open(w, path));
        addMarkerAt(w, 1000.0);
        QVERIFY(w.close());
    }
    QVERIFY(QFile::exists(practiceRecordPath(QFileInfo(fixtures::configPath()).absolutePath(), path)));
    // The same name, other content: the old marks would be in the wrong places.
    QVERIFY(fixtures::writeWav8k(path, 5.0));
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    QCOMPARE(Access::durationMs(w), 5000);
    QVERIFY(Access::marks(w).isEmpty());
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

QTEST_MAIN(TestPracticeWindow)
#include "test_practicewindow.moc"
