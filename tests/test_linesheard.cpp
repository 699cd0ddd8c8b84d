// The line actions heard for real, with live playback into a PulseAudio daemon of the
// test's own: a recording whose second k sounds at its own frequency tells from what is
// heard which part of it plays and for how long. Loop Line loops the line's span with its
// padding, Next Line moves the heard loop, Pause After Each Line stops at the line's end.
#include "playbackfixtures.h"
#include "soundfixtures.h"

#include "gui/dialogs/shadowingdialog.h"
#include "gui/panels/transcriptpanel.h"

#include <QListWidget>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QStatusBar>

#include <cmath>
#include <memory>

namespace {

constexpr int seconds = 6;
double frequencyOf(int second) { return 500.0 + 200.0 * second; }

// The lines: 0.5-1.5 s, 2.3-3.6 s, 4.2-5.0 s.
const QByteArray lines = "1\n00:00:00,500 --> 00:00:01,500\none\n\n"
                         "2\n00:00:02,300 --> 00:00:03,600\ntwo\n\n"
                         "3\n00:00:04,200 --> 00:00:05,000\nthree\n";

constexpr int window = sound::recordRate / 100; // 10 ms: whole periods of every step

// A run of one second's tone in what was heard: which second, from where, how long (ms).
struct Run {
    int second = -1;
    int from = 0;
    double ms = 0.0;
};

// The runs of x from `from` on, one per stretch where one second's tone is most of what is
// heard; quiet windows and the few mixed ones at a join end a run.
QVector<Run> runsOf(const QVector<double> &x, int from)
{
    const double level = 0.1 * sound::loudestLevel(x, window);
    QVector<Run> runs;
    for (int i = qMax(0, from); i + window <= x.size(); i += window) {
        int second = -1;
        if (sound::rms(x, i, window) >= level) {
            for (int k = 0; k < seconds && second < 0; ++k) {
                if (sound::toneShare(x, i, window, frequencyOf(k)) > 0.6)
                    second = k;
            }
        }
        if (!runs.isEmpty() && runs.last().second == second && runs.last().from + runs.last().ms * 8 == i) {
            runs.last().ms += 10.0;
            continue;
        }
        runs.append({second, i, 10.0});
    }
    // A join's mixed windows between two runs of the same second belong to neither.
    QVector<Run> kept;
    for (const Run &run : runs) {
        if (run.second >= 0 && run.ms >= 30.0)
            kept.append(run);
    }
    return kept;
}

QString describe(const QVector<Run> &runs)
{
    QStringList parts;
    for (const Run &run : runs)
        parts << QString("%1:%2").arg(run.second).arg(run.ms);
    return parts.join(' ');
}

} // namespace

class TestLinesHeard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void loopLineHeard();
    void nextLineMovesTheHeardLoop();
    void pauseAfterEachLineHeard();
    void doubleClickPlaysTheLineAlone();
    void shadowingHeard();
    void spaceHoldsTheSilence();

private:
    bool openSteps(MainWindow &w);

    std::unique_ptr<sound::PulseSink> pulse;
    QTemporaryDir dir;
};

void TestLinesHeard::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(sound::writeTone(dir.filePath("steps.wav"), seconds, [](double t) { return frequencyOf(int(t)); }));
    QVERIFY(wavbytes::writeBytes(dir.filePath("steps.srt"), lines));
    QVERIFY(fixtures::setLivePlayback(true));
    pulse.reset(new sound::PulseSink);
    if (!pulse->isValid())
        QSKIP(qPrintable("no PulseAudio daemon to play into: " + pulse->failure()));
}

