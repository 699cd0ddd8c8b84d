// Save As: the names, the dialog, WAV copies and encodings by the real converter, the
// refusal while only the preview exists, and failures that must not cost the user a file.
#include <QtTest>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "mainwindow.h"
#include "savetarget.h"
#include "toolfixtures.h"
#include "ui_mainwindow.h"
#include "wavbytes.h"

using namespace wavbytes;

struct MainWindowTestAccess {
    static MainWindowForm *ui(MainWindow &w) { return w.ui; }
    static void open(MainWindow &w, const QString &path) { w.openFile(path); }
    static QString current(MainWindow &w) { return w.currentWavPath; }
    static QString &processed(MainWindow &w) { return w.processedWavPath; }
    static bool &snippetActive(MainWindow &w) { return w.snippetActive; }
    static bool &renderReady(MainWindow &w) { return w.renderReady; }
    static QMessageBox &messageBox(MainWindow &w) { return w.messageBox; }
    static void setDialogRunner(MainWindow &w, std::function<int(QFileDialog *)> runner)
    {
        w.saveDialogRunner = std::move(runner);
    }
};
using Access = MainWindowTestAccess;

namespace {

// A runner that picks filter and name as a user would and presses Save.
std::function<int(QFileDialog *)> choose(const QString &filter, const QString &name)
{
    return [=](QFileDialog *dialog) {
        dialog->selectNameFilter(filter);
        dialog->selectFile(name);
        // As the Save button does; the dialog's accept() is not public.
        QMetaObject::invokeMethod(dialog, "accept");
        return dialog->result();
    };
}

// Answers the next modal message box with `button`, noting its text.
void answerNextBox(QMessageBox::StandardButton button, QString *text)
{
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        box->button(button)->click();
    });
}

// The container format ffprobe reads from a file; empty when it cannot read one.
QString formatOf(const QString &path)
{
    QProcess p;
    p.start(fixtures::realTool("ffprobe"),
            {"-v", "error", "-show_entries", "format=format_name", "-of", "csv=p=0", path});
    return p.waitForFinished(-1) && p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed()
                                                      : QString();
}

} // namespace

class TestSaveAs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void dialog();
    void writesTheChosenFormat_data();
    void writesTheChosenFormat();
    void savesTheProcessedFile();
    void refusedWhileOnlyThePreviewExists();
    void askedAboutTheFinalName();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void nothingWritableLeavesNothing();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void refusedWhenTheControlsSayOtherwise();

private:
    void openInput(MainWindow &w);
    QStringList outFiles() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QTemporaryDir out;
    QString input;
};

void TestSaveAs::initTestCase()
{
    QVERIFY(dir.isValid());
    input = dir.filePath("song.wav");
    QVERIFY(fixtures::makeTone(input, 1.0, 8000, 2));
}

void TestSaveAs::init()
{
    QDir folder(out.path());
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        QVERIFY(folder.remove(name));
}

void TestSaveAs::openInput(MainWindow &w)
{
    Access::open(w, input);
    QCOMPARE(Access::current(w).isEmpty(), false);
    Access::messageBox(w).setText(QString());
}

void TestSaveAs::names_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("target");

    QTest::newRow("wav appended") << "/m/take1" << 1 << "/m/take1.wav";
    QTest::newRow("MP3 kept") << "/m/take1.MP3" << 0 << "/m/take1.MP3";
    QTest::newRow("aiff appended") << "/m/take1" << 2 << "/m/take1.aiff";
    QTest::newRow("other extension kept, ours added") << "/m/take1.wav" << 0 << "/m/take1.wav.mp3";
    QTest::newRow(".aif is not .aiff") << "/m/a.aif" << 2 << "/m/a.aif.aiff";
}

