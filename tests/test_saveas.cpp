// Save As: the names, the dialog, WAV copies and encodings by the real converter, the
// refusal while only the preview exists, and failures that must not cost the user a file.
#include <QtTest>

#include <QAction>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>

#include <cerrno>
#include <sys/stat.h>

#include "gui/mainwindow/mainwindow.h"
#include "core/processing/processthread.h"
#include "core/audio/wavfile.h"
#include "core/files/localfilename.h"
#include "core/files/startupchoice.h"
#include "core/processing/savetarget.h"
#include "toolfixtures.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"
#include "windowaccess.h"
#include "windowfixtures.h"

using namespace wavbytes;
using Access = MainWindowTestAccess;

namespace {

// A runner that chooses the filter, goes to `folder` when given, types `typed` into the
// name field key by key as a user would, and presses Save.
std::function<int(QFileDialog *)> typeAndSave(const QString &filter, const QString &typed,
                                              const QString &folder = QString())
{
    // Everything is captured by value, because the runner is called long after typeAndSave has
    // returned and its arguments are gone.
    return [=](QFileDialog *dialog) {
        // The dialog is only shown, not run with exec(), so control stays here and the steps below
        // can work its widgets one after the other.
        dialog->show();
        if (!folder.isEmpty())
            dialog->setDirectory(folder);
        dialog->selectNameFilter(filter);
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
        QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        // The -1 returned here is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so a
        // test that keeps the result can tell a broken dialog from a cancelled one.
        if (!edit || !save) {
            qWarning("the dialog has no name field or Save button");
            return -1;
        }
        edit->setFocus();
        // The field starts out with the suggested name. Selecting it all lets the first key typed
        // replace it, otherwise the typed name would be joined to the suggestion.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // The field must hold exactly what was typed, so a completion or a correction by the
        // dialog is caught here. A click on a disabled Save would do nothing and look like a
        // cancel.
        if (edit->text() != typed || !save->isEnabled()) {
            qWarning("typed %s, the field says %s, Save %s", qPrintable(typed), qPrintable(edit->text()),
                     save->isEnabled() ? "enabled" : "disabled");
            return -1;
        }
        // When the target exists, the overwrite question runs its own event loop inside this
        // click. The result is therefore read only after the question was answered; after a No the
        // dialog stays open and the result is still Rejected.
        save->click();
        return dialog->result();
    };
}

// For callers that give an absolute path as the name, so that the folder the dialog shows does not
// matter.
std::function<int(QFileDialog *)> choose(const QString &filter, const QString &name)
{
    return typeAndSave(filter, name);
}

// Answers the next modal message box with `button`, noting its text.
void answerNextBox(QMessageBox::StandardButton button, QString *text)
{
    // A zero timer fires at the next pass of an event loop, here the one the message box runs
    // while it blocks the caller. So this has to be called just before the step that opens the
    // box, and the string behind `text` must live until then.
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A failed check leaves only this lambda. The test is marked as failed, but its own
        // function goes on.
        QVERIFY(box);
        *text = box->text();
        box->button(button)->click();
    });
}

// A rubberband that makes the preview for real, and the full render (a name with "_p_")
// too, but hands its file out in steps: a quarter at once, three quarters once the file
// "half" is there, the rest once "go" is; or, with failAtEnd, it fails then instead.
bool addSteppedRenderer(fixtures::StandInTools &tools, bool failAtEnd)
{
    // The three paths go into shell code, so they are wrapped in single quotes to survive blanks.
    // A path that itself holds a single quote would end the quoting early.
    const QByteArray whole = "'" + QFile::encodeName(tools.filePath("whole.wav")) + "'";
    const QByteArray half = "'" + QFile::encodeName(tools.filePath("half")) + "'";
    const QByteArray go = "'" + QFile::encodeName(tools.filePath("go")) + "'";
    // The last argument is the output. Unless its name has "_p_" in it, exec hands the whole call
    // to the real tool. Otherwise the real result is finished in whole.wav first, so its size is
    // known before a byte is handed out. With a size of 1000, head gives bytes 1 to 250, the next
    // step starts at 251 and takes 750 - 250 = 500 bytes, and the last starts at 751. Nothing is
    // lost or doubled, whatever the rounding. With failAtEnd the output stays at three quarters
    // and the exit code is 1.
    return tools.isValid()
        && tools.add("rubberband",
                     "for a; do out=$a; done\n"
                     "case \"$out\" in *_p_*) ;; *) exec '" + QFile::encodeName(fixtures::realTool("rubberband"))
                         + "' \"$@\";; esac\n"
                           // The real render goes to the side: all arguments but the last, then whole.wav.
                           "n=0; args=; for a; do n=$((n + 1)); [ $n -lt $# ] && args=\"$args '$a'\"; done\n"
                           "eval \"'" + QFile::encodeName(fixtures::realTool("rubberband")) + "' $args \" " + whole
                         + " || exit $?\n"
                           "size=$(stat -c %s " + whole + ")\n"
                           "head -c $((size / 4)) " + whole + " > \"$out\"\n"
                           "while [ ! -e " + half + " ]; do sleep 0.02; done\n"
                           "tail -c +$((size / 4 + 1)) " + whole + " | head -c $((size * 3 / 4 - size / 4)) >> \"$out\"\n"
                           "while [ ! -e " + go + " ]; do sleep 0.02; done\n"
                         + (failAtEnd ? QByteArray("exit 1") : "tail -c +$((size * 3 / 4 + 1)) " + whole + " >> \"$out\""));
}

// The text of every message the box shows; each is hidden at once, so that a message
// shown again is counted again.
class MessagesShown : public QObject
{
public:
    explicit MessagesShown(QMessageBox *box)
        : box(box)
    {
        box->installEventFilter(this);
    }
    // Only the Show event of the box counts, so a text that is set but never shown is not
    // recorded. The text has to be set before the box is shown.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == box && event->type() == QEvent::Show) {
            texts << box->text();
            // The Show event arrives while the box is still being shown. The queued call hides it
            // after that has ended, at the next pass of the event loop.
            QMetaObject::invokeMethod(box, &QWidget::hide, Qt::QueuedConnection);
        }
        // The filter only listens: with false the box still gets the event itself.
        return false;
    }
    // In the order shown, one entry for each showing, so equal messages in a row stay apart. Tests
    // compare the whole list, and an empty one proves silence.
    QStringList texts;

