// Opening from anywhere: every format ffmpeg decodes, whatever the file's name; the command
// line; files dropped on the window; names that are not UTF-8.
#include <QtTest>

#include <QDeadlineTimer>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>

#include "core/files/audiofiletype.h"
#include "core/files/commandline.h"
#include "core/files/droppedfile.h"
#include "core/files/localfilename.h"
#include "core/files/workspace.h"
#include "windowfixtures.h"

using Access = MainWindowTestAccess;

namespace {

QString programPath()
{
    // Taken from the folder of the test binary, not the working directory, so the test can be
    // started from anywhere.
    return QCoreApplication::applicationDirPath() + "/../tardivox";
}

// The program started with no display to make a window on.
void startWithoutDisplay(QProcess &program, const QStringList &arguments)
{
    // The rest of the environment is kept. With both display variables gone and the xcb platform
    // forced, making a GUI application would fail, so a program that still answers properly did so
    // before that point.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    program.start(programPath(), arguments);
}

// A word of sh that gives bytes as they are: QProcess would pass its arguments as UTF-8.
QString shellWord(const QByteArray &bytes)
{
    // The double quotes keep the shell from splitting the result at spaces; the single quotes keep
    // it from reading the printf format. Command substitution drops line ends at the end of its
    // output, so a name must not end in one.
    QString word = "\"$(printf '";
    for (const char c : bytes) {
        // ASCII letters and digits go as they are and every other byte as three octal digits:
        // caf\xe9.wav becomes caf\351\056wav. Quotes, percent signs and backslashes are covered by
        // this too. Three digits are the most printf takes, so a digit that follows is not
        // swallowed. The cast to uchar matters because isalnum() is undefined for negative values.
        if (std::isalnum(uchar(c)) && uchar(c) < 0x80)
            word += QLatin1Char(c);
        else
            word += QString::asprintf("\\%03o", uchar(c));
    }
    return word + "')\"";
}

// What the program run with a window said and kept.
struct WindowRun {
    // Stays -1 when the program is ended by a signal or crashes, so no such run can pass for exit
    // code 0.
    int exitCode = -1;
    QByteArray errors;
    QByteArray recent; // the value of Recent1 in its config.ini
};

// Runs the program with these arguments in folder, on the offscreen platform with data
// and temp folders of its own; once it has opened its recording (edit state 0 is in its
// workspace), ends it with SIGTERM as a session would.
void runWindow(const QByteArrayList &arguments, const QString &folder, WindowRun *run)
{
    QTemporaryDir home;
    // A failed check here leaves just this function, not the test that called it, so callers have
    // to look at QTest::currentTestFailed() before they use run. The tmp folder is made here
    // because TMPDIR has to name one that exists.
    QVERIFY(home.isValid() && QDir(home.path()).mkpath("tmp"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("TMPDIR", home.filePath("tmp"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // exec puts the program in the place of sh under the same process id. The name of the
    // workspace file and the SIGTERM below both rely on processId() being the program's own. In sh
    // -c the first argument after the script becomes $0, here the program's path.
    QString script = "exec \"$0\"";
    for (const QByteArray &argument : arguments)
        script += " " + shellWord(argument);
    QProcess program;
    program.setProcessEnvironment(env);
    // Relative names on the command line are resolved against this folder.
    program.setWorkingDirectory(folder);
    program.start("sh", {"-c", script, programPath()});
    QVERIFY(program.waitForStarted(10000));
    // The name is built by the program's own function from the process id and edit state 0, so it
    // can be worked out before the file exists.
    const QString state0 = home.filePath("tmp/TRDVX/") + workFileBaseName(program.processId(), "_", 0);
    const QDeadlineTimer deadline(60000);
    // Ends when the file appears, when the program stops by itself or after 60 s.
    // waitForFinished(20) serves as the pause and also notices an early exit.
    while (!QFileInfo::exists(state0) && program.state() == QProcess::Running && !deadline.hasExpired())
        program.waitForFinished(20);
    // The file is looked for once more, as the loop has three ways to end. The program's own error
    // output becomes the message of the failure.
    if (!QFileInfo::exists(state0))
        QFAIL(program.readAllStandardError().constData());
    // A result of 0 means the signal was sent. The program is expected to catch it and leave in
    // the ordinary way, with its settings saved.
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(30000));
    // exitCode() means nothing after a crash, so it is read for a normal exit only.
    run->exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run->errors = program.readAllStandardError();
    // Read once the program has ended, when nothing more is written to the file. Lines are split
    // as bytes, so a name that is not text would be seen as it was stored.
    for (const QByteArray &line : wavbytes::readBytes(home.filePath("data/tardivox/config.ini")).split('\n')) {
        if (line.startsWith("Recent1="))
            run->recent = line.mid(8);
    }
}

} // namespace

// Tests that build a MainWindow look into it through Access; those that start the real program see
// its exit code, its output and the files it leaves.
class TestOpenAnything : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void formats_data();
    void formats();
    void fileOnTheCommandLine();
    void missingFileOnTheCommandLine();
    void helpAndVersionNeedNoWindow_data();
    void helpAndVersionNeedNoWindow();
    void informationToAFullOutput_data();
    void informationToAFullOutput();
    void commandLineRefused_data();
    void commandLineRefused();
    void commandLineOpens_data();
    void commandLineOpens();
    void undecodedNames_data();
    void undecodedNames();
    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();
    void commandLineWords_data();
    void commandLineWords();
    void droppedFiles_data();
    void droppedFiles();

private:
    // Two seconds of a tone in the given container and codec, made by ffmpeg.
    QString encode(const QString &name, const QStringList &codec, bool withVideo = false);
    QTemporaryDir dir;
    // The recording opened before the file under test. At 3 s it differs in length from the 2 s
    // files, so the duration tells which one is open.
    QString first;
};

void TestOpenAnything::initTestCase()
{
    QVERIFY(dir.isValid());
    first = dir.filePath("first.wav");
    QVERIFY(fixtures::writeWav8k(first, 3.0));
    QVERIFY(fixtures::setLivePlayback(false));
}

// QTemporaryDir cannot see names that are not UTF-8, so cannot remove them.
void TestOpenAnything::cleanupTestCase()
{
    // Removed by their raw bytes. The result is not looked at, since the files are missing when
    // the tests that make them were not run.
    for (const char *name : {"/caf\xe9.wav", "/\xe9t\xe9.flac"})
        ::unlink((QFile::encodeName(dir.path()) + name).constData());
}

QString TestOpenAnything::encode(const QString &name, const QStringList &codec, bool withVideo)
{
    const QString path = dir.filePath(name);
    // -y overwrites without asking; a question would leave ffmpeg waiting until the timeout.
    QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:r=44100:d=2"};
    // The picture is a second input. ffmpeg applies options to the file that follows them, so
    // inputs come first, then the codec options, then the output.
    if (withVideo)
        args << "-f" << "lavfi" << "-i" << "testsrc=size=64x48:rate=10:d=2";
    args << codec << path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", args);
    // waitForFinished() is false as well when ffmpeg could not be started. The empty string tells
    // the caller, and ffmpeg's own words go to the log.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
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
    // The file holds two streams, and the sound has to be picked out from beside the picture.
    QTest::newRow("WebM with video") << "clip.webm" << QStringList{"-c:v", "libvpx", "-c:a", "libopus"} << true;
    // This row and the next are real WAV files whose samples are not plain PCM, so the name and
    // the RIFF header alone don't say how to read them.
    QTest::newRow("WAV of A-law") << "alaw.wav" << QStringList{"-c:a", "pcm_alaw"} << false;
    QTest::newRow("WAV of IMA ADPCM") << "adpcm.wav" << QStringList{"-c:a", "adpcm_ima_wav"} << false;
    // The option forces the 64-bit header, which a file this short would not need.
    QTest::newRow("RF64") << "big.wav" << QStringList{"-c:a", "pcm_s16le", "-rf64", "always"} << false;
    // -f mp3 overrides the format ffmpeg would take from the name, so name and content disagree.
    QTest::newRow("MP3 named .wav") << "song.wav" << QStringList{"-c:a", "libmp3lame", "-f", "mp3"} << false;
    QTest::newRow("text named .flac") << "notes.flac" << QStringList() << false;
}

// Each opens with its length, or is refused with the message and the recording kept.
void TestOpenAnything::formats()
{
    QFETCH(QString, name);
    QFETCH(QStringList, codec);
    QFETCH(bool, video);
    // Set to the plain name first; encode() replaces it with the same path, or with an empty one
    // if ffmpeg failed.
    QString path = dir.filePath(name);
    if (codec.isEmpty())
        QVERIFY(wavbytes::writeBytes(path, "These are words, not sound.\n"));
    else
        QVERIFY2(!(path = encode(name, codec, video)).isEmpty(), qPrintable(name));

    MainWindow w;
    // A recording is open before the file is tried, so a refusal has something to leave untouched.
    QVERIFY(fixtures::openShown(w, first));
    fixtures::openFile(w, path);
    MainWindowForm *ui = Access::ui(w);
    if (codec.isEmpty()) {
        QCOMPARE(Access::messageBox(w).text(), "\"" + path + "\" holds no audio that can be read.");
        QCOMPARE(ui->lblFilename->text(), QString("first.wav"));
        QCOMPARE(fixtures::durationMs(w), 3000);
        // A refused file must not enter the recent list: the recording opened before still heads
        // it.
        QCOMPARE(Access::settings(w).recentFiles.first(), first);
        return;
    }
    QVERIFY2(!Access::messageBox(w).isVisible(), qPrintable(Access::messageBox(w).text()));
    QCOMPARE(ui->lblFilename->text(), name);
    // Lossy codecs work in blocks and may pad the ends, so the length may be off by 60 ms.
    QVERIFY2(qAbs(fixtures::durationMs(w) - 2000) <= 60, qPrintable(QString::number(fixtures::durationMs(w))));
    QCOMPARE(Access::settings(w).recentFiles.first(), path);
    // What is drawn is the tone: a peak near full scale.
    QVERIFY(Access::ui(w)->customPlotLeft->yAxis->range().upper > 0.1);
}

void TestOpenAnything::fileOnTheCommandLine()
{
    const QString path = dir.filePath("argument.wav");
    QVERIFY(fixtures::writeWav8k(path, 1.5));
    // The file is handed to the constructor, as a command line argument would be, and its length
    // is read after the window is shown.
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    QCOMPARE(Access::ui(w)->lblFilename->text(), QString("argument.wav"));
    QCOMPARE(fixtures::durationMs(w), 1500);
    QCOMPARE(Access::settings(w).recentFiles.first(), path);
    QVERIFY(!Access::messageBox(w).isVisible());
}

// A file that cannot be opened is named in the message; the window opens what it would
// have opened without it.
void TestOpenAnything::missingFileOnTheCommandLine()
{
    // The recent list depends on which tests ran before, so it is read from a window made for this
    // and gone again at the end of the block, before the one under test exists.
    QStringList recentBefore;
    {
        MainWindow before;
        recentBefore = Access::settings(before).recentFiles;
    }
    const QString path = dir.filePath("nothing here.flac");
    MainWindow w(path);
    QVERIFY(fixtures::showWindow(w));
    // The window may be shown before the message is, so the message is polled for.
    QTRY_VERIFY(Access::messageBox(w).isVisible());
    QVERIFY2(Access::messageBox(w).text().contains(path), qPrintable(Access::messageBox(w).text()));
    // With an empty recent list the demo recording is opened; otherwise the newest entry, shown by
    // its file name without the folder.
    const QString expected = recentBefore.isEmpty() ? MainWindow::demoFileName() : fileNameOf(recentBefore.first());
    QCOMPARE(Access::ui(w)->lblFilename->text(), expected);
    QVERIFY(!Access::settings(w).recentFiles.contains(path));
}

void TestOpenAnything::helpAndVersionNeedNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // The file named after the option does not exist: an answer with exit code 0 shows that it was
    // not opened.
    QTest::newRow("--version") << QStringList{"--version", "some file.wav"} << "tardivox " TARDIVOX_TEST_VERSION "\n";
    // "Usage: " is a mark for the test below, which looks for it within the help, while the other
    // rows give the whole output.
    QTest::newRow("--help") << QStringList{"--help", "some file.wav"} << "Usage: ";
    // Qt's own options, and the value of one, are passed over.
    QTest::newRow("-platform offscreen --version")
        << QStringList{"-platform", "offscreen", "--version"} << "tardivox " TARDIVOX_TEST_VERSION "\n";
    QTest::newRow("-style=fusion -v") << QStringList{"-style=fusion", "-v"} << "tardivox " TARDIVOX_TEST_VERSION "\n";
}

// Printed and ended with 0, with no display to make a window on.
void TestOpenAnything::helpAndVersionNeedNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QProcess program;
    startWithoutDisplay(program, arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    // Help is checked by two of its parts so that its wording may change; the version has to match
    // to the last character.
    QVERIFY2(output == "Usage: " ? printed.contains(output) && printed.contains("[FILE]") : printed == output,
             qPrintable(printed));
}

void TestOpenAnything::informationToAFullOutput_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--version") << "--version";
    QTest::newRow("--help") << "--help";
    QTest::newRow("--help-all") << "--help-all";
}

