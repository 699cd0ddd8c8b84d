// The subtitles in the window as a learner meets them: the file beside the recording or
// the video's own streams shown in the transcript panel, a broken file named by its line
// while the recording still opens, the line keys acting on the selection and loop, and
// the panel fitting the smallest window.
#include <QtTest>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleFactory>

#include "core/session/linepractice.h"
#include "gui/panels/transcriptpanel.h"
#include "toolfixtures.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

// Every test follows one path: write a recording and its subtitles into the shared directory, open
// them in a MainWindow, then compare what the widgets show with what the session reached through
// Access holds. QTest runs init before each test function and before each row of those that have a
// _data function.
class TestTranscriptWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void siblingFileShownAndKept();
    void brokenFileNamedRecordingOpens();
    void lineKeys_data();
    void lineKeys();
    void panelFitsTheSmallestWindow_data();
    void panelFitsTheSmallestWindow();
    void videoStreamsChosenFromTheMenu();
    void subtitlesKeptInThePracticeRecord();
    void linesDrawnAsSpans();

private:
    // One directory serves the whole run, because QTest calls all slots on one object. Files stay
    // from test to test, so each test uses base names of its own, or subtitles of another test
    // could turn up beside its recording.
    QTemporaryDir dir;
};

namespace {

// The lines run 500 to 1000, 1200 to 2000 and 2400 to 2800 ms, all inside a 3 s recording, with
// gaps of 200 and 400 ms. The times expected below follow from these, so a change here changes the
// tables too. The second line carries tags, so that a test can see them dropped.
const QByteArray threeLines = "1\n00:00:00,500 --> 00:00:01,000\nfirst\n\n"
                              "2\n00:00:01,200 --> 00:00:02,000\n<i>second</i>\n\n"
                              "3\n00:00:02,400 --> 00:00:02,800\nthird\n";

TranscriptPanel *panel(MainWindow &w) { return w.findChild<TranscriptPanel *>("transcriptPanel"); }

// The -y keeps ffmpeg from asking before it overwrites a file. There is no time limit on the wait;
// a program that cannot start, crashes or exits with another code than 0 gives false.
bool runFfmpeg(const QStringList &arguments)
{
    QProcess p;
    p.start(fixtures::realTool("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

void TestTranscriptWindow::init()
{
    QVERIFY(dir.isValid());
    // Windows leave choices behind, such as a hidden panel or a chosen subtitle file. Records and
    // configuration go before each row, so that no test depends on the one before. A configuration
    // file that is not there is no error.
    QVERIFY(fixtures::forgetPracticeRecords());
    QFile::remove(fixtures::configPath());
}

void TestTranscriptWindow::siblingFileShownAndKept()
{
    QVERIFY(fixtures::writeWav8k(dir.filePath("talk.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(dir.filePath("talk.srt"), threeLines));
    {
        // The inner scope destroys this window before the next one opens, so the second can know
        // of the hidden panel only from what was stored.
        MainWindow w;
        QVERIFY(fixtures::openShown(w, dir.filePath("talk.wav")));
        TranscriptPanel *p = panel(w);
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->list()->count(), 3);
        // The tags around the text must be gone: with the closing one left in, the text would not
        // end with the word.
        QVERIFY(p->list()->item(1)->text().endsWith("second"));
        // A click moves the cursor to the line's start.
        p->list()->scrollToItem(p->list()->item(2));
        // The rectangle is in the viewport's coordinates and is taken after the scrolling, since a
        // row out of view would put the click outside the viewport.
        const QPoint row = p->list()->visualItemRect(p->list()->item(2)).center();
        QTest::mouseClick(p->list()->viewport(), Qt::LeftButton, {}, row);
        QTRY_COMPARE(Access::recordingSession(w)->cursorMs(), 2400.0);
        QCOMPARE(p->list()->currentRow(), 2);
        // F8 hides it; the choice outlives the window.
        QTest::keyClick(&w, Qt::Key_F8);
        QVERIFY(!p->isVisible());
    }
    MainWindow again;
    QVERIFY(fixtures::openShown(again, dir.filePath("talk.wav")));
    // Hiding the panel does not unload the subtitles: the session still has its three lines.
    QCOMPARE(Access::recordingSession(again)->transcript().size(), 3);
    QVERIFY(!panel(again)->isVisible());
    QTest::keyClick(&again, Qt::Key_F8);
    QVERIFY(panel(again)->isVisible());
}

void TestTranscriptWindow::brokenFileNamedRecordingOpens()
{
    QVERIFY(fixtures::writeWav8k(dir.filePath("broken.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(dir.filePath("broken.srt"),
                                 "1\n00:00:00,500 --> 00:00:01,000\nfine\n\n2\n00:00:01,200 to 00:00:02,000\nbad\n"));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, dir.filePath("broken.wav")));
    QCOMPARE(fixtures::durationMs(w), 3000);
    QTRY_VERIFY(Access::messageBox(w).isVisible());
    QVERIFY2(Access::messageBox(w).text().contains("broken.srt, line 6"), qPrintable(Access::messageBox(w).text()));
    // The block before the broken one is kept, so one line remains.
    QCOMPARE(Access::recordingSession(w)->transcript().size(), 1);
}

void TestTranscriptWindow::lineKeys_data()
{
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<double>("wantCursorMs");
    QTest::addColumn<double>("loopStartMs"); // -1: nothing loops
    QTest::addColumn<double>("loopEndMs");

    // The cursor at 1500 is in the second line, 1200 to 2000. With 200 ms of padding on either
    // side the loop runs from 1000 to 2200, and the cursor does not move.
    QTest::newRow("S loops the line with padding") << 1500.0 << QStringList{"S"} << 1500.0 << 1000.0 << 2200.0;
    QTest::newRow("S twice ends the loop") << 1500.0 << QStringList{"S", "S"} << 1500.0 << -1.0 << -1.0;
    QTest::newRow("Alt+Down from before the first") << 100.0 << QStringList{"Alt+Down"} << 500.0 << -1.0 << -1.0;
    // S loops the first line; Alt+Down then takes the loop along to the second. The cursor goes to
    // the line's own start, 1200, not to the padded loop start, 1000.
    QTest::newRow("Alt+Down while looping moves the loop")
        << 700.0 << QStringList{"S", "Alt+Down"} << 1200.0 << 1000.0 << 2200.0;
    QTest::newRow("Alt+Up while looping") << 2500.0 << QStringList{"S", "Alt+Up"} << 1200.0 << 1000.0 << 2200.0;
    // There is no line after the third, so the key goes back to that line's start: 2500 becomes
    // 2400.
    QTest::newRow("Alt+Down at the last stays") << 2500.0 << QStringList{"Alt+Down"} << 2400.0 << -1.0 << -1.0;
    // No line has begun at 100 ms, so there is nothing to loop.
    QTest::newRow("S before the first does nothing") << 100.0 << QStringList{"S"} << 100.0 << -1.0 << -1.0;
}

void TestTranscriptWindow::lineKeys()
{
    QFETCH(double, cursorMs);
    QFETCH(QStringList, keys);
    QFETCH(double, wantCursorMs);
    QFETCH(double, loopStartMs);
    QFETCH(double, loopEndMs);
    QVERIFY(fixtures::writeWav8k(dir.filePath("keys.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(dir.filePath("keys.srt"), threeLines));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, dir.filePath("keys.wav")));
    Access::recordingSession(w)->setCursorMs(cursorMs);
    for (const QString &key : keys)
        QTest::keySequence(&w, QKeySequence(key));
    RecordingSession *session = Access::recordingSession(w);
    QCOMPARE(session->cursorMs(), wantCursorMs);
    // A start of -1 in the table stands for no loop, and then the bounds are not compared.
    QCOMPARE(session->loops(), loopStartMs >= 0.0);
    if (loopStartMs >= 0.0) {
        QCOMPARE(session->loopStartMs(), loopStartMs);
        QCOMPARE(session->loopEndMs(), loopEndMs);
    }
    // The menu's switch and the panel's button say what the session does.
    QCOMPARE(w.findChild<QAction *>("actionLoopLine")->isChecked(), session->loopedLine() >= 0);
    QCOMPARE(panel(w)->loopButton()->isChecked(), session->loopedLine() >= 0);
    QCOMPARE(w.findChild<QAction *>("actionLoop")->isChecked(), session->loopSelection());
    // S neither starts nor stops playback.
    QVERIFY(!Access::session(w)->isPlaying());

    // The key turns the mode on and the button turns it off. After each step the other control is
    // checked, which shows that both follow the session rather than keep a state of their own.
    QTest::keyClick(&w, Qt::Key_A);
    QVERIFY(session->pauseAfterEachLine());
    QVERIFY(panel(w)->pauseButton()->isChecked());
    panel(w)->pauseButton()->click();
    QVERIFY(!session->pauseAfterEachLine());
    QVERIFY(!w.findChild<QAction *>("actionPauseAfterEachLine")->isChecked());
}

void TestTranscriptWindow::panelFitsTheSmallestWindow_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("style");
    for (const int size : {9, 11, 14}) {
        QTest::addRow("%d pt, default style", size) << size << QString();
        QTest::addRow("%d pt, Fusion", size) << size << QString("Fusion");
    }
}

void TestTranscriptWindow::panelFitsTheSmallestWindow()
{
    QFETCH(int, pointSize);
    QFETCH(QString, style);
    const QFont font = QApplication::font();
    const QString oldStyle = QApplication::style()->objectName();
    // Font and style belong to the whole application, and a failing QVERIFY returns at once. The
    // destructor puts both back on every way out, and as the window is declared later, it is gone
    // by then.
    struct Restore {
        QFont font;
        QString style;
        ~Restore()
        {
            QApplication::setFont(font);
            QApplication::setStyle(QStyleFactory::create(style));
        }
    } restore{font, oldStyle};
    if (!style.isEmpty())
        QApplication::setStyle(QStyleFactory::create(style));
    QFont sized = font;
    sized.setPointSize(pointSize);
    QApplication::setFont(sized);

    QVERIFY(fixtures::writeWav8k(dir.filePath("small.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(dir.filePath("small.srt"), threeLines));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, dir.filePath("small.wav")));
    QVERIFY(panel(w)->isVisible());
    // Once the layout has taken the panel in (a posted request).
    QTRY_VERIFY2(w.minimumSizeHint().width() <= 800 && w.minimumSizeHint().height() <= 500,
                 qPrintable(QString("%1x%2").arg(w.minimumSizeHint().width()).arg(w.minimumSizeHint().height())));
    QVERIFY2(fixtures::resizeTo(w, QSize(800, 500)), qPrintable(QString("%1x%2").arg(w.width()).arg(w.height())));
    // Lets the pending layout events run, so that the positions below are those of the new size.
    QCoreApplication::processEvents();
    QList<QWidget *> parts{panel(w)->list()};
    for (QPushButton *b : panel(w)->findChildren<QPushButton *>())
        parts << b;
    for (QWidget *part : parts) {
        // Each part is mapped into the window's coordinates and must lie in it completely; one
        // squeezed to no width or height fails as well.
        const QRect r(part->mapTo(&w, QPoint(0, 0)), part->size());
        QVERIFY2(w.rect().contains(r) && !r.isEmpty(), qPrintable(part->objectName()));
        if (auto *b = qobject_cast<QPushButton *>(part)) {
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()), qPrintable(b->text()));
            QVERIFY(!b->accessibleName().isEmpty());
        }
    }
    // The panel must not win its room by squeezing the plot away.
    QVERIFY(Access::ui(w)->customPlotLeft->height() >= 60);
}

void TestTranscriptWindow::videoStreamsChosenFromTheMenu()
{
    // Neither subtitle file has the video's base name, so the lines have to come from the streams
    // inside it.
    const QString english = dir.filePath("en.srt");
    const QString german = dir.filePath("de.srt");
    QVERIFY(wavbytes::writeBytes(english, threeLines));
    QVERIFY(wavbytes::writeBytes(german, "1\n00:00:01,000 --> 00:00:01,500\nzweite\n"));
    const QString video = dir.filePath("film.mkv");
    // The order of the -map options numbers the streams: English becomes subtitle stream 0 and
    // German stream 1. The metadata options tag the languages by the same numbers.
    QVERIFY(runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=3", "-i", english, "-i",
                       german, "-map", "0:a", "-map", "1:s", "-map", "2:s", "-c:a", "pcm_s16le", "-c:s", "srt",
                       "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=ger", video}));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, video));
    RecordingSession *session = Access::recordingSession(w);
    // The test's locale is not German: the first stream.
    QTRY_COMPARE(session->transcript().size(), 3);
    QCOMPARE(session->transcript().track(), 0);
    QMenu *tracks = w.findChild<QMenu *>("menuSubtitleTrack");
    QVERIFY(tracks && tracks->isEnabled());
    QCOMPARE(tracks->actions().size(), 2);
    QVERIFY(tracks->actions().at(0)->isChecked());
    QVERIFY(tracks->actions().at(1)->text().contains("ger"));
    // The stream in the other language is shown under the lines.
    QCOMPARE(session->translation().track(), 1);
    // The German line runs 1000 to 1500 ms. It overlaps the second English line, from 1200, by 300
    // ms, while the first ends just as it begins, so it belongs to index 1.
    QCOMPARE(session->translatedText(1), QString("zweite"));
    tracks->actions().at(1)->trigger();
    // Chosen as the subtitles, the two change places.
    QCOMPARE(session->translation().track(), 0);
    QCOMPARE(session->translation().size(), 3);
    QCOMPARE(session->transcript().size(), 1);
    QCOMPARE(session->transcript().line(0).text, QString("zweite"));
    QCOMPARE(session->transcript().line(0).startMs, 1000.0);
    // The menu's actions are fetched anew, so the check holds even if the choice filled the menu
    // again.
    QVERIFY(w.findChild<QMenu *>("menuSubtitleTrack")->actions().at(1)->isChecked());
}

void TestTranscriptWindow::subtitlesKeptInThePracticeRecord()
{
    QVERIFY(fixtures::writeWav8k(dir.filePath("kept.wav"), 3.0));
    QVERIFY(wavbytes::writeBytes(dir.filePath("kept.srt"), threeLines));
    // Two lines instead of the sibling's three, so the count alone tells which file is shown.
    QVERIFY(wavbytes::writeBytes(dir.filePath("other.srt"), "1\n00:00:00,100 --> 00:00:00,900\nonly\n\n"
                                                           "2\n00:00:01,500 --> 00:00:02,900\nlater\n"));
    {
        MainWindow w;
        QVERIFY(fixtures::openShown(w, dir.filePath("kept.wav")));
        QVERIFY(Access::recordingSession(w)->lines()->openSubtitleFile(dir.filePath("other.srt")));
        QTest::keySequence(&w, QKeySequence("Alt+Down"));
        // The first press reaches the line at 100 ms, the second the one at 1500, which has index
        // 1.
        QTest::keySequence(&w, QKeySequence("Alt+Down"));
        QCOMPARE(Access::recordingSession(w)->currentLine(), 1);
        // Pause After Each Line, by its key.
        QTest::keyClick(&w, Qt::Key_A);
        QVERIFY(Access::recordingSession(w)->pauseAfterEachLine());
        w.close();
    }
    MainWindow again;
    QVERIFY(fixtures::openShown(again, dir.filePath("kept.wav")));
    const Transcript &shown = Access::recordingSession(again)->transcript();
    // The sibling kept.srt is still there; the file chosen by hand must win over it.
    QCOMPARE(QFileInfo(shown.sourcePath()).fileName(), QString("other.srt"));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(Access::recordingSession(again)->currentLine(), 1);
    QCOMPARE(Access::recordingSession(again)->cursorMs(), 1500.0);
    QVERIFY(Access::recordingSession(again)->pauseAfterEachLine());
    QVERIFY(again.findChild<QAction *>("actionPauseAfterEachLine")->isChecked());
    QVERIFY(again.findChild<QPushButton *>("btnPauseAfterLine")->isChecked());
}

// Silence, so that only the spans and the cursor colour the plot.
void TestTranscriptWindow::linesDrawnAsSpans()
{
    // 48000 bytes of 16-bit mono at 8000 Hz are 24000 samples, or 3 s.
    QVERIFY(wavbytes::writeBytes(dir.filePath("quiet.wav"), wavbytes::simpleWav(1, 8000, 16, QByteArray(48000, 0))));
    QVERIFY(wavbytes::writeBytes(dir.filePath("quiet.srt"), threeLines));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, dir.filePath("quiet.wav")));
    QCustomPlot *plot = Access::ui(w)->customPlotLeft;
    // With the cursor at 0 its mark stays away from the sampled columns, the first of which is at
    // 750 ms.
    Access::recordingSession(w)->setCursorMs(0.0);
    const QImage image = plot->grab().toImage();
    const TimeAxis axis = Access::plots(w)->timeAxis();
    const int y = plot->axisRect()->top() + 4;
    const auto at = [&](double ms) { return image.pixelColor(qRound(axis.xForMs(ms)), y); };
    // Inside each line, and in the gaps between them.
    for (double ms : {750.0, 1600.0, 2600.0})
        QVERIFY2(at(ms) != at(1100.0), qPrintable(QString::number(ms)));
    // 1100 and 2200 lie in the two gaps, 1000 to 1200 and 2000 to 2400, and must both show the
    // plain background.
    QCOMPARE(at(2200.0), at(1100.0));
    QCOMPARE(at(750.0), at(1600.0));
}

QTEST_MAIN(TestTranscriptWindow)
#include "test_transcriptwindow.moc"
