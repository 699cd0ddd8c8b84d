// The speed, pitch and volume controls and the processor buttons on the real window:
// what the fields show, when processing starts and with what, and Reset Controls.
#include "playbackfixtures.h"

#include <QSet>

#include "core/processing/processors.h"
#include "gui/palettestyles.h"

using namespace pb;

namespace {
// The chosen and the other processor's look, in the window's palette.
QString selectedStyle()
{
    return modeButtonStyle(true, QApplication::palette());
}
QString otherStyle()
{
    return modeButtonStyle(false, QApplication::palette());
}
} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void speedSliderProcessesOnceAtRelease();
    void typedSpeed_data();
    void typedSpeed();
    void typedPitch_data();
    void typedPitch();
    void betweenPositionsStaysAsTyped();
    void processorButtons();
    void invalidMethodChangesNoStyle();
    void everyProcessorHasItsButton();
    void volume();
    void resetControls();
    void typedValuesDoNotOutliveAReset_data();
    void typedValuesDoNotOutliveAReset();
    void typedValuesOutliveAnEdit_data();
    void typedValuesOutliveAnEdit();
    void sessionSettingsDrawn_data();
    void sessionSettingsDrawn();
    void typingMovesNoSlider();
    void sliderAnnouncesEachStepOnce();

private:
    // One folder for both recordings, which are written once before the first test and removed
    // with this object.
    QTemporaryDir dir;
    QString shortRecording;
    QString longRecording;
};

void TestControls::initTestCase()
{
    QVERIFY(dir.isValid());
    shortRecording = dir.filePath("short.wav");
    longRecording = dir.filePath("long.wav");
    QVERIFY(writeWav8k(shortRecording, 6));
    // 91 seconds at 20 pixels each make the plot width of 1820 that resetControls expects.
    QVERIFY(writeWav8k(longRecording, 91));
}

void TestControls::init()
{
    // A window of an earlier case may have saved the practice record of a shared recording.
    QVERIFY(fixtures::forgetPracticeRecords());
}

void TestControls::speedSliderProcessesOnceAtRelease()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    QSlider *slider = ui->horizontalSliderPlayback;

    // A drag from 15 to 5: the field follows, nothing is processed yet.
    QStringList shown;
    for (int v = 14; v >= 5; --v) {
        slider->setValue(v);
        shown << ui->txtPlaybackPct->text();
    }
    QCOMPARE(shown, QStringList({"95", "90", "85", "80", "75", "70", "65", "60", "55", "50"}));
    QVERIFY(Access::soundControls(w)->state().changed);
    QCOMPARE(tools.calls(), QList<QStringList>());

    QTest::mouseRelease(slider, Qt::LeftButton);
    QCOMPARE(tools.callsOf("rubberband").size(), 1);
    QCOMPARE(tools.callsOf("rubberband")[0][0], QString("-t 2"));
    QVERIFY(!Access::soundControls(w)->state().changed);
    QVERIFY(ui->customPlotLeft->hasFocus());

    // Another release with nothing changed, or one on the pitch slider, processes nothing.
    QTest::mouseRelease(slider, Qt::LeftButton);
    QTest::mouseRelease(ui->horizontalSliderPitch, Qt::LeftButton);
    QCOMPARE(tools.callsOf("rubberband").size(), 1);

    // A change by keyboard waits for the next release on either slider.
    ui->horizontalSliderPitch->setValue(1);
    QCOMPARE(ui->txtPitchPct->text(), QString("0.5"));
    QCOMPARE(tools.callsOf("rubberband").size(), 1);
    QTest::mouseRelease(slider, Qt::LeftButton);
    QCOMPARE(tools.callsOf("rubberband").size(), 2);
    QCOMPARE(tools.callsOf("rubberband")[1].mid(0, 2), QStringList({"-t 2", "-p 0.5"}));
}