// What could not be written is a failure, not a success.
void TestOpenAnything::informationToAFullOutput()
{
    QFETCH(QString, option);
    QProcess program;
    // Writing to /dev/full fails for lack of space. Small output sits in a buffer and fails when
    // that is flushed, so the program has to check the flush and not just the print call. The
    // redirection has to be set before the start.
    program.setStandardOutputFile("/dev/full");
    startWithoutDisplay(program, {option});
    QVERIFY(program.waitForFinished(30000));
    // A crash also gives no success, but it doesn't count as reporting the failure.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() != 0, qPrintable(QString::number(program.exitCode())));
}

void TestOpenAnything::commandLineRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--bogus", "take.wav"} << "tardivox: Unknown option 'bogus'.";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "tardivox: Unknown option 'x'.";
    // The unknown option wins over --version: the whole line is checked before anything is
    // printed.
    QTest::newRow("unknown option after --version") << QStringList{"--version", "--bogus"}
                                                    << "tardivox: Unknown option 'bogus'.";
    // The last of these is a file URL with a host other than this machine, which makes it as
    // remote as the others.
    for (const char *url : {"http://example.org/take.wav", "https://example.org/take.wav", "ftp://example.org/take.wav",
                            "file://elsewhere/take.wav"})
        QTest::newRow(url) << QStringList{url} << QString("tardivox: only local files can be opened: ") + url;
}

