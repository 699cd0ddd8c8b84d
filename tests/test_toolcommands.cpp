// Command lines of the converter and the two time-stretch processors.
#include <QtTest>

#include "core/audio/wavfile.h"
#include "core/processing/soundsettings.h"
#include "core/processing/converterrun.h"
#include "core/processing/toolcommands.h"

#include <QtEndian>

// Compares the argument lists built for ffmpeg, rubberband and soundstretch with the exact lists
// expected, and reads back ffmpeg's progress text; none of the tools is started here. Each _data()
// method fills a table, and the slot of the same name without the suffix runs once per row.
// Argument order is part of what is checked, since the lists are compared element by element. The
// layout test also builds a WAV header in memory and passes the options derived from it on to the
// converter's command.
class TestToolCommands : public QObject
{
    Q_OBJECT

private slots:
    void numberText_data();
    void numberText();
    void converter_data();
    void converter();
    void processor_data();
    void processor();
    void engineOptions_data();
    void engineOptions();
    void relativePathsBecomeAbsolute();
    void sampleLayout_data();
    void sampleLayout();
    void convertedSeconds_data();
    void convertedSeconds();
};

// What the converter's -progress output says it has done.
void TestToolCommands::convertedSeconds_data()
{
    // The expected result is in seconds, with -1 standing for no time reported, so that 0 stays a
    // real position.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("seconds");
    QTest::newRow("nothing yet") << QByteArray() << -1.0;
    QTest::newRow("not known yet") << QByteArray("out_time_us=N/A\nout_time_ms=N/A\nprogress=continue\n") << -1.0;
    // Both names count in microseconds, whatever the second says.
    QTest::newRow("one block") << QByteArray("bitrate=N/A\nout_time_us=1500000\nout_time_ms=1500000\n"
                                             "out_time=00:00:01.500000\nprogress=continue\n")
                               << 1.5;
    QTest::newRow("the older name alone") << QByteArray("out_time_ms=2250000\nprogress=continue\n") << 2.25;
    // The last block wins over the first. Its 3600000000 microseconds exceed a signed 32-bit
    // integer, so the count needs a wider type to come out as 3600 s.
    QTest::newRow("the last of several blocks") << QByteArray("out_time_us=1000000\nprogress=continue\n"
                                                              "out_time_us=3600000000\nprogress=end\n")
                                                << 3600.0;
    // Text read while the tool is still writing can end mid-line: the unfinished "N/" is no
    // number, so the 2000000 before it stands.
    QTest::newRow("a block cut short keeps the last whole number")
        << QByteArray("out_time_us=2000000\nprogress=continue\nout_time_us=N/") << 2.0;
    // The carriage return before the line feed must not spoil the number.
    QTest::newRow("windows line ends") << QByteArray("out_time_us=500000\r\nprogress=continue\r\n") << 0.5;
}

void TestToolCommands::convertedSeconds()
{
    QFETCH(QByteArray, text);
    QFETCH(double, seconds);
    // The leading :: is needed: inside the class the plain name finds this test slot, which hides
    // the function under test.
    QCOMPARE(::convertedSeconds(text), seconds);
}

void TestToolCommands::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << 12.5 << "12.5";
    // Six significant digits, not six decimals: 123.4567 is rounded to 123.457.
    QTest::newRow("six digits") << 123.4567 << "123.457";
    QTest::newRow("whole") << 30.0 << "30";
    QTest::newRow("four thirds") << 100.0 / 75.0 << "1.33333";
    QTest::newRow("negative") << -1.5 << "-1.5";
    QTest::newRow("83.25") << 83.25 << "83.25";
    // Very small and very large values switch to exponent form, so a caller must not count on
    // plain decimals.
    QTest::newRow("small") << 0.00001 << "1e-05";
    QTest::newRow("large") << 1234567.0 << "1.23457e+06";
}

void TestToolCommands::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(toolNumber(value), text);
}

