// The processing controller on the real window with the real tools: what runs for neutral,
// short and long recordings, the snippet and the background render, the take-over while
// playing, killed and failed renders, and every failure message.
#include "playbackfixtures.h"

#include <QPointer>

#include "gui/renderindicator.h"

namespace {

// The timer that turns the working icon while a render runs.
const QTimer *turnTimer(MainWindow &w)
{
    return w.findChild<RenderIndicator *>()->turnTimer();
}

} // namespace

using namespace pb;

class TestProcessing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void neutralRunsNoTool();
    void wholeOrSnippet_data();
    void wholeOrSnippet();
    void fiveMinutesAtHalfSpeed();
    void speedBelowTheRange();
    void processingWhilePlayingResumesAtTheCursor();
    void processingWhilePausedMovesToTheCursor();
    void takeOverDuringPlayback();
    void pauseDuringTakeOver();
    void recutKeepsTheSpeedOfTheRender();
    void snippetNearItsEndIsCutAgain();
    void snippetRunsOutBeforeTheRender_data();
    void snippetRunsOutBeforeTheRender();
    void seekOutsideTheSnippet_data();
    void seekOutsideTheSnippet();
    void killedRenderShowsNothing();
    void failedSnippetStillStartsTheRender();
    void failures_data();
    void failures();
    void renderOfAReplacedRecordingIsDropped();

private:
    QString recording(double seconds);
    static QString boxText(MainWindow &w);
    static QWidget *toolBox(const QString &title, MainWindow &w);

    QTemporaryDir dir;
};

void TestProcessing::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestProcessing::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestProcessing::cleanup()
{
    // The tools' own message boxes are windows without a parent.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(top))
            top->close();
    }
}

QString TestProcessing::recording(double seconds)
{
    const QString path = dir.filePath(QStringLiteral("rec %1.wav").arg(seconds));
    if (!QFile::exists(path))
        writeWav8k(path, seconds);
    return path;
}

QString TestProcessing::boxText(MainWindow &w)
{
    QMessageBox &box = Access::messageBox(w);
    return box.isVisible() ? box.windowTitle() + ": " + box.text() : QString();
}

QWidget *TestProcessing::toolBox(const QString &title, MainWindow &w)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(top) && top != &Access::messageBox(w) && top->isVisible()
            && top->windowTitle() == title)
            return top;
    }
    return nullptr;
}

void TestProcessing::neutralRunsNoTool()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(91)));
    MainWindowForm *ui = Access::ui(w);
    ui->action_Reset_Current->setEnabled(true);
    // 100 % and a pitch within 0.001 of 0.
    ui->txtPitchPct->setText("0.0005");
    Access::processAudio(w, true);
    QCOMPARE(tools.calls(), QList<QStringList>());
    QCOMPARE(Access::session(w)->timeScale(), 1.0);
    QCOMPARE(Access::session(w)->heardPath(), Access::currentWavPath(w));
    QVERIFY(!ui->action_Reset_Current->isEnabled());
    QVERIFY(!Access::session(w)->renderThread());
    QVERIFY(w.isEnabled());
    QVERIFY(!ui->lblPleaseWait->isVisible());
    QVERIFY(!Access::soundControls(w)->state().changed);
}

void TestProcessing::wholeOrSnippet_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("speedSlider");
    QTest::addColumn<bool>("snippet");
    QTest::newRow("90 s at pitch +1: whole") << 90.0 << 15 << false;
    QTest::newRow("91 s at pitch +1: snippet") << 91.0 << 15 << true;
    QTest::newRow("60 s at 50 %: snippet") << 60.0 << 5 << true;
    QTest::newRow("120 s at 200 %: whole") << 120.0 << 35 << false;
}

