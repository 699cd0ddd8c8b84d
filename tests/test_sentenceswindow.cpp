// Lines of the user's own in the window: Find Sentences from its key with the dialog's
// defaults, the lines kept in the practice record, a line's text typed in the panel, Merge
// and Split by their keys, an edge dragged on the waveform, Save Subtitles As read back.
#include <QtTest>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include <cmath>

#include "core/subtitles/subtitlefile.h"
#include "gui/dialogs/sentencedialog.h"
#include "gui/panels/transcriptpanel.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

class TestSentencesWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void foundFromTheKeyAndKept();
    void textTypedInThePanel();
    void mergeAndSplitKeys();
    void mergedFromTheRowsMenu();
    void edgeDraggedOnTheWaveform();
    void savedAsSubRip();
    void recordingItselfNeverWritten();

private:
    // A recording of three sounds with pauses, its lines found and shown in w.
    bool openWithLinesFound(MainWindow &w);

    QTemporaryDir dir;
};

namespace {

// Where the three tones of the recording are, in ms.
const QVector<QPair<double, double>> sounds{{500, 1500}, {2200, 3200}, {3900, 4900}};

// 8 kHz mono: silence with a 440 Hz tone at each of the sounds, 5.4 s in all.
QByteArray threeSounds()
{
    QByteArray data;
    const int rate = 8000;
    for (int i = 0; i < rate * 54 / 10; ++i) {
        const double ms = i * 1000.0 / rate;
        bool on = false;
        for (const auto &sound : sounds)
            on = on || (ms >= sound.first && ms < sound.second);
        data += wavbytes::le16(quint16(qint16(on ? 8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate) : 0.0)));
    }
    return wavbytes::simpleWav(1, quint32(rate), 16, data);
}

TranscriptPanel *panel(MainWindow &w) { return w.findChild<TranscriptPanel *>("transcriptPanel"); }

bool activate(MainWindow &w)
{
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Answers the dialog with Return, once its fields showed the defaults.
int acceptWithReturn(SentenceDialog *dialog, bool *defaultsShown)
{
    const auto *level = dialog->findChild<QDoubleSpinBox *>("spinSentenceLevel");
    const auto *pause = dialog->findChild<QDoubleSpinBox *>("spinSentencePause");
    *defaultsShown = level && pause && level->value() == -30.0 && pause->value() == 0.3;
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_Return);
    return dialog->result();
}

} // namespace

void TestSentencesWindow::init()
{
    QVERIFY(dir.isValid());
    QVERIFY(fixtures::forgetPracticeRecords());
    QFile::remove(fixtures::configPath());
}

bool TestSentencesWindow::openWithLinesFound(MainWindow &w)
{
    if (!wavbytes::writeBytes(dir.filePath("talk.wav"), threeSounds()) || !fixtures::openShown(w, dir.filePath("talk.wav"))
        || !activate(w))
        return false;
    bool defaultsShown = false;
    w.findChild<TranscriptPanel *>()->sentenceDialogRunner = [&](SentenceDialog *d) { return acceptWithReturn(d, &defaultsShown); };
    QTest::keySequence(&w, QKeySequence(Qt::Key_F6));
    // The dialog was the active window: the window's keys reach it once it is again.
    return defaultsShown && Access::recordingSession(w)->transcript().size() == 3 && activate(w);
}