// Said on stderr and ended with 2 before any window: there is no display to make one on.
void TestOpenAnything::commandLineRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess program;
    startWithoutDisplay(program, arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    // The whole of stderr is compared, so a second message or a warning from the platform plugin
    // would fail the test.
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), message + "\n");
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void TestOpenAnything::commandLineOpens_data()
{
    // Kept as bytes, because a QString could not carry the name that is not UTF-8 unchanged to the
    // shell.
    QTest::addColumn<QByteArrayList>("arguments"); // "@" stands for the test's folder
    QTest::addColumn<QByteArray>("recent");        // Recent1 in config.ini, "@" as above
    QTest::addColumn<QByteArray>("message");       // on stderr
    // A second file is not an error that stops the program: it says so on stderr and opens the
    // first.
    QTest::newRow("two files: the first") << QByteArrayList{"@/argument.wav", "@/first.wav"} << QByteArray("@/argument.wav")
                                          << QByteArray("tardivox: only one file can be opened");
    // %20 becomes a space and %23 a #, so %231 is # followed by 1. Were the # left undecoded or
    // taken as the start of a fragment, another file would be looked for.
    QTest::newRow("file URL") << QByteArrayList{"file://@/with%20space%20%231.wav"} << QByteArray("@/with space #1.wav")
                              << QByteArray();
    QTest::newRow("relative, after Qt's option") << QByteArrayList{"-platform", "offscreen", "argument.wav"}
                                                 << QByteArray("@/argument.wav") << QByteArray();
    // A name that is not text goes into the config as a file URL with the odd byte as %E9, while
    // the other names are stored as plain paths.
    QTest::newRow("a name that is not UTF-8") << QByteArrayList{"caf\xe9.wav"} << QByteArray("file://@/caf%E9.wav")
                                              << QByteArray();
}