private:
    QMessageBox *box;
};

// The container format ffprobe reads from a file; empty when it cannot read one.
QString formatOf(const QString &path)
{
    QProcess p;
    // The option csv=p=0 drops the section name, so the output is the bare format name, such as
    // "wav". The format comes from the content and not from the extension, which is what makes it
    // a check on the converter.
    p.start(fixtures::realTool("ffprobe"),
            {"-v", "error", "-show_entries", "format=format_name", "-of", "csv=p=0", path});
    // Without a time limit the wait ends when ffprobe does. It is also false when the program
    // could not be started, which then gives the empty string.
    return p.waitForFinished(-1) && p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed()
                                                      : QString();
}

// Every file below folder, hidden ones included, by its path relative to folder.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden files are included because the temporary file of a save has a name that starts with a
    // dot. Without them a leftover would go unseen. Folders are not listed, so an empty one leaves
    // no trace in the result.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator gives no promised order, and the callers compare whole lists.
    files.sort();
    return files;
}

// The permission bits of a file, with setuid, setgid and sticky, or -1 when it cannot be read. The
// mask drops the file type, so a plain file with rw-r--r-- gives 0644 and not 0100644.
int modeOf(const QString &path)
{
    struct stat s;
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

// The process's umask for the object's lifetime.
class Umask
{
public:
    // umask() sets the new value and returns the old one in the same call, and the destructor puts
    // that back. The value belongs to the whole process and is inherited by programs started
    // meanwhile, so an object should live no longer than the step under test.
    explicit Umask(int bits)
        : saved(::umask(mode_t(bits)))
    {
    }
    ~Umask() { ::umask(saved); }

private:
    mode_t saved;
};

} // namespace

// Each test builds its own MainWindow, replaces the code that would run the file dialog or the
// progress dialog by a runner, and triggers the Save action. The runner is called during
// trigger(), so the checks can follow directly. Results are judged by the files in `out`, by the
// window's message box and by its status bar. Slots ending in _data supply the rows of the test
// with the same name.
class TestSaveAs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void typedPaths_data();
    void typedPaths();
    void dialog();
    void suggestsTheOpenRecording();
    void writesTheChosenFormat_data();
    void writesTheChosenFormat();
    void typedNameIsTheTarget_data();
    void typedNameIsTheTarget();
    void savedFileMode_data();
    void savedFileMode();
    void savesTheProcessedFile();
    void refusedWhileOnlyThePreviewExists();
    void pleaseWaitOnlyWhileTheRenderRuns();
    void waitsForTheRender_data();
    void waitsForTheRender();
    void cancelledWaitLeavesTheRender();
    void askedAboutTheFinalName();
    void longRecordingAsRf64();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void failureSaysWhy_data();
    void failureSaysWhy();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void refusedWhenTheControlsSayOtherwise();

private:
    // Opens the one-second input. A failed check in here returns to the test and does not end it;
    // that holds for openSlowed too.
    void openInput(MainWindow &w);
    // A 100 s recording processed at 50 %: its snippet is heard, its render runs.
    void openSlowed(MainWindow &w);
    // Top level only, hidden files included, so comparing it with one name also proves that no
    // temporary file is left. Tests that use subfolders take filesBelow instead.
    QStringList outFiles() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }

    // Holds the recordings that are opened. It lasts for the whole run and is not emptied between
    // tests, so files made by one test can be there for the next.
    QTemporaryDir dir;
    // Holds what is saved. init() empties it, so a test can expect its full content.
    QTemporaryDir out;
    QString input;
};

void TestSaveAs::initTestCase()
{
    QVERIFY(dir.isValid());
    input = dir.filePath("song.wav");
    QVERIFY(fixtures::makeTone(input, 1.0, 8000, 2));
}

// Qt Test calls this before every test function and every data row. The folder is removed as a
// whole and made again under the same path, which also clears subfolders and hidden files.
void TestSaveAs::init()
{
    QDir folder(out.path());
    QVERIFY(folder.removeRecursively());
    QVERIFY(folder.mkpath("."));
}

void TestSaveAs::openInput(MainWindow &w)
{
    fixtures::openFile(w, input);
    QCOMPARE(Access::currentWavPath(w).isEmpty(), false);
    // Whatever opening left in the box is cleared, so that a text found later comes from the save.
    Access::messageBox(w).setText(QString());
}

void TestSaveAs::openSlowed(MainWindow &w)
{
    const QString longInput = dir.filePath("long.wav");
    // The tone is made once per run and then used again, as `dir` outlives the single tests.
    if (!QFileInfo::exists(longInput))
        QVERIFY(fixtures::makeTone(longInput, 100.0));
    fixtures::openFile(w, longInput);
    Access::ui(w)->txtPlaybackPct->setText("50");
    Access::ui(w)->txtPitchPct->setText("0");
    Access::processAudio(w, true);
    // The tests that wait for the render rest on this state: the snippet is already heard while
    // the render thread still works. With the stepped renderer the thread cannot finish before the
    // file "go" exists, so the state does not depend on timing.
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY(Access::session(w)->renderThread() && Access::session(w)->renderThread()->isRunning());
    QCOMPARE(Access::messageBox(w).text(), QString());
}

void TestSaveAs::names_data()
{
    QTest::addColumn<QString>("chosen");
    // An index into saveNameFilters(): 0 is MP3, 1 is WAV and 2 is AIFF.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("target");

    QTest::newRow("wav appended") << "/m/take1" << 1 << "/m/take1.wav";
    QTest::newRow("MP3 kept") << "/m/take1.MP3" << 0 << "/m/take1.MP3";
    QTest::newRow("aiff appended") << "/m/take1" << 2 << "/m/take1.aiff";
    QTest::newRow("a typed .wav decides over the MP3 filter") << "/m/take1.wav" << 0 << "/m/take1.wav";
    QTest::newRow("a typed .Aiff decides over the WAV filter") << "/m/take1.Aiff" << 1 << "/m/take1.Aiff";
    // Only a known extension counts as one. As ".aif" is none, the filter's is added after it and
    // the name becomes a.aif.aiff.
    QTest::newRow(".aif is not .aiff") << "/m/a.aif" << 2 << "/m/a.aif.aiff";
    // 250 characters and ".wav" make 254, still within the 255 bytes a name may have on common
    // Linux file systems. It is the temporary name that would get too long if it were built from
    // this one.
    QTest::newRow("a long name") << "/m/" + QString(250, 'n') << 1 << "/m/" + QString(250, 'n') + ".wav";
}

