// Delete, crop, cut, copy, paste, undo and redo through the main window, checked
// byte by byte on the state files they leave in the workspace.
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QMimeData>

#include <csignal>
#include <sys/resource.h>

#include "gui/mainwindow/mainwindow.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"

using namespace wavbytes;
// The input is one second long, so in Access::select and placeCursor x - 40 is also its
// time in ms.
using Access = MainWindowTestAccess;

namespace {

// The explicit size 6 keeps the terminating NUL, matching the length written before it. The chunk
// body is 18 bytes, an even number, so no RIFF pad byte is involved.
const QByteArray listData = QByteArray("INFOINAM") + le32(6) + QByteArray("Scale\0", 6);
// Two channels of 16 bits make a frame of 4 bytes. The byte offsets expected in the tests are
// therefore multiples of 4.
const QByteArray stereoFmt = chunk("fmt ", fmtData(1, 2, 44100, 16));

// 16-bit stereo at 44100 Hz with a LIST chunk before the data and one after it.
QByteArray stereoFile(const QByteArray &data)
{
    // With a chunk on either side of the data, a byte comparison of the whole file also shows
    // whether an edit dropped, moved or altered what surrounds the samples.
    return riff(stereoFmt + chunk("LIST", listData) + chunk("data", data) + chunk("LIST", listData));
}

// Builds the 16 bytes that precede the samples in a clipboard payload: four 32-bit values, the
// first of them 1 in all payloads here.
QByteArray payloadHeader(quint32 channels, quint32 rate, quint32 bits)
{
    return le32(1) + le32(channels) + le32(rate) + le32(bits);
}

QByteArray clipboardPayload()
{
    // mimeData() may return null. That case yields an empty array, the same as a clipboard without
    // this format, so a caller comparing payloads simply sees a mismatch.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime ? mime->data("trdvx") : QByteArray();
}

void putOnClipboard(const QByteArray &payload)
{
    // The clipboard takes ownership of the object in setMimeData, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setData("trdvx", payload);
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

// Writes beyond `bytes` fail in this process, as on a full disk, while in scope.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, so whatever else is written to a file while the
    // object lives is bound by it too. Keep its scope down to the step that is to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns
        // the error EFBIG instead, which the code under test can report. The signal stays ignored
        // after the object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit keeps its value, so the destructor can
        // raise the soft one again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved {};
};

} // namespace

// Each test opens its own window on the recording made in initTestCase, drives it through the menu
// actions, and then compares the state files, the session and the action texts. State n is the
// recording after n edits, with state 0 as opened. The state file names and the clipboard are
// shared by the tests, so init() has to empty both in between.
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void selectionEdits_data();
    void selectionEdits();
    void selectAllCopiesEverything();
    void copyAndCut();
    void pasteInsertsAtThePlayhead();
    void pasteOfForeignPayloads_data();
    void pasteOfForeignPayloads();
    void undoAndRedo();
    void newEditDropsTheRedoTail();
    void failedWriteKeepsTheRedoTail();
    void unreadableStatesRecordNothing();
    void secondRecordingStartsAFreshHistory();

private:
    void open(MainWindow &w, const QString &path);
    void expectHistory(MainWindow &w, const QStringList &labels, int index, const QString &undo, bool undoOn,
                       const QString &redo, bool redoOn);

    QTemporaryDir dir;
    QString second;
    // The samples of the input alone, without headers. Expected states are put together from
    // slices of it and wrapped by stereoFile().
    QByteArray data;
    QString input;
};

void TestEditing::initTestCase()
{
    QVERIFY(dir.isValid());
    // 176400 bytes are 44100 frames of 4 bytes, exactly one second at 44100 Hz. The time and
    // offset arithmetic of the tests depends on this length.
    data = pattern(176400);
    input = dir.filePath("scale.wav");
    QVERIFY(writeBytes(input, stereoFile(data)));
    second = dir.filePath("other.wav");
    // Differs from the input in length (2000 frames, about 45 ms) and has no LIST chunks, so its
    // states cannot be mistaken for those of the first recording.
    QVERIFY(writeBytes(second, simpleWav(2, 44100, 16, pattern(8000, 7))));
}

