// A long step of the edit stack runs off the window's thread: the window answers meanwhile,
// tells how far the step is, takes no other edit until it ends, and a cancelled step leaves
// the recording, its history and its marks exactly as they were.
#include "navfixtures.h"
#include "toolfixtures.h"

#include <QClipboard>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/audio/clipboardformat.h"
#include "core/audio/editjob.h"

using namespace nav;

namespace {

// What a step of the edit stack may change, taken before and after it.
struct EditSnapshot
{
    QString shown;
    QByteArray shownBytes;
    QByteArray redoBytes;
    int state = 0;
    QStringList labels;
    QString undoText;
    QString redoText;
    PracticeMarks marks;
    double lengthMs = 0.0;
    double selectionStartMs = 0.0;
    double selectionEndMs = 0.0;
    QStringList workFiles;
};

EditSnapshot snapshot(MainWindow &w)
{
    RecordingSession *session = Access::recordingSession(w);
    EditSnapshot s;
    s.shown = Access::currentWavPath(w);
    s.shownBytes = wavbytes::readBytes(s.shown);
    s.redoBytes = wavbytes::readBytes(Access::editStateFileName(w, session->editState() + 1));
    s.state = session->editState();
    s.labels = session->editLabels();
    s.undoText = session->editActions().undoText;
    s.redoText = session->editActions().redoText;
    s.marks = session->marks();
    s.lengthMs = session->lengthMs();
    s.selectionStartMs = session->selectionStartMs();
    s.selectionEndMs = session->selectionEndMs();
    s.workFiles = QDir(Access::tempFolder(w)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return s;
}

void compareSnapshots(const EditSnapshot &after, const EditSnapshot &before)
{
    QCOMPARE(after.shown, before.shown);
    QVERIFY(after.shownBytes == before.shownBytes);
    QVERIFY(after.redoBytes == before.redoBytes);
    QCOMPARE(after.state, before.state);
    QCOMPARE(after.labels, before.labels);
    QCOMPARE(after.undoText, before.undoText);
    QCOMPARE(after.redoText, before.redoText);
    QVERIFY(after.marks == before.marks);
    QCOMPARE(after.lengthMs, before.lengthMs);
    QCOMPARE(after.selectionStartMs, before.selectionStartMs);
    QCOMPARE(after.selectionEndMs, before.selectionEndMs);
    QCOMPARE(after.workFiles, before.workFiles);
}

} // namespace

class TestEditProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void progressRunsToTheEnd_data();
    void progressRunsToTheEnd();
    void cancelledStepLeavesEverything_data();
    void cancelledStepLeavesEverything();
    void openStopsTheEditUnderWay();
    void undoOfAStateGoneSaysSo();

private:
    void steps();
    // The hour opened, two Deletes made and one undone: Undo and Redo both offered, a
    // marker on the state shown, and clipboard audio of the recording's format.
    bool prepare(MainWindow &w);
    // Starts the step named; the selection is set for it first.
    void trigger(MainWindow &w, const QString &step);

    QTemporaryDir dir;
    // An hour of 8 kHz mono 8-bit samples: 28.8 MB, an edit of which runs in the background.
    QString hour;
};

void TestEditProgress::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(!fixtures::realTool("ffmpeg").isEmpty());
    hour = dir.filePath("hour.wav");
    QVERIFY(fixtures::makeTone(hour, 3600, 8000, 1, "pcm_u8"));
    // Another program's audio: laid out as the hour's, and to be converted.
    QVERIFY(fixtures::makeTone(dir.filePath("shared.wav"), 10, 8000, 1, "pcm_u8"));
    QVERIFY(fixtures::makeTone(dir.filePath("shared.flac"), 10, 8000, 1, "flac"));
}

void TestEditProgress::init()
{
    QFile::remove(configPath());
}

void TestEditProgress::cleanup()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(top))
            top->close();
}

