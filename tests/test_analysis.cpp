// The transcriber's analyses on generated signals: the pitch of steady tones, the tuning of
// scales played sharp or flat, the beats of click tracks and the bars they make, and the key
// of chord sequences.
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "core/analysis/analysisrunner.h"
#include "core/analysis/beatgrid.h"
#include "core/analysis/beattrack.h"
#include "core/analysis/keydetect.h"
#include "core/analysis/monosignal.h"
#include "core/analysis/notename.h"
#include "core/analysis/pitchtrack.h"
#include "core/analysis/tuning.h"
#include "wavbytes.h"

namespace {

constexpr int rate = 44100;
const std::atomic_bool notCancelled{false};

// A tone with a few harmonics, as an instrument has, rather than a bare sine.
void appendTone(MonoSignal *signal, double hz, double seconds, double level = 0.4)
{
    const size_t start = signal->samples.size();
    const size_t count = size_t(seconds * signal->sampleRate);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / signal->sampleRate;
        const double v = std::sin(2 * M_PI * hz * t) + 0.5 * std::sin(4 * M_PI * hz * t)
            + 0.25 * std::sin(6 * M_PI * hz * t);
        // 5 ms ramps: no click between notes.
        const double ramp = std::min({1.0, t / 0.005, (seconds - t) / 0.005});
        signal->samples.push_back(float(level * ramp * v / 1.75));
    }
    Q_UNUSED(start)
}

MonoSignal tone(double hz, double seconds, int sampleRate = rate)
{
    MonoSignal signal;
    signal.sampleRate = sampleRate;
    appendTone(&signal, hz, seconds);
    return signal;
}

double hzOfMidi(int midi, double cents)
{
    return 440.0 * std::pow(2.0, (midi - 69 + cents / 100.0) / 12.0);
}

// A major scale from C4 and back, each note 0.4 s, all of it cents off equal temperament.
MonoSignal scale(double cents)
{
    MonoSignal signal;
    signal.sampleRate = rate;
    for (int step : {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2, 0})
        appendTone(&signal, hzOfMidi(60 + step, cents), 0.4);
    return signal;
}

// A click of decaying partials at each beat, in a quiet hum; beats from 0.5 s on, at
// bpm until changeAt, at changedBpm after it.
MonoSignal clickTrack(double bpm, double seconds, std::vector<double> *clicks, double changeAt = 1e9,
                      double changedBpm = 0.0, int rate = ::rate)
{
    MonoSignal signal;
    signal.sampleRate = rate;
    signal.samples.assign(size_t(seconds * rate), 0.0f);
    for (size_t i = 0; i < signal.samples.size(); ++i)
        signal.samples[i] = float(0.01 * std::sin(2 * M_PI * 110.0 * i / rate));
    for (double at = 0.5; at + 0.05 < seconds; at += 60.0 / (at < changeAt ? bpm : changedBpm)) {
        clicks->push_back(at);
        const size_t first = size_t(std::lround(at * rate));
        for (size_t i = 0; i < size_t(0.03 * rate); ++i) {
            const double t = double(i) / rate;
            const double v = std::sin(2 * M_PI * 1500 * t) + std::sin(2 * M_PI * 3700 * t) + std::sin(2 * M_PI * 6100 * t);
            signal.samples[first + i] += float(0.3 * std::exp(-t / 0.006) * v);
        }
    }
    return signal;
}

// Triads of the tones above, each chord seconds long: "C F G C", "Am Dm E Am", "Eb Bbm". The
// roots lie from A3 up to G#4, all cents off equal temperament at A = 440 Hz.
MonoSignal chords(const QString &sequence, double seconds, int sampleRate = rate, double cents = 0.0)
{
    static const QString letters = QStringLiteral("C D EF G A B");
    MonoSignal signal;
    signal.sampleRate = sampleRate;
    const size_t count = size_t(seconds * sampleRate);
    for (const QString &chord : sequence.split(QLatin1Char(' '))) {
        int root = 60 + int(letters.indexOf(chord.at(0)));
        const QString rest = chord.mid(1);
        root += rest.startsWith(QLatin1Char('#')) ? 1 : rest.startsWith(QLatin1Char('b')) ? -1 : 0;
        if (root > 68)
            root -= 12;
        const bool minor = rest.endsWith(QLatin1Char('m'));
        const size_t start = signal.samples.size();
        signal.samples.resize(start + count, 0.0f);
        for (int interval : {0, minor ? 3 : 4, 7}) {
            MonoSignal note;
            note.sampleRate = sampleRate;
            appendTone(&note, hzOfMidi(root + interval, cents), seconds, 0.25);
            for (size_t i = 0; i < count; ++i)
                signal.samples[start + i] += note.samples[i];
        }
    }
    return signal;
}

