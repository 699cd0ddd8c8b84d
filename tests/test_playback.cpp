// The transport on the real window with real GStreamer playback: Play at the cursor and
// at the end, pause and resume, Skip to Start and End, the selection loop, and the view
// that follows the playhead.
#include "playbackfixtures.h"

#include <QStatusBar>

using namespace pb;

class TestPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void playsFromTheCursor();
    void playAtTheEndStartsFromTheBeginning();
    void pauseAndResume();
    void skipToStart();
    void skipToEnd();
    void selectionLoop_data();
    void selectionLoop();
    void wheelDoesNotScrollWhilePlaying();
    void playsTheProcessedFileAtItsTimeScale();
    void noSoundServerFallsBackToFiles();
    void playsOddSizedSamples_data();
    void playsOddSizedSamples();

private:
    QTemporaryDir dir;
    QString recording;
};

void TestPlayback::initTestCase()
{
    QVERIFY(dir.isValid());
    recording = dir.filePath("six seconds.wav");
    QVERIFY(writeWav8k(recording, 6));
}

void TestPlayback::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestPlayback::playsFromTheCursor()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    MainWindowForm *ui = Access::ui(w);
    Access::recordingSession(w)->setCursorMs(3.0 * 1000.0);

    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QMediaPlayer *player = Access::session(w)->mainPlayer();
    QVERIFY(player);
    QCOMPARE(player->volume(), ui->horizontalSliderVolume->value());
    // Moved to the cursor at its first report, and the playhead goes on from there.
    QTRY_VERIFY_WITH_TIMEOUT(player->position() >= 3000, 3000);
    QTRY_VERIFY(playheadSeconds(w) > 3.0);
    QVERIFY2(playheadSeconds(w) < 4.5, qPrintable(QString::number(playheadSeconds(w))));
    QVERIFY(Access::playbackTimer(w) && Access::playbackTimer(w)->isActive());
    QCOMPARE(ui->btnPlay->icon().pixmap(16).toImage(), QIcon(":/img/pause.png").pixmap(16).toImage());
    // It plays out, and the next tick shows the play icon again.
    QTRY_VERIFY_WITH_TIMEOUT(!Access::session(w)->isPlaying(), 6000);
    QTRY_COMPARE(ui->btnPlay->icon().pixmap(16).toImage(), QIcon(":/img/play-button.png").pixmap(16).toImage());
}

void TestPlayback::playAtTheEndStartsFromTheBeginning()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    // Within 100 ms of the end.
    Access::recordingSession(w)->setCursorMs(fixtures::durationMs(w));
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
    // Once it has played on: from the start, not on from the end.
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() > 100 && playheadSeconds(w) > 0.1);
    QVERIFY(Access::session(w)->mainPlayer()->position() < 2000);
    QVERIFY2(playheadSeconds(w) < 2.0, qPrintable(QString::number(playheadSeconds(w))));
}

void TestPlayback::pauseAndResume()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    Access::recordingSession(w)->setCursorMs(1.0 * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && Access::session(w)->mainPlayer()->position() > 1200, 5000);

    // Space is Play/Pause too.
    QTest::keyClick(Access::ui(w)->customPlotLeft, Qt::Key_Space);
    QMediaPlayer *player = Access::session(w)->mainPlayer();
    QCOMPARE(player->state(), QMediaPlayer::PausedState);
    // Ticks of the playback timer, at which a playing player would move the cursor.
    QSignalSpy ticks(Access::playbackTimer(w), &QTimer::timeout);
    QVERIFY(ticks.wait());
    const qint64 pausedAt = player->position();
    const double cursor = Access::recordingSession(w)->cursorMs();
    QTRY_VERIFY(ticks.count() >= 4);
    QCOMPARE(player->position(), pausedAt);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), cursor);
    QCOMPARE(Access::ui(w)->btnPlay->icon().pixmap(16).toImage(), QIcon(":/img/play-button.png").pixmap(16).toImage());

    fixtures::play(w);
    QCOMPARE(player->state(), QMediaPlayer::PlayingState);
    QTRY_VERIFY_WITH_TIMEOUT(player->position() > pausedAt + 200, 3000);
    // Resumed where it paused, not from the cursor of the first Play.
    QVERIFY(player->position() < pausedAt + 1500);
}