bool TestEditProgress::prepare(MainWindow &w)
{
    if (!fixtures::openShown(w, hour) || Access::durationMs(w) != 3600000)
        return false;
    RecordingSession *session = Access::recordingSession(w);
    MainWindowForm *ui = Access::ui(w);
    for (double startMs : {600000.0, 1200000.0}) {
        session->setSelection(startMs, startMs + 60000.0);
        ui->action_Delete_Selection->trigger();
        fixtures::waitForEdit(w);
    }
    ui->action_Undo->trigger();
    fixtures::waitForEdit(w);
    PracticeMarks marks = session->marks();
    marks.addMarker(1800000, "bridge");
    session->setMarks(marks);
    session->setCursorMs(900000.0);

    WavFile headers;
    QVector<WavDataSpan> spans;
    if (!readWavHeaders(Access::currentWavPath(w), &headers, &spans))
        return false;
    auto *mime = new QMimeData;
    mime->setData(clipboardMimeType(), headers.format().toBytes() + QByteArray(80000, '\x60'));
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    // The clipboard's news comes as a signal.
    QCoreApplication::processEvents();
    return ui->action_Paste->isEnabled() && session->editState() == 1 && session->editLabels().size() == 2 && Access::durationMs(w) == 3540000
           && Access::messageBox(w).text().isEmpty();
}

void TestEditProgress::trigger(MainWindow &w, const QString &step)
{
    MainWindowForm *ui = Access::ui(w);
    if (step.startsWith("Paste of")) {
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(dir.filePath(step.endsWith("WAV") ? "shared.wav" : "shared.flac"))});
        QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
        QCoreApplication::processEvents();
    }
    Access::recordingSession(w)->setSelection(300000.0, 420000.0);
    Access::updateActions(w);
    QAction *action = step == "Cut"               ? ui->action_Cut
                      : step == "Delete"          ? ui->action_Delete_Selection
                      : step == "Crop"            ? ui->action_Crop_to_Selection
                      : step.startsWith("Paste")  ? ui->action_Paste
                      : step == "Undo"   ? ui->action_Undo
                                         : ui->action_Redo;
    QVERIFY(action->isEnabled());
    action->trigger();
}

void TestEditProgress::steps()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("durationMs");
    // From state 1 of 3540 s, the selection 300 s to 420 s, the cursor at 900 s.
    QTest::newRow("Cut") << "Cut" << 2 << 3420000;
    QTest::newRow("Delete") << "Delete" << 2 << 3420000;
    QTest::newRow("Crop") << "Crop" << 2 << 120000;
    QTest::newRow("Paste") << "Paste" << 2 << 3550000;
    QTest::newRow("Paste of a WAV file") << "Paste of WAV" << 2 << 3550000;
    QTest::newRow("Paste of a FLAC file") << "Paste of FLAC" << 2 << 3550000;
    QTest::newRow("Undo") << "Undo" << 0 << 3600000;
    QTest::newRow("Redo") << "Redo" << 2 << 3480000;
}

void TestEditProgress::progressRunsToTheEnd_data()
{
    steps();
}

void TestEditProgress::progressRunsToTheEnd()
{
    QFETCH(QString, step);
    QFETCH(int, state);
    QFETCH(int, durationMs);
    MainWindow w;
    QVERIFY(prepare(w));
    MainWindowForm *ui = Access::ui(w);

    trigger(w, step);
    EditJob *job = Access::edits(w)->job();
    QVERIFY(job);
    QList<double> told;
    connect(job, &EditJob::progress, this, [&](double fraction) { told.append(fraction); });
    // An event queued now is handled while the step is still under way, and no other edit
    // can be started meanwhile.
    bool handledDuringEdit = false;
    bool editsOffDuringEdit = false;
    QTimer::singleShot(0, this, [&] {
        handledDuringEdit = Access::edits(w)->job() != nullptr;
        editsOffDuringEdit = !ui->action_Undo->isEnabled() && !ui->action_Redo->isEnabled()
                             && !ui->action_Delete_Selection->isEnabled() && !ui->action_Cut->isEnabled()
                             && !ui->action_Crop_to_Selection->isEnabled() && !ui->action_Paste->isEnabled();
    });
    fixtures::waitForEdit(w);

    QVERIFY(handledDuringEdit);
    QVERIFY(editsOffDuringEdit);
    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(Access::recordingSession(w)->editState(), state);
    QCOMPARE(Access::durationMs(w), durationMs);
    QCOMPARE(Access::currentWavPath(w), Access::editStateFileName(w, state));
    QVERIFY(told.size() >= 2);
    QCOMPARE(told.first(), 0.0);
    QCOMPARE(told.last(), 1.0);
    for (int i = 1; i < told.size(); ++i)
        QVERIFY2(told.at(i) > told.at(i - 1), qPrintable(QString("%1 after %2").arg(told.at(i)).arg(told.at(i - 1))));
    QVERIFY(!Access::stepProgress(w)->isVisible());
    // The actions follow the new state again.
    QCOMPARE(ui->action_Undo->isEnabled(), state > 0);
    QVERIFY(ui->action_Redo->isEnabled() == (step == "Undo"));
}