// The real program opens the file and keeps it in its recent list.
void TestOpenAnything::commandLineOpens()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, recent);
    QFETCH(QByteArray, message);
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(fixtures::writeWav8k(dir.filePath("argument.wav"), 1.5));
    QVERIFY(fixtures::writeWav8k(dir.filePath("with space #1.wav"), 1.0));
    QVERIFY(fixtures::writeWav8k(dir.filePath("latin.wav"), 1.0));
    // Written under an ASCII name and then renamed by bytes, since the writer takes a QString.
    QVERIFY(wavbytes::renameToBytes(dir.filePath("latin.wav"), folder + "/caf\xe9.wav"));
    for (QByteArray &argument : arguments)
        argument.replace('@', folder);
    WindowRun run;
    runWindow(arguments, dir.path(), &run);
    // runWindow() can fail without ending this test; without this return the checks below would
    // report a half-filled run as further failures.
    if (QTest::currentTestFailed())
        return;
    // The program was ended by SIGTERM, so 0 shows that it closed down in order.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.recent, recent.replace('@', folder));
    // With no message expected, other text on stderr is let pass as long as the program says
    // nothing under its own name.
    QVERIFY2(message.isEmpty() ? !run.errors.contains("tardivox:") : run.errors.contains(message), run.errors.constData());
}