void TestSaveAs::names()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, target);
    // The rule behind the rows: a name that ends in .mp3, .wav or .aiff, in capitals or not, stays
    // as typed, and any other gets the extension of the filter.
    QCOMPARE(saveTargetName(chosen, saveNameFilters().at(filter)), target);

    // The temporary file is hidden beside the target, short whatever the target's
    // length, and ends in its extension.
    const QString temporary = saveTempTemplate(target);
    // The same folder also means the same file system, where a rename can put a finished file in
    // place of the old one in a single step.
    QVERIFY(temporary.startsWith("/m/."));
    QVERIFY(temporary.endsWith(target.mid(target.lastIndexOf('.'))));
    // QTemporaryFile replaces these six letters by random characters, so the name is free even
    // when other temporary files are about.
    QVERIFY(temporary.contains("XXXXXX"));
    QVERIFY(QFileInfo(temporary).fileName().size() <= 20);

    // With no file to name, the folder alone is suggested.
    QCOMPARE(saveSuggestion(QString(), "/here"), QString("/here"));
    QCOMPARE(saveSuggestion("/music/song.mp3", "/here"), QString("/music/song(TRDVX)"));
    QCOMPARE(saveSuggestion("/no/dot", "/here"), QString("/no/dot(TRDVX)"));
    // Only a dot in the last part of the path starts an extension. Cutting at the last dot of the
    // whole path would give "/a(TRDVX)" here.
    QCOMPARE(saveSuggestion("/a.b/take", "/here"), QString("/a.b/take(TRDVX)"));
    // The demo, named relative to the program's folder, in the folder given.
    QCOMPARE(saveSuggestion("tardivox-demo.wav", "/here"), QString("/here/tardivox-demo(TRDVX)"));
    // A byte that is no text is offered as U+FFFD, the name Qt writes and checks alike.
    QCOMPARE(saveSuggestion(fileNameFromBytes("/m/caf\xe9.wav"), "/here"), QString("/m/caf\uFFFD(TRDVX)"));
}

void TestSaveAs::typedPaths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");

    QTest::newRow("a name") << "take" << "/shown/take";
    // QFileDialog's own reading of the field treats double quotes as marks around several names.
    // These rows hold typedSavePath to the text as it stands.
    QTest::newRow("double quotes are part of the name") << "take\"2" << "/shown/take\"2";
    QTest::newRow("quoted like a list") << "\"a\" \"b\"" << "/shown/\"a\" \"b\"";
    QTest::newRow("folders") << "sub/take" << "/shown/sub/take";
    QTest::newRow("absolute") << "/elsewhere/take" << "/elsewhere/take";
    QTest::newRow("home") << "~/take" << "/home/u/take";
    // Only "~/" at the start means the home folder; a tilde followed by other letters is an
    // ordinary character.
    QTest::newRow("a tilde inside a name") << "~take" << "/shown/~take";
    QTest::newRow("blanks kept") << " take " << "/shown/ take ";
    // The ".." is resolved in the result, so "/shown/../take" comes out as "/take".
    QTest::newRow("up a folder") << "../take" << "/take";
}

void TestSaveAs::typedPaths()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    // Only strings are worked on. None of these folders has to exist, and the home folder is
    // passed in, so the result does not depend on who runs the test.
    QCOMPARE(typedSavePath("/shown", typed, "/home/u"), path);
}

void TestSaveAs::dialog()
{
    MainWindow w;
    openInput(w);
    QFileDialog *shown = nullptr;
    QString title, filter, accept, directory, file;
    QStringList filters;
    // Starts with a value that is not the expected one, as does nonNative, so the checks below
    // cannot pass unless the runner has set them.
    QFileDialog::FileMode mode = QFileDialog::Directory;
    bool nonNative = false;
    QWidget *parent = nullptr;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        // After the runner returns, the dialog need not exist any more. All that is checked is
        // copied out here, and `shown` is later compared with null but not followed.
        shown = d;
        title = d->windowTitle();
        filters = d->nameFilters();
        filter = d->selectedNameFilter();
        mode = d->fileMode();
        // A native dialog would not offer the child widgets by which typeAndSave finds the name
        // field and the buttons.
        nonNative = d->testOption(QFileDialog::DontUseNativeDialog);
        accept = d->labelText(QFileDialog::Accept);
        directory = QDir(d->directory()).absolutePath();
        file = d->selectedFiles().value(0);
        parent = d->parentWidget();
        return int(QDialog::Rejected);
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(shown);
    QCOMPARE(parent, &w);
    QCOMPARE(title, QString("Save file"));
    QCOMPARE(filters, QStringList({"MP3 files (*.mp3)", "Wave files (*.wav)", "AIFF files (*.aiff)"}));
    QCOMPARE(filter, QString("MP3 files (*.mp3)"));
    // AnyFile accepts a name that does not exist yet, which a new recording needs.
    QCOMPARE(mode, QFileDialog::AnyFile);
    QVERIFY(nonNative);
    QCOMPARE(accept, QString("Save"));
    // The most recent file, cut at its extension, with (TRDVX) appended.
    QCOMPARE(directory, QDir(dir.path()).absolutePath());
    QCOMPARE(file, dir.filePath("song(TRDVX)"));
    // Cancelled: nothing written, nothing said.
    QVERIFY(outFiles().isEmpty());
    QVERIFY(Access::messageBox(w).text().isEmpty());
}

