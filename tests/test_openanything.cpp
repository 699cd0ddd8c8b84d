// Opening from anywhere: every format ffmpeg decodes, whatever the file's name; the command
// line; files dropped on the window.
#include <QtTest>

#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "core/files/audiofiletype.h"
#include "core/files/droppedfile.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

// Opens recordings in a MainWindow by a direct call, by a constructor argument and by simulated
// drops, then compares the name label, the length, the recent list and the message box. The
// three-second recording made in initTestCase is opened first in the format and drop tests, so a
// refusal shows as that recording still being there. The format rows get their files from ffmpeg
// through encode, while the option test runs the built program as a process of its own.
class TestOpenAnything : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void fileOnTheCommandLine();
    void missingFileOnTheCommandLine();
    void helpAndVersionNeedNoWindow_data();
    void helpAndVersionNeedNoWindow();
    void droppedFiles_data();
    void droppedFiles();

private:
    // Two seconds of a tone in the given container and codec, made by ffmpeg.
    QString encode(const QString &name, const QStringList &codec, bool withVideo = false);
    // Shared by the rows of all tests and deleted with its contents when the test object goes.
    QTemporaryDir dir;
    QString first;
};

void TestOpenAnything::initTestCase()
{
    QVERIFY(dir.isValid());
    // Its 3000 ms differ from the two seconds that encode makes, so the length alone tells which
    // recording is open.
    first = dir.filePath("first.wav");
    QVERIFY(fixtures::writeWav8k(first, 3.0));
    QVERIFY(fixtures::setLivePlayback(false));
}

// Returns the path of the new file, or an empty string when ffmpeg fails, so callers must check
// for that. The container follows from the extension in the name unless the codec options hold
// their own "-f".
QString TestOpenAnything::encode(const QString &name, const QStringList &codec, bool withVideo)
{
    const QString path = dir.filePath(name);
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2"};
    if (withVideo)
        args << "-f" << "lavfi" << "-i" << "testsrc=size=64x48:rate=10:d=2";
    // ffmpeg applies options to the file named after them, so the codec options have to follow the
    // inputs and stand directly before the output path.
    args << codec << path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    // False after 60 seconds, and also when ffmpeg could not be started at all.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        // The caller sees just an empty string, so ffmpeg's own words go to the test log.
        qWarning() << ffmpeg.readAllStandardError();
        return QString();
    }
    return path;
}

void TestOpenAnything::formats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codec"); // empty: the file holds text
    QTest::addColumn<bool>("video");
    QTest::newRow("FLAC") << "take.flac" << QStringList{"-c:a", "flac"} << false;
    QTest::newRow("Ogg Vorbis") << "take.ogg" << QStringList{"-c:a", "libvorbis"} << false;
    QTest::newRow("Opus") << "take.opus" << QStringList{"-c:a", "libopus"} << false;
    QTest::newRow("M4A") << "take.m4a" << QStringList{"-c:a", "aac"} << false;
    QTest::newRow("WebM with video") << "clip.webm" << QStringList{"-c:v", "libvpx", "-c:a", "libopus"} << true;
    QTest::newRow("WAV of A-law") << "alaw.wav" << QStringList{"-c:a", "pcm_alaw"} << false;
    QTest::newRow("WAV of IMA ADPCM") << "adpcm.wav" << QStringList{"-c:a", "adpcm_ima_wav"} << false;
    // Forces the RF64 header on a short file; without the option it would take a file of more than
    // 4 GiB to get one.
    QTest::newRow("RF64") << "big.wav" << QStringList{"-c:a", "pcm_s16le", "-rf64", "always"} << false;
    // The "-f mp3" overrides the container that ffmpeg would choose from ".wav", which gives MP3
    // data under a wrong name.
    QTest::newRow("MP3 named .wav") << "song.wav" << QStringList{"-c:a", "libmp3lame", "-f", "mp3"} << false;
    QTest::newRow("text named .flac") << "notes.flac" << QStringList() << false;
}

