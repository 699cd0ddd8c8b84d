// The note strip on generated tones: each in its own row, at its own time; the stretch in
// view made first; the strip shown kept until the next one covers the view, and a finished
// one kept for its edit state.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "core/analysis/monosignal.h"
#include "core/analysis/notename.h"
#include "core/analysis/notestrip.h"
#include "core/analysis/notestriprunner.h"
#include "wavbytes.h"

namespace {

// 16-bit WAV of channels, a sine of hz (0: silence) from startS to the end, 5 ms ramps.
bool writeTone(const QString &path, int rate, int channels, double hz, double seconds, double startS = 0.0)
{
    // Samples are gathered frame by frame in memory and wrapped in a WAV header at the end, so
    // zero seconds gives a header with no samples, which emptyStrip uses.
    QByteArray data;
    const int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // The gain climbs from 0 to 1 over the 5 ms after startS and falls back over the last 5
        // ms; at startS + 0.0025 it is 0.5. Before startS the quotient is negative and clamps to
        // 0. A hard edge would click and spread energy into other rows.
        const double ramp = qBound(0.0, std::min((t - startS) / 0.005, (seconds - t) / 0.005), 1.0);
        // Phase counts from startS, so the sine begins at zero wherever it starts. The peak is 0.5
        // * 32000 = 16000, about -6.2 dB below the 16-bit full scale of 32768, which toneInItsRow
        // relies on.
        const double v = hz > 0.0 && t >= startS ? 0.5 * ramp * std::sin(2 * M_PI * hz * (t - startS)) : 0.0;
        for (int c = 0; c < channels; ++c)
            data += wavbytes::le16(quint16(qint16(std::lround(v * 32000.0))));
    }
    return wavbytes::writeBytes(path, wavbytes::simpleWav(quint16(channels), quint32(rate), 16, data));
}

// The whole strip, waited for.
std::shared_ptr<const NoteStrip> stripOf(NoteStripRunner *runner, const QString &path)
{
    // The spy is made before compute(), which may report a kept strip or an empty one before it
    // returns. The isEmpty() test below then skips a wait that would only run into its timeout.
    QSignalSpy finished(runner, &NoteStripRunner::finished);
    runner->compute(path, 0.0, 1.0);
    if (finished.isEmpty() && !finished.wait(30000))
        return nullptr;
    return runner->strip();
}

QString rowName(int row)
{
    // A negative row means no loudest row, so a silent column fails a comparison with a readable
    // word instead of the name of some note.
    if (row < 0)
        return QStringLiteral("none");
    // Rows count semitones up from lowestNote, and note 69 is A4 at 440 Hz. Row 69 - lowestNote
    // therefore has exponent 0 and names A4; one row higher is 440 * 2^(1/12), about 466.2 Hz.
    return nameNote(440.0 * std::pow(2.0, (NoteStrip::lowestNote + row - 69) / 12.0)).name;
}

} // namespace

// Each test makes its own NoteStripRunner, so a strip kept by one cannot serve another. They share
// just the folder.
class TestNoteStrip : public QObject
{
    Q_OBJECT

private slots:
    void toneInItsRow_data();
    void toneInItsRow();
    void onsetInItsColumn_data();
    void onsetInItsColumn();
    void viewMadeFirst();
    void oldStripKeptUntilNewCoversView();
    void unreadableFileHasNoStrip();
    void emptyStrip_data();
    void emptyStrip();
    void readerMatchesStream_data();
    void readerMatchesStream();

private:
    // Removed with its files when the test object goes. File names carry the test's name or its
    // values, so that tests don't overwrite one another's recordings.
    QTemporaryDir dir;
};

void TestNoteStrip::toneInItsRow_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("note");
    QTest::addRow("440 Hz, 44.1 kHz stereo") << 440.0 << 44100 << 2 << "A4";
    QTest::addRow("880 Hz, 44.1 kHz stereo") << 880.0 << 44100 << 2 << "A5";
    QTest::addRow("261.6 Hz, 44.1 kHz stereo") << 261.63 << 44100 << 2 << "C4";
    QTest::addRow("440 Hz, 8 kHz mono") << 440.0 << 8000 << 1 << "A4";
    QTest::addRow("440 Hz, 96 kHz mono") << 440.0 << 96000 << 1 << "A4";
    // This row and the next sit at the two ends of the strip, where a row index off by one would
    // leave the range or name a neighbour.
    QTest::addRow("lowest row, C2") << 65.41 << 22050 << 1 << "C2";
    QTest::addRow("highest row, C7") << 2093.0 << 48000 << 2 << "C7";
}