void TestEditing::init()
{
    // copyAndCut expects Paste to be disabled at first, which audio left over from an earlier test
    // would prevent.
    QGuiApplication::clipboard()->clear();
    // Every window of this process uses the same state file names.
    QDir workspace(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/TRDVX");
    // Leftover files would break the checks that a state was not written, and the file count in
    // failedWriteKeepsTheRedoTail. A folder that does not exist yet lists no names, so the loop
    // passes over it.
    for (const QString &name : workspace.entryList(QDir::Files))
        QVERIFY(workspace.remove(name));
}

// Opens a recording and checks that the window works on the state 0 file in the workspace instead
// of the file opened. The message box text is cleared last, so that a later check sees only what
// the tested step reported.
void TestEditing::open(MainWindow &w, const QString &path)
{
    fixtures::openFile(w, path);
    QCOMPARE(Access::currentWavPath(w), fixtures::editStateFileName(w, 0));
    Access::messageBox(w).setText(QString());
}

// Checks the history in the session, the file shown and both menu actions together. The labels
// list the edits including undone ones, so index may be smaller than their number: with Delete and
// Crop recorded and index 1, Undo names Delete and Redo names Crop. A failed comparison returns
// from this helper only, and the calling test runs on.
void TestEditing::expectHistory(MainWindow &w, const QStringList &labels, int index, const QString &undo, bool undoOn,
                                const QString &redo, bool redoOn)
{
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(Access::recordingSession(w)->editLabels(), labels);
    QCOMPARE(Access::recordingSession(w)->editState(), index);
    QCOMPARE(Access::currentWavPath(w), fixtures::editStateFileName(w, index));
    QCOMPARE(ui->action_Undo->text(), undo);
    QCOMPARE(ui->action_Undo->isEnabled(), undoOn);
    QCOMPARE(ui->action_Redo->text(), redo);
    QCOMPARE(ui->action_Redo->isEnabled(), redoOn);
}

void TestEditing::selectionEdits_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<double>("cursorAfter");

    // The same call as in initTestCase, so slices of d equal slices of the input's samples.
    const QByteArray d = pattern(176400);
    // Fractions 0.123 and 0.5: start 21697 lowered to 21696, end 88200. The cursor at 260 ms
    // keeps its time after a delete, clamped to the new length; a crop puts it at time 0.
    QTest::newRow("delete") << 163.0 << 540.0 << false << d.left(21696) + d.mid(88200) << 260.0;
    // The crop keeps exactly what the delete removes: 88200 - 21696 = 66504 bytes, or 16626
    // frames.
    QTest::newRow("crop") << 163.0 << 540.0 << true << d.mid(21696, 66504) << 0.0;
    // 5424 frames are left: 122 whole ms.
    QTest::newRow("end fraction 1.001") << 163.0 << 1041.0 << false << d.left(21696) << 122.0;
    // Narrower than one frame: a new state all the same.
    QTest::newRow("zero width delete") << 540.0 << 540.00001 << false << d << 260.0;
    // Both ends fall on byte 88200, so the crop leaves a data chunk of no bytes. This is still
    // recorded as an edit, and the second delete in selectionEdits() then runs on an empty
    // recording.
    QTest::newRow("zero width crop") << 540.0 << 540.00001 << true << QByteArray() << 0.0;
}

