// Copy in one running instance, paste in another, through a real X server's clipboard.
#include <QtTest>

#include <QProcess>

#include "wavbytes.h"

using namespace wavbytes;

// Runs the helper program clipboard_peer twice, once to copy a range of one WAV file and once to
// paste it into another, and compares the resulting file byte for byte. The copied sound passes
// from one process to the other only through the clipboard, so the first is kept alive until the
// second has finished.
class TestClipboardX11 : public QObject
{
    Q_OBJECT

private slots:
    void pasteIntoAnotherInstance();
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

QTEST_GUILESS_MAIN(TestClipboardX11)
#include "test_clipboard_x11.moc"