// A plain 16-bit mono WAV of signal.
bool writeSignal(const QString &path, const MonoSignal &signal)
{
    QByteArray data;
    for (float v : signal.samples)
        data += wavbytes::le16(quint16(qint16(std::lround(qBound(-1.0f, v, 1.0f) * 32767.0f))));
    return wavbytes::writeBytes(path, wavbytes::simpleWav(1, quint32(signal.sampleRate), 16, data));
}

} // namespace

class TestAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void steadyTone_data();
    void steadyTone();
    void nothingPitched_data();
    void nothingPitched();
    void noteNames_data();
    void noteNames();
    void tuningOfScale_data();
    void tuningOfScale();
    void beatsOfClickTrack_data();
    void beatsOfClickTrack();
    void snapToBeat_data();
    void snapToBeat();
    void barsOfBeats_data();
    void barsOfBeats();
    void keyOfChords_data();
    void keyOfChords();
    void keyNotKnown_data();
    void keyNotKnown();
    void stereoWavMixedToOne_data();
    void stereoWavMixedToOne();
    void cancelledAnalysisStops();
    void runnerTakesOnlyTheLatestRecording();
    void runnerSaysWhyItCannotRead();
    void runnerGoesWhileItWorks();
    void runnerFindsTheKeyOfASpan();

private:
    // A stereo 16-bit WAV of a tone, in dir.
    QString writeTone(double hz, double seconds);
    QTemporaryDir dir;
};

void TestAnalysis::steadyTone_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("sampleRate");
    QTest::newRow("110 Hz") << 110.0 << "A2" << rate;
    QTest::newRow("261.63 Hz") << 261.63 << "C4" << rate;
    QTest::newRow("440 Hz") << 440.0 << "A4" << rate;
    QTest::newRow("329.63 Hz") << 329.63 << "E4" << rate;
    QTest::newRow("880 Hz") << 880.0 << "A5" << rate;
    // As a 44.1 kHz recording is read for the analyses.
    QTest::newRow("110 Hz at 22.05 kHz") << 110.0 << "A2" << rate / 2;
    QTest::newRow("880 Hz at 22.05 kHz") << 880.0 << "A5" << rate / 2;
    QTest::newRow("E4 at 8 kHz") << 329.63 << "E4" << 8000;
}

void TestAnalysis::steadyTone()
{
    QFETCH(double, hz);
    QFETCH(QString, note);
    QFETCH(int, sampleRate);
    PitchTrack track;
    QVERIFY(track.analyse(tone(hz, 2.0, sampleRate), notCancelled));
    // From the start of the tone, its middle and its last tenth of a second.
    for (double ms : {0.0, 1000.0, 1850.0}) {
        const double found = track.pitchAt(ms);
        QVERIFY2(std::abs(found / hz - 1.0) < 0.003, qPrintable(QStringLiteral("%1 ms: %2 Hz").arg(ms).arg(found)));
        const NoteName name = nameNote(found, 440.0);
        QCOMPARE(name.name, note);
        QVERIFY2(std::abs(name.cents) < 5.0, qPrintable(QString::number(name.cents)));
    }
}

void TestAnalysis::nothingPitched_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("silence") << 0;
    QTest::newRow("noise") << 1;
}