void TestEditing::selectionEdits()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, crop);
    QFETCH(QByteArray, expected);
    QFETCH(double, cursorAfter);

    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    // The last argument places the cursor at 300 - 40 = 260 ms, the time the expected cursor
    // values refer to.
    fixtures::select(w, start, end, 300.0);
    (crop ? ui->action_Crop_to_Selection : ui->action_Delete_Selection)->trigger();

    // The LIST chunks stay where they were; the RIFF size follows the data.
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 1)), stereoFile(expected));
    // The file the user opened must stay untouched, since edits go to the state files.
    QCOMPARE(readBytes(input), stereoFile(data));
    const QString label = crop ? "Crop" : "Delete";
    expectHistory(w, {label}, 1, "&Undo " + label, true, "&Redo", false);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), cursorAfter);
    // -1 means that nothing is selected. The edit drops the selection, and the four actions below,
    // which need one, are disabled with it.
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), -1.0);
    for (QAction *a : {ui->action_Delete_Selection, ui->action_Crop_to_Selection, ui->action_Copy, ui->action_Cut})
        QVERIFY(!a->isEnabled());
    QCOMPARE(ui->horizontalSliderPlayback->value(), 15);
    QCOMPARE(ui->horizontalSliderPitch->value(), 0);
    QVERIFY(Access::messageBox(w).text().isEmpty());

    // The state files are numbered on.
    fixtures::select(w, 163.0, 540.0, 300.0);
    // A second delete must go to a file of its own. It runs for each row, so it also covers states
    // whose length the first edit changed.
    ui->action_Delete_Selection->trigger();
    QVERIFY(QFileInfo::exists(fixtures::editStateFileName(w, 2)));
    QCOMPARE(Access::recordingSession(w)->editState(), 2);
}

void TestEditing::selectAllCopiesEverything()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    ui->action_Select_All->trigger();
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), 0.0);
    QCOMPARE(Access::recordingSession(w)->selectionEndMs(), 1000.0);
    QVERIFY(ui->action_Copy->isEnabled());
    // With the whole recording selected there is nothing outside the selection, and the actions
    // that would remove all or nothing of it are off. Copy alone remains.
    for (QAction *a : {ui->action_Delete_Selection, ui->action_Crop_to_Selection, ui->action_Cut})
        QVERIFY(!a->isEnabled());
    ui->action_Copy->trigger();
    // The payload holds the header and the bare samples. The LIST chunks of the file are not
    // copied.
    QCOMPARE(clipboardPayload(), payloadHeader(2, 44100, 16) + data);
    // Copy is no edit.
    QCOMPARE(Access::recordingSession(w)->editState(), 0);
    QVERIFY(!QFileInfo::exists(fixtures::editStateFileName(w, 1)));
}

void TestEditing::copyAndCut()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    // init() emptied the clipboard, so there is nothing to paste yet.
    QVERIFY(!ui->action_Paste->isEnabled());

    fixtures::select(w, 163.0, 540.0, 163.0);
    ui->action_Copy->trigger();
    const QByteArray payload = clipboardPayload();
    // The selection from 123 to 500 ms covers bytes 21696 to 88200, which is 66504 bytes after the
    // 16 of the header.
    QCOMPARE(payload.size(), 16 + 66504);
    QCOMPARE(payload, payloadHeader(2, 44100, 16) + data.mid(21696, 66504));
    // The wait runs the event loop, because the action may follow the clipboard's change
    // notification only after trigger() has returned.
    QTRY_VERIFY(ui->action_Paste->isEnabled());
    // Copying leaves the selection in place: 163 - 40 = 123 ms.
    QCOMPARE(Access::recordingSession(w)->selectionStartMs(), 123.0);

    // Another program puts text there: nothing to paste.
    QGuiApplication::clipboard()->setText("hello");
    QTRY_VERIFY(!ui->action_Paste->isEnabled());

    // Cut copies, then deletes, recorded as "Cut".
    fixtures::select(w, 163.0, 540.0, 163.0);
    ui->action_Cut->trigger();
    // The clipboard held text just before, so an equal payload can only have come from the cut
    // itself.
    QCOMPARE(clipboardPayload(), payload);
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 1)), stereoFile(data.left(21696) + data.mid(88200)));
    expectHistory(w, {"Cut"}, 1, "&Undo Cut", true, "&Redo", false);
    QTRY_VERIFY(ui->action_Paste->isEnabled());
}