void TestControls::typedSpeed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("option"); // of the processor run; empty: none
    // 57 falls to position 6, so the field is rewritten as 55 and the ratio is 100 / 55 = 1.81818.
    QTest::newRow("57") << "57" << "55" << 6 << "-t 1.81818";
    QTest::newRow("below 25") << "10" << "25" << 0 << "-t 4";
    QTest::newRow("above 200") << "250" << "200" << 35 << "-t 0.5";
    // 102 belongs to position 15, where the slider already stands. Nothing moves, so the field
    // keeps its text and no processing starts.
    QTest::newRow("102 at 100") << "102" << "102" << 15 << QString();
    QTest::newRow("100") << "100" << "100" << 15 << QString();
}

void TestControls::typedSpeed()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, slider);
    QFETCH(QString, option);
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    type(ui->txtPlaybackPct, typed);
    QCOMPARE(ui->txtPlaybackPct->text(), shown);
    QCOMPARE(ui->horizontalSliderPlayback->value(), slider);
    const QList<QStringList> runs = tools.callsOf("rubberband");
    // Typing moves the slider as well, but the two together may cause one run at most.
    QCOMPARE(runs.size(), option.isEmpty() ? 0 : 1);
    if (!option.isEmpty())
        QCOMPARE(runs[0][0], option);
    QVERIFY(ui->customPlotLeft->hasFocus());
}

void TestControls::typedPitch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("commaLocale");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("option");
    QTest::newRow("1.7") << "1.7" << false << "1.5" << 3 << "-p 1.5";
    QTest::newRow("-0.2 at 0") << "-0.2" << false << "-0.2" << 0 << QString();
    QTest::newRow("30") << "30" << false << "12" << 24 << "-p 12";
    QTest::newRow("-30") << "-30" << false << "-12" << -24 << "-p -12";
    QTest::newRow("1,5") << "1,5" << false << "1.5" << 3 << "-p 1.5";
    // A comma locale's field shows its own separator; the processor is still given a point.
    QTest::newRow("1,5 in a comma locale") << "1,5" << true << "1,5" << 3 << "-p 1.5";
    QTest::newRow("1.5 in a comma locale") << "1.5" << true << "1,5" << 3 << "-p 1.5";
    QTest::newRow("-0,5 in a comma locale") << "-0,5" << true << "-0,5" << -1 << "-p -0.5";
}

void TestControls::typedPitch()
{
    QFETCH(QString, typed);
    QFETCH(bool, commaLocale);
    QFETCH(QString, shown);
    QFETCH(int, slider);
    QFETCH(QString, option);
    // A default-constructed QLocale is the current default, kept here to be put back.
    const QLocale before;
    if (commaLocale)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    type(ui->txtPitchPct, typed);
    // Put back before the comparisons, because a failing QCOMPARE leaves the method at once and
    // would carry the German locale into later rows.
    QLocale::setDefault(before);
    QCOMPARE(ui->txtPitchPct->text(), shown);
    QCOMPARE(ui->horizontalSliderPitch->value(), slider);
    const QList<QStringList> runs = tools.callsOf("rubberband");
    QCOMPARE(runs.size(), option.isEmpty() ? 0 : 1);
    if (!option.isEmpty())
        QCOMPARE(runs[0][0], option);
}

void TestControls::betweenPositionsStaysAsTyped()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    type(ui->txtPlaybackPct, "102");
    type(ui->txtPitchPct, "-0.2");
    QCOMPARE(tools.calls(), QList<QStringList>());
    // The next processing, here by a switch of processor, uses the values as typed.
    ui->btnProcessorSOLA->click();
    const QList<QStringList> runs = tools.callsOf("soundstretch");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].mid(2), QStringList({"-tempo=2", "-pitch=-0.2"}));
    QCOMPARE(ui->txtPlaybackPct->text(), QString("102"));
    QCOMPARE(Access::session(w)->timeScale(), 1.02);
}