void TestAnalysis::nothingPitched()
{
    QFETCH(int, kind);
    MonoSignal signal;
    signal.sampleRate = rate;
    quint32 seed = 12345;
    for (int i = 0; i < rate; ++i) {
        seed = seed * 1664525u + 1013904223u;
        signal.samples.push_back(kind == 0 ? 0.0f : float(int(seed >> 16) - 32768) / 65536.0f);
    }
    PitchTrack track;
    QVERIFY(track.analyse(signal, notCancelled));
    QCOMPARE(track.pitchAt(400.0), 0.0);
    QVERIFY(!nameNote(track.pitchAt(400.0)).valid);
    QVERIFY(!Tuning::ofPitches(track).known);
}

void TestAnalysis::noteNames_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("reference");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("cents");
    QTest::newRow("A4 at 440") << 440.0 << 440.0 << "A4" << "+0 \u00a2";
    QTest::newRow("442 Hz at 440") << 442.0 << 440.0 << "A4" << "+8 \u00a2";
    QTest::newRow("442 Hz at 442") << 442.0 << 442.0 << "A4" << "+0 \u00a2";
    QTest::newRow("C#5 a little flat") << 553.0 << 440.0 << "C#5" << "\u22124 \u00a2";
    QTest::newRow("B3 to C4 boundary") << 254.0 << 440.0 << "B3" << "+49 \u00a2";
    QTest::newRow("low E of a bass") << 41.2 << 440.0 << "E1" << "+0 \u00a2";
}

void TestAnalysis::noteNames()
{
    QFETCH(double, hz);
    QFETCH(double, reference);
    QFETCH(QString, note);
    QFETCH(QString, cents);
    const NoteName name = nameNote(hz, reference);
    QVERIFY(name.valid);
    QCOMPARE(name.name, note);
    QCOMPARE(centsText(name.cents), cents);
}

void TestAnalysis::tuningOfScale_data()
{
    QTest::addColumn<double>("cents");
    QTest::addColumn<double>("toA440");
    QTest::newRow("+30 cents") << 30.0 << -0.30;
    QTest::newRow("-20 cents") << -20.0 << 0.20;
    QTest::newRow("in tune") << 0.0 << 0.0;
    QTest::newRow("+8 cents, A = 442") << 1200.0 * std::log2(442.0 / 440.0) << -0.08;
}

void TestAnalysis::tuningOfScale()
{
    QFETCH(double, cents);
    QFETCH(double, toA440);
    PitchTrack track;
    QVERIFY(track.analyse(scale(cents), notCancelled));
    const Tuning tuning = Tuning::ofPitches(track);
    QVERIFY(tuning.known);
    QVERIFY2(std::abs(tuning.cents - cents) < 5.0, qPrintable(QString::number(tuning.cents)));
    const double reference = 440.0 * std::pow(2.0, cents / 1200.0);
    QVERIFY2(std::abs(tuning.referenceHz() / reference - 1.0) < 0.003, qPrintable(QString::number(tuning.referenceHz())));
    QCOMPARE(tuning.semitonesToA440(), toA440);
    // Each note of the scale is named against the recording's tuning, in tune with it.
    const NoteName e4 = nameNote(track.pitchAt(2 * 400.0 + 100.0), tuning.referenceHz());
    QCOMPARE(e4.name, QStringLiteral("E4"));
    QVERIFY2(std::abs(e4.cents) < 5.0, qPrintable(QString::number(e4.cents)));
}

void TestAnalysis::beatsOfClickTrack_data()
{
    QTest::addColumn<double>("bpm");
    QTest::addColumn<double>("changedBpm");
    QTest::addColumn<double>("medianBpm");
    QTest::addColumn<int>("sampleRate");
    QTest::newRow("120 BPM") << 120.0 << 120.0 << 120.0 << rate;
    QTest::newRow("90 BPM") << 90.0 << 90.0 << 90.0 << rate;
    // As a 44.1 kHz recording is read for the analyses.
    QTest::newRow("90 BPM at 22.05 kHz") << 90.0 << 90.0 << 90.0 << rate / 2;
    // Halfway, faster: the beats follow, the median is of the longer part.
    QTest::newRow("100 then 125 BPM") << 100.0 << 125.0 << 125.0 << rate;
}