void TestLinesHeard::init()
{
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestLinesHeard::cleanupTestCase() { pulse.reset(); }

bool TestLinesHeard::openSteps(MainWindow &w)
{
    return fixtures::openShown(w, dir.filePath("steps.wav")) && Access::session(w)->isLive()
        && Access::recordingSession(w)->transcript().size() == 3;
}

// Line 2 (2.3-3.6 s) with 0.2 s around it loops 2.1-3.8 s: 0.9 s of second 2's tone, then
// 0.8 s of second 3's, again and again, and nothing of the seconds around them.
void TestLinesHeard::loopLineHeard()
{
    MainWindow w;
    QVERIFY(openSteps(w));
    Access::recordingSession(w)->setCursorMs(2500.0);
    QTest::keySequence(&w, QKeySequence("S"));
    QVERIFY(Access::recordingSession(w)->loops());
    QVERIFY(!Access::session(w)->isPlaying());

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    fixtures::play(w);
    const QVector<double> x = sound::recordFor(recorder, 6.5);
    fixtures::stop(w);

    const QVector<Run> runs = runsOf(x, sound::soundStart(x, 0.02));
    const QByteArray said = describe(runs).toLatin1();
    QVERIFY2(runs.size() >= 5, said.constData());
    // The first run starts at the cursor, the last is cut by the recording's end.
    for (int i = 1; i + 1 < runs.size(); ++i) {
        QVERIFY2(runs[i].second == 2 || runs[i].second == 3, said.constData());
        const double wanted = runs[i].second == 2 ? 900.0 : 800.0;
        QVERIFY2(std::abs(runs[i].ms - wanted) <= 40.0, said.constData());
    }
}

// Looping line 1 (0.3-1.7 s), Next Line moves the loop to line 2: from then on only the
// tones of seconds 2 and 3 are heard, in line 2's loop.
void TestLinesHeard::nextLineMovesTheHeardLoop()
{
    MainWindow w;
    QVERIFY(openSteps(w));
    Access::recordingSession(w)->setCursorMs(700.0);
    QTest::keySequence(&w, QKeySequence("S"));

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    fixtures::play(w);
    double movedAt = -1.0;
    const QVector<double> x = sound::recordFor(recorder, 8.0, [&](double now) {
        if (movedAt < 0.0 && now > 3.0) {
            QTest::keySequence(&w, QKeySequence("Alt+Down"));
            movedAt = now;
        }
    });
    QVERIFY(movedAt > 0.0);
    QCOMPARE(Access::recordingSession(w)->loopedLine(), 1);
    fixtures::stop(w);

    const QVector<Run> before = runsOf(x.mid(0, int(movedAt * sound::recordRate)), sound::soundStart(x, 0.02));
    for (const Run &run : before)
        QVERIFY2(run.second == 0 || run.second == 1, describe(before).toLatin1().constData());
    // Half a second for the output's lag after the key.
    const QVector<Run> after = runsOf(x, int((movedAt + 0.5) * sound::recordRate));
    const QByteArray said = describe(after).toLatin1();
    QVERIFY2(after.size() >= 4, said.constData());
    for (int i = 0; i < after.size(); ++i) {
        QVERIFY2(after[i].second == 2 || after[i].second == 3, said.constData());
        if (i > 0 && i + 1 < after.size())
            QVERIFY2(std::abs(after[i].ms - (after[i].second == 2 ? 900.0 : 800.0)) <= 40.0, said.constData());
    }
}

// From 0.6 s with Pause After Each Line: 0.4 s of second 0, then second 1 up to line 1's
// end at 1.5 s. Play goes on from there to line 2's end at 3.6 s.
void TestLinesHeard::pauseAfterEachLineHeard()
{
    MainWindow w;
    QVERIFY(openSteps(w));
    Access::recordingSession(w)->setCursorMs(600.0);
    QTest::keySequence(&w, QKeySequence("A"));
    QVERIFY(Access::recordingSession(w)->pauseAfterEachLine());

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    fixtures::play(w);
    QVector<double> x = sound::recordFor(recorder, 2.5);
    QTRY_VERIFY(!Access::session(w)->isPlaying());
    QVector<Run> runs = runsOf(x, sound::soundStart(x, 0.02));
    QByteArray said = describe(runs).toLatin1();
    QVERIFY2(runs.size() == 2 && runs[0].second == 0 && runs[1].second == 1, said.constData());
    // The last source position heard: second 1's start and how long it sounded.
    QVERIFY2(std::abs(1000.0 + runs[1].ms - 1500.0) <= 50.0, said.constData());

    QVERIFY(recorder.start());
    fixtures::play(w);
    x = sound::recordFor(recorder, 3.5);
    QTRY_VERIFY(!Access::session(w)->isPlaying());
    fixtures::stop(w);
    runs = runsOf(x, sound::soundStart(x, 0.02));
    said = describe(runs).toLatin1();
    QVERIFY2(runs.size() == 3 && runs[0].second == 1 && runs[1].second == 2 && runs[2].second == 3,
             said.constData());
    QVERIFY2(std::abs(runs[0].ms - 500.0) <= 50.0, said.constData());
    QVERIFY2(std::abs(3000.0 + runs[2].ms - 3600.0) <= 50.0, said.constData());
}

// A double-click on line 3's row plays 4.2-5.0 s: second 4's tone for 0.8 s, then nothing,
// though the recording goes on to 6 s.
void TestLinesHeard::doubleClickPlaysTheLineAlone()
{
    MainWindow w;
    QVERIFY(openSteps(w));
    QListWidget *rows = w.findChild<TranscriptPanel *>("transcriptPanel")->list();
    rows->scrollToItem(rows->item(2));
    const QPoint row = rows->visualItemRect(rows->item(2)).center();

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    // As a hand does it: a click, then the second press a double-click is.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, row);
    QTRY_VERIFY(Access::session(w)->isPlaying());
    const QVector<double> x = sound::recordFor(recorder, 2.5);
    QTRY_VERIFY(!Access::session(w)->isPlaying());
    fixtures::stop(w);
    const QVector<Run> runs = runsOf(x, sound::soundStart(x, 0.02));
    const QByteArray said = describe(runs).toLatin1();
    QVERIFY2(runs.size() == 1 && runs[0].second == 4, said.constData());
    QVERIFY2(std::abs(runs[0].ms - 800.0) <= 50.0, said.constData());
}

namespace {

// Answers the Shadowing dialog when it comes with passes and a silence factor.
void answerShadowing(int passes, double factor, bool *answered)
{
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<ShadowingDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QSpinBox *>("spinShadowingPasses")->setValue(passes);
        dialog->findChild<QDoubleSpinBox *>("spinShadowingSilence")->setValue(factor);
        *answered = true;
        QTest::keyClick(dialog, Qt::Key_Return);
    });
}

} // namespace