void TestProcessing::wholeOrSnippet()
{
    QFETCH(double, seconds);
    QFETCH(int, speedSlider);
    QFETCH(bool, snippet);
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(seconds)));
    MainWindowForm *ui = Access::ui(w);
    ui->horizontalSliderPlayback->setValue(speedSlider);
    ui->horizontalSliderPitch->setValue(speedSlider == 15 ? 2 : 0);
    QVERIFY(Access::soundControls(w)->state().changed);
    Access::processAudio(w, true);
    QVERIFY(!Access::soundControls(w)->state().changed);
    QVERIFY(ui->action_Reset_Current->isEnabled());
    QCOMPARE(Access::session(w)->timeScale(), (25 + 5 * speedSlider) / 100.0);

    const QString current = Access::currentWavPath(w);
    if (!snippet) {
        // One processor run in the foreground, from the current WAV to a render file of its own.
        const QString render = Access::session(w)->heardPath();
        QVERIFY(fixtures::isRunFile(w, render, "_p_", 0));
        QCOMPARE(tools.callsOf("ffmpeg"), QList<QStringList>());
        const QList<QStringList> runs = tools.callsOf("rubberband");
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].mid(runs[0].size() - 2), QStringList({current, render}));
        QVERIFY(!Access::session(w)->renderThread());
        QVERIFY(!Access::session(w)->isSnippetHeard());
        QVERIFY(qAbs(fixtures::durationOf(render) - seconds * 100.0 / (25 + 5 * speedSlider)) < 0.2);
        QVERIFY(!ui->lblBGThreadWorking->isVisible());
        return;
    }

    // Cut, processed in the foreground, and rendered whole in the background.
    const QString cut = fixtures::workFileName(w, "_s_", 0);
    const QString processed = Access::session(w)->heardPath();
    QVERIFY(fixtures::isRunFile(w, processed, "_ps_", 0));
    const QList<QStringList> cuts = tools.callsOf("ffmpeg");
    QCOMPARE(cuts.size(), 1);
    QCOMPARE(cuts[0].mid(cuts[0].size() - 5), QStringList({"-i", current, "-rf64", "auto", cut}));
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY(Access::session(w)->snippetPlayer());
    QCOMPARE(Access::session(w)->snippetPlayer()->volume(), ui->horizontalSliderVolume->value());
    QVERIFY(Access::session(w)->renderThread());
    QVERIFY(ui->lblBGThreadWorking->isVisible());
    QVERIFY(turnTimer(w) && turnTimer(w)->isActive());
    QVERIFY(turnTimer(w)->interval() == 50);

    QVERIFY(waitForRender(w));
    const QString render = Access::session(w)->heardPath();
    QVERIFY(fixtures::isRunFile(w, render, "_p_", 0));
    const QList<QStringList> runs = tools.callsOf("rubberband");
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].mid(runs[0].size() - 2), QStringList({cut, processed}));
    QCOMPARE(runs[1].mid(runs[1].size() - 2), QStringList({current, render}));
    // The same options for the snippet and the whole.
    QCOMPARE(runs[0].mid(0, runs[0].size() - 2), runs[1].mid(0, runs[1].size() - 2));
    // Nothing plays, so the render becomes the file to play at once, and the snippet goes.
    QVERIFY(Access::session(w)->isRenderReady());
    QVERIFY(!Access::session(w)->isSnippetHeard());
    QVERIFY(!QFile::exists(processed));
    QVERIFY(!ui->lblBGThreadWorking->isVisible());
    QVERIFY(!turnTimer(w)->isActive());
    QCOMPARE(boxText(w), QString());
}

void TestProcessing::fiveMinutesAtHalfSpeed()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(300)));
    Access::ui(w)->horizontalSliderPlayback->setValue(5);
    Access::recordingSession(w)->setCursorMs(10.0 * 1000.0);
    Access::processAudio(w, true);

    const QList<QStringList> cuts = tools.callsOf("ffmpeg");
    QCOMPARE(cuts.size(), 1);
    QCOMPARE(cuts[0].mid(0, 5), QStringList({"-ss", "9", "-t", "30", "-i"}));
    QCOMPARE(Access::session(w)->snippetStart(), 18.0);
    QCOMPARE(Access::session(w)->snippetLength(), 60.0);
    QVERIFY(qAbs(fixtures::durationOf(Access::session(w)->heardPath()) - 60.0) < 0.2);
    QCOMPARE(Access::session(w)->timeScale(), 0.5);
    // The render is left to the window, which ends it when it goes.
    QVERIFY(Access::session(w)->renderThread());
}