void TestOpenAnything::undecodedNames_data()
{
    // Empty for the WAV that the test writes itself; otherwise the name ffmpeg encodes to before
    // the rename.
    QTest::addColumn<QString>("made");    // written as UTF-8, then renamed
    QTest::addColumn<QByteArray>("name"); // the name's bytes in the test's folder
    QTest::addColumn<int>("ms");
    QTest::newRow("WAV, copied") << "" << QByteArray("caf\xe9.wav") << 1500;
    QTest::newRow("FLAC, decoded by ffmpeg") << "take.flac" << QByteArray("\xe9t\xe9.flac") << 2000;
}

// A name with a byte that is not UTF-8 opens: the converter reads it too.
void TestOpenAnything::undecodedNames()
{
    QFETCH(QString, made);
    QFETCH(QByteArray, name);
    QFETCH(int, ms);
    QString path = dir.filePath("made.wav");
    if (made.isEmpty())
        QVERIFY(fixtures::writeWav8k(path, ms / 1000.0));
    else
        QVERIFY(!(path = encode(made, {"-c:a", "flac"})).isEmpty());
    // Put together as bytes from the start: going through QString could lose the byte that is not
    // UTF-8.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/" + name;
    QVERIFY(wavbytes::renameToBytes(path, bytes));
    const QString opened = fileNameFromBytes(bytes);
    MainWindow w(opened);
    QVERIFY(fixtures::showWindow(w));
    QVERIFY2(!Access::messageBox(w).isVisible(), qPrintable(Access::messageBox(w).text()));
    // The label takes the form meant for reading, with U+FFFD for the odd byte; the next check
    // makes sure that the name really had one.
    QCOMPARE(Access::ui(w)->lblFilename->text(), displayedFileName(fileNameFromBytes(name)));
    QVERIFY(Access::ui(w)->lblFilename->text().contains(QChar::ReplacementCharacter));
    QVERIFY2(qAbs(fixtures::durationMs(w) - ms) <= 60, qPrintable(QString::number(fixtures::durationMs(w))));
    // The recent list keeps the name from which the exact bytes can be had again. The displayed
    // form would not do, as it no longer leads to the file.
    QCOMPARE(fileNameBytes(Access::settings(w).recentFiles.first()), bytes);
}