void TestEditProgress::cancelledStepLeavesEverything_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("byKey");
    for (const char *step : {"Cut", "Delete", "Crop", "Paste", "Paste of WAV", "Paste of FLAC", "Undo", "Redo"}) {
        QTest::addRow("%s, Cancel clicked", step) << QString(step) << false;
        QTest::addRow("%s, Escape pressed", step) << QString(step) << true;
    }
}

void TestEditProgress::cancelledStepLeavesEverything()
{
    QFETCH(QString, step);
    QFETCH(bool, byKey);
    MainWindow w;
    QVERIFY(prepare(w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    Access::recordingSession(w)->setSelection(300000.0, 420000.0);
    const EditSnapshot before = snapshot(w);

    trigger(w, step);
    EditJob *job = Access::edits(w)->job();
    QVERIFY(job);
    QSignalSpy cancelled(job, &EditJob::cancelled);
    // Cancelled as the first word of progress comes, before any later event of the step.
    bool cancelSent = false;
    fixtures::cancelAtFirstProgress(w, job, byKey, &cancelSent);
    // However far the work had come, the cancel wins.
    fixtures::waitForEdit(w);
    QVERIFY(cancelSent);
    QCOMPARE(cancelled.count(), 1);

    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    compareSnapshots(snapshot(w), before);
    QVERIFY(!Access::stepProgress(w)->isVisible());
    // The window edits on as before.
    trigger(w, step);
    fixtures::waitForEdit(w);
    QVERIFY(Access::recordingSession(w)->editState() != before.state);
}

// An open gives the edit under way no chance to land on the recording it replaces.
void TestEditProgress::openStopsTheEditUnderWay()
{
    const QString other = dir.filePath("other.wav");
    QVERIFY(writeWav8k(other, 3));
    MainWindow w;
    QVERIFY(prepare(w));
    trigger(w, "Delete");
    QVERIFY(Access::edits(w)->job());
    Access::openFile(w, other);
    QVERIFY(!Access::edits(w)->job());
    QCoreApplication::processEvents();
    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(Access::durationMs(w), 3000);
    QCOMPARE(Access::recordingSession(w)->editState(), 0);
    QVERIFY(Access::recordingSession(w)->editLabels().isEmpty());
    QCOMPARE(Access::currentWavPath(w), Access::editStateFileName(w, 0));
    const QStringList left = QDir(Access::tempFolder(w)).entryList({QString::number(Access::processId(w)) + "_e_*"});
    QCOMPARE(left, QStringList());
}

// Undo reads the state it goes back to; when that cannot be read, it says so once and
// the state shown stays.
void TestEditProgress::undoOfAStateGoneSaysSo()
{
    MainWindow w;
    QVERIFY(prepare(w));
    QFile state0(Access::editStateFileName(w, 0));
    QVERIFY(state0.open(QIODevice::ReadWrite));
    QVERIFY(state0.resize(20));
    state0.close();
    Access::recordingSession(w)->clearSelection();
    const EditSnapshot before = snapshot(w);

    trigger(w, "Undo");
    fixtures::waitForEdit(w);
    QCOMPARE(Access::messageBox(w).text(), QString("Error reading temp (wav) file."));
    Access::recordingSession(w)->clearSelection();
    compareSnapshots(snapshot(w), before);
}

QTEST_MAIN(TestEditProgress)
#include "test_editprogress.moc"