void TestNoteStrip::toneInItsRow()
{
    QFETCH(double, hz);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(QString, note);
    // Pitch and rate together differ in every data row, so each gets its own file.
    const QString path = dir.filePath(QStringLiteral("tone-%1-%2.wav").arg(hz).arg(rate));
    QVERIFY(writeTone(path, rate, channels, hz, 2.0));
    NoteStripRunner runner;
    const std::shared_ptr<const NoteStrip> strip = stripOf(&runner, path);
    QVERIFY(strip);
    QVERIFY(strip->complete());
    // A last partial hop still gets a column: were the hop 0.03 s, 2.0 s would be 66.7 hops and so
    // 67 columns.
    QCOMPARE(strip->columnCount(), qint64(std::ceil(2.0 / strip->hopSeconds())));
    // Every column away from the ends, where the window holds the tone alone.
    const qint64 first = qint64(0.5 / strip->hopSeconds());
    const qint64 last = qint64(1.5 / strip->hopSeconds());
    for (qint64 c = first; c <= last; ++c)
        QCOMPARE(rowName(strip->loudestRow(c)), note);
    // Half of full scale reads near -6 dB: the scale is that of the file, not of the strip.
    const int row = strip->loudestRow(first);
    // Levels run in equal dB steps from 0 at floorDb to 255 at 0 dB. Were the floor -60 dB, level
    // 230 would read as -60 * (1 - 230 / 255), about -5.9 dB.
    const double db = NoteStrip::floorDb * (1.0 - strip->level(first, row) / 255.0);
    QVERIFY2(db > -9.0 && db < -3.0, qPrintable(QString::number(db)));
}

void TestNoteStrip::onsetInItsColumn_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("startS");
    QTest::addRow("44.1 kHz, at 1.5 s") << 44100 << 1.5;
    QTest::addRow("8 kHz, at 0.7 s") << 8000 << 0.7;
    QTest::addRow("48 kHz, at 12.3 s, in a later chunk") << 48000 << 12.3;
}

void TestNoteStrip::onsetInItsColumn()
{
    QFETCH(int, rate);
    QFETCH(double, startS);
    const QString path = dir.filePath(QStringLiteral("onset-%1-%2.wav").arg(rate).arg(startS));
    // One second of tone follows the onset, so the steady column taken half a second into it is
    // clear of both ramps.
    QVERIFY(writeTone(path, rate, 1, 440.0, startS + 1.0, startS));
    NoteStripRunner runner;
    const std::shared_ptr<const NoteStrip> strip = stripOf(&runner, path);
    QVERIFY(strip);
    // The A4 row reaches half its level (in dB above the floor) where the column's window is
    // centred on the onset, give or take a hop: the strip is in step with the waveform.
    const int a4 = 69 - NoteStrip::lowestNote;
    const qint64 steady = qint64((startS + 0.5) / strip->hopSeconds());
    // Half is taken of the tone's own level, so the search needs no fixed threshold. If the row
    // stayed silent this would be 0, the loop would stop at column 0, and the time check would
    // fail against startS.
    const int half = strip->level(steady, a4) / 2;
    qint64 c = 0;
    while (c < steady && strip->level(c, a4) < half)
        ++c;
    const double heardS = strip->secondsOfColumn(c);
    // Columns lie a hop apart, so the first one over the threshold can come up to a hop late; the
    // extra half hop covers rounding to a column.
    QVERIFY2(std::abs(heardS - startS) <= 1.5 * strip->hopSeconds(),
             qPrintable(QString("%1 s for %2 s").arg(heardS).arg(startS)));
}

