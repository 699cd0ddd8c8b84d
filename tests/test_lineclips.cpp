// A line on its own: the name Save Line As offers, and the file it writes holding the line
// as heard at the speed set, in either format, the recording untouched.
#include <QtTest>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/subtitles/lineclipname.h"
#include "toolfixtures.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace {

// The second line is 800 ms long.
const QByteArray threeLines = "1\n00:00:00,500 --> 00:00:01,000\nfirst\n\n"
                              "2\n00:00:01,200 --> 00:00:02,000\n<i>second</i> line of three\n\n"
                              "3\n00:00:02,400 --> 00:00:02,800\nthird\n";

// The container format ffprobe reads from a file; empty when it cannot read one.
QString formatOf(const QString &path)
{
    // With csv=p=0 ffprobe prints the bare format name and a line end, which trimmed() removes.
    QProcess p;
    p.start(fixtures::realTool("ffprobe"),
            {"-v", "error", "-show_entries", "format=format_name", "-of", "csv=p=0", path});
    return p.waitForFinished(-1) && p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed()
                                                      : QString();
}

// The length of the sound decoded, in ms: an MP3's container length also counts the
// encoder's padding, which a player skips.
double decodedMs(const QString &path)
{
    // Decodes to mono, 8000 samples a second of 2 bytes each, which is 16 bytes per ms: 12800
    // bytes make 800 ms.
    QProcess p;
    p.start(fixtures::realTool("ffmpeg"),
            {"-hide_banner", "-loglevel", "error", "-i", path, "-f", "s16le", "-ac", "1", "-ar", "8000", "-"});
    // Waits without a time limit. The -1.0 returned on failure lies far outside the tolerance of
    // any expected length, so a failed decode can't pass for a short clip.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1.0;
    return p.readAllStandardOutput().size() / 16.0;
}

} // namespace

// Types name into the save dialog in folder, with filter, and presses Save.
std::function<int(QFileDialog *)> saveAs(const QString &folder, const QString &filter, const QString &name)
{
    // Captures by value, because the returned function runs after saveAs has returned and its
    // arguments are gone.
    return [=](QFileDialog *d) {
        // Shown without exec(), so the code below can fill in and press the dialog's widgets
        // itself.
        d->show();
        d->setDirectory(folder);
        d->selectNameFilter(filter);
        // These are the object names inside Qt's own file dialog. A native dialog has no such
        // children, and the answer is then -1.
        auto *edit = d->findChild<QLineEdit *>("fileNameEdit");
        auto *buttons = d->findChild<QDialogButtonBox *>("buttonBox");
        if (!edit || !buttons)
            return -1;
        edit->setText(name);
        // click() returns once the dialog has handled it, including any question about replacing a
        // file, so result() below is final.
        buttons->button(QDialogButtonBox::Save)->click();
        return d->result();
    };
}

// Checks the clip names directly, then saves through the window's action with a scripted dialog in
// place of the user. The recording and its subtitles are made once and shared, so each test that
// could write compares the recording's bytes before and after.
class TestLineClips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void savedLineIsTheLineAsHeard_data();
    void savedLineIsTheLineAsHeard();
    void nothingSavedBeforeTheFirstLine();
    void neverWritesTheRecording();

private:
    // Clips go to a folder of their own, so that its listing shows exactly what a save left
    // behind.
    QTemporaryDir dir;
    QTemporaryDir out;
    QString recording;
};

// The subtitles have the recording's base name and folder; opening talk.wav then brings in the
// three lines the tests count on.
void TestLineClips::initTestCase()
{
    QVERIFY(dir.isValid() && out.isValid());
    recording = dir.filePath("talk.wav");
    QVERIFY(fixtures::makeTone(recording, 3.0, 44100, 2));
    QVERIFY(wavbytes::writeBytes(dir.filePath("talk.srt"), threeLines));
}

// Runs before every test and every data row, so a speed or practice record kept by one window
// doesn't reach the next.
void TestLineClips::init()
{
    QVERIFY(fixtures::forgetPracticeRecords());
    // The result is ignored, as there may be no file yet.
    QFile::remove(fixtures::configPath());
    for (const QString &name : QDir(out.path()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(out.filePath(name)));
}

void TestLineClips::names_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    // The index counts from 0 and the name from 1, so index 11 gives 012.
    QTest::newRow("number and three words") << 11 << 140 << "first three words and more" << "012 first three words";
    QTest::newRow("empty text") << 11 << 140 << "" << "012";
    QTest::newRow("blanks only") << 11 << 140 << " \n\t " << "012";
    // Slashes become word breaks before the words are counted: AC, DC and "and" are the three, and
    // "or" falls away.
    QTest::newRow("slashes and backslashes") << 0 << 3 << "AC/DC and\\or" << "001 AC DC and";
    QTest::newRow("a slash only") << 0 << 3 << "/" << "001";
    QTest::newRow("characters other disks refuse") << 0 << 3 << "what? \"yes\": <no>|*" << "001 what yes no";
    QTest::newRow("leading dots") << 2 << 3 << "...and then .we" << "003 and then .we";
    QTest::newRow("dots only") << 2 << 3 << ". . ." << "003";
    QTest::newRow("lines joined") << 0 << 3 << "one\ntwo three four" << "001 one two three";
    // The literal is in pieces because \x takes as many hex digits as follow: "\x01b" would be one
    // character.
    QTest::newRow("control characters") << 0 << 3 << QString("a\x01" "b\x7f" "c") << "001 a b c";
    // The number and space take 4 characters, so 56 letters fill a name of 60. A later word that
    // doesn't fit is dropped whole, as the next row shows.
    QTest::newRow("a long first word is cut") << 0 << 3 << QString(100, 'a') << "001 " + QString(56, 'a');
    QTest::newRow("a long later word is left out") << 0 << 3 << "short " + QString(80, 'x') << "001 short";
    QTest::newRow("more lines than three digits") << 1233 << 1500 << "word" << "1234 word";
    QTest::newRow("the count sets the digits") << 4 << 1500 << "word" << "0005 word";
    QTest::newRow("unicode kept") << 0 << 3 << QString::fromUtf8("Grüß dich, Jürgen!") << QString::fromUtf8("001 Grüß dich, Jürgen!");
}