void TestOpenAnything::namesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("/m/caf\xc3\xa9 \xf0\x9f\x8e\xb5.wav") << QString::fromUtf8("/m/café 🎵.wav");
    QTest::newRow("Latin-1") << QByteArray("/m/caf\xe9.wav") << QString("/m/caf\uFFFD.wav");
    // \xc3 announces a two-byte character, but the dot is no continuation byte. Just the \xc3 is
    // replaced and the dot stays.
    QTest::newRow("a cut sequence before text") << QByteArray("/m/\xc3.wav") << QString("/m/\uFFFD.wav");
    // These three bytes follow the UTF-8 pattern but stand for U+DCE9, a surrogate, which UTF-8
    // does not allow. Each byte is replaced by itself.
    QTest::newRow("an encoded surrogate") << QByteArray("/\xed\xb3\xa9") << QString("/\uFFFD\uFFFD\uFFFD");
    // The first three bytes are proper UTF-8 for U+FFFD and the last is a stray one. Both look the
    // same when shown, yet have to turn back into different bytes.
    QTest::newRow("U+FFFD itself") << QByteArray("/\xef\xbf\xbd\xe9") << QString("/\uFFFD\uFFFD");
    // The character takes two UTF-16 units in a QString; the stray byte after it equals its last
    // byte and must not be joined to it.
    QTest::newRow("after a four-byte character") << QByteArray("/\xf0\x9f\x8e\xb5\xb5") << QString::fromUtf8("/🎵\uFFFD");
}

// Every name's bytes come back whole; what is shown has U+FFFD for each byte that is not
// text, and a name that is all text is Qt's own.
void TestOpenAnything::namesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = fileNameFromBytes(bytes);
    QCOMPARE(fileNameBytes(name), bytes);
    QCOMPARE(displayedFileName(name), shown);
    // The mark is set exactly when the name differs from what Qt would decode, so ordinary UTF-8
    // names work with any Qt call.
    QCOMPARE(keepsUndecodedBytes(name), name != QFile::decodeName(bytes));
    // The same bytes also survive the way through a file URL.
    QCOMPARE(localFileOfUrl(fileUrlOfName(name)), bytes);
}

void TestOpenAnything::commandLineWords_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QStringList>("files"); // as opened, from the folder /here; "!" for refused
    QTest::addColumn<QStringList>("information");
    QTest::addColumn<QString>("error");
    QTest::newRow("a file") << QByteArrayList{"take.wav"} << QStringList{"/here/take.wav"} << QStringList() << "";
    // -platform and --style take the next word as their value, -reverse has none and -stylesheet
    // carries its own after the =. Just the last word is left as a file; a value taken wrongly
    // would show up as one more.
    QTest::newRow("Qt's options and their values")
        << QByteArrayList{"-platform", "offscreen", "--style", "fusion", "-reverse", "-stylesheet=a.qss", "/a/take.wav"}
        << QStringList{"/a/take.wav"} << QStringList() << "";
    // ../x.wav seen from /here is /x.wav, so relative names are tidied as well as made absolute.
    QTest::newRow("after --, an option is a file") << QByteArrayList{"--", "-v", "../x.wav"}
                                                   << QStringList{"/here/-v", "/x.wav"} << QStringList() << "";
    QTest::newRow("- is a file") << QByteArrayList{"-"} << QStringList{"/here/-"} << QStringList() << "";
    // One word with two letters counts as two options, reported in the order given.
    QTest::newRow("short options together") << QByteArrayList{"-hv"} << QStringList() << QStringList{"-h", "-v"} << "";
    QTest::newRow("long ones") << QByteArrayList{"--help-all", "--version"} << QStringList()
                               << QStringList{"--help-all", "--version"} << "";
    // One unknown letter refuses the whole word, and the message names all of it, hq, not just the
    // q.
    QTest::newRow("unknown among short ones") << QByteArrayList{"-hq"} << QStringList() << QStringList{}
                                              << "Unknown option 'hq'.";
    // The scheme may be in capitals and localhost counts as this machine. The ?x#y at the end is
    // not part of the name, and %E9 gives back a raw byte.
    QTest::newRow("file URLs") << QByteArrayList{"file:///a/caf%C3%A9%20x.wav", "FILE://localhost/b%E9.wav?x#y"}
                               << QStringList{QString::fromUtf8("/a/café x.wav"), fileNameFromBytes("/b\xe9.wav")}
                               << QStringList() << "";
    // The first two are refused. In the third the part before the colon is not taken for a scheme,
    // so it is a file in /here.
    QTest::newRow("other URLs") << QByteArrayList{"https://example.org/a.wav", "file://host/b.wav", "a:b.wav"}
                                << QStringList{"!", "!", "/here/a:b.wav"} << QStringList() << "";
}