// The most recent file was too large to open at start and the demo was opened instead:
// Save As offers the demo's name, in the folder the program was started from, never the
// large file's, which the demo's sound would have replaced.
void TestSaveAs::suggestsTheOpenRecording()
{
    const QString big = dir.filePath("long take.wav");
    {
        QFile f(big);
        // The file is grown to the limit without writing samples, so it is quick to make. The
        // inner block closes it before the window looks at its size.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(startupLimitOther));
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::DataLocation) + "/config.ini";
    QVERIFY(QDir().mkpath(QFileInfo(config).absolutePath()));
    // The window reads its settings when it is built, so the file has to be complete before that.
    QVERIFY(writeBytes(config, "Recent1=" + QFile::encodeName(big) + "\nLivePlayback=0\n"));
    // Taken before the window exists, so that the folder expected below is the one the program
    // started in, whatever happens to the current folder later.
    const QString started = QDir::currentPath();

    QString suggested;
    {
        MainWindow w;
        // Proves that the large file was passed over and the demo opened. Without this the
        // suggestion below would prove nothing.
        QCOMPARE(Access::ui(w)->lblFilename->text(), MainWindow::demoFileName());
        fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
            suggested = d->selectedFiles().value(0);
            return int(QDialog::Rejected);
        });
        Access::ui(w)->action_Save->trigger();
        QCOMPARE(suggested, QDir(started).filePath("tardivox-demo(TRDVX)"));

        // Another recording opened: its own name.
        openInput(w);
        // The runner set above is still in place and overwrites `suggested`.
        Access::ui(w)->action_Save->trigger();
        QCOMPARE(suggested, dir.filePath("song(TRDVX)"));
    }
    // The block above has destroyed the window by now. Left behind, the settings could steer the
    // windows of later tests to the large file.
    QVERIFY(QFile::remove(config));
    QVERIFY(QFile::remove(big));
}

void TestSaveAs::writesTheChosenFormat_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("format");

    QTest::newRow("wav") << 1 << "take1" << "take1.wav" << "wav";
    QTest::newRow("MP3 keeps its name") << 0 << "take1.MP3" << "take1.MP3" << "mp3";
    QTest::newRow("aiff") << 2 << "take1" << "take1.aiff" << "aiff";
    QTest::newRow("a typed .wav with the MP3 filter") << 0 << "take.wav" << "take.wav" << "wav";
    QTest::newRow("a typed .aiff with the WAV filter") << 1 << "take.AIFF" << "take.AIFF" << "aiff";
    QTest::newRow("a name with brackets and a space") << 0 << "take (slow).mp3" << "take (slow).mp3" << "mp3";
}

void TestSaveAs::writesTheChosenFormat()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, format);

    MainWindow w;
    openInput(w);
    fixtures::setSaveDialogRunner(w, typeAndSave(saveNameFilters().at(filter), typed, out.path()));
    Access::ui(w)->action_Save->trigger();

    QVERIFY(Access::messageBox(w).text().isEmpty());
    // An exact list: the target under the right name and nothing beside it, no temporary file and
    // no second file with an added extension.
    QCOMPARE(outFiles(), QStringList({written}));
    QCOMPARE(formatOf(out.filePath(written)), format);
    // The status bar says it is done, by the name written.
    QCOMPARE(w.statusBar()->currentMessage(), "Saved \"" + written + "\"");
    // Neutral speed and pitch: the current WAV as it is.
    if (format == "wav")
        QCOMPARE(readBytes(out.filePath(written)), readBytes(Access::currentWavPath(w)));
    // Saving must not have touched the recording that was opened, nor the state made from it.
    QCOMPARE(readBytes(input), readBytes(Access::currentWavPath(w)));
}

void TestSaveAs::typedNameIsTheTarget_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("inOut");
    QTest::addColumn<QString>("written");

    // The dialog shows `out` (inOut) or the folder of the opened file.
    QTest::newRow("a double quote") << "take\"2" << true << "take\"2.wav";
    QTest::newRow("quoted like a list") << "\"a\" \"b\"" << true << "\"a\" \"b\".wav";
    // 246 letters and ".wav" make 250 bytes. A temporary name made by adding more than five bytes
    // to that would pass the limit of 255, and the save would fail.
    QTest::newRow("250 bytes with its extension") << QString(246, 'a') << true << QString(246, 'a') + ".wav";
    QTest::newRow("a path with a folder") << "sub/take" << true << "sub/take.wav";
    // The empty name is replaced in the test by an absolute path in `out`. As the dialog stays in
    // the folder of the opened file, a path wrongly joined to that folder would show up there.
    QTest::newRow("an absolute path elsewhere") << "" << false << "abs.wav";
}

void TestSaveAs::typedNameIsTheTarget()
{
    QFETCH(QString, typed);
    QFETCH(bool, inOut);
    QFETCH(QString, written);
    if (typed.isEmpty())
        typed = out.filePath("abs");
    QVERIFY(QDir(out.path()).mkpath("sub"));
    // Taken before the save and compared at the end, to show that nothing was written next to the
    // opened recording.
    const QStringList beside = filesBelow(dir.path());

    MainWindow w;
    openInput(w);
    fixtures::setSaveDialogRunner(w, typeAndSave("Wave files (*.wav)", typed, inOut ? out.path() : QString()));
    Access::ui(w)->action_Save->trigger();

    QCOMPARE(Access::messageBox(w).text(), QString());
    QCOMPARE(filesBelow(out.path()), QStringList({written}));
    QCOMPARE(readBytes(out.filePath(written)), readBytes(Access::currentWavPath(w)));
    QCOMPARE(filesBelow(dir.path()), beside);
}

void TestSaveAs::savedFileMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("umask");
    // The mode the target has before the save, or -1 when there is no such file. The number in
    // `mode` is what must come out: a new file gets 0666 without the bits of the umask, so 022
    // gives 0644, 002 gives 0664 and 027 gives 0640.
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("mode");

    // A WAV at neutral speed is a copy of the private state file.
    QTest::newRow("wav, umask 022") << "take.wav" << 022 << -1 << 0644;
    QTest::newRow("wav, umask 002") << "take.wav" << 002 << -1 << 0664;
    QTest::newRow("mp3, umask 027") << "take.mp3" << 027 << -1 << 0640;
    // With umask 022 a new file would get 0644. The unusual 0604 can only be there if it was taken
    // over from the old file.
    QTest::newRow("a replaced file keeps its mode") << "take.wav" << 022 << 0604 << 0604;
}