void TestLineClips::names()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QString, name);
    const QString made = lineClipBaseName(index, count, text);
    QCOMPARE(made, name);
    QVERIFY(made.size() <= maxLineClipNameLength);
}

void TestLineClips::savedLineIsTheLineAsHeard_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("lengthMs");

    // At half speed the 800 ms line lasts 800 / 0.5 = 1600 ms. The name is typed without a suffix,
    // so .wav has to come from the filter.
    QTest::newRow("50 %, WAV") << "50" << "Wave files (*.wav)" << "slow" << "wav" << 1600.0;
    QTest::newRow("50 %, MP3") << "50" << "MP3 files (*.mp3)" << "slow.mp3" << "mp3" << 1600.0;
    QTest::newRow("100 %, WAV") << "100" << "Wave files (*.wav)" << "plain.wav" << "wav" << 800.0;
}

void TestLineClips::savedLineIsTheLineAsHeard()
{
    QFETCH(QString, speed);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, format);
    QFETCH(double, lengthMs);

    const QByteArray before = wavbytes::readBytes(recording);
    MainWindow w;
    QVERIFY(fixtures::openShown(w, recording));
    RecordingSession *session = Access::recordingSession(w);
    QCOMPARE(session->transcript().size(), 3);
    Access::ui(w)->txtPlaybackPct->setText(speed);
    Access::ui(w)->txtPitchPct->setText("0");
    // Setting the text boxes isn't enough; this call applies them, as the next check confirms.
    Access::processAudio(w, false);
    QCOMPARE(session->settings().speed, speed.toInt());
    // The cursor counts in the recording's own time at any speed. 1500 ms lies in the second line,
    // 1200 to 2000 ms; taken as slowed time it would be 750 ms, in the first.
    session->setCursorMs(1500.0);
    QCOMPARE(session->currentLine(), 1);

    QString offered;
    QStringList filters;
    // The offered name and filters are noted before saveAs replaces them with its own.
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        offered = QFileInfo(d->selectedFiles().value(0)).fileName();
        filters = d->nameFilters();
        return saveAs(out.path(), filter, typed)(d);
    });
    w.findChild<QAction *>("actionSaveLineAs")->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString());
    // Line index 1 of 3, its first three words without the <i> tags, and MP3 as the format offered
    // first.
    QCOMPARE(offered, QString("002 second line of.mp3"));
    QCOMPARE(filters, QStringList({"MP3 files (*.mp3)", "Wave files (*.wav)"}));

    const QString written = out.filePath(typed.contains('.') ? typed : typed + ".wav");
    // Hidden files are listed too, so a temporary file left behind would show.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QFileInfo(written).fileName()}));
    QCOMPARE(formatOf(written), format);
    const double ms = decodedMs(written);
    // The 30 ms allowed are small beside the 800 ms between the two speeds, so a clip saved at the
    // wrong speed fails.
    QVERIFY2(qAbs(ms - lengthMs) <= 30.0, qPrintable(QString("%1 ms, not %2").arg(ms).arg(lengthMs)));
    QCOMPARE(wavbytes::readBytes(recording), before);
    // Saving a line leaves the selection and the cursor where they were.
    QVERIFY(!session->hasSelection());
    QCOMPARE(session->cursorMs(), 1500.0);
}

void TestLineClips::nothingSavedBeforeTheFirstLine()
{
    MainWindow w;
    QVERIFY(fixtures::openShown(w, recording));
    // The first line starts at 500 ms, so at 100 ms there is no current line.
    Access::recordingSession(w)->setCursorMs(100.0);
    bool asked = false;
    // The runner answers as if cancelled, but it must not be reached: the refusal comes before the
    // dialog.
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *) {
        asked = true;
        return int(QDialog::Rejected);
    });
    w.findChild<QAction *>("actionSaveLineAs")->trigger();
    QVERIFY(!asked);
    QCOMPARE(w.statusBar()->currentMessage(), QString("The cursor is before the first line: go to a line first."));
}

// The recording's own name chosen, and replacing it confirmed: it is refused, and says why.
void TestLineClips::neverWritesTheRecording()
{
    const QByteArray before = wavbytes::readBytes(recording);
    MainWindow w;
    QVERIFY(fixtures::openShown(w, recording));
    Access::recordingSession(w)->setCursorMs(1500.0);
    // Cleared first, so the text found below comes from this save.
    Access::messageBox(w).setText(QString());
    fixtures::setSaveDialogRunner(w, saveAs(dir.path(), "Wave files (*.wav)", "talk.wav"));
    bool asked = false;
    // Set up before the trigger, which blocks while the replace question is open. The timer fires
    // in that question's own event loop and presses Yes; if it finds no box, asked stays false and
    // the test fails.
    QTimer::singleShot(0, [&asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = true;
        box->button(QMessageBox::Yes)->click();
    });
    w.findChild<QAction *>("actionSaveLineAs")->trigger();
    QVERIFY(asked);
    QVERIFY2(Access::messageBox(w).text().contains("That is the recording itself"),
             qPrintable(Access::messageBox(w).text()));
    // Even with replacing confirmed, the bytes are unchanged.
    QCOMPARE(wavbytes::readBytes(recording), before);
}

QTEST_MAIN(TestLineClips)
#include "test_lineclips.moc"
