// The transcriber's views in the window: the note under the cursor, the tuning, the key and
// the tempo in the status bar, Tune to A440, and the beats' uses: a dragged selection snapping
// to them and Loop Previous/Next Bar.
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "core/analysis/beatgrid.h"
#include "gui/mainwindow/mainwindow.h"
#include "navfixtures.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace {

constexpr int rate = 22050;

// Stereo 16-bit: toneSeconds of hz, then a second of silence.
QByteArray toneThenSilence(double hz, double toneSeconds)
{
    QByteArray data;
    const int toneFrames = int(toneSeconds * rate);
    for (int i = 0; i < toneFrames + rate; ++i) {
        const double t = double(i) / rate;
        const double v = i < toneFrames ? 0.3 * std::sin(2 * M_PI * hz * t) + 0.1 * std::sin(4 * M_PI * hz * t) : 0.0;
        const quint16 sample = quint16(qint16(std::lround(v * 32767)));
        data += wavbytes::le16(sample);
        data += wavbytes::le16(sample);
    }
    return wavbytes::simpleWav(2, rate, 16, data);
}

// Stereo 16-bit: triads, each secondsEach long, as MIDI notes of their root, third and fifth.
QByteArray chordsWav(const QVector<QVector<int>> &chords, double secondsEach)
{
    QByteArray data;
    const int frames = int(secondsEach * rate);
    for (const QVector<int> &chord : chords) {
        for (int i = 0; i < frames; ++i) {
            const double t = double(i) / rate;
            double v = 0.0;
            for (int midi : chord) {
                const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
                v += 0.1 * std::sin(2 * M_PI * hz * t) + 0.05 * std::sin(4 * M_PI * hz * t);
            }
            const quint16 sample = quint16(qint16(std::lround(v * 32767)));
            data += wavbytes::le16(sample);
            data += wavbytes::le16(sample);
        }
    }
    return wavbytes::simpleWav(2, rate, 16, data);
}

QLabel *label(MainWindow &w, const char *name)
{
    return w.findChild<QLabel *>(QLatin1String(name));
}

// "Tuning: A = 442.0 Hz (+8 ¢)": the Hz, and the cents as written; 0 when it says no tuning.
double tuningHz(const QString &text, QString *cents = nullptr)
{
    static const QRegularExpression format(QStringLiteral("^Tuning: A = (\\d+\\.\\d) Hz \\((.+)\\)$"));
    const QRegularExpressionMatch match = format.match(text);
    if (cents)
        *cents = match.captured(2);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

} // namespace

class TestTranscriber : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void noteTuningAndTuneToA440_data();
    void noteTuningAndTuneToA440();
    void tuneAskedBeforeTheTuningIsKnown();
    void editAnalysesAnew();
    void tempoOfClickTrack_data();
    void tempoOfClickTrack();
    void beatLinesOnThePlots();
    void keyOfRecordingAndSelection();
    void dragSnapsToBeats_data();
    void dragSnapsToBeats();
    void shiftClickExtendsToABeat();
    void snapSwitchIsKept();
    void loopBarSteps_data();
    void loopBarSteps();

private:
    // 20 s of noise bursts at bpm, stereo.
    static bool writeClickTrack(const QString &path, double bpm);
    // A window showing the 120 BPM click track once its beats are found.
    bool openClicks(MainWindow &w);
    QTemporaryDir dir;
};

void TestTranscriber::initTestCase()
{
    QVERIFY(fixtures::forgetPracticeRecords());
    QVERIFY(fixtures::setLivePlayback(false));
}

void TestTranscriber::init()
{
    // Written anew: snapping is off again, whatever a window before left.
    QVERIFY(fixtures::setLivePlayback(false));
}

