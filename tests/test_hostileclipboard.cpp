// Another program fills the system clipboard with "trdvx" payloads of every kind, most of
// them not made by Tardivox. Each paste is refused or inserts whole frames; the recording
// and every state file stay sound.
#include "robustfixtures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>

#include <climits>

using namespace robust;

class TestHostileClipboard : public QObject
{
    Q_OBJECT

private slots:
    void randomPayloads();
    void largePayloadFetchedOnlyOnPaste();
};

static QByteArray formatImage(qint32 tag, qint32 channels, qint32 rate, qint32 bits)
{
    return wavbytes::le32(quint32(tag)) + wavbytes::le32(quint32(channels)) + wavbytes::le32(quint32(rate))
           + wavbytes::le32(quint32(bits));
}

static QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray b(size, '\0');
    for (char &c : b)
        c = char(random.bounded(256));
    return b;
}

// The data chunk of a state file written by the window: a 16-byte fmt, then "data".
static QByteArray dataOf(const QByteArray &wav)
{
    return wav.size() >= 44 ? wav.mid(44) : QByteArray();
}

// The other program, built beside the test; it takes its orders on standard input.
static bool startFiller(QProcess &filler)
{
    filler.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filler.start(QCoreApplication::applicationDirPath() + "/clipboard_filler", QStringList());
    return filler.waitForStarted();
}

void TestHostileClipboard::randomPayloads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString recording = dir.filePath("voice.wav");
    QVERIFY(writeWav16(recording, 1.0));
    const QByteArray ownFormat = formatImage(1, 1, 8000, 16);

    QProcess filler;
    QVERIFY(startFiller(filler));

    MainWindow w;
    QVERIFY(openShown(w, recording));
    QAction *paste = Access::ui(w)->action_Paste;

    const quint32 seed = 20261215;
    QRandomGenerator random(seed);
    const QList<qint32> odd = {0, -1, 1, 2, 3, 8, 16, 24, 44100, INT_MIN, INT_MAX, 0x10001};
    int refused = 0;
    int inserted = 0;
    for (int i = 0; i < 60; ++i) {
        QByteArray payload;
        bool textOnly = false;
        switch (i % 7) {
        case 0: // any bytes at all
            payload = randomBytes(random, random.bounded(41));
            break;
        case 1: // the right format, audio of any length
            payload = ownFormat + randomBytes(random, random.bounded(34));
            break;
        case 2: { // one field of the format off, some of them absurd
            qint32 f[4] = {1, 1, 8000, 16};
            f[random.bounded(4)] = odd.at(random.bounded(odd.size()));
            payload = formatImage(f[0], f[1], f[2], f[3]) + randomBytes(random, random.bounded(41));
            break;
        }
        case 3: // the header cut short, or nothing after it
            payload = ownFormat.left(12 + random.bounded(5));
            break;
        case 4:
            textOnly = true;
            break;
        case 5: // much audio
            payload = ownFormat + randomBytes(random, 20000 + random.bounded(2));
            break;
        default: // a stereo or 8-bit payload of our rate
            payload = formatImage(1, 1 + random.bounded(2), 8000, 8 * (1 + random.bounded(2)))
                      + randomBytes(random, random.bounded(64));
            break;
        }
        const QString what = QStringLiteral("payload %1 (seed %2): %3")
                                 .arg(i)
                                 .arg(seed)
                                 .arg(textOnly ? QStringLiteral("text") : QString::fromLatin1(payload.left(40).toHex()));

        filler.write((textOnly ? QByteArray("-") : payload.toHex()) + "\n");
        QByteArray said;
        const QByteArray expected = "set " + QByteArray::number(i + 1);
        while (!said.contains(expected) && filler.waitForReadyRead(10000))
            said += filler.readAllStandardOutput();
        QVERIFY2(said.contains(expected), qPrintable(what));
        QTRY_VERIFY2(QGuiApplication::clipboard()->mimeData()
                         && QGuiApplication::clipboard()->mimeData()->data("trdvx") == payload
                         && QGuiApplication::clipboard()->mimeData()->hasText() == textOnly,
                     qPrintable(what));
        // Enabled by the format alone; an empty payload then pastes nothing.
        QTRY_VERIFY2(paste->isEnabled() == !textOnly, qPrintable(what));

        const QString before = Access::currentWavPath(w);
        const QByteArray beforeBytes = wavbytes::readBytes(before);
        const int index = Access::recordingSession(w)->editState();
        const double fraction = random.bounded(1.0);
        Access::recordingSession(w)->setCursorMs(msAtFraction(w, fraction));
        hideBox(w);

        // Called directly: a disabled action would not even try.
        Access::edits(w)->paste(QGuiApplication::clipboard()->mimeData());

        QVERIFY2(usable(w), qPrintable(what));
        QCOMPARE(wavbytes::readBytes(before), beforeBytes);
        const int frames = (payload.size() - 16) / 2;
        if (Access::recordingSession(w)->editState() == index + 1) {
            ++inserted;
            QVERIFY2(payload.left(16) == ownFormat && frames > 0, qPrintable(what));
            QCOMPARE(boxText(w), QString());
            const QByteArray oldData = dataOf(beforeBytes);
            const QByteArray newData = dataOf(wavbytes::readBytes(Access::currentWavPath(w)));
            const QByteArray audio = payload.mid(16, frames * 2);
            QCOMPARE(newData.size(), oldData.size() + audio.size());
            // Inserted whole, at a frame boundary near the playhead.
            const int expectedAt = int(fraction * oldData.size() / 2) * 2;
            bool found = false;
            for (int at = expectedAt - 2; at <= expectedAt + 2 && !found; at += 2)
                found = at >= 0 && newData == oldData.left(at) + audio + oldData.mid(at);
            QVERIFY2(found, qPrintable(what));
        } else {
            ++refused;
            QCOMPARE(Access::recordingSession(w)->editState(), index);
            QCOMPARE(Access::currentWavPath(w), before);
            if (!payload.isEmpty() && payload.left(16) != ownFormat)
                QCOMPARE(boxText(w), QString("Error: Source and destination audio formats do not match."));
            else
                QCOMPARE(boxText(w), QString());
        }
    }
    QVERIFY(inserted > 5);
    QVERIFY(refused > 5);

    // Every state the history holds reads back.
    for (int n = 0; n <= Access::recordingSession(w)->editState(); ++n)
        QVERIFY(wavbytes::readBytes(fixtures::editStateFileName(w, n)).startsWith("RIFF"));

    filler.closeWriteChannel();
    QVERIFY(filler.waitForFinished(30000));
    QCOMPARE(filler.exitCode(), 0);
    w.close();
}