void TestControls::processorButtons()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    QCOMPARE(ui->btnProcessorPV->styleSheet(), selectedStyle());
    QCOMPARE(ui->btnProcessorSOLA->styleSheet(), otherStyle());

    // At neutral values only the styles change.
    ui->btnProcessorSOLA->click();
    QCOMPARE(Access::recordingSession(w)->settings().method, 2);
    QCOMPARE(ui->btnProcessorPV->styleSheet(), otherStyle());
    QCOMPARE(ui->btnProcessorSOLA->styleSheet(), selectedStyle());
    QCOMPARE(tools.calls(), QList<QStringList>());
    QVERIFY(ui->customPlotLeft->hasFocus());

    // Clicking the selected one does nothing at all, not even take the focus.
    ui->txtVolume->setFocus();
    ui->btnProcessorSOLA->click();
    QVERIFY(ui->txtVolume->hasFocus());

    // At pitch 0.5 a switch processes again with the other processor.
    type(ui->txtPitchPct, "0.5");
    QCOMPARE(tools.callsOf("soundstretch").size(), 1);
    ui->btnProcessorPV->click();
    QCOMPARE(Access::recordingSession(w)->settings().method, 1);
    QCOMPARE(ui->btnProcessorPV->styleSheet(), selectedStyle());
    const QList<QStringList> runs = tools.callsOf("rubberband");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0][0], QString("-p 0.5"));
    QVERIFY(ui->customPlotLeft->hasFocus());
}

void TestControls::invalidMethodChangesNoStyle()
{
    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    // The session keeps a processor of the table; the buttons never show another.
    Access::recordingSession(w)->setMethod(3);
    QCOMPARE(Access::recordingSession(w)->settings().method, 1);
    QTest::ignoreMessage(QtDebugMsg, "Invalid processing method in MainWindow::setModeButtonStyles()");
    Access::soundControls(w)->setModeButtonStyles(3);
    QCOMPARE(ui->btnProcessorPV->styleSheet(), selectedStyle());
    QCOMPARE(ui->btnProcessorSOLA->styleSheet(), otherStyle());
}

// A processor added to the table without its button in the form could never be chosen.
void TestControls::everyProcessorHasItsButton()
{
    MainWindow w;
    QSet<int> methods;
    for (const Processor &processor : processors()) {
        QVERIFY2(w.findChild<QPushButton *>(processor.buttonName), processor.buttonName);
        // processorFor looks a processor up by this number, so it must be unique in the table.
        QVERIFY(!methods.contains(processor.method));
        methods.insert(processor.method);
        QVERIFY(!processor.program().isEmpty());
    }
    QCOMPARE(processorFor(1).program(), QString("rubberband"));
    QCOMPARE(processorFor(2).program(), QString("soundstretch"));
}

void TestControls::volume()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, longRecording));
    MainWindowForm *ui = Access::ui(w);
    ui->horizontalSliderPitch->setValue(2);
    Access::processAudio(w, true);
    QMediaPlayer *main = Access::session(w)->mainPlayer();
    QMediaPlayer *snippet = Access::session(w)->snippetPlayer();
    QVERIFY(main && snippet);
    main->setVolume(75);

    // Moving the slider shows the number; the sound changes at the release.
    ui->horizontalSliderVolume->setValue(40);
    QCOMPARE(ui->txtVolume->text(), QString("40"));
    QCOMPARE(main->volume(), 75);
    QCOMPARE(snippet->volume(), 75);
    emit ui->horizontalSliderVolume->sliderReleased();
    QCOMPARE(main->volume(), 40);
    QCOMPARE(snippet->volume(), 40);
    QVERIFY(ui->customPlotLeft->hasFocus());

    type(ui->txtVolume, "30");
    QCOMPARE(ui->horizontalSliderVolume->value(), 30);
    QCOMPARE(main->volume(), 30);
    QCOMPARE(snippet->volume(), 30);
    QVERIFY(ui->customPlotLeft->hasFocus());

    // Out of range (the validator keeps it from the keyboard) is ignored.
    ui->txtVolume->setText("150");
    emit ui->txtVolume->editingFinished();
    QCOMPARE(ui->horizontalSliderVolume->value(), 30);
    QCOMPARE(main->volume(), 30);
}