void TestTranscriber::noteTuningAndTuneToA440_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<QString>("note");
    QTest::addColumn<double>("referenceHz");
    QTest::addColumn<QString>("cents");
    QTest::addColumn<QString>("pitchText");
    QTest::newRow("440 Hz") << 440.0 << "Note: A4 +0 \u00a2" << 440.0 << "+0 \u00a2" << "0";
    QTest::newRow("30 cents sharp") << 440.0 * std::pow(2.0, 30.0 / 1200.0) << "Note: A4 +0 \u00a2" << 447.69
                                    << "+30 \u00a2" << "-0.3";
    QTest::newRow("E4 20 cents flat") << 329.63 * std::pow(2.0, -20.0 / 1200.0) << "Note: E4 +0 \u00a2" << 434.95
                                      << "\u221220 \u00a2" << "0.2";
}

void TestTranscriber::noteTuningAndTuneToA440()
{
    QFETCH(double, hz);
    QFETCH(QString, note);
    QFETCH(double, referenceHz);
    QFETCH(QString, cents);
    QFETCH(QString, pitchText);
    const QString path = dir.filePath(QStringLiteral("tone%1.wav").arg(QTest::currentDataTag()));
    QVERIFY(wavbytes::writeBytes(path, toneThenSilence(hz, 2.0)));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, path));
    QLabel *noteLabel = label(w, "lblNote");
    QLabel *tuningLabel = label(w, "lblTuning");
    QVERIFY(noteLabel && tuningLabel && label(w, "lblTempo"));
    // Beside the time label, in the same row.
    QCOMPARE(noteLabel->parentWidget(), Access::ui(w)->lblTime->parentWidget()->parentWidget());

    Access::recordingSession(w)->setCursorMs(700.0);
    QTRY_COMPARE_WITH_TIMEOUT(noteLabel->text(), note, 30000);
    QString centsShown;
    const double shownHz = tuningHz(tuningLabel->text(), &centsShown);
    QVERIFY2(std::abs(shownHz / referenceHz - 1.0) < 0.003, qPrintable(tuningLabel->text()));
    QCOMPARE(centsShown, cents);
    // Its text is what a screen reader reads.
    QVERIFY(noteLabel->accessibleName().isEmpty());
    // In the silence after the tone.
    Access::recordingSession(w)->setCursorMs(2400.0);
    QCOMPARE(noteLabel->text(), QStringLiteral("Note: \u2013"));
    // Back, as the playhead moves it.
    Access::recordingSession(w)->setCursorMs(1500.0);
    QCOMPARE(noteLabel->text(), note);

    QTest::keyClick(&w, Qt::Key_T);
    QCOMPARE(Access::ui(w)->txtPitchPct->text(), pitchText);
    QCOMPARE(Access::recordingSession(w)->settings().pitch, pitchText.toDouble());
    // The note is that of the recording, not of the sound shifted.
    QCOMPARE(noteLabel->text(), note);
}

void TestTranscriber::tuneAskedBeforeTheTuningIsKnown()
{
    const QString path = dir.filePath(QStringLiteral("sharp.wav"));
    QVERIFY(wavbytes::writeBytes(path, toneThenSilence(440.0 * std::pow(2.0, 12.0 / 1200.0), 20.0)));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, path));
    // At once after the load, while the worker is most likely still at it.
    QTest::keyClick(&w, Qt::Key_T);
    QTRY_COMPARE_WITH_TIMEOUT(Access::ui(w)->txtPitchPct->text(), QStringLiteral("-0.12"), 30000);
    QVERIFY(label(w, "lblTuning")->text().contains(QStringLiteral("+12 \u00a2")));
}