void TestToolCommands::converter_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<QStringList>("arguments");

    // converter() writes this input path out again as a literal; change both together or each row
    // fails.
    const QString in = "/tmp/my music/in file.mp3";
    const QString out = "/tmp/TRDVX/12_0.wav";
    // A WAV output over 4 GiB comes out as RF64 rather than cut short.
    const QStringList rf64 = {"-rf64", "auto"};
    // A start and a length of 0 mean no limit, so neither -ss nor -t appears.
    QTest::newRow("whole file") << out << 0.0 << 0.0 << QStringList{"-i", in} + rf64 + QStringList{out};
    QTest::newRow("negative start and length")
        << out << -1.0 << -2.0 << QStringList{"-i", in} + rf64 + QStringList{out};
    // -ss stands before -i, where ffmpeg applies it to the input. With a length of 0 there is no
    // -t, and the snippet runs to the end of the file.
    QTest::newRow("snippet to the end")
        << out << 83.25 << 0.0 << QStringList{"-ss", "83.25", "-i", in} + rf64 + QStringList{out};
    QTest::newRow("snippet from the start")
        << out << 0.0 << 30.0 << QStringList{"-t", "30", "-i", in} + rf64 + QStringList{out};
    // Both values go through the six-digit form, so a length of 123.4567 is passed as 123.457.
    QTest::newRow("snippet")
        << out << 9.0 << 123.4567 << QStringList{"-ss", "9", "-t", "123.457", "-i", in} + rf64 + QStringList{out};
    // Other muxers refuse the option.
    QTest::newRow("to MP3") << "/tmp/out.mp3" << 0.0 << 0.0 << QStringList{"-i", in, "/tmp/out.mp3"};
    // The ending is matched without regard to case, so .WAV gets the RF64 option as well.
    QTest::newRow("to WAV in capitals")
        << "/tmp/OUT.WAV" << 0.0 << 0.0 << QStringList{"-i", in} + rf64 + QStringList{"/tmp/OUT.WAV"};
}

void TestToolCommands::converter()
{
    QFETCH(QString, out);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(QStringList, arguments);
    // The space in the input path needs no quoting: the path is one element of the list.
    const ToolCommand command = converterCommand("/tmp/my music/in file.mp3", out, start, length);
    QCOMPARE(command.program, QString("ffmpeg"));
    QCOMPARE(command.arguments, arguments);
}

void TestToolCommands::processor_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("tempo");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    // Both paths must equal the literals in processor(), which does not fetch them from the table.
    const QString in = "/tmp/TRDVX/12 s/12_s_0.wav";
    const QString out = "/tmp/TRDVX/12 s/12_ps_0.wav";
    // rubberband takes a time ratio, the inverse of the tempo: 100 / 80 = 1.25. Option and value
    // form one list element with a space inside, so splitting them in two would fail the
    // comparison.
    QTest::newRow("PV 80%") << 1 << 80.0 << 0.0 << "rubberband" << QStringList{"-t 1.25", in, out};
    QTest::newRow("PV 75%") << 1 << 75.0 << 0.0 << "rubberband" << QStringList{"-t 1.33333", in, out};
    QTest::newRow("PV pitch only") << 1 << 100.0 << 0.5 << "rubberband" << QStringList{"-p 0.5", in, out};
    QTest::newRow("PV pitch down") << 1 << 100.0 << -1.5 << "rubberband" << QStringList{"-p -1.5", in, out};
    QTest::newRow("PV both, pitch 0.3") << 1 << 50.0 << 0.3 << "rubberband"
                                        << QStringList{"-t 2", "-p 0.3", in, out};
    // Tempo 100 and pitch 0 change nothing, so both options are left out and only the files
    // remain.
    QTest::newRow("PV neutral") << 1 << 100.0 << 0.0 << "rubberband" << QStringList{in, out};
    // soundstretch takes the change in percent instead of a ratio: 80 - 100 = -20. Here the files
    // come first and the options after them, the reverse of rubberband.
    QTest::newRow("SOLA 80%, +2") << 2 << 80.0 << 2.0 << "soundstretch"
                                  << QStringList{in, out, "-tempo=-20", "-pitch=2"};
    QTest::newRow("SOLA 25%") << 2 << 25.0 << 0.0 << "soundstretch" << QStringList{in, out, "-tempo=-75"};
    QTest::newRow("SOLA 200%") << 2 << 200.0 << 0.0 << "soundstretch" << QStringList{in, out, "-tempo=100"};
    QTest::newRow("SOLA pitch 0.3") << 2 << 100.0 << 0.3 << "soundstretch" << QStringList{in, out, "-pitch=0.3"};
    // Method 1 alone selects rubberband; 0 falls to soundstretch just as 2 does.
    QTest::newRow("other method is SOLA") << 0 << 150.0 << -12.0 << "soundstretch"
                                          << QStringList{in, out, "-tempo=50", "-pitch=-12"};
}

