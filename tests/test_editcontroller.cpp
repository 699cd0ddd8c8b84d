// The edit stack's steps as the edit controller runs them, without a window: what each edit
// records (the state, its label, the marks moved, the cursor), what Undo and Redo show, and
// that a step that fails or is refused records nothing.
#include <QtTest>

#include <QMimeData>
#include <QTemporaryDir>

#include "core/audio/edithistory.h"
#include "core/audio/wavfile.h"
#include "core/files/workspace.h"
#include "core/session/editcontroller.h"
#include "core/session/recordingsession.h"
#include "wavbytes.h"

namespace {

constexpr int rate = 8000;

// Mono 16-bit samples of ms milliseconds.
QByteArray samplesOf(int ms, int channels = 1)
{
    return wavbytes::pattern(ms * rate / 1000 * 2 * channels);
}

} // namespace

class TestEditController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void editsRecordedWithTheirMarks_data();
    void editsRecordedWithTheirMarks();
    void failedLoadRecordsNothing();
    void pasteOfAnotherFormatRefused();

private:
    // What the controller announced, in order.
    void follow();

    QTemporaryDir dir;
    std::unique_ptr<WorkFileNames> workspace;
    std::unique_ptr<RecordingSession> session;
    std::unique_ptr<EditController> edits;
    QString shown;
    bool failLoad = false;
    QStringList told;
};

void TestEditController::initTestCase()
{
    QVERIFY(dir.isValid());
    // The work files go to a folder of the test's own.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
}

void TestEditController::init()
{
    workspace = std::make_unique<WorkFileNames>(QCoreApplication::applicationPid());
    shown = workspace->editStateFileName(0);
    QVERIFY(wavbytes::writeBytes(shown, wavbytes::simpleWav(1, rate, 16, samplesOf(10000))));
    session = std::make_unique<RecordingSession>();
    session->setLengthMs(10000.0);
    PracticeMarks marks;
    marks.addMarker(6000, "m");
    session->resetEdits(marks);
    failLoad = false;
    told.clear();

    EditController::Hooks hooks;
    hooks.shownFile = [this] { return shown; };
    hooks.load = [this](const QString &path, std::shared_ptr<const WaveformSummary>) {
        told << "load";
        WavFile headers;
        QVector<WavDataSpan> spans;
        if (failLoad || !readWavHeaders(path, &headers, &spans))
            return false;
        shown = path;
        session->setLengthMs(wavDataBytes(spans) / headers.frameBytes() * 1000.0 / headers.sampleRate());
        return true;
    };
    hooks.otherStepRunning = [] { return false; };
    hooks.writeFailureText = [](int error) { return QStringLiteral("write failed %1").arg(error); };
    edits = std::make_unique<EditController>(session.get(), workspace.get(), std::move(hooks));
    follow();
}

void TestEditController::cleanup()
{
    edits.reset();
    for (const QString &name : QDir(workspace->folder()).entryList(QDir::Files))
        QFile::remove(workspace->folder() + '/' + name);
}

void TestEditController::follow()
{
    connect(edits.get(), &EditController::aboutToLoad, this, [this] { told << "aboutToLoad"; });
    connect(edits.get(), &EditController::editRecorded, this, [this] { told << "recorded"; });
    connect(edits.get(), &EditController::stateShown, this, [this] { told << "shown"; });
    connect(edits.get(), &EditController::failed, this, [this](const QString &text) { told << text; });
}