void TestNoteStrip::viewMadeFirst()
{
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    QVERIFY(writeTone(path, 8000, 1, 440.0, 80.0));
    NoteStripRunner runner;
    QSignalSpy changed(&runner, &NoteStripRunner::stripChanged);
    // The view lies far from the start of an 80 s recording, so making chunks in file order would
    // finish chunk 0 first and fail the check below.
    runner.compute(path, 60.0, 65.0);
    // wait() counts signals from here on, so this relies on the news coming through the event loop
    // and not from inside compute().
    QVERIFY(changed.wait(30000));
    // Shown once the view is there, before the start of the recording is.
    const std::shared_ptr<const NoteStrip> strip = runner.strip();
    QVERIFY(strip);
    QVERIFY(strip->chunkCount() > 4);
    QVERIFY(strip->covers(60.0, 65.0));
    QVERIFY(!strip->chunkDone(0));
    QVERIFY(!strip->complete());
    // Made while the strip is known to be incomplete and before the event loop runs again, so the
    // finished signal cannot have slipped by.
    QSignalSpy finished(&runner, &NoteStripRunner::finished);
    QVERIFY(finished.wait(30000));
    // The same object turns complete: the strip is filled in place while others hold it, and the
    // runner doesn't swap in another at the end.
    QVERIFY(strip->complete());
    QCOMPARE(runner.strip(), strip);
}

void TestNoteStrip::oldStripKeptUntilNewCoversView()
{
    const QString a = dir.filePath(QStringLiteral("state-a.wav"));
    const QString b = dir.filePath(QStringLiteral("state-b.wav"));
    QVERIFY(writeTone(a, 8000, 1, 440.0, 3.0));
    QVERIFY(writeTone(b, 8000, 1, 880.0, 4.0));
    NoteStripRunner runner;
    const std::shared_ptr<const NoteStrip> first = stripOf(&runner, a);
    QVERIFY(first);

    // Both spies are made after the first strip is done, so they count signals for b alone.
    QSignalSpy changed(&runner, &NoteStripRunner::stripChanged);
    QSignalSpy finished(&runner, &NoteStripRunner::finished);
    runner.compute(b, 0.0, 1.0);
    // No event loop has run since compute(), so nothing of b can be shown yet and the strip of a
    // must still be there.
    QCOMPARE(runner.strip(), first);
    QVERIFY(changed.wait(30000));
    const std::shared_ptr<const NoteStrip> second = runner.strip();
    QVERIFY(second && second != first);
    QVERIFY(second->covers(0.0, 1.0));
    // finished may have arrived during the wait for changed, so its count is looked at first;
    // waiting for a second one would time out.
    QVERIFY(finished.count() > 0 || finished.wait(30000));
    QCOMPARE(rowName(second->loudestRow(second->columnCount() / 2)), QString("A5"));

    // Back to the first state (an Undo): its strip at once, made no more.
    changed.clear();
    // The signal must come from within this call, since the count is read with no event loop in
    // between. Clearing the spy first leaves out the signals for b.
    runner.compute(a, 0.0, 1.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(runner.strip(), first);
    QVERIFY(!runner.busy());

    // The same file written anew (an edit after the Undo) is made anew.
    QVERIFY(writeTone(a, 8000, 1, 261.63, 3.5));
    const std::shared_ptr<const NoteStrip> third = stripOf(&runner, a);
    // The path is the same but the content and length are not, so a strip kept by path alone would
    // fail here. first is still held, so its address cannot be reused and the pointers are a fair
    // comparison.
    QVERIFY(third && third != first);
    QCOMPARE(rowName(third->loudestRow(third->columnCount() / 2)), QString("C4"));
}

void TestNoteStrip::unreadableFileHasNoStrip()
{
    const QString path = dir.filePath(QStringLiteral("not-a-wav.wav"));
    QVERIFY(wavbytes::writeBytes(path, wavbytes::pattern(5000)));
    NoteStripRunner runner;
    runner.compute(path, 0.0, 1.0);
    // Polls busy() instead of waiting for finished, so the test doesn't depend on which signal a
    // failure sends.
    QTRY_VERIFY(!runner.busy());
    QVERIFY(!runner.strip());
}

void TestNoteStrip::emptyStrip_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("seconds");
    QTest::addRow("no samples") << 44100 << 0.0;
    QTest::addRow("one sample") << 8000 << 1.0 / 8000;
    // C7 is 2093 Hz and needs a rate above 4186 Hz; 4000 Hz holds nothing over 2000 Hz.
    QTest::addRow("below twice C7") << 4000 << 1.0;
    QTest::addRow("a rate of 1 Hz") << 1 << 5.0;
}