void TestToolCommands::processor()
{
    QFETCH(int, method);
    QFETCH(double, tempo);
    QFETCH(double, pitch);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const ToolCommand command =
        processorCommand(method, tempo, pitch, "/tmp/TRDVX/12 s/12_s_0.wav", "/tmp/TRDVX/12 s/12_ps_0.wav");
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
}

void TestToolCommands::engineOptions_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("finer");
    QTest::addColumn<bool>("formants");
    QTest::addColumn<QStringList>("arguments");
    const QString in = "/a/in.wav", out = "/a/out.wav";
    QTest::newRow("PV R2") << 1 << false << false << QStringList{"-t 2", "-p 3", in, out};
    // The finer setting adds two options, and the engine options precede -t and -p.
    QTest::newRow("PV finer") << 1 << true << false << QStringList{"--fine", "--window-short", "-t 2", "-p 3", in, out};
    QTest::newRow("PV formants") << 1 << false << true << QStringList{"--formant", "-t 2", "-p 3", in, out};
    QTest::newRow("PV finer, formants")
        << 1 << true << true << QStringList{"--fine", "--window-short", "--formant", "-t 2", "-p 3", in, out};
    // soundstretch has neither: the same command as without.
    QTest::newRow("SOLA ignores both") << 2 << true << true << QStringList{in, out, "-tempo=-50", "-pitch=3"};
}

// Save As and the background render run the engine live playback plays with.
void TestToolCommands::engineOptions()
{
    QFETCH(int, method);
    QFETCH(bool, finer);
    QFETCH(bool, formants);
    QFETCH(QStringList, arguments);
    // The same speed and pitch serve every row: speed 50 gives "-t 2" or "-tempo=-50", pitch 3.0
    // gives "-p 3" or "-pitch=3".
    SoundSettings settings;
    settings.method = method;
    settings.speed = 50;
    settings.pitch = 3.0;
    settings.finer = finer;
    settings.formants = formants;
    // This overload takes the settings as a whole. Only the arguments are compared; the program's
    // name is covered by processor().
    QCOMPARE(processorCommand(settings, "/a/in.wav", "/a/out.wav").arguments, arguments);
}

// A file named like an option must still reach the tool as a file.
void TestToolCommands::relativePathsBecomeAbsolute()
{
    // The expected paths follow the directory the test is run from, so it passes from anywhere.
    const QString cwd = QDir::currentPath();
    // With the directory in front, the name no longer begins with a dash. The parentheses around
    // the list keep the macro from splitting it at its commas.
    QCOMPARE(converterCommand("-y.wav", "out.mp3", 0, 0).arguments,
             (QStringList{"-i", cwd + "/-y.wav", cwd + "/out.mp3"}));
    QCOMPARE(processorCommand(1, 100, 1, "-in.wav", "-out.wav").arguments,
             (QStringList{"-p 1", cwd + "/-in.wav", cwd + "/-out.wav"}));
    QCOMPARE(processorCommand(2, 100, 1, "-in.wav", "-out.wav").arguments,
             (QStringList{cwd + "/-in.wav", cwd + "/-out.wav", "-pitch=1"}));
}