void TestProcessing::speedBelowTheRange()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(6)));
    MainWindowForm *ui = Access::ui(w);
    ui->txtPlaybackPct->setText("");
    Access::processAudio(w, true);
    QCOMPARE(ui->horizontalSliderPlayback->value(), 0);
    QCOMPARE(ui->txtPlaybackPct->text(), QString("25"));
    const QList<QStringList> runs = tools.callsOf("rubberband");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0][0], QString("-t 4"));
    QCOMPARE(Access::session(w)->timeScale(), 0.25);
}

void TestProcessing::processingWhilePlayingResumesAtTheCursor()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(6)));
    Access::recordingSession(w)->setCursorMs(1.0 * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY(playheadSeconds(w) > 1.4);

    Access::ui(w)->horizontalSliderPlayback->setValue(5);
    const double at = playheadSeconds(w);
    Access::processAudio(w, true);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    // The new file, twice as long, plays on from the same moment of the recording.
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0));
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() >= 2 * at * 1000 - 50);
    QVERIFY2(Access::session(w)->mainPlayer()->position() < 2 * at * 1000 + 600,
             qPrintable(QString::number(Access::session(w)->mainPlayer()->position())));
    QVERIFY(Access::playbackTimer(w)->isActive());
}

void TestProcessing::processingWhilePausedMovesToTheCursor()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(6)));
    Access::recordingSession(w)->setCursorMs(2.0 * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    fixtures::play(w);
    QVERIFY(!Access::session(w)->isPlaying());
    const double at = playheadSeconds(w);

    Access::ui(w)->horizontalSliderPlayback->setValue(5);
    Access::processAudio(w, true);
    QTest::qWait(300);
    QVERIFY(!Access::session(w)->isPlaying());
    // Play starts the new file at the cursor.
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() >= 2 * at * 1000 - 50);
    QVERIFY(Access::session(w)->mainPlayer()->position() < 2 * at * 1000 + 600);
}

void TestProcessing::takeOverDuringPlayback()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(91)));
    MainWindowForm *ui = Access::ui(w);
    ui->horizontalSliderPitch->setValue(2);
    // The snippet runs from 83 s to the end: eight seconds.
    Access::recordingSession(w)->setCursorMs(85.0 * 1000.0);
    Access::processAudio(w, true);
    QVERIFY(Access::session(w)->isSnippetHeard());
    QCOMPARE(Access::session(w)->snippetStart(), 83.0);
    QCOMPARE(Access::session(w)->snippetLength(), 8.0);
    QCOMPARE(tools.callsOf("ffmpeg").first().mid(0, 3), QStringList({"-ss", "83", "-i"}));

    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QCOMPARE(Access::session(w)->activePlayer(), Access::session(w)->snippetPlayer());
    // The render ends while the snippet plays; the switch waits for the snippet's end.
    QTRY_VERIFY_WITH_TIMEOUT(fixtures::switchPending(w), 20000);
    QVERIFY(Access::session(w)->isSnippetHeard());
    const QString render = Access::session(w)->heardPath();
    QVERIFY(fixtures::isRunFile(w, render, "_p_", 0));

    // Watch every moment of the take-over.
    double last = Access::recordingSession(w)->cursorMs();
    bool mutedWhileSnippetPlayed = false;
    qint64 mainAt = -1;
    qint64 snippetAt = -1;
    bool back = false;
    QString trace;
    QElapsedTimer clock;
    clock.start();
    while ((Access::session(w)->isSnippetHeard() || Access::session(w)->takeOverTimer()->isActive()) && clock.elapsed() < 15000) {
        QTest::qWait(2);
        if (Access::recordingSession(w)->cursorMs() < last) {
            back = true;
            trace += QString(" %1->%2").arg(last).arg(Access::recordingSession(w)->cursorMs());
        }
        last = Access::recordingSession(w)->cursorMs();
        // The snippet's last place before the switch and the render's first after it.
        if (Access::session(w)->isSnippetHeard())
            snippetAt = qint64(Access::session(w)->snippetStart() * 1000) + Access::session(w)->snippetPlayer()->position();
        else if (mainAt < 0)
            mainAt = Access::session(w)->mainPlayer()->position();
        QMediaPlayer *main = Access::session(w)->mainPlayer();
        if (main && main->state() == QMediaPlayer::PlayingState && (main->isMuted() || main->volume() == 0)
            && Access::session(w)->snippetPlayer()->volume() > 0)
            mutedWhileSnippetPlayed = true;
    }
    QVERIFY(!Access::session(w)->isSnippetHeard());
    QVERIFY(mutedWhileSnippetPlayed);
    QVERIFY2(!back, qPrintable(trace));
    QCOMPARE(Access::session(w)->mainPlayer()->volume(), ui->horizontalSliderVolume->value());
    QCOMPARE(Access::session(w)->snippetPlayer()->volume(), 0);
    QVERIFY(Access::session(w)->isPlaying());
    QVERIFY(!fixtures::switchPending(w));
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingWhole);
    // The silent snippet is stopped.
    QTRY_COMPARE(Access::session(w)->snippetPlayer()->state(), QMediaPlayer::StoppedState);

    // The full render went on where the snippet was, not a moment earlier or later.
    QVERIFY2(qAbs(mainAt - snippetAt) < 60, qPrintable(QString("%1 %2").arg(mainAt).arg(snippetAt)));
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() >= mainAt + 300);
    const double seconds = Access::session(w)->mainPlayer()->position() / 1000.0;
    QVERIFY2(seconds > 88.0 && seconds < 91.0, qPrintable(QString::number(seconds)));
    QVERIFY2(qAbs(playheadSeconds(w) - seconds) < 0.3, qPrintable(QString::number(playheadSeconds(w))));
    // The playhead goes on forward, never back.
    for (int i = 0; i < 30; ++i) {
        QTest::qWait(10);
        QVERIFY(Access::recordingSession(w)->cursorMs() >= last);
        last = Access::recordingSession(w)->cursorMs();
    }
}

