// Copy in one running instance, paste in another, through a real X server's clipboard; and
// WAV files to and from this process, as another program would exchange them.
#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QWidget>

#include "wavbytes.h"

using namespace wavbytes;

class TestClipboardX11 : public QObject
{
    Q_OBJECT

private slots:
    void pasteIntoAnotherInstance();
    void wavReadByAnotherProgram();
    void wavPastedFromAnotherProgram();
};

// Bytes stepping by 7 from seed, wrapping at 251.
static QByteArray steppedPattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + seed) % 251);
    return b;
}

void TestClipboardX11::pasteIntoAnotherInstance()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One second of sound: 44100 frames of 4 bytes. The different seeds make the two files differ
    // at each offset.
    const QByteArray source = steppedPattern(176400, 1);
    const QByteArray target = steppedPattern(176400, 2);
    QVERIFY(writeBytes(dir.filePath("source.wav"), simpleWav(2, 44100, 16, source)));
    QVERIFY(writeBytes(dir.filePath("target.wav"), simpleWav(2, 44100, 16, target)));
    const QString peer = QCoreApplication::applicationDirPath() + "/clipboard_peer";

    // Fractions 0.123 and 0.5 of the source: bytes 21696 to 88199.
    QProcess copier;
    copier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copier.start(peer, {"copy", dir.filePath("source.wav"), "163", "540"});
    QVERIFY(copier.waitForStarted());
    QByteArray said;
    // Output may come in pieces, so it is gathered until the word appears or nothing more arrives.
    while (!said.contains("copied") && copier.waitForReadyRead(60000))
        said += copier.readAllStandardOutput();
    QVERIFY(said.contains("copied"));
    // Under X11 the copying program itself serves the data, so it has to go on running.
    QCOMPARE(copier.state(), QProcess::Running);

    // Pasted at fraction 0.5 of the target: after byte 88199.
    QProcess paster;
    paster.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString result = dir.filePath("result.wav");
    paster.start(peer, {"paste", dir.filePath("target.wav"), "540", result});
    QVERIFY(paster.waitForFinished(60000));
    const QByteArray report = paster.readAllStandardOutput().trimmed();
    QCOMPARE(paster.exitCode(), 0);
    QCOMPARE(report, QByteArray("paste-enabled 1 index 1 message ''"));
    // Both cuts fall on whole 4-byte frames: 0.123 * 176400 is 21697.2, taken down to 21696, and
    // 88200 - 21696 gives the 66504 bytes inserted.
    QCOMPARE(readBytes(result), simpleWav(2, 44100, 16, target.left(88200) + source.mid(21696, 66504) + target.mid(88200)));

    copier.write("quit\n");
    copier.closeWriteChannel();
    QVERIFY(copier.waitForFinished(30000));
    QCOMPARE(copier.exitCode(), 0);
}

// Starts the peer copying frames [startX, endX) of wav, and waits until it has.
static bool startCopier(QProcess &copier, const QString &wav, const QString &startX, const QString &endX)
{
    copier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copier.start(QCoreApplication::applicationDirPath() + "/clipboard_peer", {"copy", wav, startX, endX});
    if (!copier.waitForStarted())
        return false;
    QByteArray said;
    while (!said.contains("copied") && copier.waitForReadyRead(60000))
        said += copier.readAllStandardOutput();
    return said.contains("copied");
}

void TestClipboardX11::wavReadByAnotherProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray source = steppedPattern(176400, 3);
    QVERIFY(writeBytes(dir.filePath("source.wav"), simpleWav(2, 44100, 16, source)));
    QProcess copier;
    QVERIFY(startCopier(copier, dir.filePath("source.wav"), "163", "540"));

    // This process is the other program: it asks the X server for the owner's WAV.
    QClipboard *clipboard = QGuiApplication::clipboard();
    QTRY_VERIFY(clipboard->mimeData() && clipboard->mimeData()->formats().contains("audio/wav"));
    const QByteArray wav = clipboard->mimeData()->data("audio/wav");
    QCOMPARE(wav, simpleWav(2, 44100, 16, source.mid(21696, 66504)));

    copier.write("quit\n");
    copier.closeWriteChannel();
    QVERIFY(copier.waitForFinished(30000));
    QCOMPARE(copier.exitCode(), 0);
}

void TestClipboardX11::wavPastedFromAnotherProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray target = steppedPattern(176400, 4);
    const QByteArray offered = steppedPattern(6000, 5);
    QVERIFY(writeBytes(dir.filePath("target.wav"), simpleWav(2, 44100, 16, target)));
    // The X server takes the clipboard from an earlier owner only at a later time than that
    // owner's: a window shown gives this process a time of now.
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Served by this process for as long as it owns the clipboard.
    auto *mime = new QMimeData;
    mime->setData("audio/x-wav", simpleWav(2, 44100, 16, offered));
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);

    QProcess paster;
    paster.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString result = dir.filePath("result.wav");
    paster.start(QCoreApplication::applicationDirPath() + "/clipboard_peer",
                 {"paste", dir.filePath("target.wav"), "540", result});
    QVERIFY(paster.waitForStarted());
    // The paste asks this process for the data: its events must run meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(paster.state() == QProcess::NotRunning, 60000);
    QCOMPARE(paster.exitCode(), 0);
    QCOMPARE(paster.readAllStandardOutput().trimmed(), QByteArray("paste-enabled 1 index 1 message ''"));
    QCOMPARE(readBytes(result), simpleWav(2, 44100, 16, target.left(88200) + offered + target.mid(88200)));
}

QTEST_MAIN(TestClipboardX11)
#include "test_clipboard_x11.moc"