void TestTranscriber::editAnalysesAnew()
{
    // A tone of A4 then one of E5: cropped to the second, the tuning and the note are of it.
    QByteArray data;
    for (int i = 0; i < 4 * rate; ++i) {
        const double hz = i < 2 * rate ? 440.0 : 659.26 * std::pow(2.0, 25.0 / 1200.0);
        const quint16 s = quint16(qint16(std::lround(9000.0 * std::sin(2 * M_PI * hz * i / rate))));
        data += wavbytes::le16(s);
        data += wavbytes::le16(s);
    }
    const QString path = dir.filePath(QStringLiteral("two.wav"));
    QVERIFY(wavbytes::writeBytes(path, wavbytes::simpleWav(2, rate, 16, data)));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, path));
    QLabel *noteLabel = label(w, "lblNote");
    Access::recordingSession(w)->setCursorMs(500.0);
    QTRY_VERIFY_WITH_TIMEOUT(noteLabel->text().startsWith(QStringLiteral("Note: A4")), 30000);
    Access::recordingSession(w)->setSelection(2100.0, 4000.0);
    Access::ui(w)->action_Crop_to_Selection->trigger();
    QLabel *tuningLabel = label(w, "lblTuning");
    QTRY_VERIFY2_WITH_TIMEOUT(std::abs(tuningHz(tuningLabel->text()) / 446.4 - 1.0) < 0.003, qPrintable(tuningLabel->text()), 30000);
    Access::recordingSession(w)->setCursorMs(500.0);
    QCOMPARE(noteLabel->text(), QStringLiteral("Note: E5 +0 \u00a2"));
}

void TestTranscriber::tempoOfClickTrack_data()
{
    QTest::addColumn<double>("bpm");
    QTest::addColumn<QString>("tempo");
    QTest::newRow("120 BPM") << 120.0 << "Tempo: 120 BPM";
    QTest::newRow("90 BPM") << 90.0 << "Tempo: 90 BPM";
}

void TestTranscriber::tempoOfClickTrack()
{
    QFETCH(double, bpm);
    QFETCH(QString, tempo);
    const QString path = dir.filePath(QStringLiteral("clicks%1.wav").arg(bpm));
    QVERIFY(writeClickTrack(path, bpm));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, path));
    QTRY_COMPARE_WITH_TIMEOUT(label(w, "lblTempo")->text(), tempo, 30000);
    // Clicks have no pitch: no note and no tuning.
    QCOMPARE(label(w, "lblNote")->text(), QStringLiteral("Note: \u2013"));
    QCOMPARE(label(w, "lblTuning")->text(), QStringLiteral("Tuning: \u2013"));
    // Nor a key: found with the beats, the label says so at once.
    QCOMPARE(label(w, "lblKey")->text(), QStringLiteral("Key: \u2013"));
    QCOMPARE(label(w, "lblKey")->accessibleName(), QStringLiteral("Key: not known"));
}

void TestTranscriber::beatLinesOnThePlots()
{
    const QString path = dir.filePath(QStringLiteral("lines.wav"));
    QVERIFY(writeClickTrack(path, 120.0));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, path));
    QTRY_VERIFY_WITH_TIMEOUT(Access::analyses(w)->beats(), 30000);
    Access::recordingSession(w)->setCursorMs(0.0);
    QWidget *plot = Access::ui(w)->customPlotLeft;
    const QImage image = plot->grab().toImage();
    const TimeAxis axis = Access::plots(w)->timeAxis();
    const int y = 3; // above the axis rectangle: plain background
    const QColor background = image.pixelColor(plot->width() - 2, y);
    int beatsSeen = 0;
    int barsSeen = 0;
    int beatGrey = 0;
    int barGrey = 0;
    for (const BeatTrack::Beat &beat : Access::analyses(w)->beats()->beats()) {
        const int x = qRound(axis.xForMs(beat.seconds * 1000.0));
        if (x < 2 || x >= plot->width() - 2 || x == qRound(axis.xForMs(0.0)))
            continue;
        const int shade = background.lightness() - image.pixelColor(x, y).lightness();
        QVERIFY2(shade > 0, qPrintable(QStringLiteral("no line at %1 s").arg(beat.seconds)));
        // Between two beats (250 ms apart at 120 BPM), nothing.
        const int between = qRound(axis.xForMs(beat.seconds * 1000.0 + 250.0));
        if (between < plot->width() - 2)
            QCOMPARE(image.pixelColor(between, y), background);
        (beat.barStart ? barsSeen : beatsSeen) += 1;
        (beat.barStart ? barGrey : beatGrey) = shade;
    }
    QVERIFY(beatsSeen > 0 && barsSeen > 0);
    // A bar's first beat stronger than the others.
    QVERIFY2(barGrey > beatGrey, qPrintable(QStringLiteral("%1 %2").arg(barGrey).arg(beatGrey)));
}