void TestAnalysis::beatsOfClickTrack()
{
    QFETCH(double, bpm);
    QFETCH(double, changedBpm);
    QFETCH(double, medianBpm);
    QFETCH(int, sampleRate);
    std::vector<double> clicks;
    const MonoSignal signal = clickTrack(bpm, 30.0, &clicks, 15.0, changedBpm, sampleRate);
    BeatTrack track;
    QVERIFY(track.analyse(signal, notCancelled));
    QVERIFY2(std::abs(track.bpm() - medianBpm) <= 1.0, qPrintable(QString::number(track.bpm())));
    QVERIFY(track.beats().size() >= clicks.size() - 2);
    // Every beat found from the first click on lies on a click (the tracker may mark one in
    // the lead-in), and every click but two has its beat (but those near a change).
    int matched = 0;
    for (const BeatTrack::Beat &beat : track.beats()) {
        if (beat.seconds < clicks.front() - 0.02)
            continue;
        double nearestMs = 1e9;
        for (double click : clicks)
            nearestMs = std::min(nearestMs, std::abs(beat.seconds - click) * 1000.0);
        // The tracker moves from one tempo to the other over a beat or two before the change.
        if (changedBpm != bpm && std::abs(beat.seconds - 15.0) < 2.0)
            continue;
        QVERIFY2(nearestMs <= 20.0, qPrintable(QStringLiteral("beat at %1 s is %2 ms off").arg(beat.seconds).arg(nearestMs)));
        ++matched;
    }
    QVERIFY2(matched >= int(clicks.size()) - (changedBpm != bpm ? 8 : 2), qPrintable(QString::number(matched)));
    int bars = 0;
    for (const BeatTrack::Beat &beat : track.beats())
        bars += beat.barStart ? 1 : 0;
    QVERIFY2(bars > 0 && bars < int(track.beats().size()), qPrintable(QString::number(bars)));
}

void TestAnalysis::snapToBeat_data()
{
    // At 120 BPM, beats from 0.5 s to 9.5 s.
    QTest::addColumn<double>("ms");
    QTest::addColumn<double>("beatMs");
    QTest::newRow("1.1 s to the beat before") << 1100.0 << 1000.0;
    QTest::newRow("3.2 s to the beat before") << 3200.0 << 3000.0;
    QTest::newRow("2.76 s to the beat after") << 2760.0 << 3000.0;
    QTest::newRow("on a beat") << 4500.0 << 4500.0;
    QTest::newRow("halfway: the earlier") << 1250.0 << 1000.0;
    QTest::newRow("before the first beat") << 100.0 << 500.0;
    QTest::newRow("at the start") << 0.0 << 500.0;
    QTest::newRow("after the last beat") << 9900.0 << 9500.0;
}

void TestAnalysis::snapToBeat()
{
    QFETCH(double, ms);
    QFETCH(double, beatMs);
    std::vector<double> beats;
    for (double at = 500.0; at <= 9500.0; at += 500.0)
        beats.push_back(at);
    QCOMPARE(BeatGrid(beats, 0).nearestBeat(ms), beatMs);
    // No beats known: nothing moves.
    QCOMPARE(BeatGrid().nearestBeat(ms), ms);
}

void TestAnalysis::barsOfBeats_data()
{
    // At 120 BPM, 20 beats from 0 to 9.5 s in bars of four: with the first bar on the first
    // beat, five bars of 2 s, the last one ending a beat after 9.5 s.
    QTest::addColumn<int>("firstBarBeat");
    QTest::addColumn<double>("fromMs");
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("startMs"); // -1: no bar there
    QTest::addColumn<double>("endMs");
    QTest::newRow("next from the first bar") << 0 << 0.0 << 1 << 2000.0 << 4000.0;
    QTest::newRow("previous from the second") << 0 << 2000.0 << -1 << 0.0 << 2000.0;
    QTest::newRow("next from within a bar") << 0 << 2700.0 << 1 << 4000.0 << 6000.0;
    QTest::newRow("previous from within a bar") << 0 << 2700.0 << -1 << 0.0 << 2000.0;
    QTest::newRow("previous at the first bar") << 0 << 600.0 << -1 << -1.0 << -1.0;
    QTest::newRow("to the last bar") << 0 << 6000.0 << 1 << 8000.0 << 10000.0;
    QTest::newRow("next at the last bar") << 0 << 8000.0 << 1 << -1.0 << -1.0;
    // Bars from the second beat: the first beat is a pickup; the three beats after the last
    // bar make none.
    QTest::newRow("next from the pickup") << 1 << 100.0 << 1 << 500.0 << 2500.0;
    QTest::newRow("previous from the pickup") << 1 << 100.0 << -1 << -1.0 << -1.0;
    QTest::newRow("previous after the last bar") << 1 << 9000.0 << -1 << 6500.0 << 8500.0;
    QTest::newRow("next after the last bar") << 1 << 9000.0 << 1 << -1.0 << -1.0;
    QTest::newRow("next from the first bar's start") << 3 << 1500.0 << 1 << 3500.0 << 5500.0;
}