void TestEditing::pasteInsertsAtThePlayhead()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    const QByteArray audio = pattern(4000, 100);
    putOnClipboard(payloadHeader(2, 44100, 16) + audio);

    // Fraction 0.5 of 176400 bytes: inserted at 88200.
    fixtures::placeCursor(w, 540.0);
    ui->action_Paste->trigger();
    const QByteArray pasted = data.left(88200) + audio + data.mid(88200);
    QCOMPARE(pasted.size(), 180400);
    const QByteArray file = readBytes(fixtures::editStateFileName(w, 1));
    QCOMPARE(file, stereoFile(pasted));
    // Bytes 4 to 7 hold the RIFF size, which counts the file without its first 8 bytes. It has to
    // grow with the pasted data.
    QCOMPARE(le32(quint32(file.size() - 8)), file.mid(4, 4));
    QCOMPARE(quint32(file.size()), quint32(stereoFile(data).size()) + 4000);
    expectHistory(w, {"Paste"}, 1, "&Undo Paste", true, "&Redo", false);
    // The cursor keeps its time, so it now stands at the start of the pasted audio.
    QCOMPARE(Access::recordingSession(w)->cursorMs(), 500.0);

    // At the start of the axis it goes in front; the clipboard is not used up. A
    // playhead beyond the end pastes at the end.
    fixtures::placeCursor(w, 40.0);
    ui->action_Paste->trigger();
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 2)), stereoFile(audio + pasted));
    fixtures::placeCursor(w, 5000.0);
    ui->action_Paste->trigger();
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 3)), stereoFile(audio + pasted + audio));
}

void TestEditing::pasteOfForeignPayloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("inserted");

    const QString mismatch = "Source and destination audio formats do not match.";
    const QByteArray stereo = payloadHeader(2, 44100, 16);
    QTest::newRow("mono into stereo") << payloadHeader(1, 44100, 16) + pattern(400) << mismatch << QByteArray();
    QTest::newRow("22050 Hz into 44100 Hz") << payloadHeader(2, 22050, 16) + pattern(400) << mismatch
                                            << QByteArray();
    QTest::newRow("0 bytes") << QByteArray() << QString() << QByteArray();
    // Too short to hold the 16-byte header, so its format cannot match and the mismatch is
    // reported. No bytes at all, as in the row above, are passed over silently.
    QTest::newRow("7 bytes") << stereo.left(7) << mismatch << QByteArray();
    QTest::newRow("16 bytes: header only") << stereo << QString() << QByteArray();
    // Three bytes are less than one 4-byte frame. Nothing is left after trimming to whole frames,
    // so no edit is recorded and no message appears.
    QTest::newRow("19 bytes: no whole frame") << stereo + "abc" << QString() << QByteArray();
    // The format is judged even when no samples follow: the same header in the matching format
    // gives no message.
    QTest::newRow("mono header only") << payloadHeader(1, 44100, 16) << mismatch << QByteArray();
    // Of the 10 bytes, two whole frames of 4 are inserted and the last 2 bytes are dropped.
    // Inserting them would shift all later samples against the frame grid.
    QTest::newRow("partial frame trimmed") << stereo + pattern(10) << QString() << pattern(8);
}

void TestEditing::pasteOfForeignPayloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, message);
    QFETCH(QByteArray, inserted);

    MainWindow w;
    open(w, input);
    putOnClipboard(payload);
    fixtures::placeCursor(w, 40.0);
    Access::ui(w)->action_Paste->trigger();

    QCOMPARE(Access::messageBox(w).text(), message);
    // An empty expectation means that the paste is no edit: no state file, no label, and both
    // actions still disabled.
    if (inserted.isEmpty()) {
        QVERIFY(!QFileInfo::exists(fixtures::editStateFileName(w, 1)));
        expectHistory(w, {}, 0, "&Undo", false, "&Redo", false);
    } else {
        QCOMPARE(readBytes(fixtures::editStateFileName(w, 1)), stereoFile(inserted + data));
        QCOMPARE(Access::recordingSession(w)->editState(), 1);
    }
}

