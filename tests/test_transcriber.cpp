// The transcriber's views in the window: the note under the cursor, the tuning and the tempo
// in the status bar, and Tune to A440.
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "gui/mainwindow/mainwindow.h"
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
    void noteTuningAndTuneToA440_data();
    void noteTuningAndTuneToA440();
    void tuneAskedBeforeTheTuningIsKnown();
    void editAnalysesAnew();
    void tempoOfClickTrack_data();
    void tempoOfClickTrack();
    void beatLinesOnThePlots();

private:
    // 20 s of noise bursts at bpm, stereo.
    static bool writeClickTrack(const QString &path, double bpm);
    QTemporaryDir dir;
};

void TestTranscriber::initTestCase()
{
    QVERIFY(fixtures::forgetPracticeRecords());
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
}

void TestTranscriber::beatLinesOnThePlots()
{
    const QString path = dir.filePath(QStringLiteral("lines.wav"));
    QVERIFY(writeClickTrack(path, 120.0));
    MainWindow w;
    QVERIFY(fixtures::openShown(w, path));
    QTRY_VERIFY_WITH_TIMEOUT(Access::beats(w), 30000);
    Access::recordingSession(w)->setCursorMs(0.0);
    QWidget *plot = Access::ui(w)->customPlotLeft;
    const QImage image = plot->grab().toImage();
    const TimeAxis axis = Access::timeAxis(w);
    const int y = 3; // above the axis rectangle: plain background
    const QColor background = image.pixelColor(plot->width() - 2, y);
    int beatsSeen = 0;
    int barsSeen = 0;
    int beatGrey = 0;
    int barGrey = 0;
    for (const BeatTrack::Beat &beat : Access::beats(w)->beats()) {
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

QTEST_MAIN(TestTranscriber)
#include "test_transcriber.moc"