// Gives the low bytes of v in little-endian order, whatever the host's own order: le(22, 2) is 16
// 00 in hex. At most 4 bytes can be had, and higher bytes that do not fit are dropped.
static QByteArray le(quint32 v, int bytes)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, reinterpret_cast<uchar *>(b.data()));
    return b.left(bytes);
}

void TestToolCommands::sampleLayout_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    // WAVE_FORMAT_EXTENSIBLE's subformat: 1 integer, 3 float; 0 for no extension.
    QTest::addColumn<int>("subFormat");
    QTest::addColumn<QStringList>("options");

    const auto layout = [](const char *codec, const char *rate, const char *channels) {
        return QStringList{"-c:a", codec, "-ar", rate, "-ac", channels};
    };
    QTest::newRow("8-bit, unsigned") << 1 << 1 << 8000 << 8 << 0 << layout("pcm_u8", "8000", "1");
    QTest::newRow("16-bit") << 1 << 2 << 44100 << 16 << 0 << layout("pcm_s16le", "44100", "2");
    QTest::newRow("24-bit") << 1 << 2 << 48000 << 24 << 0 << layout("pcm_s24le", "48000", "2");
    QTest::newRow("32-bit integer") << 1 << 6 << 96000 << 32 << 0 << layout("pcm_s32le", "96000", "6");
    QTest::newRow("32-bit float") << 3 << 2 << 44100 << 32 << 0 << layout("pcm_f32le", "44100", "2");
    QTest::newRow("64-bit float") << 3 << 1 << 22050 << 64 << 0 << layout("pcm_f64le", "22050", "1");
    // With tag 0xFFFE the tag no longer tells integer from float; the subformat does, here 1 for
    // integer.
    QTest::newRow("extensible integer") << 0xFFFE << 2 << 44100 << 24 << 1 << layout("pcm_s24le", "44100", "2");
    QTest::newRow("extensible float") << 0xFFFE << 2 << 44100 << 32 << 3 << layout("pcm_f32le", "44100", "2");
    // A format with no matching PCM codec yields an empty list, not a near match.
    QTest::newRow("coded samples: none") << 0x11 << 1 << 8000 << 4 << 0 << QStringList();
    QTest::newRow("12-bit: none") << 1 << 1 << 8000 << 12 << 0 << QStringList();
}

// The converter makes pasted audio of the recording's layout: a wrong codec would insert
// samples of another size or kind, heard as noise.
void TestToolCommands::sampleLayout()
{
    QFETCH(int, tag);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, subFormat);
    QFETCH(QStringList, options);

    // Builds the extension as it follows the fixed fields: its size of 22, then valid bits (2
    // bytes), a 4-byte field and the 16-byte subformat, whose first two bytes carry the kind. 2 +
    // 4 + 16 = 22, so a field added or widened here must change the size too.
    const QByteArray extra = subFormat == 0 ? QByteArray()
                                            : le(22, 2) + le(quint32(bits), 2) + le(3, 4) + le(quint32(subFormat), 2)
                                                  + QByteArray::fromHex("000000001000800000aa00389b71");
    // Bits are rounded up to whole bytes per sample: 24-bit stereo gives 2 * 3 = 6 bytes a frame,
    // and 12-bit mono gives 2.
    const int align = channels * ((bits + 7) / 8);
    // rate * align is the bytes per second, 48000 * 6 = 288000 for the 24-bit row; it must agree
    // with the frame size beside it.
    const WavFile headers(36, tag, quint16(channels), rate, rate * align, quint16(align), quint16(bits), {}, extra);
    QCOMPARE(sampleLayoutOptions(headers), options);

    // Output options go before the output's name, where ffmpeg takes them as its own.
    const ToolCommand command = converterCommand("/tmp/in.wav", "/tmp/out.wav", 0, 0, options);
    // For the rows without a layout the options are empty, and the command must then equal the
    // plain one.
    QCOMPARE(command.arguments, QStringList({"-i", "/tmp/in.wav"}) + options + QStringList({"-rf64", "auto", "/tmp/out.wav"}));
}

// Runs with a core application object but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestToolCommands)
#include "test_toolcommands.moc"