void TestSaveAs::savedFileMode()
{
    QFETCH(QString, name);
    QFETCH(int, umask);
    QFETCH(int, existing);
    QFETCH(int, mode);

    MainWindow w;
    openInput(w);
    const QString target = out.filePath(name);
    QString asked;
    if (existing >= 0) {
        QVERIFY(writeBytes(target, "old"));
        // The mode is set by chmod after writing, because the umask in force would take bits away
        // from a file just being created.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(existing)) == 0);
        // Set up before the trigger, since the question blocks inside it. Without an existing file
        // no question comes, and a waiting timer would fail for lack of a box.
        answerNextBox(QMessageBox::Yes, &asked);
    }
    {
        // The umask changes for the save alone. The window was opened before under the usual one,
        // so its own files are not affected.
        Umask bits(umask);
        fixtures::setSaveDialogRunner(w, typeAndSave(name.endsWith(".mp3") ? "MP3 files (*.mp3)" : "Wave files (*.wav)",
                                                   name, out.path()));
        Access::ui(w)->action_Save->trigger();
    }
    QCOMPARE(Access::messageBox(w).text(), QString());
    QCOMPARE(outFiles(), QStringList({name}));
    // An untouched old file would have the right mode as well, so the content has to show that it
    // was replaced.
    QVERIFY(readBytes(target) != "old");
    // Compared as octal text, so a failure prints 644 and 600 instead of decimal numbers.
    QCOMPARE(QString::number(modeOf(target), 8), QString::number(mode, 8));
}

void TestSaveAs::savesTheProcessedFile()
{
    MainWindow w;
    openInput(w);
    const QString processed = dir.filePath("processed.wav");
    // Its bytes differ from the opened recording, so the last check can tell which of the two was
    // saved.
    QVERIFY(writeBytes(processed, simpleWav(2, 8000, 16, QByteArray(400, '\x11'))));
    Access::session(w)->setHeardPath(processed);
    fixtures::setSaveDialogRunner(w, choose("Wave files (*.wav)", out.filePath("slow")));
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(readBytes(out.filePath("slow.wav")), readBytes(processed));
}

void TestSaveAs::refusedWhileOnlyThePreviewExists()
{
    MainWindow w;
    openInput(w);
    // The state is set by hand and no thread is started. This separates "only the preview exists"
    // from "a render is running", in which case Save As waits instead of refusing.
    fixtures::setHeard(w, [](PlaybackSession::Heard &heard) {
        heard.snippet = true;
        heard.renderReady = false;
    });
    bool ran = false;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *) {
        ran = true;
        return int(QDialog::Rejected);
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(!ran);
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Please wait"));
    QCOMPARE(Access::messageBox(w).text(), QString("Processing still in progress. Please wait a moment."));
    // The refusal also disables the action. setHeard changes only the session, so the test enables
    // the action again further down; a disabled action ignores trigger().
    QVERIFY(!Access::ui(w)->action_Save->isEnabled());
    // No render is running: nothing is being prepared, so no "Buffering" either.
    QVERIFY(!Access::ui(w)->lblPleaseWait->isVisibleTo(&w));

    // Once the full render is there, saving goes ahead.
    fixtures::setHeard(w, [](PlaybackSession::Heard &heard) { heard.renderReady = true; });
    Access::ui(w)->action_Save->setEnabled(true);
    Access::ui(w)->action_Save->trigger();
    QVERIFY(ran);
}

void TestSaveAs::pleaseWaitOnlyWhileTheRenderRuns()
{
    const QString longInput = dir.filePath("long.wav");
    QVERIFY(fixtures::makeTone(longInput, 100.0));
    fixtures::StandInTools tools;
    QVERIFY(tools.isValid());
    // In the script, eval picks arguments by position from the end. With five arguments, `out`
    // becomes ${5} and `in` becomes ${4}. A name with "_p_" in it marks the full render, as in
    // addSteppedRenderer.
    const QByteArray go = QFile::encodeName(tools.filePath("go"));
    // The preview is a copy of its input; the full render waits for "go", then fails.
    QVERIFY(tools.add("rubberband", "eval out=\\${$#}; eval in=\\${$(($# - 1))}\n"
                                    "case \"$out\" in *_p_*) while [ ! -e '" + go + "' ]; do sleep 0.02; done; exit 1;; esac\n"
                                    "cp \"$in\" \"$out\""));

    MainWindow w;
    fixtures::openFile(w, longInput);
    MainWindowForm *ui = Access::ui(w);
    QLabel *label = ui->lblPleaseWait;
    bool ran = false;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *) {
        ran = true;
        return int(QDialog::Rejected);
    });
    // While the render runs, Save As waits for it; the wait is cancelled here.
    int waits = 0;
    // Returning Rejected at once stands for a user who cancels, and `waits` tells whether the
    // progress dialog was asked for at all.
    fixtures::setSaveProgressRunner(w, [&](QProgressDialog *) {
        ++waits;
        return int(QDialog::Rejected);
    });
    // Text and title are cleared first, so a message from an earlier step cannot pass for a new
    // one. The action is enabled because an earlier refusal may have disabled it.
    auto save = [&] {
        Access::messageBox(w).setText(QString());
        Access::messageBox(w).setWindowTitle(QString());
        ui->action_Save->setEnabled(true);
        ui->action_Save->trigger();
    };
    // Saves first and judges afterwards: refused means that no file dialog came and the box has
    // the title "Please wait".
    auto refusedSave = [&] {
        save();
        return !ran && Access::messageBox(w).windowTitle() == "Please wait";
    };

    ui->txtPitchPct->setText("1");
    Access::processAudio(w, true);
    QVERIFY(Access::session(w)->isSnippetHeard());
    QVERIFY(Access::session(w)->renderThread() && Access::session(w)->renderThread()->isRunning());
    QVERIFY(!label->isVisibleTo(&w));
    save();
    QCOMPARE(waits, 1);
    QVERIFY(!ran);
    QCOMPARE(Access::messageBox(w).text(), QString());
    QVERIFY(!label->isVisibleTo(&w));

    // The render fails: nothing is being prepared any more, and nothing is waited for.
    QVERIFY(writeBytes(tools.filePath("go"), ""));
    // Both forms count as ended, since the session may already have dropped the thread when this
    // looks.
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->renderThread() == nullptr || !Access::session(w)->renderThread()->isRunning(), 30000);
    // The message is delivered through the event loop and can come a little after the thread has
    // ended, so it is polled for.
    QTRY_COMPARE(Access::messageBox(w).text(), QString("Something went wrong. :("));
    QVERIFY(!label->isVisibleTo(&w));
    QVERIFY(refusedSave());
    // Still 1: with no render running there is nothing to wait for, and the progress dialog must
    // not open.
    QCOMPARE(waits, 1);
    QVERIFY(!label->isVisibleTo(&w));

    // Another file opened while the render runs.
    QVERIFY(QFile::remove(tools.filePath("go")));
    // With "go" removed the new render blocks again, so it is sure to be running during the steps
    // below.
    Access::processAudio(w, true);
    QVERIFY(Access::session(w)->renderThread() && Access::session(w)->renderThread()->isRunning());
    save();
    QCOMPARE(waits, 2);
    fixtures::openFile(w, input);
    QVERIFY(!label->isVisibleTo(&w));
}

