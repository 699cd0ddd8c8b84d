// Edits keep the speed, pitch, processor and volume, with Live Playback off: Delete, Crop,
// Cut, Paste, Undo and Redo leave the controls as they were, each new state is processed
// at them as at a slider's release (a long one through a snippet, then whole in the
// background), and Save As writes the edited recording at them.
#include "playbackfixtures.h"
#include "robustfixtures.h"

#include <QProgressDialog>

#include "core/view/controlmapping.h"

namespace {

constexpr int speed = 60;
constexpr double pitch = 3.0;
constexpr int sola = 2;
constexpr int volume = 70;

// Sets the controls as the user does: the sliders released, the fields typed, a click.
void setControls(MainWindow &w, bool withPitch)
{
    MainWindowForm *ui = Access::ui(w);
    robust::moveSlider(ui->horizontalSliderPlayback, speedSliderForPercent(speed));
    if (withPitch)
        pb::type(ui->txtPitchPct, QString::number(pitch));
    ui->btnProcessorSOLA->click();
    ui->horizontalSliderVolume->setValue(volume);
    QTest::mouseRelease(ui->horizontalSliderVolume, Qt::LeftButton);
}

// The playback length of the recording shown, in seconds, at the speed kept.
double heardSeconds(MainWindow &w)
{
    return fixtures::durationMs(w) / 1000.0 * 100.0 / speed;
}

} // namespace

class TestEditControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void editsKeepTheControls_data();
    void editsKeepTheControls();
    void longRecordingIsPreviewedThenRendered();

private:
    // The controls read as set, and what is heard is state n processed at them.
    void expectKept(MainWindow &w, int n);

    QTemporaryDir dir;
    QString shortWav;
    QString longWav;
};

void TestEditControls::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(fixtures::setLivePlayback(false));
    shortWav = dir.filePath("short.wav");
    longWav = dir.filePath("long.wav");
    QVERIFY(robust::writeWav16(shortWav, 6));
    QVERIFY(robust::writeWav16(longWav, 80));
}

void TestEditControls::init()
{
    // Each case opens its recording as new, at neutral controls.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestEditControls::expectKept(MainWindow &w, int n)
{
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(robust::boxText(w), QString());
    QCOMPARE(Access::recordingSession(w)->editState(), n);
    QCOMPARE(ui->txtPlaybackPct->text(), QString::number(speed));
    QCOMPARE(ui->horizontalSliderPlayback->value(), speedSliderForPercent(speed));
    QCOMPARE(ui->txtPitchPct->text(), QString::number(pitch));
    QCOMPARE(ui->horizontalSliderPitch->value(), pitchSliderForSemitones(pitch));
    QCOMPARE(Access::recordingSession(w)->settings().method, sola);
    QCOMPARE(ui->horizontalSliderVolume->value(), volume);
    QCOMPARE(ui->txtVolume->text(), QString::number(volume));

    const SoundSettings heard = Access::session(w)->heardSettings();
    QCOMPARE(heard.speed, speed);
    QCOMPARE(heard.pitch, pitch);
    QCOMPARE(heard.method, sola);
    QCOMPARE(Access::session(w)->timeScale(), speed / 100.0);
    const QString processed = Access::session(w)->heardPath();
    QVERIFY2(fixtures::isRunFile(w, processed, "_p_", n), qPrintable(processed));
    const double seconds = fixtures::durationOf(processed);
    QVERIFY2(qAbs(seconds - heardSeconds(w)) < 0.1,
             qPrintable(QString("%1 s heard, %2 s expected").arg(seconds).arg(heardSeconds(w))));
    QVERIFY(ui->action_Reset_Current->isEnabled());
    QVERIFY(ui->action_Save->isEnabled());
}

void TestEditControls::editsKeepTheControls_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("editedMs"); // the length of state 1
    // The selection is 1.5 s of the 6 s recording; a paste inserts it again.
    QTest::newRow("Delete") << "Delete" << 4500;
    QTest::newRow("Crop") << "Crop" << 1500;
    QTest::newRow("Cut") << "Cut" << 4500;
    QTest::newRow("Paste") << "Paste" << 7500;
}