void TestSaveAs::names()
{
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, target);
    QCOMPARE(saveTargetName(chosen, saveNameFilters().at(filter)), target);

    // The temporary file is hidden beside the target and ends in its extension.
    const QString temporary = saveTempTemplate(target);
    QVERIFY(temporary.startsWith("/m/."));
    QVERIFY(temporary.endsWith(target.mid(target.lastIndexOf('.'))));
    QVERIFY(temporary.contains("XXXXXX"));

    QCOMPARE(saveSuggestion({}, "/here"), QString("/here"));
    QCOMPARE(saveSuggestion({"C:/music/song.mp3", "x.wav"}, "/here"), QString("C:/music/song(TRDVX)"));
    QCOMPARE(saveSuggestion({"/no/dot"}, "/here"), QString("(TRDVX)"));
}

void TestSaveAs::dialog()
{
    MainWindow w;
    openInput(w);
    QFileDialog *shown = nullptr;
    QString title, filter, accept, directory, file;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::Directory;
    bool nonNative = false;
    QWidget *parent = nullptr;
    Access::setDialogRunner(w, [&](QFileDialog *d) {
        shown = d;
        title = d->windowTitle();
        filters = d->nameFilters();
        filter = d->selectedNameFilter();
        mode = d->fileMode();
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

void TestSaveAs::writesTheChosenFormat_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("format");

    QTest::newRow("wav") << 1 << "take1" << "take1.wav" << "wav";
    QTest::newRow("MP3 keeps its name") << 0 << "take1.MP3" << "take1.MP3" << "mp3";
    QTest::newRow("aiff") << 2 << "take1" << "take1.aiff" << "aiff";
}

void TestSaveAs::writesTheChosenFormat()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, format);

    MainWindow w;
    openInput(w);
    Access::setDialogRunner(w, choose(saveNameFilters().at(filter), out.filePath(typed)));
    Access::ui(w)->action_Save->trigger();

    QVERIFY(Access::messageBox(w).text().isEmpty());
    QCOMPARE(outFiles(), QStringList({written}));
    QCOMPARE(formatOf(out.filePath(written)), format);
    // Neutral speed and pitch: the current WAV as it is.
    if (format == "wav")
        QCOMPARE(readBytes(out.filePath(written)), readBytes(Access::current(w)));
    QCOMPARE(readBytes(input), readBytes(Access::current(w)));
}

void TestSaveAs::savesTheProcessedFile()
{
    MainWindow w;
    openInput(w);
    const QString processed = dir.filePath("processed.wav");
    QVERIFY(writeBytes(processed, simpleWav(2, 8000, 16, QByteArray(400, '\x11'))));
    Access::processed(w) = processed;
    Access::setDialogRunner(w, choose("Wave files (*.wav)", out.filePath("slow")));
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(readBytes(out.filePath("slow.wav")), readBytes(processed));
}