// A rubberband whose whole-recording render waits until the test lets it go.
void TestProcessing::pauseDuringTakeOver()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(91)));
    Access::ui(w)->horizontalSliderPitch->setValue(2);
    Access::recordingSession(w)->setCursorMs(85.0 * 1000.0);
    Access::processAudio(w, true);
    QCOMPARE(Access::session(w)->snippetLength(), 8.0);
    // Play/Pause the moment the take-over begins.
    bool pausedThere = false;
    connect(Access::session(w), &PlaybackSession::stateChanged, &w, [&](PlaybackSession::State state) {
        if (state == PlaybackSession::State::TakingOver && !pausedThere) {
            pausedThere = true;
            QMetaObject::invokeMethod(&w, [&] { fixtures::play(w); }, Qt::QueuedConnection);
        }
    });
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(pausedThere, 30000);
    QTRY_COMPARE(Access::session(w)->state(), PlaybackSession::State::Paused);
    const double playhead = playheadSeconds(w);

    // Nothing sounds, now or once the take-over's timer would have fired again.
    QList<QMediaPlayer::State> mainStates;
    connect(Access::session(w)->mainPlayer(), &QMediaPlayer::stateChanged, &w,
            [&](QMediaPlayer::State state) { mainStates << state; });
    QTimer later;
    later.setSingleShot(true);
    QSignalSpy passed(&later, &QTimer::timeout);
    later.start(300);
    QVERIFY(passed.wait(5000));
    QVERIFY(!mainStates.contains(QMediaPlayer::PlayingState));
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::Paused);
    QVERIFY(Access::session(w)->mainPlayer()->state() != QMediaPlayer::PlayingState);
    QVERIFY(Access::session(w)->snippetPlayer()->state() != QMediaPlayer::PlayingState);
    QVERIFY(!Access::session(w)->isPlaying());
    QTRY_COMPARE(Access::ui(w)->btnPlay->property("tardivoxIconResource").toByteArray(),
                 QByteArray(":/img/play-button.png"));

    // Play goes on in the render from the playhead.
    fixtures::play(w);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingWhole);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
    const double at = Access::session(w)->mainPlayer()->position() / 1000.0 * Access::session(w)->timeScale();
    QVERIFY2(at > playhead - 0.5 && at < playhead + 1.5,
             qPrintable(QString("%1 s, playhead %2 s").arg(at).arg(playhead)));
}