void TestSentencesWindow::foundFromTheKeyAndKept()
{
    SubtitleLines found;
    {
        MainWindow w;
        QVERIFY(openWithLinesFound(w));
        found = Access::recordingSession(w)->transcript().lines();
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(qAbs(found[i].startMs - sounds[i].first) <= 20.0 && qAbs(found[i].endMs - sounds[i].second) <= 20.0,
                     qPrintable(QString("%1-%2").arg(found[i].startMs).arg(found[i].endMs)));
        }
        // Shown in the panel, which was hidden while there were no lines.
        QVERIFY(panel(w)->isVisible());
        QCOMPARE(panel(w)->list()->count(), 3);
        // Every line action works on them.
        QTest::keySequence(&w, QKeySequence("Alt+Down"));
        QTest::keySequence(&w, QKeySequence("Alt+Down"));
        QCOMPARE(Access::recordingSession(w)->currentLine(), 1);
        QCOMPARE(Access::recordingSession(w)->cursorMs(), found[1].startMs);
        w.close();
    }
    // Reopened, the lines found are there, and the line the user was at.
    MainWindow again;
    QVERIFY(fixtures::openShown(again, dir.filePath("talk.wav")));
    QCOMPARE(Access::recordingSession(again)->transcript().lines(), found);
    QCOMPARE(Access::recordingSession(again)->currentLine(), 1);
}

void TestSentencesWindow::textTypedInThePanel()
{
    MainWindow w;
    QVERIFY(openWithLinesFound(w));
    RecordingSession *session = Access::recordingSession(w);
    // F2 is also a window key (the PV processor): in the panel it edits the row.
    QVERIFY(session->setMethod(2));
    QListWidget *rows = panel(w)->list();
    rows->setFocus();
    rows->setCurrentRow(1);
    QTest::keyClick(rows, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "Open the window");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(session->transcript().line(1).text, QString("Open the window"));
    QCOMPARE(session->settings().method, 2);
    QVERIFY(rows->item(1)->text().endsWith("Open the window"));

    // Return edits too; Escape leaves the text as it was.
    rows->setFocus();
    rows->setCurrentRow(0);
    QTest::keyClick(rows, Qt::Key_Return);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "dropped");
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY(session->transcript().line(0).text.isEmpty());
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
}

void TestSentencesWindow::mergeAndSplitKeys()
{
    MainWindow w;
    QVERIFY(openWithLinesFound(w));
    RecordingSession *session = Access::recordingSession(w);
    const SubtitleLines found = session->transcript().lines();
    session->setCursorMs(1000.0);
    QTest::keySequence(&w, QKeySequence("Ctrl+K"));
    QCOMPARE(session->transcript().size(), 4);
    QCOMPARE(session->transcript().line(0).endMs, 1000.0);
    QCOMPARE(session->transcript().line(1).startMs, 1000.0);
    QCOMPARE(session->currentLine(), 1);
    session->setCursorMs(800.0);
    QTest::keySequence(&w, QKeySequence("Ctrl+J"));
    QCOMPARE(session->transcript().lines(), found);
    // Split with the cursor between lines: nothing changes, the status bar says why.
    session->setCursorMs(1800.0);
    QTest::keySequence(&w, QKeySequence("Ctrl+K"));
    QCOMPARE(session->transcript().lines(), found);
    QVERIFY(!w.statusBar()->currentMessage().isEmpty());
}

// The menu of a row acts on that row's line, not on the one the cursor was in.
void TestSentencesWindow::mergedFromTheRowsMenu()
{
    MainWindow w;
    QVERIFY(openWithLinesFound(w));
    RecordingSession *session = Access::recordingSession(w);
    const SubtitleLines found = session->transcript().lines();
    session->setCursorMs(found[0].startMs + 10.0);
    QListWidget *rows = panel(w)->list();
    QStringList offered;
    QTimer::singleShot(0, &w, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            offered << action->objectName();
            if (action->objectName() == "actionMergeLines")
                action->trigger();
        }
        menu->close();
    });
    const QPoint at = rows->visualItemRect(rows->item(1)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, rows->viewport()->mapToGlobal(at));
    QApplication::sendEvent(rows->viewport(), &click);
    QCOMPARE(offered, QStringList({"actionMergeLines", "actionSplitLine"}));
    QCOMPARE(session->transcript().size(), 2);
    QCOMPARE(session->transcript().line(0).endMs, found[0].endMs);
    QCOMPARE(session->transcript().line(1).startMs, found[1].startMs);
    QCOMPARE(session->transcript().line(1).endMs, found[2].endMs);
}