void TestOpenAnything::commandLineWords()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QStringList, information);
    QFETCH(QString, error);
    // Starts with the program's name, which readCommandLine() is given as in main(). The pointers
    // lead into arguments, which must stay unchanged while argv is in use.
    QVector<const char *> argv{"tardivox"};
    for (const QByteArray &argument : arguments)
        argv << argument.constData();
    const CommandLine line = readCommandLine(argv.size(), argv.constData());
    QCOMPARE(line.error, error);
    // After an error the files and options are not compared, so what they hold then is left open.
    if (!error.isEmpty())
        return;
    QCOMPARE(line.informationOptions, information);
    QStringList opened;
    for (const QByteArray &file : line.files) {
        QString name;
        // The name is worked out from the text and the folder /here, so none of these files has to
        // exist.
        opened << (fileArgumentName(file, "/here", &name) ? name : QString("!"));
    }
    QCOMPARE(opened, files);
}

void TestOpenAnything::droppedFiles_data()
{
    // "file:" here is a mark of the test, to be replaced by the folder's full URL below, not a
    // finished URL.
    QTest::addColumn<QStringList>("urls"); // "file:" names are in the test's folder, percent-encoded
    QTest::addColumn<QString>("opened");   // empty: the drop is ignored
    QTest::addColumn<QByteArray>("recent"); // the name's bytes in the test's folder
    QTest::newRow("one file") << QStringList{"file:dropped.wav"} << "dropped.wav" << QByteArray("dropped.wav");
    QTest::newRow("several: the first") << QStringList{"file:dropped.wav", "file:other.wav"} << "dropped.wav"
                                        << QByteArray("dropped.wav");
    // A folder in first place makes the whole drop count for nothing, even with a usable file
    // behind it.
    QTest::newRow("a folder") << QStringList{"file:folder", "file:dropped.wav"} << "" << QByteArray();
    QTest::newRow("not a file URL") << QStringList{"https://example.org/take.wav"} << "" << QByteArray();
    QTest::newRow("a name that is not UTF-8") << QStringList{"file:caf%E9.wav"} << "caf\uFFFD.wav"
                                              << QByteArray("caf\xe9.wav");
}

void TestOpenAnything::droppedFiles()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, opened);
    QFETCH(QByteArray, recent);
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(fixtures::writeWav8k(dir.filePath("dropped.wav"), 1.0));
    QVERIFY(fixtures::writeWav8k(dir.filePath("other.wav"), 2.0));
    QVERIFY(fixtures::writeWav8k(dir.filePath("latin.wav"), 1.0));
    QVERIFY(wavbytes::renameToBytes(dir.filePath("latin.wav"), folder + "/caf\xe9.wav"));
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    QList<QUrl> list;
    for (const QString &url : urls) {
        // As a file manager gives it: the name's bytes percent-encoded.
        list << (url.startsWith("file:") ? QUrl::fromEncoded(QUrl::fromLocalFile(dir.path()).toEncoded() + "/"
                                                             + url.mid(5).toLatin1())
                                         : QUrl(url));
    }

    MainWindow w;
    // Something is open before the drop, so an ignored one can be seen to change nothing.
    QVERIFY(fixtures::openShown(w, first));
    QMimeData mime;
    mime.setUrls(list);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    // The window already has to say at the enter event whether it would take the drop; the desktop
    // shows this to the user.
    QCOMPARE(enter.isAccepted(), !opened.isEmpty());
    // Sent even when the enter event was refused, so the drop handler is tested for its own check.
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    if (opened.isEmpty()) {
        // Lets an opening that was put off to the event loop happen now, so that it would be
        // caught by the next check.
        QCoreApplication::processEvents();
        QCOMPARE(Access::ui(w)->lblFilename->text(), QString("first.wav"));
        QCOMPARE(droppedFilePath(list), QString());
        return;
    }
    // The file may be opened after the drop event has returned, so the label is polled for.
    QTRY_COMPARE(Access::ui(w)->lblFilename->text(), opened);
    // The label shows U+FFFD for the odd byte, so just this comparison proves that the right name
    // was kept.
    QCOMPARE(fileNameBytes(Access::settings(w).recentFiles.first()), folder + "/" + recent);
}

QTEST_MAIN(TestOpenAnything)
#include "test_openanything.moc"