void TestProcessing::recutKeepsTheSpeedOfTheRender()
{
    ToolLog tools;
    QVERIFY(holdRenders(tools, {"rubberband"}));
    MainWindow w;
    QVERIFY(openShown(w, recording(300)));
    MainWindowForm *ui = Access::ui(w);
    ui->horizontalSliderPlayback->setValue(10);
    Access::processAudio(w, true);
    QVERIFY(Access::session(w)->isSnippetHeard());
    QCOMPARE(Access::session(w)->timeScale(), 0.75);

    // A speed between two slider positions waits for the next processing.
    ui->txtPlaybackPct->setText("77");
    emit ui->txtPlaybackPct->editingFinished();
    QCOMPARE(ui->horizontalSliderPlayback->value(), 10);
    // The render's process logs its call once it has started.
    QTRY_COMPARE(tools.callsOf("rubberband").size(), 2);

    // A click far past the snippet cuts a new one there, as the render under way sounds.
    Access::seekToMs(w, 200.0 * 1000.0);
    QCOMPARE(tools.callsOf("ffmpeg").size(), 2);
    QVERIFY(Access::session(w)->isSnippetHeard());
    const QList<QStringList> runs = tools.callsOf("rubberband");
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[2].first(), runs[0].first());
    QCOMPARE(Access::session(w)->timeScale(), 0.75);
    QCOMPARE(Access::session(w)->heardSettings().speed, 75);
    QVERIFY(qAbs(fixtures::playerPositionForMs(w, 200.0 * 1000.0, false) - 200000 / 0.75) < 300.0);
    QVERIFY(qAbs(fixtures::durationOf(Access::session(w)->heardPath()) - Access::session(w)->snippetLength()) < 0.2);

    // The render ends: what is heard and what Save As writes stay at 75 %.
    QVERIFY(releaseRenders(tools));
    QVERIFY(waitForRender(w));
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0));
    QCOMPARE(Access::session(w)->timeScale(), 0.75);
    QCOMPARE(Access::session(w)->heardSettings().speed, 75);
    QVERIFY(qAbs(fixtures::durationOf(Access::session(w)->heardPath()) - 400.0) < 0.5);
}

void TestProcessing::snippetNearItsEndIsCutAgain()
{
    ToolLog tools;
    QVERIFY(holdRenders(tools, {"rubberband"}));
    MainWindow w;
    QVERIFY(openShown(w, recording(300)));
    Access::ui(w)->horizontalSliderPitch->setValue(2);
    Access::recordingSession(w)->setCursorMs(10.0 * 1000.0);
    Access::processAudio(w, true);
    QCOMPARE(Access::session(w)->snippetStart(), 8.0);
    QCOMPARE(Access::session(w)->snippetLength(), 60.0);

    // Within 2 s of the snippet's end, with the render not ready and the recording more
    // than twice the snippet: a new snippet is cut at the playhead and plays on.
    Access::recordingSession(w)->setCursorMs(65.5 * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(tools.callsOf("ffmpeg").size() == 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QVERIFY(Access::session(w)->isSnippetHeard());
    const QStringList recut = tools.callsOf("ffmpeg").last();
    QCOMPARE(recut[0], QString("-ss"));
    // Cut 2 s before the playhead, which has just passed 67 s (the tool's number is
    // rounded to six digits, so 64.9996 reads 65).
    QVERIFY2(recut[1].toDouble() > 63.5 && recut[1].toDouble() <= 65.0, qPrintable(recut[1]));
    QCOMPARE(Access::session(w)->snippetStart(), recut[1].toDouble());
    // Once the playhead has moved in the new snippet.
    QSignalSpy moved(Access::recordingSession(w), &RecordingSession::cursorMoved);
    QVERIFY(moved.wait());
    QVERIFY2(playheadSeconds(w) > 65.5 && playheadSeconds(w) < 67.5, qPrintable(QString::number(playheadSeconds(w))));
    // The running render was left alone: two snippets and one render.
    QTRY_COMPARE(tools.callsOf("rubberband").size(), 3);
    QCOMPARE(Access::session(w)->renderThread()->isRunning(), true);
}

void TestProcessing::snippetRunsOutBeforeTheRender_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("cursorAt");
    QTest::addColumn<double>("playFrom");
    // Not more than twice the snippet: the snippet plays out and the render follows.
    QTest::newRow("100 s, snippet 8..68 s") << 100.0 << 10.0 << 66.5;
    // A snippet that reaches the end is never cut again.
    QTest::newRow("91 s, snippet 86 s to the end") << 91.0 << 88.0 << 88.5;
}

void TestProcessing::snippetRunsOutBeforeTheRender()
{
    QFETCH(double, seconds);
    QFETCH(double, cursorAt);
    QFETCH(double, playFrom);
    ToolLog tools;
    QVERIFY(holdRenders(tools, {"rubberband"}));
    MainWindow w;
    QVERIFY(openShown(w, recording(seconds)));
    Access::ui(w)->horizontalSliderPitch->setValue(2);
    Access::recordingSession(w)->setCursorMs(cursorAt * 1000.0);
    Access::processAudio(w, true);
    const double snippetEnd = Access::session(w)->snippetStart() + Access::session(w)->snippetLength();

    Access::recordingSession(w)->setCursorMs(playFrom * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(fixtures::resumeAfterRender(w), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!Access::session(w)->isPlaying(), 5000);
    QCOMPARE(tools.callsOf("ffmpeg").size(), 1);
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY2(qAbs(playheadSeconds(w) - snippetEnd) < 0.3, qPrintable(QString::number(playheadSeconds(w))));

    // The render arrives and plays on from there.
    QVERIFY(releaseRenders(tools));
    QVERIFY(waitForRender(w));
    QVERIFY(!Access::session(w)->isSnippetHeard());
    QVERIFY(!fixtures::resumeAfterRender(w));
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0));
    if (snippetEnd < seconds - 1) {
        QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
        QTRY_VERIFY(Access::session(w)->mainPlayer()->position() > snippetEnd * 1000);
        QVERIFY(Access::session(w)->mainPlayer()->position() < snippetEnd * 1000 + 1000);
        QCOMPARE(Access::session(w)->mainPlayer()->volume(), Access::ui(w)->horizontalSliderVolume->value());
    }
}