void TestPlayback::skipToStart()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    MainWindowForm *ui = Access::ui(w);
    Access::plots(w)->setPlotWidth(3000);
    Access::recordingSession(w)->setCursorMs(4.0 * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY(ui->plotScrollBar->value() > 0);
    Access::recordingSession(w)->setSelection(4.0 * 1000.0, 5.0 * 1000.0);

    fixtures::stop(w);
    QCOMPARE(Access::session(w)->mainPlayer()->state(), QMediaPlayer::PausedState);
    QVERIFY(!Access::playbackTimer(w));
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 0.0);
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), -1.0);
    QCOMPARE(Access::recordingSession(w)->selectionEndMs(), -1.0);
    QVERIFY(!ui->action_Delete_Selection->isEnabled());
    QCOMPARE(ui->plotScrollBar->value(), 0);
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() < 500);

    // Play goes on from the start.
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 3000);
    // Once the playhead moves: on from the start, not from where it was before.
    QTRY_VERIFY(playheadSeconds(w) > 0.0);
    QVERIFY2(playheadSeconds(w) < 1.5, qPrintable(QString::number(playheadSeconds(w))));
}

void TestPlayback::skipToEnd()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    MainWindowForm *ui = Access::ui(w);
    Access::plots(w)->setPlotWidth(3000);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);

    fixtures::end(w);
    QCOMPARE(Access::session(w)->mainPlayer()->state(), QMediaPlayer::StoppedState);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), double(fixtures::durationMs(w)));
    QScrollBar *bar = ui->plotScrollBar;
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(Access::playbackTimer(w));
    QTRY_COMPARE(ui->btnPlay->icon().pixmap(16).toImage(), QIcon(":/img/play-button.png").pixmap(16).toImage());
    QCOMPARE(Access::recordingSession(w)->cursorMs(), double(fixtures::durationMs(w)));
}

void TestPlayback::selectionLoop_data()
{
    QTest::addColumn<bool>("toRightEdge");
    QTest::newRow("inside") << false;
    QTest::newRow("to the right edge") << true;
}

void TestPlayback::selectionLoop()
{
    QFETCH(bool, toRightEdge);
    MainWindow w;
    QVERIFY(openShown(w, recording));
    const double start = toRightEdge ? 4.8 : 1.0;
    Access::recordingSession(w)->setSelection(start * 1000.0, toRightEdge ? fixtures::durationMs(w) : 2000.0);
    Access::recordingSession(w)->setCursorMs(Access::recordingSession(w)->selectionStartMs());

    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    // Over three loops the playhead stays within the selection (a tick late at most)
    // and keeps coming back to its start; playback never runs out.
    double highest = 0.0;
    int returns = 0;
    bool ranOut = false;
    const QMetaObject::Connection follow = connect(Access::recordingSession(w), &RecordingSession::cursorMoved, this, [&](double ms, double fromMs) {
        highest = qMax(highest, ms / 1000.0);
        if (ms < fromMs - 500.0)
            ++returns;
        ranOut = ranOut || !Access::session(w)->isPlaying();
    });
    QTRY_VERIFY_WITH_TIMEOUT(returns >= 3 || ranOut, 10000);
    disconnect(follow);
    QVERIFY(!ranOut);
    const double end = toRightEdge ? 6.0 : 2.0;
    QVERIFY2(highest < end + 0.05, qPrintable(QString::number(highest)));
    QVERIFY2(highest > end - 0.3, qPrintable(QString::number(highest)));
    QVERIFY2(returns >= 2, qPrintable(QString::number(returns)));
    QVERIFY(Access::recordingSession(w)->selectionStartMs() > -1.0);
}