// The next line the filler says that starts with prefix, without the prefix; empty when
// none comes within 10 s.
static QByteArray nextAnswer(QProcess &filler, const QByteArray &prefix)
{
    QByteArray said;
    for (;;) {
        int end;
        while ((end = said.indexOf('\n')) >= 0) {
            const QByteArray line = said.left(end).trimmed();
            said.remove(0, end + 1);
            if (line.startsWith(prefix))
                return line.mid(prefix.size());
        }
        if (!filler.waitForReadyRead(10000))
            return QByteArray();
        said += filler.readAllStandardOutput();
    }
}

void TestHostileClipboard::largePayloadFetchedOnlyOnPaste()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString recording = dir.filePath("voice.wav");
    QVERIFY(writeWav16(recording, 1.0));

    QProcess filler;
    QVERIFY(startFiller(filler));

    MainWindow w;
    QVERIFY(openShown(w, recording));
    QAction *paste = Access::ui(w)->action_Paste;
    QVERIFY(!paste->isEnabled());

    // 4 MB of audio in our own format, offered by another program.
    const int audioBytes = 4000000;
    filler.write("big " + formatImage(1, 1, 8000, 16).toHex() + " " + QByteArray::number(audioBytes) + "\n");
    QCOMPARE(nextAnswer(filler, "set "), QByteArray("1"));
    QTRY_VERIFY(paste->isEnabled());
    // Paste was enabled from the list of formats alone.
    filler.write("count\n");
    QCOMPARE(nextAnswer(filler, "requests "), QByteArray("0"));

    const int before = wavbytes::readBytes(Access::currentWavPath(w)).size();
    paste->trigger();
    QCOMPARE(Access::recordingSession(w)->editState(), 1);
    QCOMPARE(boxText(w), QString());
    QCOMPARE(wavbytes::readBytes(Access::currentWavPath(w)).size(), before + audioBytes);
    filler.write("count\n");
    QVERIFY(nextAnswer(filler, "requests ").toInt() > 0);

    filler.closeWriteChannel();
    QVERIFY(filler.waitForFinished(30000));
    QCOMPARE(filler.exitCode(), 0);
    w.close();
}

QTEST_MAIN(TestHostileClipboard)
#include "test_hostileclipboard.moc"