void TestProcessing::seekOutsideTheSnippet_data()
{
    QTest::addColumn<bool>("skipToStart");
    QTest::newRow("click at 10 s") << false;
    QTest::newRow("Skip to Start") << true;
}

void TestProcessing::seekOutsideTheSnippet()
{
    QFETCH(bool, skipToStart);
    ToolLog tools;
    QVERIFY(holdRenders(tools, {"rubberband"}));
    MainWindow w;
    QVERIFY(openShown(w, recording(91)));
    Access::ui(w)->horizontalSliderPitch->setValue(2);
    // A snippet from 38 s to the end: the recording is not more than twice as long.
    Access::recordingSession(w)->setCursorMs(40.0 * 1000.0);
    Access::processAudio(w, true);
    QCOMPARE(Access::session(w)->snippetStart(), 38.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);

    // Outside the snippet with the render not ready: nothing changes.
    Access::seekToMs(w, 10000.0);
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY(Access::session(w)->isPlaying());
    QCOMPARE(tools.callsOf("ffmpeg").size(), 1);
    // At the playhead's next move it plays on where it was.
    QSignalSpy moved(Access::recordingSession(w), &RecordingSession::cursorMoved);
    QVERIFY(moved.wait());
    QVERIFY2(playheadSeconds(w) > 39.5, qPrintable(QString::number(playheadSeconds(w))));

    QVERIFY(releaseRenders(tools));
    QVERIFY(waitForRender(w));
    QVERIFY(fixtures::switchPending(w));
    const QString render = Access::session(w)->heardPath();
    QVERIFY(fixtures::isRunFile(w, render, "_p_", 0));

    if (skipToStart) {
        // Nothing plays; the render is the active file and the cursor at time 0.
        fixtures::stop(w);
        QVERIFY(!Access::session(w)->isSnippetHeard());
        QVERIFY(!Access::session(w)->isPlaying());
        QCOMPARE(Access::session(w)->snippetPlayer()->state(), QMediaPlayer::StoppedState);
        QCOMPARE(Access::session(w)->mainPlayer()->media().request().url(), QUrl::fromLocalFile(render));
        QCOMPARE(Access::recordingSession(w)->cursorMs(), 0.0);
        fixtures::play(w);
        QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
        // Once the playhead moves: on from the start.
        QTRY_VERIFY(playheadSeconds(w) > 0.0);
        QVERIFY(playheadSeconds(w) < 1.5);
        return;
    }
    // Outside the snippet with the render ready: the render plays on from there.
    Access::seekToMs(w, 10000.0);
    QVERIFY(!Access::session(w)->isSnippetHeard());
    QCOMPARE(Access::session(w)->snippetPlayer()->state(), QMediaPlayer::StoppedState);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() >= 9900);
    QVERIFY(Access::session(w)->mainPlayer()->position() < 11000);
    QTRY_VERIFY(playheadSeconds(w) > 9.9);
    QVERIFY(playheadSeconds(w) < 11.0);
}

