// A practice loop heard for real, with live playback: a pulse track's 1 s loop from 50 % to
// 100 % in steps of 25, one pass each. The bursts come closer step by step at the passes'
// ends, and the steady tone between them never stops at a wrap.
#include "playbackfixtures.h"
#include "soundfixtures.h"

#include <QStatusBar>

#include <cmath>
#include <memory>

#include "gui/dialogs/practicedialog.h"
#include "practicefixtures.h"

namespace {

constexpr double interval = 0.25; // s between the bursts of the pulse track

// The longest run (in ms) in x[from, to) where the steady tone of a pulse track is gone.
double longestGapMs(const QVector<double> &x, int from, int to)
{
    const double level = sound::baseAmplitude / std::sqrt(2.0) * 0.3;
    return sound::longestSilence(x, from, to, sound::recordRate / 1000, level).length * 1000.0 / sound::recordRate;
}

// The first run of at least `count` intervals within 3 % of `expected`, from `from`; the
// index after it, or -1.
int runOf(const QVector<double> &intervals, int from, double expected, int count)
{
    int run = 0;
    for (int i = from; i < intervals.size(); ++i) {
        run = std::abs(intervals[i] / expected - 1.0) < 0.03 ? run + 1 : 0;
        if (run >= count)
            return i + 1;
    }
    return -1;
}

} // namespace

class TestPracticeHeard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void speedStepsAtTheWraps();

private:
    std::unique_ptr<sound::PulseSink> pulse;
    QTemporaryDir dir;
    QString pulsePath;
};

void TestPracticeHeard::initTestCase()
{
    QVERIFY(dir.isValid());
    pulsePath = dir.filePath("pulses.wav");
    QVERIFY(sound::writePulseTrack(pulsePath, 3.0, interval));
    QVERIFY(fixtures::setLivePlayback(true));
    pulse.reset(new sound::PulseSink);
    if (!pulse->isValid())
        QSKIP(qPrintable("no PulseAudio daemon to play into: " + pulse->failure()));
}

void TestPracticeHeard::cleanupTestCase() { pulse.reset(); }

void TestPracticeHeard::speedStepsAtTheWraps()
{
    MainWindow w;
    QVERIFY(fixtures::openShown(w, pulsePath));
    QVERIFY(Access::session(w)->isLive());
    // Bursts at 0.1, 0.35, 0.6 and 0.85 s of the loop: 0.25 s apart across its wrap too.
    Access::recordingSession(w)->setSelection(0.0, 1000.0);
    Access::updateActions(w);
    fixtures::setPracticeDialogRunner(w, [](PracticeDialog *dialog) {
        dialog->setSchedule(practiceSchedule(50, 25, 1, 100));
        return int(QDialog::Accepted);
    });
    QAction *action = w.findChild<QAction *>("actionPracticeLoop");
    QVERIFY(action);

    sound::Recorder recorder;
    QVERIFY(recorder.start());
    action->trigger();
    QCOMPARE(Access::session(w)->state(), PlaybackSession::State::PlayingLive);
    QCOMPARE(action->text(), QString("Stop Pra&ctice Loop"));
    // Passes of 2 s, 1.33 s and 1 s, then the loop plays on at 100 %.
    double finishedAt = -1.0;
    const QVector<double> x = sound::recordFor(recorder, 6.5, [&](double now) {
        if (finishedAt < 0.0 && action->text() != "Stop Pra&ctice Loop")
            finishedAt = now;
    });
    QVERIFY2(finishedAt > 4.0, qPrintable(QString::number(finishedAt)));
    QCOMPARE(w.statusBar()->currentMessage(), QString("Practice loop finished at 100 %."));
    QCOMPARE(Access::recordingSession(w)->settings().speed, 100.0);

    const int start = sound::soundStart(x, 0.02);
    QVERIFY(start >= 0);
    const int to = x.size() - sound::recordRate / 4;
    const QVector<int> onsets = sound::burstOnsets(x, start, to, 0.25, 0.6 * interval);
    QVector<double> intervals;
    QStringList heard;
    for (int i = 1; i < onsets.size(); ++i) {
        intervals.append(double(onsets[i] - onsets[i - 1]) / sound::recordRate);
        heard << QString::number(intervals.last(), 'f', 3);
    }
    const QByteArray said = heard.join(" ").toLatin1();
    // Never slower again once faster: a step lands at a wrap. The step to 100 % leaves the
    // stretcher for the samples themselves; nothing may come twice there (the bursts' own
    // onsets vary by a few ms).
    for (int i = 1; i < intervals.size(); ++i)
        QVERIFY2(intervals[i] <= intervals[i - 1] + 0.015, said.constData());
    // Each speed in turn, for the passes between the wraps (a step may land just after a
    // pass's first burst).
    int at = runOf(intervals, 0, interval / 0.5, 2);
    QVERIFY2(at > 0, said.constData());
    at = runOf(intervals, at, interval / 0.75, 2);
    QVERIFY2(at > 0, said.constData());
    at = runOf(intervals, at, interval, 3);
    QVERIFY2(at > 0, said.constData());
    const double gap = longestGapMs(x, start + sound::recordRate / 20, to);
    QVERIFY2(gap <= 10.0, qPrintable(QString("a gap of %1 ms").arg(gap)));
}

QTEST_MAIN(TestPracticeHeard)
#include "test_practiceheard.moc"
