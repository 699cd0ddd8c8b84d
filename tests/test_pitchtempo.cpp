// What is heard is what was asked: the file that playback uses has the requested pitch
// and tempo, with either processor, for short recordings and for the snippet and render
// of long ones.
#include "playbackfixtures.h"
#include "tonecheck.h"

using namespace pb;

// Each case makes a tone file, opens it in a real window, sets the processor and the speed and
// pitch sliders as a user would, and measures the file the session then names as heard. The data
// functions pair slider positions with the frequency and length they must give, so the checks rest
// on the sound itself and not on what the window reports. Short tones are checked once processed;
// a long one is checked twice, first as a snippet and then as the whole render.
class TestPitchTempo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void processedFile_data();
    void processedFile();
    void snippetAndRender_data();
    void snippetAndRender();

private:
    // Shared by all cases: a tone made by one row is reused by later ones, and the folder goes
    // when the test object is destroyed.
    QTemporaryDir dir;
};

void TestPitchTempo::initTestCase()
{
    // A failure here makes Qt Test skip every test function, since none could write its tone.
    QVERIFY(dir.isValid());
}

void TestPitchTempo::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestPitchTempo::processedFile_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("speedSlider");
    QTest::addColumn<int>("pitchSlider");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("lengthFactor");

    // In these rows a speed step is 5 % with 15 as 100 %, and a pitch step is half a semitone: 10
    // and 14 mean 75 % and +7, so 440 Hz becomes about 659.3 Hz and 4 s becomes about 5.33 s.
    for (int method : {1, 2}) {
        const char *name = method == 1 ? "PV" : "SOLA";
        QTest::newRow(qPrintable(QString("%1, +12 semitones").arg(name))) << method << "pcm_s16le" << 15 << 24
                                                                          << 880.0 << 1.0;
        QTest::newRow(qPrintable(QString("%1, -12 semitones").arg(name))) << method << "pcm_s16le" << 15 << -24
                                                                          << 220.0 << 1.0;
        QTest::newRow(qPrintable(QString("%1, 50 %").arg(name))) << method << "pcm_s16le" << 5 << 0 << 440.0 << 2.0;
        QTest::newRow(qPrintable(QString("%1, 200 %").arg(name))) << method << "pcm_s16le" << 35 << 0 << 440.0 << 0.5;
        QTest::newRow(qPrintable(QString("%1, float, 75 % and +7").arg(name)))
            << method << "pcm_f32le" << 10 << 14 << 440.0 * std::pow(2.0, 7.0 / 12.0) << 4.0 / 3.0;
    }
}

void TestPitchTempo::processedFile()
{
    QFETCH(int, method);
    QFETCH(QString, codec);
    QFETCH(int, speedSlider);
    QFETCH(int, pitchSlider);
    QFETCH(double, frequency);
    QFETCH(double, lengthFactor);

    const QString input = dir.filePath("tone-" + codec + ".wav");
    if (!QFile::exists(input))
        QVERIFY(fixtures::makeTone(input, 4, 22050, 1, codec));
    // The length and level are judged against the measured input, not the nominal 4 s.
    const tone::Measure original = tone::measure(input);
    QVERIFY(original.ok);

    MainWindow w;
    QVERIFY(openShown(w, input));
    MainWindowForm *ui = Access::ui(w);
    if (method == 2)
        QTest::mouseClick(ui->btnProcessorSOLA, Qt::LeftButton);
    ui->horizontalSliderPlayback->setValue(speedSlider);
    ui->horizontalSliderPitch->setValue(pitchSlider);
    Access::processAudio(w, true);

    // Read with no wait, so the processed file must be in use when processAudio returns.
    const QString played = Access::session(w)->heardPath();
    QVERIFY(fixtures::isRunFile(w, played, "_p_", 0));
    const tone::Measure heard = tone::measure(played);
    QVERIFY(heard.ok);
    // For 880 Hz this accepts 871.2 to 888.8 Hz; one slider step off, about 3 %, fails.
    QVERIFY2(qAbs(heard.frequency / frequency - 1.0) < 0.01, qPrintable(QString::number(heard.frequency)));
    QVERIFY2(qAbs(heard.seconds / (original.seconds * lengthFactor) - 1.0) < 0.01,
             qPrintable(QString::number(heard.seconds)));
    // Not noise at the same pitch: about the level that went in.
    QVERIFY2(heard.rms > 0.5 * original.rms && heard.rms < 2.0 * original.rms,
             qPrintable(QString::number(heard.rms / original.rms)));
}

void TestPitchTempo::snippetAndRender_data()
{
    QTest::addColumn<int>("method");
    QTest::newRow("PV") << 1;
    QTest::newRow("SOLA") << 2;
}

void TestPitchTempo::snippetAndRender()
{
    QFETCH(int, method);
    const QString input = dir.filePath("long tone.wav");
    if (!QFile::exists(input))
        QVERIFY(fixtures::makeTone(input, 100, 8000, 1, "pcm_s16le"));

    MainWindow w;
    QVERIFY(openShown(w, input));
    MainWindowForm *ui = Access::ui(w);
    if (method == 2)
        QTest::mouseClick(ui->btnProcessorSOLA, Qt::LeftButton);
    // 50 % and an octave up: 200 s of playback, a snippet of 60 s.
    ui->horizontalSliderPlayback->setValue(5);
    ui->horizontalSliderPitch->setValue(24);
    Access::recordingSession(w)->setCursorMs(40.0 * 1000.0);
    Access::processAudio(w, true);
    QVERIFY(Access::session(w)->isSnippetHeard());

    const tone::Measure snippet = tone::measure(Access::session(w)->heardPath());
    QVERIFY2(qAbs(snippet.frequency / 880.0 - 1.0) < 0.01, qPrintable(QString::number(snippet.frequency)));
    QVERIFY2(qAbs(snippet.seconds / Access::session(w)->snippetLength() - 1.0) < 0.01, qPrintable(QString::number(snippet.seconds)));

    QVERIFY(waitForRender(w, 60000));
    QVERIFY(Access::session(w)->isRenderReady());
    // The same call that named the snippet must now name the render.
    const tone::Measure render = tone::measure(Access::session(w)->heardPath());
    QVERIFY2(qAbs(render.frequency / 880.0 - 1.0) < 0.01, qPrintable(QString::number(render.frequency)));
    // 100 s at half speed, give or take 2 s: a 60 s snippet still in use would fail.
    QVERIFY2(qAbs(render.seconds / 200.0 - 1.0) < 0.01, qPrintable(QString::number(render.seconds)));
}

QTEST_MAIN(TestPitchTempo)
#include "test_pitchtempo.moc"