void TestProcessing::killedRenderShowsNothing()
{
    ToolLog tools;
    // The whole-recording renders never end by themselves.
    QVERIFY(tools.replace("rubberband", "case \"$*\" in *_p_*) echo $$ >> '" + QFile::encodeName(tools.filePath("pids"))
                                            + "'; exec " + ToolLog::real("sleep") + " 60;; esac\nexec "
                                            + ToolLog::real("rubberband") + " \"$@\""));
    MainWindow w;
    QVERIFY(openShown(w, recording(91)));
    MainWindowForm *ui = Access::ui(w);
    ui->horizontalSliderPitch->setValue(2);
    Access::processAudio(w, true);
    QPointer<ProcessThread> first = Access::session(w)->renderThread();
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tools.filePath("pids")), 10000);

    // The indicator turns while it runs.
    const QImage before = ui->lblBGThreadWorking->pixmap(Qt::ReturnByValue).toImage();
    QTRY_VERIFY(ui->lblBGThreadWorking->pixmap(Qt::ReturnByValue).toImage() != before);

    ui->horizontalSliderPitch->setValue(4);
    Access::processAudio(w, true);
    QPointer<ProcessThread> second = Access::session(w)->renderThread();
    QVERIFY(second && second != first);
    // The killed render's end is handled, and says nothing.
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
    QCOMPARE(boxText(w), QString());
    QVERIFY(ui->lblBGThreadWorking->isVisible());
    QVERIFY(turnTimer(w)->isActive());
    QVERIFY(second->isRunning());

    // Neutral values end the last render too; then the indicator goes.
    ui->horizontalSliderPitch->setValue(0);
    Access::processAudio(w, true);
    QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 10000);
    QCOMPARE(boxText(w), QString());
    QVERIFY(!ui->lblBGThreadWorking->isVisible());
    QVERIFY(!turnTimer(w)->isActive());
    QCOMPARE(Access::session(w)->heardPath(), Access::currentWavPath(w));
}

void TestProcessing::failedSnippetStillStartsTheRender()
{
    ToolLog tools;
    QVERIFY(tools.replace("ffmpeg", "case \"$*\" in *_s_*) echo 'cut failed' >&2; exit 1;; esac\nexec "
                                        + ToolLog::real("ffmpeg") + " \"$@\""));
    MainWindow w;
    QVERIFY(openShown(w, recording(91)));
    Access::ui(w)->horizontalSliderPitch->setValue(2);
    QTest::ignoreMessage(QtDebugMsg, "cut failed\n");
    Access::processAudio(w, true);
    QCOMPARE(boxText(w),
             "Error: Error calling audio processor.\n" + fixtures::workFileName(w, "_s_", 0) + ": cut failed.");
    QVERIFY(toolBox("FFmpeg Error", w));
    QVERIFY(!Access::session(w)->isSnippetHeard());
    QVERIFY(Access::session(w)->renderThread());
    QVERIFY(w.isEnabled());
    // The controls keep the settings whose render is coming.
    QCOMPARE(Access::ui(w)->horizontalSliderPitch->value(), 2);

    QVERIFY(waitForRender(w));
    QVERIFY(Access::session(w)->isRenderReady());
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0));
    QCOMPARE(Access::session(w)->heardSettings().pitch, 1.0);
    // And it plays.
    Access::recordingSession(w)->setCursorMs(30.0 * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() >= 30000);
}