void TestControls::resetControls()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, longRecording));
    MainWindowForm *ui = Access::ui(w);
    ui->btnZoomIn->click();
    QCOMPARE(Access::recordingSession(w)->view()->width(), 2574); // 1820 times the square root of 2
    type(ui->txtPlaybackPct, "200");
    type(ui->txtPitchPct, "-3");
    QVERIFY(ui->action_Reset_Current->isEnabled());
    tools.clear();

    ui->action_Reset_Current->trigger();
    QCOMPARE(ui->horizontalSliderPlayback->value(), 15);
    QCOMPARE(ui->horizontalSliderPitch->value(), 0);
    QCOMPARE(ui->txtPlaybackPct->text(), QString("100"));
    QCOMPARE(ui->txtPitchPct->text(), QString("0"));
    // 20 pixels per second again.
    QCOMPARE(Access::recordingSession(w)->view()->width(), 1820);
    QVERIFY(!ui->action_Reset_Current->isEnabled());
    QCOMPARE(Access::session(w)->heardPath(), Access::currentWavPath(w));
    QCOMPARE(Access::session(w)->timeScale(), 1.0);
    QCOMPARE(tools.calls(), QList<QStringList>());
    QVERIFY(ui->customPlotLeft->hasFocus());
}

void TestControls::typedValuesDoNotOutliveAReset_data()
{
    QTest::addColumn<QString>("field"); // "speed" or "pitch"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reset"); // "Reset Controls" or "open"
    for (const QString &reset : {"Reset Controls", "open"}) {
        QTest::addRow("pitch 0.3, %s", qPrintable(reset)) << "pitch" << "0.3" << reset;
        QTest::addRow("speed 102, %s", qPrintable(reset)) << "speed" << "102" << reset;
    }
}

void TestControls::typedValuesDoNotOutliveAReset()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, reset);
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    // Between two slider positions: the slider stays where it is.
    type(field == "speed" ? ui->txtPlaybackPct : ui->txtPitchPct, typed);
    ui->btnProcessorSOLA->click();
    QCOMPARE(tools.callsOf("soundstretch").size(), 1);
    tools.clear();

    if (reset == "Reset Controls")
        ui->action_Reset_Current->trigger();
    else
        fixtures::openFile(w, longRecording);
    QCOMPARE(ui->txtPlaybackPct->text(), QString("100"));
    QCOMPARE(ui->txtPitchPct->text(), QString("0"));
    QCOMPARE(ui->horizontalSliderPlayback->value(), 15);
    QCOMPARE(ui->horizontalSliderPitch->value(), 0);
    QCOMPARE(tools.calls(), QList<QStringList>());
    // What is heard is the recording itself, and stays so at the next processing.
    ui->btnProcessorPV->click();
    QCOMPARE(tools.calls(), QList<QStringList>());
    QVERIFY(Access::session(w)->heardPath().isEmpty() || Access::session(w)->heardPath() == Access::currentWavPath(w));
    QVERIFY(Access::session(w)->heardSettings().isNeutral());
}

void TestControls::typedValuesOutliveAnEdit_data()
{
    QTest::addColumn<QString>("field"); // "speed" or "pitch"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("options"); // soundstretch's, after the files
    QTest::newRow("pitch 0.3") << "pitch" << "0.3" << QStringList{"-pitch=0.3"};
    QTest::newRow("speed 102") << "speed" << "102" << QStringList{"-tempo=2"};
}

// A value typed between two slider positions is what the edited state is processed with,
// not the slider's position, and the fields still read it after the edit and its undo.
void TestControls::typedValuesOutliveAnEdit()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, options);
    // Opened as new: the settings an earlier window left would be restored.
    QVERIFY(fixtures::forgetPracticeRecords());
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    QLineEdit *edited = field == "speed" ? ui->txtPlaybackPct : ui->txtPitchPct;
    type(edited, typed);
    ui->btnProcessorSOLA->click();
    const SoundSettings shown = Access::recordingSession(w)->settings();
    tools.clear();

    Access::recordingSession(w)->setSelection(1.0 * 1000.0, 2.0 * 1000.0);
    ui->action_Delete_Selection->trigger();
    QCOMPARE(edited->text(), typed);
    QCOMPARE(ui->horizontalSliderPlayback->value(), 15);
    QCOMPARE(ui->horizontalSliderPitch->value(), 0);
    QList<QStringList> runs = tools.callsOf("soundstretch");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0][0], fixtures::editStateFileName(w, 1));
    QCOMPARE(runs[0].mid(2).join(" "), options.join(" "));
    QVERIFY(Access::session(w)->heardSettings().soundsLike(shown));
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 1));
    QVERIFY(ui->action_Reset_Current->isEnabled());
    tools.clear();

    ui->action_Undo->trigger();
    QCOMPARE(edited->text(), typed);
    runs = tools.callsOf("soundstretch");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0][0], fixtures::editStateFileName(w, 0));
    QCOMPARE(runs[0].mid(2).join(" "), options.join(" "));
    QVERIFY(Access::session(w)->heardSettings().soundsLike(shown));
    QVERIFY(fixtures::isRunFile(w, Access::session(w)->heardPath(), "_p_", 0));
}

