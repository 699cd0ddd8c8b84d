// A whole session in the real window: open, edits, undo and redo, paste, speed and
// pitch, Save As in every format. Nothing of the user's is touched, every state the
// history points to stays loadable, and closing leaves only other processes' files.
#include "robustfixtures.h"

#include <QCryptographicHash>

#include "core/view/controlmapping.h"

using namespace robust;

// One long scenario drives the main window through its actions and compares files on disk after
// each step. Each edit makes a numbered state with its own file, whose hash and duration are noted
// at once and checked again after later edits, undo, redo and export. The order matters: each
// expected state number builds on the steps before it, and the exported sound is derived from
// state 4. The window is closed before the workspace is listed, as that is when its files are
// removed.
class TestWholeSession : public QObject
{
    Q_OBJECT

private slots:
    void nothingLost();
};

// A digest is kept for each state in place of the whole audio, which is enough to notice any
// changed byte.
static QByteArray hashOf(const QString &path)
{
    return QCryptographicHash::hash(wavbytes::readBytes(path), QCryptographicHash::Sha256);
}

void TestWholeSession::nothingLost()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString original = dir.filePath("my take.wav");
    const QByteArray tags = wavbytes::infoList({{"INAM", QByteArray("Take one\0", 9)}, {"IART", QByteArray("Me\0", 3)}});
    const QByteArray originalBytes = wavbytes::riff(wavbytes::chunk("fmt ", wavbytes::fmtData(1, 1, 8000, 16))
                                                    + wavbytes::chunk("LIST", tags)
                                                    + wavbytes::chunk("data", pcm16(6)));
    QVERIFY(wavbytes::writeBytes(original, originalBytes));
    // Taken before the window opens the file, so that even a rewrite with identical bytes would
    // show in the time.
    const QDateTime originalTime = QFileInfo(original).lastModified();

    auto *window = new MainWindow;
    MainWindow &w = *window;
    MainWindowForm *ui = Access::ui(w);
    const QString workspace = fixtures::tempFolder(w);
    const QString own = QString::number(Access::processId(w)) + "_";
    // Another instance's file of today and a hidden one.
    QVERIFY(wavbytes::writeBytes(workspace + "/1_0.wav", "another instance"));
    // Neither file may be touched. The number in front of the first name is a process id, and
    // process 1 is running, so its file counts as in use.
    QVERIFY(wavbytes::writeBytes(workspace + "/.keep", ""));

    QVERIFY(openShown(w, original));
    QVERIFY(ui->action_View_File_Info->isEnabled());

    // What each state held when it was made: the history must give it back unchanged.
    QMap<int, QByteArray> stateHash;
    QMap<int, int> stateDuration;
    // Must be called right after an edit, while its state is the current one. A later call for the
    // same number replaces the old entry, which is how the second state 3 takes over from the
    // cropped one.
    auto noteState = [&] {
        const int n = Access::recordingSession(w)->editState();
        QCOMPARE(Access::currentWavPath(w), fixtures::editStateFileName(w, n));
        stateHash[n] = hashOf(Access::currentWavPath(w));
        stateDuration[n] = fixtures::durationMs(w);
    };
    noteState();

    select(w, 0.1, 0.2);
    ui->action_Delete_Selection->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 1);
    noteState();

    select(w, 0.5, 0.6);
    ui->action_Copy->trigger();
    // The test waits for the action to become enabled, running the event loop meanwhile, as
    // triggering a disabled action does nothing.
    QTRY_VERIFY(ui->action_Paste->isEnabled());
    Access::recordingSession(w)->setCursorMs(msAtFraction(w, 0.3));
    ui->action_Paste->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 2);
    noteState();

    select(w, 0.2, 0.8);
    ui->action_Crop_to_Selection->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 3);
    noteState();

    ui->action_Undo->trigger();
    ui->action_Undo->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 1);
    ui->action_Redo->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 2);
    // Going back and forth must lead to the very bytes that the first paste produced.
    QCOMPARE(hashOf(Access::currentWavPath(w)), stateHash[2]);

    // A new edit after undo replaces the redo branch.
    Access::recordingSession(w)->setCursorMs(msAtFraction(w, 0.0));
    ui->action_Paste->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 3);
    // State 3 now names the new paste. The crop that had the number cannot be reached any more, so
    // Redo has to be off.
    QVERIFY(!ui->action_Redo->isEnabled());
    noteState();

    select(w, 0.4, 0.5);
    ui->action_Cut->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 4);
    noteState();
    // Four labels for states 1 to 4; state 0 is the opened recording and has none. The crop is
    // missing because its branch was replaced.
    QCOMPARE(Access::recordingSession(w)->editLabels(), QStringList({"Delete", "Paste", "Paste", "Cut"}));
    QCOMPARE(boxText(w), QString());

    // Speed and pitch, by the real processor.
    moveSlider(ui->horizontalSliderPlayback, speedSliderForPercent(75));
    QVERIFY(usable(w));
    moveSlider(ui->horizontalSliderPitch, 2);
    QVERIFY(usable(w));
    QCOMPARE(boxText(w), QString());
    const QString processed = Access::session(w)->heardPath();
    // The processed sound is a file of its own, made from state 4, so the state's file stays as it
    // was.
    QVERIFY(fixtures::isRunFile(w, processed, "_p_", 4));
    // At 75 percent speed the sound lasts 1 / 0.75 times as long: 3 seconds become 4. The pitch
    // change must leave the duration alone.
    const double heard = stateDuration[4] / 1000.0 / 0.75;
    QVERIFY(qAbs(fixtures::durationOf(processed) - heard) < 0.2);

    // What is heard, saved in all three formats.
    const QString saved = dir.filePath("saved");
    saveAs(w, wavFilter, saved);
    saveAs(w, mp3Filter, saved);
    saveAs(w, aiffFilter, saved);
    QCOMPARE(boxText(w), QString());
    // Saving as WAV must give exactly the processed file. The other two formats are encoded, so
    // only their durations are compared, with 0.2 s to spare.
    QCOMPARE(wavbytes::readBytes(saved + ".wav"), wavbytes::readBytes(processed));
    for (const QString &ext : {".mp3", ".aiff"})
        QVERIFY2(qAbs(fixtures::durationOf(saved + ext) - heard) < 0.2, qPrintable(ext));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"my take.wav", "saved.aiff", "saved.mp3", "saved.wav"}));

    // Every state the history points to, unchanged, through undo and redo.
    for (int n = 0; n <= 4; ++n)
        QVERIFY2(hashOf(fixtures::editStateFileName(w, n)) == stateHash[n], qPrintable(QString::number(n)));
    // Walks down from state 4 to 0 and then up again. No step is triggered at either end, so each
    // pass stops on a valid state.
    for (int n = 4; n >= 0; --n) {
        QCOMPARE(Access::recordingSession(w)->editState(), n);
        QCOMPARE(Access::currentWavPath(w), fixtures::editStateFileName(w, n));
        QCOMPARE(fixtures::durationMs(w), stateDuration[n]);
        if (n > 0)
            ui->action_Undo->trigger();
    }
    QVERIFY(!ui->action_Undo->isEnabled());
    for (int n = 0; n <= 4; ++n) {
        QCOMPARE(Access::recordingSession(w)->editState(), n);
        QCOMPARE(fixtures::durationMs(w), stateDuration[n]);
        QCOMPARE(hashOf(Access::currentWavPath(w)), stateHash[n]);
        if (n < 4)
            ui->action_Redo->trigger();
    }
    QCOMPARE(boxText(w), QString());

    // The user's file was only ever read.
    QCOMPARE(wavbytes::readBytes(original), originalBytes);
    QCOMPARE(QFileInfo(original).lastModified(), originalTime);

    // Closing has to succeed and comes before the delete, because it triggers the cleanup that is
    // checked next.
    QVERIFY(w.close());
    delete window;
    QStringList left = QDir(workspace).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, QStringList({".keep", "1_0.wav"}));
    // Looks for the id with its underscore, so that a longer id with the same first digits would
    // not count as this process's own.
    for (const QString &name : left)
        QVERIFY(!name.startsWith(own));
}

QTEST_MAIN(TestWholeSession)
#include "test_wholesession.moc"