// Shown at once, with no columns, and nothing made for it.
void TestNoteStrip::emptyStrip()
{
    QFETCH(int, rate);
    QFETCH(double, seconds);
    const QString path = dir.filePath(QStringLiteral("empty-%1-%2.wav").arg(rate).arg(seconds));
    QVERIFY(writeTone(path, rate, 2, 440.0, seconds));
    NoteStripRunner runner;
    const std::shared_ptr<const NoteStrip> strip = stripOf(&runner, path);
    QVERIFY(strip);
    QVERIFY(strip->complete());
    // Among these rows just the single sample at 8000 Hz expects a column: 1/8000 s is part of a
    // hop and rounds up to one. With no samples, or at a rate under minimumRate, the count is 0.
    QCOMPARE(strip->columnCount(), qint64(rate >= NoteStrip::minimumRate && seconds > 0.0 ? 1 : 0));
    QVERIFY(!runner.busy());
}

void TestNoteStrip::readerMatchesStream_data()
{
    // first and count are positions in the signal as read, after any halving of the rate, not
    // frames of the file.
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("count");
    QTest::addRow("halved, from 0") << 44100 << qint64(0) << qint64(1000);
    QTest::addRow("halved, odd start") << 44100 << qint64(777) << qint64(313);
    QTest::addRow("halved, before the start") << 48000 << qint64(-50) << qint64(200);
    // One second at 44.1 kHz halves to 22050 samples, so of the 500 asked for from 21900 the first
    // 150 exist and 350 lie past the end.
    QTest::addRow("halved, past the end") << 44100 << qint64(21900) << qint64(500);
    QTest::addRow("as it is, within") << 8000 << qint64(1234) << qint64(567);
    // Covers 10 samples before the start, all 8000 of the recording and 990 after it.
    QTest::addRow("as it is, across both ends") << 8000 << qint64(-10) << qint64(9000);
}

void TestNoteStrip::readerMatchesStream()
{
    QFETCH(int, rate);
    QFETCH(qint64, first);
    QFETCH(qint64, count);
    const QString path = dir.filePath(QStringLiteral("reader-%1.wav").arg(rate));
    // At 1234.5 Hz neighbouring samples differ by up to about 0.17 even at the halved 44.1 kHz
    // rate, so a read shifted by one sample stands far outside the tolerance.
    QVERIFY(writeTone(path, rate, 2, 1234.5, 1.0));
    MonoSignal whole;
    QString reason;
    QVERIFY2(readMonoSignal(path, &whole, &reason), qPrintable(reason));
    MonoReader reader;
    QVERIFY2(reader.open(path, &reason), qPrintable(reason));
    // Rate and length are compared first: positions in the two signals mean the same moment only
    // if these agree.
    QCOMPARE(reader.sampleRate(), whole.sampleRate);
    QCOMPARE(reader.sampleCount(), qint64(whole.samples.size()));
    std::vector<float> part;
    QVERIFY2(reader.read(first, count, &part, &reason), qPrintable(reason));
    QCOMPARE(qint64(part.size()), count);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = first + i;
        // Outside the recording the reader has to fill with zeros and keep the full count, so
        // callers can ask for a stretch over either end.
        const float expected = at >= 0 && at < qint64(whole.samples.size()) ? whole.samples[size_t(at)] : 0.0f;
        QVERIFY2(std::abs(part[size_t(i)] - expected) < 1e-6f, qPrintable(QString("sample %1").arg(at)));
    }
}

// No display is needed, but there is still an application object with an event loop, which the
// signal waits above depend on.
QTEST_GUILESS_MAIN(TestNoteStrip)
#include "test_notestrip.moc"