void TestSaveAs::waitsForTheRender_data()
{
    QTest::addColumn<bool>("renderFails");
    QTest::newRow("render succeeds") << false;
    QTest::newRow("render fails") << true;
}

// Save As during the render shows its progress as the tool writes, and saves what it made
// once it is there; a render that fails ends the wait with its message alone.
void TestSaveAs::waitsForTheRender()
{
    QFETCH(bool, renderFails);
    fixtures::StandInTools tools;
    // The tools are set up before the window and its processing, so that the render started in
    // openSlowed already uses them.
    QVERIFY(addSteppedRenderer(tools, renderFails));
    MainWindow w;
    openSlowed(w);
    // Made after openSlowed, so it counts only messages from here on. Declared after the window,
    // it is also destroyed before it.
    MessagesShown shown(&Access::messageBox(w));

    QString label;
    bool windowModal = false;
    bool cancellable = false;
    QList<int> seen;
    int result = -1;
    fixtures::setSaveProgressRunner(w, [&](QProgressDialog *d) {
        label = d->labelText();
        windowModal = d->windowModality() == Qt::WindowModal;
        cancellable = d->findChild<QPushButton *>() != nullptr;
        // The spy must exist before the dialog is shown, or a finish that comes early would be
        // missed.
        QSignalSpy finished(d, &QDialog::finished);
        d->show();
        // The wait keeps the event loop going, by which progress and the end of the render arrive.
        // A quarter of the file is there, so about 25 is expected; after "half" it is about 75.
        if (QTest::qWaitFor([&] { return d->value() >= 20; }, 30000))
            seen << d->value();
        // Written even when the wait above ran out. Otherwise the script would stay in its loop
        // and the test would hang on it instead of failing.
        writeBytes(tools.filePath("half"), "");
        if (QTest::qWaitFor([&] { return d->value() >= 70; }, 30000))
            seen << d->value();
        writeBytes(tools.filePath("go"), "");
        // No one presses a button here: the dialog has to close by itself, both when the render is
        // done and when it fails.
        if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 30000))
            qWarning("the progress dialog stayed open");
        result = d->result();
        return result;
    });
    bool asked = false;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        asked = true;
        return choose("Wave files (*.wav)", out.filePath("slow"))(d);
    });
    Access::ui(w)->action_Save->trigger();

    QVERIFY(label.contains("50 %"));
    QVERIFY(windowModal);
    QVERIFY(cancellable);
    QCOMPARE(seen.size(), 2);
    // The upper bounds matter as much as the lower ones. As the tool stands still at each step, a
    // value of 30 or 80 would mean the progress runs ahead of the file.
    QVERIFY2(seen.at(0) < 30 && seen.at(1) > seen.at(0) && seen.at(1) < 80, 
             qPrintable(QStringLiteral("%1 then %2").arg(seen.at(0)).arg(seen.at(1))));
    // The file dialog comes only after a successful wait. After a failed render the user is not
    // asked for a name that could not be used.
    QCOMPARE(asked, !renderFails);
    if (renderFails) {
        QCOMPARE(result, int(QDialog::Rejected));
        QTRY_COMPARE(shown.texts, QStringList{"Something went wrong. :("});
        QVERIFY(outFiles().isEmpty());
        return;
    }
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(shown.texts, QStringList());
    // 100 s played at 50 % last 200 s. A save of the half-written file would be much shorter.
    QVERIFY(std::abs(fixtures::durationOf(out.filePath("slow.wav")) - 200.0) < 0.5);
}

// Cancel writes nothing and leaves the render running; once it is there, Save As saves it
// without waiting.
void TestSaveAs::cancelledWaitLeavesTheRender()
{
    fixtures::StandInTools tools;
    QVERIFY(addSteppedRenderer(tools, false));
    MainWindow w;
    openSlowed(w);
    MessagesShown shown(&Access::messageBox(w));
    int waits = 0;
    bool seenProgress = false;
    fixtures::setSaveProgressRunner(w, [&](QProgressDialog *d) {
        ++waits;
        d->show();
        // By now a quarter has been written and the script waits for "half", so Cancel hits a
        // render that is surely under way.
        seenProgress = QTest::qWaitFor([&] { return d->value() >= 20; }, 30000);
        auto *cancel = d->findChild<QPushButton *>();
        if (cancel)
            cancel->click();
        return d->result();
    });
    bool asked = false;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        asked = true;
        return choose("Wave files (*.wav)", out.filePath("slow"))(d);
    });
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(waits, 1);
    QVERIFY(seenProgress);
    QVERIFY(!asked);
    QVERIFY(outFiles().isEmpty());
    // Cancel ends only the waiting. If it stopped the thread, the user would lose the work done so
    // far.
    QVERIFY(Access::session(w)->renderThread() && Access::session(w)->renderThread()->isRunning());
    QVERIFY(Access::ui(w)->action_Save->isEnabled());

    // Both files are needed: the script first waits for "half" and then for "go".
    QVERIFY(writeBytes(tools.filePath("half"), ""));
    QVERIFY(writeBytes(tools.filePath("go"), ""));
    QTRY_VERIFY_WITH_TIMEOUT(Access::session(w)->isRenderReady(), 30000);
    QCOMPARE(shown.texts, QStringList());
    // The finished render must not be saved by itself, since the user cancelled that save.
    QVERIFY(outFiles().isEmpty());

    Access::ui(w)->action_Save->trigger();
    // Still 1: the render is there, so the second save goes straight to the file dialog.
    QCOMPARE(waits, 1);
    QVERIFY(asked);
    QVERIFY(std::abs(fixtures::durationOf(out.filePath("slow.wav")) - 200.0) < 0.5);
}