void TestProcessing::failures_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QByteArray>("rubberband"); // script body; empty: the tool is missing
    QTest::addColumn<QString>("message");       // once processing is done
    QTest::addColumn<QString>("renderMessage"); // once the render has ended
    QTest::addColumn<bool>("toolBoxShown");
    QTest::addColumn<bool>("snippet");

    const QByteArray fails = "echo 'no good' >&2\nexit 1";
    const QString notRun = "Error: Error calling audio processor.";
    const QString wrong = "Error: Something went wrong. :(";
    QTest::newRow("short, processor missing") << 6.0 << QByteArray() << notRun << notRun << false << false;
    QTest::newRow("short, processor fails") << 6.0 << fails << wrong << wrong << true << false;
    // The render fails the same way, and says so after the snippet's message.
    QTest::newRow("long, processor missing") << 91.0 << QByteArray() << notRun << wrong << false << false;
    QTest::newRow("long, processor fails") << 91.0 << fails << wrong << wrong << true << false;
    QTest::newRow("long, only the render fails")
        << 91.0 << "case \"$*\" in *_p_*) exit 3;; esac\nexec " + ToolLog::real("rubberband") + " \"$@\"" << QString()
        << wrong << false << true;
}

void TestProcessing::failures()
{
    QFETCH(double, seconds);
    QFETCH(QByteArray, rubberband);
    QFETCH(QString, message);
    QFETCH(QString, renderMessage);
    QFETCH(bool, toolBoxShown);
    QFETCH(bool, snippet);

    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(seconds)));
    MainWindowForm *ui = Access::ui(w);
    const QString before = Access::session(w)->heardPath();
    if (rubberband.isEmpty())
        tools.remove("rubberband");
    else
        QVERIFY(tools.replace("rubberband", rubberband));
    if (toolBoxShown)
        QTest::ignoreMessage(QtDebugMsg, "no good\n");

    ui->horizontalSliderPitch->setValue(2);
    Access::processAudio(w, true);
    QVERIFY(w.isEnabled());
    QVERIFY(!ui->lblPleaseWait->isVisible());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(boxText(w), message);
    QList<QMessageBox *> boxes;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(top);
        if (box && box != &Access::messageBox(w) && box->isVisible())
            boxes.append(box);
    }
    QCOMPARE(boxes.size(), toolBoxShown ? 1 : 0);
    if (toolBoxShown) {
        QCOMPARE(boxes[0]->windowTitle(), QString("Error"));
        QCOMPARE(boxes[0]->text(), QString("Error calling audio processor, error code=1"));
    }
    QCOMPARE(Access::session(w)->isSnippetHeard(), snippet);
    if (toolBoxShown && seconds > 90)
        QTest::ignoreMessage(QtDebugMsg, "no good\n");

    QVERIFY(waitForRender(w));
    QCOMPARE(boxText(w), renderMessage);
    QCOMPARE(Access::session(w)->isSnippetHeard(), snippet);
    QVERIFY(!Access::session(w)->isRenderReady());
    if (snippet)
        QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_ps_", 0));
    else
        QCOMPARE(Access::session(w)->heardPath(), before);
    QVERIFY(!ui->lblBGThreadWorking->isVisible());
    // The controls show what is heard: the snippet, or the recording as it was.
    QCOMPARE(ui->horizontalSliderPitch->value(), snippet ? 2 : 0);
    QCOMPARE(ui->txtPitchPct->text(), QString(snippet ? "1" : "0"));
}

void TestProcessing::renderOfAReplacedRecordingIsDropped()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording(91)));
    Access::ui(w)->horizontalSliderPitch->setValue(2);
    Access::processAudio(w, true);
    ProcessThread *render = Access::session(w)->renderThread();
    QVERIFY(render);
    // Ended, but its finished() not yet handled when another recording is opened.
    QVERIFY(render->wait(30000));
    fixtures::openFile(w, recording(6));
    QVERIFY(waitForRender(w));
    QVERIFY(!Access::session(w)->isRenderReady());
    QVERIFY(Access::session(w)->heardPath().isEmpty());
    QCOMPARE(boxText(w), QString());
    fixtures::play(w);
    QCOMPARE(Access::session(w)->heardPath(), Access::currentWavPath(w));
}

QTEST_MAIN(TestProcessing)
#include "test_processing.moc"