bool TestTranscriber::writeClickTrack(const QString &path, double bpm)
{
    QByteArray data;
    const double period = 60.0 / bpm;
    quint32 seed = 1;
    for (int i = 0; i < 20 * rate; ++i) {
        // A burst of noise: a click of a decaying tone would have a pitch.
        seed = seed * 1664525u + 1013904223u;
        const double since = std::fmod(double(i) / rate, period);
        const double v = 0.5 * std::exp(-since / 0.005) * (double(seed >> 8) / double(1 << 24) - 0.5);
        const quint16 s = quint16(qint16(std::lround(v * 32767)));
        data += wavbytes::le16(s);
        data += wavbytes::le16(s);
    }
    return wavbytes::writeBytes(path, wavbytes::simpleWav(2, rate, 16, data));
}

void TestTranscriber::keyOfRecordingAndSelection()
{
    // 24 s of C F G C, then 12 s of Am Dm E Am Dm Am: in C major as a whole.
    const QVector<int> c{60, 64, 67}, f{65, 69, 72}, g{67, 71, 74}, am{57, 60, 64}, dm{62, 65, 69}, e{64, 68, 71};
    const QString path = dir.filePath(QStringLiteral("keys.wav"));
    QVERIFY(wavbytes::writeBytes(path, chordsWav({c, f, g, c, c, f, g, c, c, f, g, c, am, dm, e, am, dm, am}, 2.0)));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, path));
    QLabel *key = label(w, "lblKey");
    QVERIFY(key);
    // In the status bar, beside the tuning.
    QCOMPARE(key->parentWidget(), label(w, "lblTuning")->parentWidget());
    QVERIFY(key->x() > label(w, "lblTuning")->x() && key->x() < label(w, "lblTempo")->x());
    QTRY_COMPARE_WITH_TIMEOUT(key->text(), QStringLiteral("Key: C major"), 30000);
    QCOMPARE(key->accessibleName(), QStringLiteral("Key: C major"));

    // A selection over 10 s: its own key too, found in the background.
    RecordingSession *session = Access::recordingSession(w);
    session->setSelection(24000.0, 36000.0);
    QCOMPARE(key->text(), QStringLiteral("Key: C major (selection: \u2026)"));
    QCOMPARE(key->accessibleName(), QStringLiteral("Key: C major, of the selection: being found"));
    QTRY_COMPARE_WITH_TIMEOUT(key->text(), QStringLiteral("Key: C major (selection: A minor)"), 30000);
    QCOMPARE(key->accessibleName(), QStringLiteral("Key: C major, of the selection: A minor"));
    // Changed before its key came, the selection's key is that of the new span.
    session->setSelection(12000.0, 36000.0);
    session->setSelection(0.0, 12000.0);
    QTRY_COMPARE_WITH_TIMEOUT(key->text(), QStringLiteral("Key: C major (selection: C major)"), 30000);
    // 10 s or shorter, or none: the recording's key alone.
    session->setSelection(24000.0, 34000.0);
    QCOMPARE(key->text(), QStringLiteral("Key: C major"));
    session->setSelection(24000.0, 35000.0);
    QTRY_COMPARE_WITH_TIMEOUT(key->text(), QStringLiteral("Key: C major (selection: A minor)"), 30000);
    Access::recordingSession(w)->clearSelection();
    QCOMPARE(key->text(), QStringLiteral("Key: C major"));
}

bool TestTranscriber::openClicks(MainWindow &w)
{
    const QString path = dir.filePath(QStringLiteral("snap.wav"));
    if (!QFileInfo::exists(path) && !writeClickTrack(path, 120.0))
        return false;
    if (!fixtures::openShown(w, path))
        return false;
    return QTest::qWaitFor([&w] { return bool(Access::analyses(w)->beats()); }, 30000);
}