void TestEditControls::editsKeepTheControls()
{
    QFETCH(QString, edit);
    QFETCH(int, editedMs);

    MainWindow w;
    QVERIFY(robust::openShown(w, shortWav));
    MainWindowForm *ui = Access::ui(w);
    setControls(w, true);
    expectKept(w, 0);

    robust::select(w, 0.25, 0.5);
    Access::updateActions(w);
    robust::triggerEdit(w, edit);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fixtures::durationMs(w), editedMs);
    expectKept(w, 1);
    QVERIFY(robust::usable(w));

    // Save As writes the edited recording at the speed kept: what is heard.
    const QString saved = dir.filePath(edit + " at 60");
    robust::saveAs(w, robust::wavFilter, saved);
    QCOMPARE(robust::boxText(w), QString());
    QCOMPARE(wavbytes::readBytes(saved + ".wav"), wavbytes::readBytes(Access::session(w)->heardPath()));
    QVERIFY(qAbs(fixtures::durationOf(saved + ".wav") - editedMs / 1000.0 * 100.0 / speed) < 0.1);

    ui->action_Undo->trigger();
    QCOMPARE(fixtures::durationMs(w), 6000);
    expectKept(w, 0);
    ui->action_Redo->trigger();
    QCOMPARE(fixtures::durationMs(w), editedMs);
    expectKept(w, 1);
}

// Too long to process whole in the foreground at 60 %: the edit plays a snippet of the new
// state, Save As waits for its render, and the render of the state before, held back
// until after the edit, is never heard nor saved.
void TestEditControls::longRecordingIsPreviewedThenRendered()
{
    pb::ToolLog tools;
    QVERIFY(pb::holdRenders(tools));
    MainWindow w;
    QVERIFY(robust::openShown(w, longWav));
    MainWindowForm *ui = Access::ui(w);
    setControls(w, false);
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY(Access::session(w)->renderThread());
    // The render of state 0 has started, and waits.
    QTRY_VERIFY(tools.callsOf("soundstretch").size() == 2);
    QCOMPARE(tools.callsOf("soundstretch").last().first(), fixtures::editStateFileName(w, 0));
    tools.clear();

    robust::select(w, 0.25, 0.375);
    Access::updateActions(w);
    ui->action_Delete_Selection->trigger();
    QCOMPARE(fixtures::durationMs(w), 70000);
    QCOMPARE(ui->txtPlaybackPct->text(), QString::number(speed));
    QCOMPARE(Access::recordingSession(w)->settings().method, sola);
    QCOMPARE(ui->horizontalSliderVolume->value(), volume);
    // A snippet of the new state at 60 %, and the whole of it on its way.
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY(!Access::session(w)->isRenderReady());
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_ps_", 1));
    QCOMPARE(Access::session(w)->heardSettings().speed, speed);
    // The snippet's run in the foreground, then the render's once its thread has started.
    QTRY_COMPARE(tools.callsOf("soundstretch").size(), 2);
    const QList<QStringList> runs = tools.callsOf("soundstretch");
    QCOMPARE(runs[0][0], fixtures::workFileName(w, "_s_", 1));
    QCOMPARE(runs[1][0], Access::currentWavPath(w));
    QVERIFY(ui->action_Reset_Current->isEnabled());

    // Only the preview is there: Save As waits for the new state's render at 60 %; cancelled,
    // it saves nothing.
    QString waitedFor;
    fixtures::setSaveProgressRunner(w, [&](QProgressDialog *d) {
        waitedFor = d->labelText();
        return int(QDialog::Rejected);
    });
    const QString saved = dir.filePath("long at 60");
    robust::saveAs(w, robust::wavFilter, saved);
    QVERIFY2(waitedFor.contains(QString::number(speed)), qPrintable(waitedFor));
    QCOMPARE(robust::boxText(w), QString());
    QVERIFY(!QFileInfo::exists(saved + ".wav"));

    QVERIFY(pb::releaseRenders(tools));
    QVERIFY(pb::waitForRender(w));
    QTRY_VERIFY(Access::session(w)->retiredRenders().isEmpty());
    QVERIFY(Access::session(w)->isRenderReady());
    QCOMPARE(robust::boxText(w), QString());
    const QString rendered = Access::session(w)->heardPath();
    QVERIFY2(fixtures::isRunFile(w, rendered, "_p_", 1), qPrintable(rendered));
    QVERIFY(qAbs(fixtures::durationOf(rendered) - heardSeconds(w)) < 0.1);
    QVERIFY(ui->action_Save->isEnabled());
    robust::saveAs(w, robust::wavFilter, saved);
    QCOMPARE(robust::boxText(w), QString());
    QCOMPARE(wavbytes::readBytes(saved + ".wav"), wavbytes::readBytes(rendered));
}

QTEST_MAIN(TestEditControls)
#include "test_editcontrols.moc"