// Each opens with its length, or is refused with the message and the recording kept.
void TestOpenAnything::formats()
{
    QFETCH(QString, name);
    QFETCH(QStringList, codec);
    QFETCH(bool, video);
    QString path = dir.filePath(name);
    if (codec.isEmpty())
        QVERIFY(wavbytes::writeBytes(path, "These are words, not sound.\n"));
    else
        QVERIFY2(!(path = encode(name, codec, video)).isEmpty(), qPrintable(name));

    MainWindow w;
    // Gives the refused row a recording to keep, and the other rows one to replace.
    QVERIFY(fixtures::openShown(w, first));
    Access::openFile(w, path);
    MainWindowForm *ui = Access::ui(w);
    if (codec.isEmpty()) {
        QCOMPARE(Access::messageBox(w).text(), "\"" + path + "\" holds no audio that can be read.");
        QCOMPARE(ui->lblFilename->text(), QString("first.wav"));
        QCOMPARE(Access::durationMs(w), 3000);
        QCOMPARE(Access::recentFiles(w).first(), first);
        return;
    }
    QVERIFY2(!Access::messageBox(w).isVisible(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(ui->lblFilename->text(), name);
    // Lossy codecs work in whole frames and may pad the ends, so 1940 to 2060 ms pass. An MP3
    // frame of 1152 samples at 44100 Hz is about 26 ms.
    QVERIFY2(qAbs(Access::durationMs(w) - 2000) <= 60, qPrintable(QString::number(Access::durationMs(w))));
    QCOMPARE(Access::recentFiles(w).first(), path);
    // What is drawn is the tone: a peak near full scale.
    QVERIFY(Access::ui(w)->customPlotLeft->yAxis->range().upper > 0.1);
}

void TestOpenAnything::fileOnTheCommandLine()
{
    const QString path = dir.filePath("argument.wav");
    QVERIFY(fixtures::writeWav8k(path, 1.5));
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    QCOMPARE(Access::ui(w)->lblFilename->text(), QString("argument.wav"));
    QCOMPARE(Access::durationMs(w), 1500);
    QCOMPARE(Access::recentFiles(w).first(), path);
    QVERIFY(!Access::messageBox(w).isVisible());
}

// A file that cannot be opened is named in the message; the window opens what it would
// have opened without it.
void TestOpenAnything::missingFileOnTheCommandLine()
{
    // A window opened without an argument is read for the recent list, and its block ends so that
    // it is gone before the window under test is built.
    QStringList recentBefore;
    {
        MainWindow before;
        recentBefore = Access::recentFiles(before);
    }
    const QString path = dir.filePath("nothing here.flac");
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    // Polls while events run, since the message may come up after the window is shown.
    QTRY_VERIFY(Access::messageBox(w).isVisible());
    QVERIFY2(Access::messageBox(w).text().contains(path), qPrintable(Access::messageBox(w).text()));
    // The fallback is the newest recent file, or the demo when the list is empty.
    const QString expected = recentBefore.isEmpty() ? MainWindow::demoFileName() : fileNameOf(recentBefore.first());
    QCOMPARE(Access::ui(w)->lblFilename->text(), expected);
    QVERIFY(!Access::recentFiles(w).contains(path));
}

void TestOpenAnything::helpAndVersionNeedNoWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("output");
    QTest::newRow("--version") << "--version" << "tardivox " TARDIVOX_TEST_VERSION "\n";
    QTest::newRow("--help") << "--help" << "Usage: ";
}

// Printed and ended with 0, with no display to make a window on.
void TestOpenAnything::helpAndVersionNeedNoWindow()
{
    QFETCH(QString, option);
    QFETCH(QString, output);
    QProcess program;
    // Starts from the full environment, so that the program still finds its libraries, and takes
    // away the displays. With "xcb" forced, a program that tried to make a window would fail here
    // even if the test itself runs on another platform plugin.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    // The file name beside the option checks that the option wins: the program prints and ends
    // instead of opening the file.
    program.start(QCoreApplication::applicationDirPath() + "/../tardivox", {option, "some file.wav"});
    QVERIFY(program.waitForFinished(30000));
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    // The version must be the whole output, while for the help two fragments are enough, so its
    // wording can change.
    QVERIFY2(option == "--help" ? printed.contains(output) && printed.contains("[FILE]") : printed == output,
             qPrintable(printed));
}

void TestOpenAnything::droppedFiles_data()
{
    QTest::addColumn<QStringList>("urls"); // "file:" names are made in the test's folder
    QTest::addColumn<QString>("opened");   // empty: the drop is ignored
    QTest::newRow("one file") << QStringList{"file:dropped.wav"} << "dropped.wav";
    QTest::newRow("several: the first") << QStringList{"file:dropped.wav", "file:other.wav"} << "dropped.wav";
    // The good file in second place must not be taken instead of the folder.
    QTest::newRow("a folder") << QStringList{"file:folder", "file:dropped.wav"} << "";
    QTest::newRow("not a file URL") << QStringList{"https://example.org/take.wav"} << "";
}

void TestOpenAnything::droppedFiles()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, opened);
    QVERIFY(fixtures::writeWav8k(dir.filePath("dropped.wav"), 1.0));
    QVERIFY(fixtures::writeWav8k(dir.filePath("other.wav"), 2.0));
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    QList<QUrl> list;
    // mid(5) cuts off "file:", so "file:dropped.wav" becomes dropped.wav in the test's folder;
    // other strings are used as URLs unchanged.
    for (const QString &url : urls)
        list << (url.startsWith("file:") ? QUrl::fromLocalFile(dir.filePath(url.mid(5))) : QUrl(url));

    MainWindow w;
    QVERIFY(fixtures::openShown(w, first));
    QMimeData mime;
    mime.setUrls(list);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QCOMPARE(enter.isAccepted(), !opened.isEmpty());
    // Sent even when the enter event was refused, which a real drag would not do, so the drop
    // handler has to turn the files down by itself.
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    if (opened.isEmpty()) {
        // Gives an opening that was put off to the event loop the chance to run before the label
        // is checked.
        QCoreApplication::processEvents();
        QCOMPARE(Access::ui(w)->lblFilename->text(), QString("first.wav"));
        QCOMPARE(droppedFilePath(list), QString());
        return;
    }
    // Waits, because the file may be opened after the drop handler has returned.
    QTRY_COMPARE(Access::ui(w)->lblFilename->text(), opened);
    QCOMPARE(Access::recentFiles(w).first(), dir.filePath(opened));
}

QTEST_MAIN(TestOpenAnything)
#include "test_openanything.moc"