// Line 3 (4.2-5.0 s) shadowed in two passes with a silence as long as the line: second 4's
// tone for 0.8 s, 0.8 s of nothing for the learner, the tone for 0.8 s again, and no more.
void TestLinesHeard::shadowingHeard()
{
    MainWindow w;
    QVERIFY(openSteps(w));
    Access::recordingSession(w)->setCursorMs(4500.0);
    bool answered = false;
    answerShadowing(2, 1.0, &answered);

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    QTest::keySequence(&w, QKeySequence("Ctrl+Shift+H"));
    QVERIFY(answered);
    const QVector<double> x = sound::recordFor(recorder, 3.5);
    QTRY_COMPARE(w.statusBar()->currentMessage(), QString("Shadowing finished."));
    fixtures::stop(w);
    const QVector<Run> runs = runsOf(x, sound::soundStart(x, 0.02));
    const QByteArray said = describe(runs).toLatin1();
    QVERIFY2(runs.size() == 2 && runs[0].second == 4 && runs[1].second == 4, said.constData());
    QVERIFY2(std::abs(runs[0].ms - 800.0) <= 50.0 && std::abs(runs[1].ms - 800.0) <= 50.0, said.constData());
    const double silenceMs = (runs[1].from - runs[0].from) / double(sound::recordRate / 1000) - runs[0].ms;
    QVERIFY2(std::abs(silenceMs - 800.0) <= 150.0, qPrintable(QString("%1 ms of silence").arg(silenceMs)));
}

// Space in the silence after a pass holds it: in the 2.5 s that follow, longer than the 1.6 s
// silence left to run, nothing more is heard. Space again lets it end, and the second pass plays.
void TestLinesHeard::spaceHoldsTheSilence()
{
    MainWindow w;
    QVERIFY(openSteps(w));
    Access::recordingSession(w)->setCursorMs(4500.0);
    bool answered = false;
    answerShadowing(2, 2.0, &answered);
    QTest::keySequence(&w, QKeySequence("Ctrl+Shift+H"));
    QVERIFY(answered);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(Access::session(w)->isPlaying());
    // The first pass heard to its end: the silence has begun.
    QTRY_VERIFY(!Access::session(w)->isPlaying());
    QTest::keySequence(&w, QKeySequence("Space"));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Line 3 of 3, pass 1 of 2 (paused: Space goes on)"));

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    const QVector<double> held = sound::recordFor(recorder, 2.5);
    QVERIFY(!Access::session(w)->isPlaying());
    // The pass's last moments, still in the output when it paused, come first.
    const int tail = sound::recordRate / 2;
    QVERIFY2(sound::rms(held, tail, held.size() - tail) < 0.001, qPrintable(describe(runsOf(held, 0))));

    QTest::keySequence(&w, QKeySequence("Space"));
    QTRY_COMPARE(w.statusBar()->currentMessage(), QString("Line 3 of 3, pass 2 of 2"));
    QTRY_COMPARE(w.statusBar()->currentMessage(), QString("Shadowing finished."));
    fixtures::stop(w);
}

QTEST_MAIN(TestLinesHeard)
#include "test_linesheard.moc"