void TestAnalysis::barsOfBeats()
{
    QFETCH(int, firstBarBeat);
    QFETCH(double, fromMs);
    QFETCH(int, step);
    QFETCH(double, startMs);
    QFETCH(double, endMs);
    std::vector<double> beats;
    for (int i = 0; i < 20; ++i)
        beats.push_back(i * 500.0);
    const BeatGrid grid(beats, firstBarBeat);
    const int index = grid.barFrom(fromMs, step);
    if (startMs < 0.0) {
        QCOMPARE(index, -1);
        return;
    }
    QVERIFY(index >= 0);
    QCOMPARE(grid.bar(index).startMs, startMs);
    QCOMPARE(grid.bar(index).endMs, endMs);
}

void TestAnalysis::keyOfChords_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<double>("cents");   // how far the chords lie off A = 440 Hz
    QTest::addColumn<double>("toldHz");  // the tuning the detector is told
    QTest::addColumn<QString>("tonic");
    QTest::addColumn<bool>("minor");
    QTest::newRow("C F G C") << "C F G C" << rate << 0.0 << 440.0 << "C" << false;
    QTest::newRow("Am Dm E Am") << "Am Dm E Am" << rate << 0.0 << 440.0 << "A" << true;
    QTest::newRow("Em Am B Em") << "Em Am B Em" << rate << 0.0 << 440.0 << "E" << true;
    QTest::newRow("Eb Ab Bb Eb") << "Eb Ab Bb Eb" << rate << 0.0 << 440.0 << "Eb" << false;
    QTest::newRow("F#m Bm C# F#m") << "F#m Bm C# F#m" << rate << 0.0 << 440.0 << "F#" << true;
    // As a 48 kHz recording is read for the analyses.
    QTest::newRow("C F G C at 24 kHz") << "C F G C" << 24000 << 0.0 << 440.0 << "C" << false;
    QTest::newRow("Am Dm E Am at 16 kHz") << "Am Dm E Am" << 16000 << 0.0 << 440.0 << "A" << true;
    // Played 60 cents sharp, nearer C# than C: heard against the tuning it was played in.
    QTest::newRow("C F G C, 60 cents sharp") << "C F G C" << rate << 60.0 << 440.0 * std::pow(2.0, 0.6 / 12.0)
                                             << "C" << false;
    QTest::newRow("C F G C, 60 cents sharp, not told") << "C F G C" << rate << 60.0 << 440.0 << "Db" << false;
}

void TestAnalysis::keyOfChords()
{
    QFETCH(QString, sequence);
    QFETCH(int, sampleRate);
    QFETCH(double, cents);
    QFETCH(double, toldHz);
    QFETCH(QString, tonic);
    QFETCH(bool, minor);
    KeyDetect detect(toldHz);
    QVERIFY(detect.analyse(chords(sequence, 2.0, sampleRate, cents), notCancelled));
    QVERIFY(detect.key().known());
    QCOMPARE(detect.key().tonicName(), tonic);
    QCOMPARE(detect.key().minor, minor);
}

void TestAnalysis::keyNotKnown_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("silence") << 0;
    QTest::newRow("noise") << 1;
    QTest::newRow("clicks") << 2;
    QTest::newRow("chords at 8 kHz") << 3;
    QTest::newRow("shorter than a block") << 4;
}