void TestTranscriber::dragSnapsToBeats_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("fromMs");
    QTest::addColumn<double>("toMs");
    QTest::addColumn<bool>("snapped");
    QTest::newRow("1.1 to 3.2 s") << true << int(Qt::NoModifier) << 1100.0 << 3200.0 << true;
    QTest::newRow("3.2 back to 1.1 s") << true << int(Qt::NoModifier) << 3200.0 << 1100.0 << true;
    QTest::newRow("Ctrl held: where it was let go") << true << int(Qt::ControlModifier) << 1100.0 << 3200.0 << false;
    QTest::newRow("snapping off") << false << int(Qt::NoModifier) << 1100.0 << 3200.0 << false;
}

// Over a 120 BPM click track (a beat each 0.5 s from 0), once its beats are found.
void TestTranscriber::dragSnapsToBeats()
{
    QFETCH(bool, snap);
    QFETCH(int, modifiers);
    QFETCH(double, fromMs);
    QFETCH(double, toMs);
    QFETCH(bool, snapped);
    MainWindow w;
    QVERIFY(openClicks(w));
    QAction *snapAction = w.findChild<QAction *>(QStringLiteral("actionSnapToBeats"));
    QVERIFY(snapAction && !snapAction->isChecked());
    if (snap)
        QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(snapAction->isChecked(), snap);
    const TimeAxis axis = Access::plots(w)->timeAxis();
    QWidget *plot = Access::ui(w)->customPlotLeft;
    nav::drag(plot, qRound(axis.xForMs(fromMs)), qRound(axis.xForMs(toMs)), Qt::KeyboardModifiers(modifiers));
    RecordingSession *session = Access::recordingSession(w);
    QVERIFY(session->hasSelection());
    const double start = session->selectionStartMs();
    const double end = session->selectionEndMs();
    const QString span = QStringLiteral("%1 to %2 ms").arg(start).arg(end);
    if (snapped) {
        // On the beats found, which lie within 20 ms of the clicks.
        const BeatGrid grid = BeatGrid::ofTrack(*Access::analyses(w)->beats());
        QCOMPARE(start, grid.nearestBeat(1000.0));
        QCOMPARE(end, grid.nearestBeat(3000.0));
        QVERIFY2(std::abs(start - 1000.0) <= 20.0 && std::abs(end - 3000.0) <= 20.0, qPrintable(span));
    } else {
        const double pixel = axis.msPerPixel();
        QVERIFY2(std::abs(start - 1100.0) <= pixel && std::abs(end - 3200.0) <= pixel, qPrintable(span));
    }
    // The cursor goes to the selection's start, as after any drag.
    QCOMPARE(session->cursorMs(), start);
}

void TestTranscriber::shiftClickExtendsToABeat()
{
    MainWindow w;
    QVERIFY(openClicks(w));
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    const TimeAxis axis = Access::plots(w)->timeAxis();
    QWidget *plot = Access::ui(w)->customPlotLeft;
    nav::drag(plot, qRound(axis.xForMs(1100.0)), qRound(axis.xForMs(3200.0)));
    RecordingSession *session = Access::recordingSession(w);
    const double start = session->selectionStartMs();
    // Shift and a click further on: the end moves there, to its beat.
    const int x = qRound(axis.xForMs(4400.0));
    nav::press(plot, x, Qt::ShiftModifier);
    nav::release(plot, x, Qt::ShiftModifier);
    const BeatGrid grid = BeatGrid::ofTrack(*Access::analyses(w)->beats());
    QCOMPARE(session->selectionStartMs(), start);
    QCOMPARE(session->selectionEndMs(), grid.nearestBeat(4500.0));
    QVERIFY2(std::abs(session->selectionEndMs() - 4500.0) <= 20.0, qPrintable(QString::number(session->selectionEndMs())));
}