void TestPlayback::wheelDoesNotScrollWhilePlaying()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    MainWindowForm *ui = Access::ui(w);
    Access::plots(w)->setPlotWidth(6000);
    QScrollBar *bar = ui->plotScrollBar;
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);

    // Near the start the view stays at 0 while it follows; the wheel leaves it there.
    const QPoint pos(100, 50);
    QWheelEvent towardsUser(pos, ui->customPlotLeft->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ui->customPlotLeft, &towardsUser);
    QCOMPARE(bar->value(), 0);

    fixtures::play(w); // pause
    QTRY_VERIFY(!Access::session(w)->isPlaying());
    QApplication::sendEvent(ui->customPlotLeft, &towardsUser);
    QCOMPARE(bar->value(), 120);
}

void TestPlayback::playsTheProcessedFileAtItsTimeScale()
{
    // At 50 % the six seconds last twelve; the middle of the plot is six seconds in.
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, recording));
    Access::ui(w)->horizontalSliderPlayback->setValue(5);
    Access::processAudio(w, true);
    QCOMPARE(Access::session(w)->timeScale(), 0.5);
    QCOMPARE(fixtures::playerPositionForMs(w, 3000.0, false), 6000.0);

    Access::recordingSession(w)->setCursorMs(3.0 * 1000.0);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying() && !Access::session(w)->isSeekPending(), 5000);
    QTRY_VERIFY(Access::session(w)->mainPlayer()->position() >= 6000);
    // A second of playback is half a second of the recording.
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->mainPlayer()->position() >= 7000, 5000);
    QTRY_VERIFY2(playheadSeconds(w) > 3.3 && playheadSeconds(w) < 3.9, qPrintable(QString::number(playheadSeconds(w))));
}

// The tests run without a sound server: live playback, on by default, says once that it cannot
// play, and the speed and pitch are processed into files as with it off.
void TestPlayback::noSoundServerFallsBackToFiles()
{
    QVERIFY(fixtures::setLivePlayback(true));
    MainWindow w;
    QVERIFY(openShown(w, recording));
    MainWindowForm *ui = Access::ui(w);
    QVERIFY(ui->actionLivePlayback->isChecked());
    QVERIFY(!Access::session(w)->isLive());
    QVERIFY2(w.statusBar()->currentMessage().startsWith("Live playback is not available: "),
             qPrintable(w.statusBar()->currentMessage()));
    QVERIFY(Access::messageBox(w).text().isEmpty());

    ui->txtPlaybackPct->setText("50");
    emit ui->txtPlaybackPct->editingFinished();
    QCOMPARE(Access::session(w)->heardSettings().speed, 50);
    QCOMPARE(Access::session(w)->timeScale(), 0.5);
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isPlaying(), 5000);
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingWhole);
    QVERIFY(QFile::remove(fixtures::configPath()));
}

void TestPlayback::playsOddSizedSamples_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray odd = wavbytes::pattern(2 * 8000 + 1);
    const QByteArray even = wavbytes::pattern(2 * 8000 * 2);
    const QByteArray fmt8 = wavbytes::chunk("fmt ", wavbytes::fmtData(1, 1, 8000, 8));
    const QByteArray fmt16 = wavbytes::chunk("fmt ", wavbytes::fmtData(1, 1, 8000, 16));
    QTest::newRow("RIFF, odd") << wavbytes::simpleWav(1, 8000, 8, odd);
    // A state over the WAV size limit is RF64, which GStreamer reads as it is.
    QTest::newRow("RF64, odd") << wavbytes::rf64(fmt8 + wavbytes::rf64DataChunk(odd), odd.size(), odd.size());
    QTest::newRow("RF64, even") << wavbytes::rf64(fmt16 + wavbytes::rf64DataChunk(even), even.size(), even.size() / 2);
}

// GStreamer takes a data chunk of odd size as empty: 8-bit mono with an odd number of
// frames must still play through the players.
void TestPlayback::playsOddSizedSamples()
{
    QFETCH(QByteArray, file);
    const QString path = dir.filePath("odd frames.wav");
    QVERIFY(wavbytes::writeBytes(path, file));
    MainWindow w;
    QVERIFY(openShown(w, path));
    QVERIFY(!Access::session(w)->isLive());
    fixtures::play(w);
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->mainPlayer()->position() >= 1000, 5000);
    QVERIFY(Access::session(w)->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!Access::session(w)->isPlaying(), 5000);
}

QTEST_MAIN(TestPlayback)
#include "test_playback.moc"