void TestAnalysis::keyNotKnown()
{
    QFETCH(int, kind);
    MonoSignal signal;
    signal.sampleRate = rate;
    std::vector<double> clicks;
    quint32 seed = 7;
    switch (kind) {
    case 0: signal.samples.assign(8 * rate, 0.0f); break;
    case 1:
        for (int i = 0; i < 8 * rate; ++i) {
            seed = seed * 1664525u + 1013904223u;
            signal.samples.push_back(float(int(seed >> 16) - 32768) / 65536.0f);
        }
        break;
    case 2: signal = clickTrack(120.0, 8.0, &clicks); break;
    case 3: signal = chords(QStringLiteral("C F G C"), 2.0, 8000); break;
    default: signal = chords(QStringLiteral("C"), 0.5); break;
    }
    KeyDetect detect;
    QVERIFY(detect.analyse(signal, notCancelled));
    QVERIFY2(!detect.key().known(), qPrintable(detect.key().tonicName()));
    QVERIFY(detect.key().tonicName().isEmpty());
}

void TestAnalysis::stereoWavMixedToOne_data()
{
    QTest::addColumn<int>("fileRate");
    QTest::addColumn<int>("readRate");
    QTest::newRow("44.1 kHz, read at half") << 44100 << 22050;
    QTest::newRow("48 kHz, read at half") << 48000 << 24000;
    QTest::newRow("22.05 kHz, read as it is") << 22050 << 22050;
}