void TestEditing::undoAndRedo()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Delete_Selection->trigger();
    const QByteArray state1 = readBytes(fixtures::editStateFileName(w, 1));
    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Crop_to_Selection->trigger();
    const QByteArray state2 = readBytes(fixtures::editStateFileName(w, 2));
    expectHistory(w, {"Delete", "Crop"}, 2, "&Undo Crop", true, "&Redo", false);
    QVERIFY(QFileInfo::exists(fixtures::editStateFileName(w, 0)));

    // Undo loads the earlier states and keeps the cursor's time.
    fixtures::placeCursor(w, 321.0);
    // The recording is now shorter than a second, so x - 40 is no longer its time in ms. The
    // cursor is read back from the session instead of being computed.
    const double cursor = Access::recordingSession(w)->cursorMs();
    // At 0 the comparisons below could not tell a kept cursor from one that was reset.
    QVERIFY(cursor > 0.0);
    ui->action_Undo->trigger();
    expectHistory(w, {"Delete", "Crop"}, 1, "&Undo Delete", true, "&Redo Crop", true);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), cursor);
    ui->action_Undo->trigger();
    expectHistory(w, {"Delete", "Crop"}, 0, "&Undo", false, "&Redo Delete", true);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), cursor);

    ui->action_Redo->trigger();
    expectHistory(w, {"Delete", "Crop"}, 1, "&Undo Delete", true, "&Redo Crop", true);
    ui->action_Redo->trigger();
    expectHistory(w, {"Delete", "Crop"}, 2, "&Undo Crop", true, "&Redo", false);
    QCOMPARE(Access::recordingSession(w)->cursorMs(), cursor);
    // The states themselves were never rewritten.
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 0)), stereoFile(data));
    // Undo and Redo only choose which state is shown. A rewritten file here would mean that
    // stepping through the history alters the audio.
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 1)), state1);
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 2)), state2);
}

void TestEditing::newEditDropsTheRedoTail()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Delete_Selection->trigger();
    const QByteArray state1 = readBytes(fixtures::editStateFileName(w, 1));
    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Crop_to_Selection->trigger();
    // Shows state 1 again, with the crop in state 2 left as the redo tail that the paste must
    // replace.
    ui->action_Undo->trigger();

    const QByteArray audio = pattern(40, 3);
    putOnClipboard(payloadHeader(2, 44100, 16) + audio);
    fixtures::placeCursor(w, 40.0);
    ui->action_Paste->trigger();
    expectHistory(w, {"Delete", "Paste"}, 2, "&Undo Paste", true, "&Redo", false);
    // The new state 2 is built on state 1, with the pasted frames in front, and takes over the
    // file number of the dropped crop.
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 2)), stereoFile(audio + data.left(21696) + data.mid(88200)));
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 1)), state1);
}

void TestEditing::failedWriteKeepsTheRedoTail()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Crop_to_Selection->trigger();
    fixtures::select(w, 400.0, 700.0, 300.0);
    ui->action_Delete_Selection->trigger();
    const QByteArray tail = readBytes(fixtures::editStateFileName(w, 2));
    // Two undos lead back to state 0, so states 1 and 2 are both redo states when the paste fails.
    ui->action_Undo->trigger();
    ui->action_Undo->trigger();

    // Writing the new state 1 runs out of space: the file of state 1 (the redo tail)
    // and the history stay as they were.
    const QByteArray state1 = readBytes(fixtures::editStateFileName(w, 1));
    // The new state would hold 176400 + 40000 = 216400 bytes of samples, well over the limit of
    // 100000 set below, so its write must fail.
    putOnClipboard(payloadHeader(2, 44100, 16) + pattern(40000));
    {
        FileSizeLimit limit(100000);
        fixtures::placeCursor(w, 40.0);
        ui->action_Paste->trigger();
    }
    // The reason is the file's size, not the folder: no other folder is suggested.
    QCOMPARE(Access::messageBox(w).text(), QString("Cannot write the edit into the working folder %1: File too large.")
                                               .arg(QFileInfo(fixtures::editStateFileName(w, 0)).path()));
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 1)), state1);
    expectHistory(w, {"Crop", "Delete"}, 0, "&Undo", false, "&Redo Crop", true);
    // Exactly the files of states 0, 1 and 2 remain, so the failed write left no partial file
    // behind.
    QCOMPARE(QDir(QFileInfo(fixtures::editStateFileName(w, 0)).path()).entryList(QDir::Files).size(), 3);

    // Redo through both states proves that they can still be loaded, not merely that their files
    // and labels exist.
    ui->action_Redo->trigger();
    ui->action_Redo->trigger();
    expectHistory(w, {"Crop", "Delete"}, 2, "&Undo Delete", true, "&Redo", false);
    QCOMPARE(readBytes(Access::currentWavPath(w)), tail);
}