void TestEditController::editsRecordedWithTheirMarks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("lengthMs");
    QTest::addColumn<qint64>("markerMs");
    QTest::addColumn<double>("cursorMs");
    QTest::addColumn<QString>("label");
    // The cursor stands at 5000 ms; Delete and Crop select 2000 to 4000 ms and 2000 to 8000 ms.
    QTest::newRow("delete") << "delete" << 8000.0 << qint64(4000) << 5000.0 << selectionEditLabel(false, false);
    QTest::newRow("cut") << "cut" << 8000.0 << qint64(4000) << 5000.0 << selectionEditLabel(false, true);
    QTest::newRow("crop") << "crop" << 6000.0 << qint64(4000) << 0.0 << selectionEditLabel(true, false);
    // The first 2 s copied, pasted at the cursor.
    QTest::newRow("paste") << "paste" << 12000.0 << qint64(8000) << 5000.0 << pasteLabel();
}

void TestEditController::editsRecordedWithTheirMarks()
{
    QFETCH(QString, kind);
    QFETCH(double, lengthMs);
    QFETCH(qint64, markerMs);
    QFETCH(double, cursorMs);
    QFETCH(QString, label);
    session->setCursorMs(5000.0);
    if (kind == "paste") {
        std::unique_ptr<QMimeData> copied(edits->copySpan(0.0, 2000.0));
        QVERIFY(copied);
        edits->paste(copied.get());
    } else {
        session->setSelection(2000.0, kind == "crop" ? 8000.0 : 4000.0);
        edits->editSelection(kind == "crop", kind == "cut");
    }
    QVERIFY(!edits->busy());
    QCOMPARE(told, (QStringList{"aboutToLoad", "load", "recorded", "shown"}));
    QCOMPARE(session->editState(), 1);
    QCOMPARE(session->editLabels(), QStringList{label});
    QCOMPARE(session->lengthMs(), lengthMs);
    QCOMPARE(session->marks().markers().value(0).positionMs, markerMs);
    QCOMPARE(session->cursorMs(), cursorMs);

    // Undo shows the state as opened with its marks, Redo the edit's again.
    edits->undo();
    QCOMPARE(session->editState(), 0);
    QCOMPARE(session->lengthMs(), 10000.0);
    QCOMPARE(session->marks().markers().value(0).positionMs, qint64(6000));
    edits->redo();
    QCOMPARE(session->editState(), 1);
    QCOMPARE(session->lengthMs(), lengthMs);
    QCOMPARE(session->marks().markers().value(0).positionMs, markerMs);
}

void TestEditController::failedLoadRecordsNothing()
{
    session->setSelection(2000.0, 4000.0);
    edits->editSelection(false, false);
    edits->undo();
    QVERIFY(session->editActions().redoEnabled);
    told.clear();

    // The new state cannot be loaded: the state shown stays, and the redo state of its
    // number, written over, is no longer offered.
    failLoad = true;
    session->setSelection(1000.0, 1500.0);
    edits->editSelection(false, false);
    QCOMPARE(told, (QStringList{"aboutToLoad", "load"}));
    QCOMPARE(session->editState(), 0);
    QCOMPARE(session->lengthMs(), 10000.0);
    QVERIFY(!session->editActions().redoEnabled);
    QVERIFY(!edits->busy());
}

void TestEditController::pasteOfAnotherFormatRefused()
{
    // Stereo audio copied from another recording.
    const QString stereo = dir.filePath("stereo.wav");
    QVERIFY(wavbytes::writeBytes(stereo, wavbytes::simpleWav(2, rate, 16, samplesOf(1000, 2))));
    const QString mono = std::exchange(shown, stereo);
    std::unique_ptr<QMimeData> copied(edits->copySpan(0.0, 1000.0));
    shown = mono;
    QVERIFY(copied);
    QVERIFY(EditController::offersAudio(copied.get()));
    const QByteArray before = wavbytes::readBytes(shown);

    edits->paste(copied.get());
    QCOMPARE(told, (QStringList{"aboutToLoad", "Source and destination audio formats do not match."}));
    QCOMPARE(session->editState(), 0);
    QVERIFY(!edits->busy());
    QCOMPARE(wavbytes::readBytes(shown), before);
}

QTEST_GUILESS_MAIN(TestEditController)
#include "test_editcontroller.moc"