void TestAnalysis::stereoWavMixedToOne()
{
    QFETCH(int, fileRate);
    QFETCH(int, readRate);
    // Left a 440 Hz tone, right silent: the mix is the tone at half its level.
    QByteArray data;
    for (int i = 0; i < fileRate; ++i) {
        data += wavbytes::le16(quint16(qint16(std::lround(16000.0 * std::sin(2 * M_PI * 440.0 * i / fileRate)))));
        data += wavbytes::le16(0);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(wavbytes::writeBytes(path, wavbytes::simpleWav(2, quint32(fileRate), 16, data)));
    MonoSignal signal;
    QString reason;
    QVERIFY2(readMonoSignal(path, &signal, &reason), qPrintable(reason));
    QCOMPARE(signal.sampleRate, readRate);
    QCOMPARE(signal.samples.size(), size_t(readRate));
    const float peak = *std::max_element(signal.samples.begin(), signal.samples.end());
    QVERIFY2(std::abs(peak - 8000.0f / 32768.0f) < 0.001f, qPrintable(QString::number(peak)));
    PitchTrack track;
    QVERIFY(track.analyse(signal, notCancelled));
    QVERIFY(std::abs(track.pitchAt(500.0) / 440.0 - 1.0) < 0.003);

    QVERIFY(!readMonoSignal(dir.filePath(QStringLiteral("none.wav")), &signal, &reason));
    QVERIFY(!reason.isEmpty());
}

void TestAnalysis::cancelledAnalysisStops()
{
    const std::atomic_bool cancelled{true};
    std::vector<double> clicks;
    const MonoSignal signal = clickTrack(120.0, 10.0, &clicks);
    PitchTrack pitches;
    QVERIFY(!pitches.analyse(signal, cancelled));
    BeatTrack beats;
    QVERIFY(!beats.analyse(signal, cancelled));
}

QString TestAnalysis::writeTone(double hz, double seconds)
{
    QByteArray data;
    for (int i = 0; i < int(seconds * rate); ++i) {
        const quint16 v = quint16(qint16(std::lround(12000.0 * std::sin(2 * M_PI * hz * i / rate))));
        data += wavbytes::le16(v);
        data += wavbytes::le16(v);
    }
    const QString path = dir.filePath(QStringLiteral("tone%1.wav").arg(hz));
    return wavbytes::writeBytes(path, wavbytes::simpleWav(2, rate, 16, data)) ? path : QString();
}

void TestAnalysis::runnerTakesOnlyTheLatestRecording()
{
    const QString first = writeTone(440.0, 30.0);
    const QString second = writeTone(880.0, 3.0);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    AnalysisRunner runner;
    // Whenever a result comes, it is of the recording asked for last.
    QList<double> heard;
    connect(&runner, &AnalysisRunner::pitchesReady, this, [&] { heard << runner.pitches()->pitchAt(1000.0); });
    QSignalSpy beats(&runner, &AnalysisRunner::beatsReady);
    runner.analyse(first);
    QVERIFY(runner.pitchesPending());
    runner.analyse(second);
    QVERIFY(beats.wait(30000));
    QCOMPARE(heard.size(), 1);
    QVERIFY2(std::abs(heard.first() / 880.0 - 1.0) < 0.003, qPrintable(QString::number(heard.first())));
    QVERIFY(!runner.pitchesPending());
    QVERIFY(runner.tuning().known);
    QVERIFY(runner.beats());

    runner.clear();
    QVERIFY(!runner.pitches() && !runner.beats() && !runner.tuning().known);
}

void TestAnalysis::runnerSaysWhyItCannotRead()
{
    const QString notWav = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(wavbytes::writeBytes(notWav, "not a recording"));
    AnalysisRunner runner;
    QSignalSpy failed(&runner, &AnalysisRunner::failed);
    runner.analyse(notWav);
    QVERIFY(failed.wait(30000));
    QVERIFY(failed.first().first().toString().contains(notWav));
    QVERIFY(!runner.pitchesPending());
    QVERIFY(!runner.pitches());
}

void TestAnalysis::runnerGoesWhileItWorks()
{
    const QString path = writeTone(330.0, 60.0);
    QVERIFY(!path.isEmpty());
    // Its worker is cancelled and waited for: nothing it delivers reaches a runner gone.
    for (int i = 0; i < 3; ++i) {
        auto runner = std::make_unique<AnalysisRunner>();
        runner->analyse(path);
        runner.reset();
    }
    QCoreApplication::processEvents();
}

void TestAnalysis::runnerFindsTheKeyOfASpan()
{
    // 12 s in C major, then 12 s in A minor.
    MonoSignal signal = chords(QStringLiteral("C F G C"), 3.0);
    const MonoSignal second = chords(QStringLiteral("Am Dm E Am"), 3.0);
    signal.samples.insert(signal.samples.end(), second.samples.begin(), second.samples.end());
    const QString path = dir.filePath(QStringLiteral("twokeys.wav"));
    QVERIFY(writeSignal(path, signal));
    AnalysisRunner runner;
    QSignalSpy whole(&runner, &AnalysisRunner::keyReady);
    QSignalSpy span(&runner, &AnalysisRunner::spanKeyReady);
    // Nothing analysed yet: no span of it either.
    runner.analyseSpanKey(0.0, 12000.0);
    QVERIFY(!runner.spanKeyPending() && !runner.hasSpan());

    runner.analyse(path);
    QVERIFY(runner.keyPending());
    runner.analyseSpanKey(0.0, 12000.0);
    QVERIFY(runner.spanKeyPending());
    // Another span at once: only its key comes.
    runner.analyseSpanKey(12000.0, 24000.0);
    QVERIFY(span.wait(30000));
    QCOMPARE(runner.spanKey().tonicName(), QStringLiteral("A"));
    QVERIFY(runner.spanKey().minor);
    QVERIFY(whole.count() == 1 || whole.wait(30000));
    QVERIFY(!runner.keyPending());

    runner.analyseSpanKey(0.0, 12000.0);
    QVERIFY(span.wait(30000));
    QCOMPARE(span.count(), 2);
    QCOMPARE(runner.spanKey().tonicName(), QStringLiteral("C"));
    QVERIFY(!runner.spanKey().minor);
    // The same span again: nothing is looked for anew.
    runner.analyseSpanKey(0.0, 12000.0);
    QVERIFY(!runner.spanKeyPending());
    QCOMPARE(runner.spanKey().tonicName(), QStringLiteral("C"));

    runner.clearSpanKey();
    QVERIFY(!runner.hasSpan() && !runner.spanKey().known());
    runner.clear();
    QVERIFY(!runner.key().known() && !runner.keyPending());
}

QTEST_GUILESS_MAIN(TestAnalysis)
#include "test_analysis.moc"