void TestEditing::unreadableStatesRecordNothing()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Delete_Selection->trigger();

    // Undo to a state whose file has gone: the history stays where it is.
    QVERIFY(QFile::remove(fixtures::editStateFileName(w, 0)));
    ui->action_Undo->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString("Error reading temp (wav) file."));
    expectHistory(w, {"Delete"}, 1, "&Undo Delete", true, "&Redo", false);

    // An edit of a current state that cannot be read writes and records nothing.
    Access::messageBox(w).setText(QString());
    // Replaces the file of the state shown while the window is open, so the next edit finds no WAV
    // headers when it reads its source.
    QVERIFY(writeBytes(fixtures::editStateFileName(w, 1), "not a wave file"));
    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Delete_Selection->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString("Error reading temp (wav) file."));
    QVERIFY(!QFileInfo::exists(fixtures::editStateFileName(w, 2)));
    QCOMPARE(Access::recordingSession(w)->editLabels(), QStringList({"Delete"}));

    // The paste is expected to give the same message as the delete. Without clearing the text, the
    // old message would satisfy the check.
    Access::messageBox(w).setText(QString());
    putOnClipboard(payloadHeader(2, 44100, 16) + pattern(40));
    ui->action_Paste->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString("Error reading temp (wav) file."));
    QVERIFY(!QFileInfo::exists(fixtures::editStateFileName(w, 2)));
    QCOMPARE(Access::recordingSession(w)->editState(), 1);
}

void TestEditing::secondRecordingStartsAFreshHistory()
{
    MainWindow w;
    open(w, input);
    MainWindowForm *ui = Access::ui(w);
    // Leaves states 1 to 3 of the first recording in the workspace, under names the second
    // recording will use as well.
    for (int i = 0; i < 3; ++i) {
        fixtures::select(w, 163.0, 540.0, 300.0);
        ui->action_Delete_Selection->trigger();
    }
    QCOMPARE(Access::recordingSession(w)->editState(), 3);

    open(w, second);
    expectHistory(w, {}, 0, "&Undo", false, "&Redo", false);
    // State 0 is a byte for byte copy of the file opened, and it has replaced the first
    // recording's.
    QCOMPARE(readBytes(fixtures::editStateFileName(w, 0)), readBytes(second));

    fixtures::select(w, 163.0, 540.0, 300.0);
    ui->action_Delete_Selection->trigger();
    expectHistory(w, {"Delete"}, 1, "&Undo Delete", true, "&Redo", false);
    ui->action_Undo->trigger();
    expectHistory(w, {"Delete"}, 0, "&Undo", false, "&Redo Delete", true);
    // Undo has to bring back the second recording as opened, not a state with the same number from
    // the first one.
    QCOMPARE(readBytes(Access::currentWavPath(w)), readBytes(second));
}

// Creates the QApplication that the window and the clipboard need. Qt Test runs initTestCase()
// once and init() before each test function, and again before each data row.
QTEST_MAIN(TestEditing)
#include "test_editing.moc"