void TestSaveAs::refusedWhileOnlyThePreviewExists()
{
    MainWindow w;
    openInput(w);
    Access::snippetActive(w) = true;
    Access::renderReady(w) = false;
    bool ran = false;
    Access::setDialogRunner(w, [&](QFileDialog *) {
        ran = true;
        return int(QDialog::Rejected);
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(!ran);
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Please wait"));
    QCOMPARE(Access::messageBox(w).text(), QString("Processing still in progress. Please wait a moment."));
    QVERIFY(Access::ui(w)->lblPleaseWait->isVisibleTo(&w));
    QVERIFY(!Access::ui(w)->action_Save->isEnabled());

    // Once the full render is there, saving goes ahead.
    Access::renderReady(w) = true;
    Access::ui(w)->action_Save->setEnabled(true);
    Access::ui(w)->action_Save->trigger();
    QVERIFY(ran);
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
    int result = -1;
    Access::setDialogRunner(w, [&](QFileDialog *d) {
        answerNextBox(QMessageBox::No, &asked);
        result = choose("Wave files (*.wav)", out.filePath("take1"))(d);
        return result;
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(asked.startsWith("take1.wav already exists."));
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(readBytes(out.filePath("take1.wav")), old);

    Access::setDialogRunner(w, [&](QFileDialog *d) {
        answerNextBox(QMessageBox::Yes, &asked);
        return choose("Wave files (*.wav)", out.filePath("take1"))(d);
    });
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(readBytes(out.filePath("take1.wav")), readBytes(Access::current(w)));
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
    QVERIFY(tools.add("ffmpeg", "printf 'half' > \"$3\"\nexit 1"));

    MainWindow w;
    openInput(w);
    if (!brokenConverter)
        Access::processed(w) = dir.filePath("gone.wav");
    const QByteArray old = "the user's own take";
    QVERIFY(writeBytes(out.filePath(name), old));
    QString asked;
    Access::setDialogRunner(w, [&](QFileDialog *d) {
        answerNextBox(QMessageBox::Yes, &asked);
        return choose(brokenConverter ? "MP3 files (*.mp3)" : "Wave files (*.wav)", out.filePath(name))(d);
    });
    Access::ui(w)->action_Save->trigger();

    QVERIFY(asked.startsWith(name + " already exists."));
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Error"));
    QCOMPARE(Access::messageBox(w).text(), QString("Error creating file."));
    QCOMPARE(readBytes(out.filePath(name)), old);
    QCOMPARE(outFiles(), QStringList({name}));
}

void TestSaveAs::nothingWritableLeavesNothing()
{
    MainWindow w;
    openInput(w);
    // A folder that is really a file: nothing can be made in it, not even as root.
    QVERIFY(writeBytes(out.filePath("file"), "x"));
    Access::setDialogRunner(w, [&](QFileDialog *d) {
        d->selectNameFilter("Wave files (*.wav)");
        // The dialog would not accept such a name; this is what reaches the save.
        d->selectFile(out.filePath("file/take1"));
        return int(QDialog::Accepted);
    });
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(Access::messageBox(w).text(), QString("Error creating file."));
    QCOMPARE(outFiles(), QStringList({"file"}));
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
    QTest::newRow("aiff cut short, nothing said") << QByteArray("truncate -s 3000 \"$out\"") << "AIFF files (*.aiff)"
                                                  << "keep.aiff";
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
    QVERIFY(tools.add("ffmpeg", "for a; do out=$a; done\n'" + QFile::encodeName(fixtures::realTool("ffmpeg"))
                                    + "' \"$@\" || exit $?\n" + body + "\nexit 0"));
    MainWindow w;
    openInput(w);
    const QByteArray old = "the user's own take";
    QVERIFY(writeBytes(out.filePath(name), old));
    QString asked;
    Access::setDialogRunner(w, [&](QFileDialog *d) {
        answerNextBox(QMessageBox::Yes, &asked);
        return choose(filter, out.filePath(name))(d);
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(asked.startsWith(name + " already exists."));
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Error"));
    QVERIFY(Access::messageBox(w).isVisible());
    QCOMPARE(readBytes(out.filePath(name)), old);
    QCOMPARE(outFiles(), QStringList({name}));
}

void TestSaveAs::refusedWhenTheControlsSayOtherwise()
{
    MainWindow w;
    openInput(w);
    // A pitch typed but not yet processed: the recording heard is not what the field says.
    Access::ui(w)->txtPitchPct->setText("0.5");
    bool ran = false;
    Access::setDialogRunner(w, [&](QFileDialog *) {
        ran = true;
        return int(QDialog::Rejected);
    });
    Access::ui(w)->action_Save->trigger();
    QVERIFY(!ran);
    QCOMPARE(Access::messageBox(w).windowTitle(), QString("Error"));
    QVERIFY(Access::messageBox(w).text().startsWith("Nothing was saved"));

    Access::ui(w)->txtPitchPct->setText("0");
    Access::ui(w)->action_Save->trigger();
    QVERIFY(ran);
}

QTEST_MAIN(TestSaveAs)
#include "test_saveas.moc"