void TestControls::sessionSettingsDrawn_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("speedSlider");
    QTest::addColumn<int>("pitchSlider");
    QTest::newRow("on slider positions") << 60 << -1.5 << 2 << 40 << 7 << -3;
    QTest::newRow("between positions") << 102 << 0.3 << 1 << 75 << 15 << 0;
}

// Settings set on the session (as a practice record, an MPRIS rate or a key sets them) are
// what every control shows, and set alone they process nothing.
void TestControls::sessionSettingsDrawn()
{
    QFETCH(int, speed);
    QFETCH(double, pitch);
    QFETCH(int, method);
    QFETCH(int, volume);
    QFETCH(int, speedSlider);
    QFETCH(int, pitchSlider);
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    RecordingSession *session = Access::recordingSession(w);
    QSignalSpy spy(session, &RecordingSession::settingsChanged);
    SoundSettings wanted;
    wanted.speed = speed;
    wanted.pitch = pitch;
    wanted.method = method;
    wanted.volume = volume;
    QVERIFY(session->setSettings(wanted));
    // Drawing the controls sets nothing again.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(ui->txtPlaybackPct->text(), QString::number(speed));
    QCOMPARE(ui->txtPitchPct->text(), QString::number(pitch));
    QCOMPARE(ui->horizontalSliderPlayback->value(), speedSlider);
    QCOMPARE(ui->horizontalSliderPitch->value(), pitchSlider);
    QCOMPARE(ui->horizontalSliderVolume->value(), volume);
    QCOMPARE(ui->txtVolume->text(), QString::number(volume));
    QCOMPARE(ui->btnProcessorSOLA->styleSheet(), method == 2 ? selectedStyle() : otherStyle());
    QCOMPARE(Access::recordingSession(w)->settings().speed, speed);
    QCOMPARE(Access::recordingSession(w)->settings().pitch, pitch);
    QCOMPARE(tools.calls(), QList<QStringList>());
}

// The field typed in is the session's at each key, but the slider and the processing wait
// for the field to be left, and the text is never rewritten under the keys.
void TestControls::typingMovesNoSlider()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    QLineEdit *field = ui->txtPlaybackPct;
    field->setFocus();
    field->selectAll();
    field->del();
    QTest::keyClicks(field, "57");
    QCOMPARE(field->text(), QString("57"));
    QCOMPARE(Access::recordingSession(w)->settings().speed, 57);
    QCOMPARE(ui->horizontalSliderPlayback->value(), 15);
    QCOMPARE(tools.calls(), QList<QStringList>());

    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QString("55"));
    QCOMPARE(ui->horizontalSliderPlayback->value(), 6);
    QCOMPARE(tools.callsOf("rubberband").size(), 1);
}

void TestControls::sliderAnnouncesEachStepOnce()
{
    ToolLog tools;
    MainWindow w;
    QVERIFY(openShown(w, shortRecording));
    MainWindowForm *ui = Access::ui(w);
    QSignalSpy spy(Access::recordingSession(w), &RecordingSession::settingsChanged);
    for (int v = 14; v >= 10; --v)
        ui->horizontalSliderPlayback->setValue(v);
    QCOMPARE(spy.count(), 5);
    QCOMPARE(spy.last().at(0).value<SoundSettings>().speed, 75);
    ui->horizontalSliderVolume->setValue(50);
    ui->horizontalSliderVolume->setValue(50);
    QCOMPARE(spy.count(), 6);
    QCOMPARE(ui->txtVolume->text(), QString("50"));
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