void TestSentencesWindow::edgeDraggedOnTheWaveform()
{
    MainWindow w;
    QVERIFY(openWithLinesFound(w));
    RecordingSession *session = Access::recordingSession(w);
    const SubtitleLine second = session->transcript().line(1);
    QWidget *plot = Access::ui(w)->customPlotLeft;
    const TimeAxis axis = Access::plots(w)->timeAxis();
    const int y = plot->height() / 2;
    const auto moveTo = [&](double ms, Qt::MouseButtons buttons) {
        const QPoint at(qRound(axis.xForMs(ms)), y);
        QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(plot, &move);
    };
    // The pointer shows an edge within reach, and only there.
    moveTo(second.startMs, Qt::NoButton);
    QCOMPARE(plot->cursor().shape(), Qt::SizeHorCursor);
    moveTo((second.startMs + second.endMs) / 2.0, Qt::NoButton);
    QCOMPARE(plot->cursor().shape(), Qt::ArrowCursor);

    // Its start dragged later: the line follows, no selection is made, the cursor stays.
    const double cursor = session->cursorMs();
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(axis.xForMs(second.startMs)), y));
    moveTo(2600.0, Qt::LeftButton);
    QCOMPARE(session->transcript().line(1).startMs, second.startMs); // moved at the release
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(axis.xForMs(2600.0)), y));
    QVERIFY2(qAbs(session->transcript().line(1).startMs - 2600.0) <= axis.msPerPixel() + 1.0,
             qPrintable(QString::number(session->transcript().line(1).startMs)));
    QCOMPARE(session->transcript().line(1).endMs, second.endMs);
    QVERIFY(!session->hasSelection());
    QCOMPARE(session->cursorMs(), cursor);

    // A click by an edge moves the cursor, not the edge.
    const SubtitleLines before = session->transcript().lines();
    const QPoint byEnd(qRound(axis.xForMs(second.endMs)) - 1, y);
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, byEnd);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, byEnd);
    QCOMPARE(session->transcript().lines(), before);
    QVERIFY(qAbs(session->cursorMs() - axis.msForX(byEnd.x())) <= 1.0);

    // Its end dragged past the next line's start stops there.
    const double third = session->transcript().line(2).startMs;
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(axis.xForMs(second.endMs)), y));
    moveTo(4500.0, Qt::LeftButton);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(axis.xForMs(4500.0)), y));
    QCOMPARE(session->transcript().line(1).endMs, third);
}

void TestSentencesWindow::savedAsSubRip()
{
    MainWindow w;
    QVERIFY(openWithLinesFound(w));
    RecordingSession *session = Access::recordingSession(w);
    QVERIFY(session->setLineText(0, "Grüße, first"));
    QString suggested;
    w.findChild<TranscriptPanel *>()->subtitleFileAsker = [&](const QString &offered) {
        suggested = offered;
        return dir.filePath("dictation");
    };
    w.findChild<QAction *>("actionSaveSubtitles")->trigger();
    QCOMPARE(suggested, dir.filePath("talk.srt"));
    const SubtitleLoad load = readSubtitleFile(dir.filePath("dictation.srt"));
    QVERIFY2(load.ok() && load.notice.isEmpty(), qPrintable(load.error + load.notice));
    QCOMPARE(load.lines, session->transcript().lines());
}

void TestSentencesWindow::recordingItselfNeverWritten()
{
    MainWindow w;
    QVERIFY(openWithLinesFound(w));
    const QByteArray before = wavbytes::readBytes(dir.filePath("talk.wav"));
    w.findChild<TranscriptPanel *>()->subtitleFileAsker = [&](const QString &) { return dir.filePath("talk.wav"); };
    w.findChild<QAction *>("actionSaveSubtitles")->trigger();
    QCOMPARE(wavbytes::readBytes(dir.filePath("talk.wav")), before);
    QTRY_VERIFY(Access::messageBox(w).isVisible());
    QVERIFY(Access::messageBox(w).text().contains("talk.wav"));
}

QTEST_MAIN(TestSentencesWindow)
#include "test_sentenceswindow.moc"