void TestSaveAs::askedAboutTheFinalName()
{
    MainWindow w;
    openInput(w);
    const QByteArray old = "the user's own take";
    QVERIFY(writeBytes(out.filePath("take1.wav"), old));

    // "take1" with the WAV filter means take1.wav: the question names that file, and No
    // keeps the dialog open and the file as it was.
    QString asked;
    // Neither Accepted nor Rejected, so the check below fails if the runner was never called.
    int result = -1;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        // Set up inside the runner, right before the click that opens the question, so that no
        // earlier event loop uses up the timer.
        answerNextBox(QMessageBox::No, &asked);
        result = choose("Wave files (*.wav)", out.filePath("take1"))(d);
        return result;
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(asked.startsWith("take1.wav already exists."));
    // After No the file dialog was not accepted, so its result is Rejected; the runner passes that
    // on and the save ends without writing.
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(readBytes(out.filePath("take1.wav")), old);

    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        answerNextBox(QMessageBox::Yes, &asked);
        return choose("Wave files (*.wav)", out.filePath("take1"))(d);
    });
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(readBytes(out.filePath("take1.wav")), readBytes(Access::currentWavPath(w)));
    QCOMPARE(outFiles(), QStringList({"take1.wav"}));
}

void TestSaveAs::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("brokenConverter");

    QTest::newRow("converter fails half way") << "keep.mp3" << true;
    QTest::newRow("copy source missing") << "keep.wav" << false;
}

void TestSaveAs::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, brokenConverter);

    fixtures::StandInTools tools;
    QVERIFY(tools.isValid());
    // Writes part of its output, then fails.
    QVERIFY(tools.add("ffmpeg", "printf 'half' > \"$3\"\necho 'Disk quota exceeded' >&2\nexit 1"));

    MainWindow w;
    openInput(w);
    // This file is never created. Setting it as the recording heard makes the plain copy of the
    // WAV row fail at its source.
    const QString gone = dir.filePath("gone.wav");
    if (!brokenConverter)
        Access::session(w)->setHeardPath(gone);
    const QByteArray old = "the user's own take";
    QVERIFY(writeBytes(out.filePath(name), old));
    QString asked;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        answerNextBox(QMessageBox::Yes, &asked);
        return choose(brokenConverter ? "MP3 files (*.mp3)" : "Wave files (*.wav)", out.filePath(name))(d);
    });
    Access::ui(w)->action_Save->trigger();

    QVERIFY(asked.startsWith(name + " already exists."));
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Error"));
    // The first line as ever, then the file and why.
    const QStringList lines = Access::messageBox(w).text().split('\n');
    // The message has three lines: a fixed sentence, the full path of the target, and the reason.
    // For the converter the reason must hold what it wrote to stderr, for the copy it is the
    // source's path with the system's text.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QString("Error creating file."));
    QCOMPARE(lines.at(1), out.filePath(name));
    if (brokenConverter)
        QVERIFY2(lines.at(2).contains("Disk quota exceeded"), qPrintable(lines.at(2)));
    else
        QCOMPARE(lines.at(2), gone + ": " + qt_error_string(ENOENT));
    // The user said Yes to replacing the file, but a failed save must still leave the old content.
    // The half-written output therefore has to go somewhere else first.
    QCOMPARE(readBytes(out.filePath(name)), old);
    QCOMPARE(outFiles(), QStringList({name}));
    QVERIFY2(!w.statusBar()->currentMessage().startsWith("Saved"), qPrintable(w.statusBar()->currentMessage()));
}

void TestSaveAs::failureSaysWhy_data()
{
    QTest::addColumn<QString>("typed");
    // Relative to `out`, with the extension that Save As adds. The message must name this path and
    // not the typed one.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("error");

    // Save As does not create folders that are missing; it reports them.
    QTest::newRow("missing folder") << "missing/take" << "missing/take.wav" << ENOENT;
    // Nothing can be made in a folder that is really a file, not even as root.
    QTest::newRow("the folder is a file") << "file/take" << "file/take.wav" << ENOTDIR;
    // 252 bytes typed are a legal name; with ".wav" they are one byte too many.
    QTest::newRow("name too long") << QString(252, 'b') << QString(252, 'b') + ".wav" << ENAMETOOLONG;
}

void TestSaveAs::failureSaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QFETCH(int, error);

    MainWindow w;
    openInput(w);
    // Made for every row, although only one uses it as a folder. The last check can then expect
    // the same single entry each time.
    QVERIFY(writeBytes(out.filePath("file"), "x"));
    fixtures::setSaveDialogRunner(w, typeAndSave("Wave files (*.wav)", typed, out.path()));
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Error"));
    QCOMPARE(Access::messageBox(w).text(),
             "Error creating file.\n" + out.filePath(target) + "\n" + qt_error_string(error));
    // Nothing left behind, no temporary file either.
    QCOMPARE(filesBelow(out.path()), QStringList({"file"}));
}

void TestSaveAs::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QByteArray>("body"); // after the real ffmpeg; $out is its output
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    // ffmpeg 5.1 on a full disk: only its trailer fails, and it ends with code 0.
    QTest::newRow("mp3, trailer not written")
        << QByteArray("truncate -s 3000 \"$out\"\necho \"Error writing trailer of $out: No space left on device\" >&2")
        << "MP3 files (*.mp3)" << "keep.mp3";
    // The converter ends with code 0 and prints nothing, so only a look at the file itself can
    // reveal that it is cut short.
    QTest::newRow("aiff cut short, nothing said") << QByteArray("truncate -s 3000 \"$out\"") << "AIFF files (*.aiff)"
                                                  << "keep.aiff";
    // Here the size is no clue either: 30000 random bytes look like a file of fair length but hold
    // no MP3 stream.
    QTest::newRow("mp3 garbage") << QByteArray("head -c 30000 /dev/urandom > \"$out\"") << "MP3 files (*.mp3)"
                                 << "keep.mp3";
}