void TestTranscriber::snapSwitchIsKept()
{
    const auto configText = [] {
        QFile file(fixtures::configPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    {
        MainWindow w;
        QVERIFY(fixtures::showWindow(w));
        QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(w.findChild<QAction *>(QStringLiteral("actionSnapToBeats"))->isChecked());
        QVERIFY2(configText().contains(QLatin1String("SnapToBeats=1\n")), qPrintable(configText()));
    }
    MainWindow again;
    QAction *snap = again.findChild<QAction *>(QStringLiteral("actionSnapToBeats"));
    QVERIFY(snap->isChecked());
    QVERIFY(fixtures::showWindow(again));
    QTest::keyClick(&again, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!snap->isChecked());
    QVERIFY2(!configText().contains(QLatin1String("SnapToBeats")), qPrintable(configText()));
}

void TestTranscriber::loopBarSteps_data()
{
    // From the bar looped (-1: no loop, from the cursor), one key; the bar then looped,
    // counted from the bar looped or the cursor's (none: nothing moves).
    QTest::addColumn<int>("loopedBar");
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("byBars");
    QTest::addColumn<bool>("moves");
    QTest::newRow("next from the cursor") << -1 << 5100.0 << int(Qt::Key_PageDown) << 1 << true;
    QTest::newRow("previous from the cursor") << -1 << 5100.0 << int(Qt::Key_PageUp) << -1 << true;
    QTest::newRow("next from a loop") << 3 << 0.0 << int(Qt::Key_PageDown) << 1 << true;
    QTest::newRow("previous from a loop") << 3 << 0.0 << int(Qt::Key_PageUp) << -1 << true;
    QTest::newRow("next at the last bar") << 99 << 0.0 << int(Qt::Key_PageDown) << 0 << false;
    QTest::newRow("previous at the first bar") << 0 << 0.0 << int(Qt::Key_PageUp) << 0 << false;
}

void TestTranscriber::loopBarSteps()
{
    QFETCH(int, loopedBar);
    QFETCH(double, cursorMs);
    QFETCH(int, key);
    QFETCH(int, byBars);
    QFETCH(bool, moves);
    MainWindow w;
    QVERIFY(openClicks(w));
    const BeatGrid grid = BeatGrid::ofTrack(*Access::analyses(w)->beats());
    // 20 s at 120 BPM: bars of 2 s, most of them whole.
    QVERIFY2(grid.barCount() >= 8, qPrintable(QString::number(grid.barCount())));
    RecordingSession *session = Access::recordingSession(w);
    int from = grid.barAt(cursorMs);
    if (loopedBar >= 0) {
        from = qMin(loopedBar, grid.barCount() - 1);
        session->setSelection(grid.bar(from).startMs, grid.bar(from).endMs);
        QVERIFY(session->loops());
    } else {
        session->setCursorMs(cursorMs);
        QVERIFY(!session->hasSelection());
    }
    const double startBefore = session->selectionStartMs();
    const double endBefore = session->selectionEndMs();
    QTest::keyClick(&w, Qt::Key(key), Qt::AltModifier);
    if (!moves) {
        QCOMPARE(session->selectionStartMs(), startBefore);
        QCOMPARE(session->selectionEndMs(), endBefore);
        QVERIFY(!w.statusBar()->currentMessage().isEmpty());
        return;
    }
    const BeatGrid::Bar bar = grid.bar(from + byBars);
    QCOMPARE(session->selectionStartMs(), bar.startMs);
    QCOMPARE(session->selectionEndMs(), bar.endMs);
    QVERIFY(session->loops());
    QCOMPARE(session->cursorMs(), bar.startMs);
    // A bar of four beats at 120 BPM, each beat within 20 ms of its click.
    const QString span = QStringLiteral("%1 to %2 ms").arg(bar.startMs).arg(bar.endMs);
    QVERIFY2(std::abs(bar.endMs - bar.startMs - 2000.0) <= 40.0, qPrintable(span));
    if (loopedBar >= 0)
        QVERIFY2(std::abs(bar.startMs - startBefore - byBars * 2000.0) <= 40.0, qPrintable(span));
    // And the other way, back to where it was.
    if (loopedBar >= 0) {
        QTest::keyClick(&w, Qt::Key(key == Qt::Key_PageDown ? Qt::Key_PageUp : Qt::Key_PageDown), Qt::AltModifier);
        QCOMPARE(session->selectionStartMs(), startBefore);
        QCOMPARE(session->selectionEndMs(), endBefore);
    }
}

QTEST_MAIN(TestTranscriber)
#include "test_transcriber.moc"
