// The recording's analyses as the session follows them, without a window: what Loop Next Bar
// and Tune to A440 say when there are no bars or no tuning to go by.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "core/analysis/recordinganalyses.h"
#include "core/session/recordingsession.h"
#include "wavbytes.h"

namespace {

// Asks RecordingAnalyses for a bar loop and for a tuning when neither can be had, and compares the
// texts sent through its message signal. Each test row builds its own session and analyses, so
// rows share only the two files that initTestCase writes. Results arrive later through the event
// loop, and a row's flag decides whether the request comes before or after them. A refusal must
// also leave the session's selection, cursor and pitch as they were.
constexpr int rate = 8000;

// Mono 16-bit: 3 s of silence, which has no pitch and no beats.
QByteArray silenceWav()
{
    // 3 s * 8000 samples * 2 bytes gives 48000 zero bytes.
    return wavbytes::simpleWav(1, rate, 16, QByteArray(3 * rate * 2, '\0'));
}

} // namespace

class TestRecordingAnalyses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loopBarWithoutBars_data();
    void loopBarWithoutBars();
    void tuneWithoutTuning_data();
    void tuneWithoutTuning();

private:
    QString path(const QString &kind) const;
    // Removed with its files when the test object goes, so nothing has to be cleaned up by hand.
    QTemporaryDir dir;
};

void TestRecordingAnalyses::initTestCase()
{
    QVERIFY(dir.isValid());
    // The base name must match the word used in the data rows, since path() only adds ".wav" to
    // it.
    QVERIFY(wavbytes::writeBytes(dir.filePath("silence.wav"), silenceWav()));
    // A WAV header over bytes that are not one.
    QVERIFY(wavbytes::writeBytes(dir.filePath("broken.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunk", 16)));
}

QString TestRecordingAnalyses::path(const QString &kind) const
{
    // Without the check, an empty kind would name a file ".wav" in the folder instead of showing
    // no recording.
    return kind.isEmpty() ? QString() : dir.filePath(kind + QStringLiteral(".wav"));
}

void TestRecordingAnalyses::loopBarWithoutBars_data()
{
    QTest::addColumn<QString>("recording");
    QTest::addColumn<bool>("waitForBeats");
    QTest::addColumn<QString>("said");
    QTest::newRow("none shown") << "" << false << "The recording has too few beats to make bars of.";
    // Relies on loopBar() being called before the event loop runs again, while the result is still
    // outstanding.
    QTest::newRow("beats being found") << "silence" << false << "The beats of the recording are still being found.";
    QTest::newRow("no beats found") << "silence" << true << "The recording has too few beats to make bars of.";
}

void TestRecordingAnalyses::loopBarWithoutBars()
{
    QFETCH(QString, recording);
    QFETCH(bool, waitForBeats);
    QFETCH(QString, said);
    RecordingSession session;
    // The length goes first, as the session limits the cursor to it.
    session.setLengthMs(3000.0);
    session.setCursorMs(1000.0);
    RecordingAnalyses analyses(&session);
    QSignalSpy beats(&analyses, &RecordingAnalyses::beatsChanged);
    analyses.showRecording(path(recording));
    if (waitForBeats)
        QTRY_VERIFY_WITH_TIMEOUT(analyses.beats(), 30000);
    // Spied on only after the wait, so that the single message counted is the answer to loopBar().
    QSignalSpy messages(&analyses, &RecordingAnalyses::message);
    QSignalSpy looped(&analyses, &RecordingAnalyses::barLooped);
    analyses.loopBar(1);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), said);
    QVERIFY(looped.isEmpty());
    QVERIFY(!session.hasSelection());
    QCOMPARE(session.cursorMs(), 1000.0);
}

void TestRecordingAnalyses::tuneWithoutTuning_data()
{
    QTest::addColumn<QString>("recording");
    QTest::addColumn<bool>("askedAtOnce");
    QTest::addColumn<QStringList>("said");
    const QString waiting = QStringLiteral("Tune to A440: waiting for the tuning of the recording\u2026");
    const QString unpitched =
        QStringLiteral("Tune to A440: the recording has too little pitched sound to tell its tuning.");
    QTest::newRow("no pitched sound") << "silence" << false << QStringList{unpitched};
    // An early request is answered twice: at once that it waits, then with the outcome.
    QTest::newRow("no pitched sound, asked before it was known") << "silence" << true
                                                                 << QStringList{waiting, unpitched};
    QTest::newRow("unreadable, asked before it was known")
        << "broken" << true
        << QStringList{waiting, QStringLiteral("Tune to A440: the tuning of the recording could not be found.")};
}

void TestRecordingAnalyses::tuneWithoutTuning()
{
    QFETCH(QString, recording);
    QFETCH(bool, askedAtOnce);
    QFETCH(QStringList, said);
    RecordingSession session;
    RecordingAnalyses analyses(&session);
    QSignalSpy messages(&analyses, &RecordingAnalyses::message);
    QSignalSpy tuned(&analyses, &RecordingAnalyses::tuned);
    analyses.showRecording(path(recording));
    // Holds for the broken file too: its failure is reported later, not from within
    // showRecording().
    QVERIFY(analyses.tuningPending());
    if (askedAtOnce)
        analyses.tuneToA440();
    QTRY_VERIFY_WITH_TIMEOUT(!analyses.tuningPending(), 30000);
    if (!askedAtOnce)
        analyses.tuneToA440();
    // The count is waited for as well, so the last message may come after the pending state has
    // ended.
    QTRY_COMPARE_WITH_TIMEOUT(messages.count(), said.size(), 30000);
    for (int i = 0; i < said.size(); ++i)
        QCOMPARE(messages.at(i).at(0).toString(), said.at(i));
    QVERIFY(tuned.isEmpty());
    QCOMPARE(session.settings().pitch, 0.0);
    // Asked once, done once: the tuning found later asks nothing more.
    analyses.showRecording(path(recording));
    QTRY_VERIFY_WITH_TIMEOUT(!analyses.tuningPending(), 30000);
    // For the broken file the count stays at 2; a request still remembered would add a third
    // message.
    QCOMPARE(messages.count(), said.size());
}

QTEST_GUILESS_MAIN(TestRecordingAnalyses)
#include "test_recordinganalyses.moc"