void TestSaveAs::fullDiskKeepsTheOldFile()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, filter);
    QFETCH(QString, name);
    fixtures::StandInTools tools;
    QVERIFY(tools.isValid());
    // The real converter runs first, then the row's commands spoil its output. The exit code seen
    // by the program is that of the last command, which is 0 in these rows.
    QVERIFY(tools.addAfterReal("ffmpeg", body));
    MainWindow w;
    openInput(w);
    const QByteArray old = "the user's own take";
    QVERIFY(writeBytes(out.filePath(name), old));
    QString asked;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *d) {
        answerNextBox(QMessageBox::Yes, &asked);
        return choose(filter, out.filePath(name))(d);
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(asked.startsWith(name + " already exists."));
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Error"));
    // The text alone could have been set without the user seeing it, so the box must really be on
    // the screen.
    QVERIFY(Access::messageBox(w).isVisible());
    QCOMPARE(readBytes(out.filePath(name)), old);
    QCOMPARE(outFiles(), QStringList({name}));
    QVERIFY2(!w.statusBar()->currentMessage().startsWith("Saved"), qPrintable(w.statusBar()->currentMessage()));
}

void TestSaveAs::refusedWhenTheControlsSayOtherwise()
{
    MainWindow w;
    openInput(w);
    // A pitch typed but not yet processed: the recording heard is not what the field says.
    Access::ui(w)->txtPitchPct->setText("0.5");
    bool ran = false;
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *) {
        ran = true;
        return int(QDialog::Rejected);
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(!ran);
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Error"));
    QVERIFY(Access::messageBox(w).text().startsWith("Nothing was saved"));

    // Zero is the pitch of the recording as opened, so the field and the sound agree again and the
    // same save goes ahead without any processing.
    Access::ui(w)->txtPitchPct->setText("0");
    Access::ui(w)->action_Save->trigger();
    QVERIFY(ran);
}

// With the WAV size limit lowered to 1 MiB, ten seconds of stereo at 44.1 kHz (1.7 MB) are
// a long recording: decoded on opening, edited into RF64 states, saved through the converter
// and as WAV, and the RF64 WAV saved opens again as it is.
void TestSaveAs::longRecordingAsRf64()
{
    // The limit is global to the process. The destructor resets it even when a failed check leaves
    // the test early. Declared before the window, the object also outlives it, so the lowered
    // limit holds as long as the window does.
    struct Limit
    {
        Limit() { setWavSizeLimitForTests(qint64(1) << 20); }
        ~Limit() { setWavSizeLimitForTests(0); }
    } limit;
    const QString flac = dir.filePath("long.flac");
    QProcess ffmpeg;
    // FLAC is no WAV, so opening it has to go through decoding, and the decoded samples already
    // pass the limit.
    ffmpeg.start(fixtures::realTool("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=10",
                                                 "-ac", "2", "-c:a", "flac", flac});
    QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);

    MainWindow w;
    MainWindowForm *ui = Access::ui(w);
    fixtures::openFile(w, flac);
    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(fixtures::durationMs(w), 10000);
    // The first four bytes tell the kind of the file: "RIFF" for an ordinary WAV, "RF64" for the
    // long form. The path is asked for anew at each call, because edits change the current state.
    auto stateKind = [&] { return readBytes(Access::currentWavPath(w)).left(4); };

    Access::recordingSession(w)->setSelection(2000, 3000);
    ui->action_Delete_Selection->trigger();
    // One second of ten is cut out. The nine left take 9 * 176400 = 1587600 bytes, still above the
    // limit of 1048576, so the new state has to be RF64.
    QCOMPARE(fixtures::durationMs(w), 9000);
    QCOMPARE(stateKind(), QByteArray("RF64"));
    ui->action_Undo->trigger();
    QCOMPARE(fixtures::durationMs(w), 10000);

    Access::recordingSession(w)->setSelection(0, 1000);
    ui->action_Copy->trigger();
    // The first second is inserted at 5 s, which leaves the original at the start in place for the
    // comparison below.
    Access::recordingSession(w)->setCursorMs(5000);
    ui->action_Paste->trigger();
    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(fixtures::durationMs(w), 11000);
    QCOMPARE(stateKind(), QByteArray("RF64"));
    WavFile pasted;
    QVERIFY(readWavFile(Access::currentWavPath(w), &pasted));
    const QByteArray samples = pasted.dataChunk().data();
    // One second is 44100 frames of 2 channels with 2 bytes each, so 176400 bytes. The pasted
    // second starts at byte 5 * 176400 = 882000 and must equal the first.
    QCOMPARE(samples.mid(5 * 176400, 176400), samples.left(176400));

    // Through the converter, and as WAV: the state's bytes.
    fixtures::setSaveDialogRunner(w, typeAndSave("MP3 files (*.mp3)", "long.mp3", out.path()));
    ui->action_Save->trigger();
    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(formatOf(out.filePath("long.mp3")), QString("mp3"));
    // MP3 stores whole frames and encoders add padding, so the length is compared with some room
    // and not exactly.
    QVERIFY(qAbs(fixtures::durationOf(out.filePath("long.mp3")) - 11.0) < 0.1);
    fixtures::setSaveDialogRunner(w, typeAndSave("Wave files (*.wav)", "long.wav", out.path()));
    ui->action_Save->trigger();
    QCOMPARE(readBytes(out.filePath("long.wav")), readBytes(Access::currentWavPath(w)));

    // An RF64 file of plain samples is copied as it is.
    fixtures::openFile(w, out.filePath("long.wav"));
    QVERIFY2(Access::messageBox(w).text().isEmpty(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(fixtures::durationMs(w), 11000);
    // State 0 is the one made by opening, before any edit.
    QCOMPARE(Access::currentWavPath(w), fixtures::editStateFileName(w, 0));
    QCOMPARE(readBytes(Access::currentWavPath(w)), readBytes(out.filePath("long.wav")));
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below, or its slots and meta-object would be undefined at link time.
QTEST_MAIN(TestSaveAs)
#include "test_saveas.moc"
