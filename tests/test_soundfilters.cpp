// The filters' menu entries, keys and dialog on the real window: each writes the session's
// filters, and each shows what the session holds, whoever changed it.
#include "playbackfixtures.h"

#include <QComboBox>
#include <QFileDialog>
#include <QProgressDialog>
#include <QSlider>
#include <QSpinBox>

#include "core/playback/livesource.h"
#include "core/playback/playbacksession.h"
#include "core/session/recordingsession.h"
#include "gui/dialogs/sounddialog.h"
#include "soundfixtures.h"

using namespace pb;

class TestSoundFilters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysSetTheFilters_data();
    void keysSetTheFilters();
    void dialogFollowsAndWritesTheSession();
    void filtersGoWithTheRecording();
    void liveOffHearsTheFilters_data();
    void liveOffHearsTheFilters();

private:
    QTemporaryDir dir;
    QString recording;
};

Q_DECLARE_METATYPE(ChannelMode)
Q_DECLARE_METATYPE(CentreMode)

namespace {

// The file's left and right, frame by frame.
bool readSides(const QString &path, QVector<float> *left, QVector<float> *right)
{
    LiveSource source;
    QString reason;
    if (!source.open(path, &reason))
        return false;
    std::vector<float> block(2 * 4096);
    int n = 0;
    while ((n = source.read(block.data(), 4096)) > 0) {
        for (int i = 0; i < n; ++i) {
            left->append(block[2 * i]);
            right->append(block[2 * i + 1]);
        }
    }
    return !left->isEmpty();
}

} // namespace

void TestSoundFilters::initTestCase()
{
    QVERIFY(dir.isValid());
    recording = dir.filePath("tone.wav");
    QVERIFY(fixtures::writeWav8k(recording, 2.0));
}

void TestSoundFilters::keysSetTheFilters_data()
{
    QTest::addColumn<QString>("keys"); // pressed in order
    QTest::addColumn<ChannelMode>("channels");
    QTest::addColumn<CentreMode>("centre");
    QTest::newRow("remove centre") << "C" << ChannelMode::Stereo << CentreMode::RemoveCentre;
    QTest::newRow("remove centre, off again") << "C,C" << ChannelMode::Stereo << CentreMode::Normal;
    QTest::newRow("centre only after remove") << "C,Shift+C" << ChannelMode::Stereo << CentreMode::CentreOnly;
    QTest::newRow("left only") << "Ctrl+2" << ChannelMode::LeftOnly << CentreMode::Normal;
    QTest::newRow("swap, then stereo") << "Ctrl+5,Ctrl+1" << ChannelMode::Stereo << CentreMode::Normal;
    QTest::newRow("mono with centre only") << "Ctrl+4,Shift+C" << ChannelMode::Mono << CentreMode::CentreOnly;
}

void TestSoundFilters::keysSetTheFilters()
{
    QFETCH(QString, keys);
    QFETCH(ChannelMode, channels);
    QFETCH(CentreMode, centre);
    MainWindow w;
    QVERIFY(openShown(w, recording));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    RecordingSession *session = Access::recordingSession(w);
    for (const QString &k : keys.split(',')) {
        const QKeySequence sequence = QKeySequence::fromString(k, QKeySequence::PortableText);
        QTest::keySequence(&w, sequence);
    }
    QCOMPARE(session->settings().filters.channels, channels);
    QCOMPARE(session->settings().filters.centre, centre);
    // The menu shows the same.
    QCOMPARE(w.findChild<QAction *>("actionRemoveCentre")->isChecked(), centre == CentreMode::RemoveCentre);
    QCOMPARE(w.findChild<QAction *>("actionCentreOnly")->isChecked(), centre == CentreMode::CentreOnly);
    QCOMPARE(w.findChild<QAction *>("actionChannelsLeft")->isChecked(), channels == ChannelMode::LeftOnly);
}

void TestSoundFilters::dialogFollowsAndWritesTheSession()
{
    MainWindow w;
    QVERIFY(openShown(w, recording));
    RecordingSession *session = Access::recordingSession(w);
    w.findChild<QAction *>("actionSoundFilters")->trigger();
    auto *dialog = w.findChild<SoundDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    const QList<QComboBox *> boxes = dialog->findChildren<QComboBox *>();
    QCOMPARE(boxes.size(), 3); // channels, centre, band
    QComboBox *channelBox = boxes.at(0);
    QComboBox *centreBox = boxes.at(1);
    QComboBox *bandBox = boxes.at(2);
    QSlider *amount = dialog->findChild<QSlider *>();
    QVERIFY(!amount->isEnabled());

    // From the session (as a key would) to the dialog.
    FilterSettings filters;
    filters.centre = CentreMode::RemoveCentre;
    filters.channels = ChannelMode::Swap;
    session->setFilters(filters);
    QCOMPARE(centreBox->currentIndex(), int(CentreMode::RemoveCentre));
    QCOMPARE(channelBox->currentIndex(), int(ChannelMode::Swap));
    QVERIFY(amount->isEnabled());

    // From the dialog to the session: a preset sets both cuts, the amount blends.
    bandBox->setCurrentIndex(1); // Bass
    QCOMPARE(session->settings().filters.lowCutHz, 30.0);
    QCOMPARE(session->settings().filters.highCutHz, 300.0);
    amount->setValue(40);
    QCOMPARE(session->settings().filters.centreAmount, 40);
    QCOMPARE(session->settings().filters.channels, ChannelMode::Swap);
    // A cut typed by hand is a band of its own.
    QList<QSpinBox *> spins = dialog->findChildren<QSpinBox *>();
    QCOMPARE(spins.size(), 3); // bass, low cut, high cut
    spins.at(1)->setValue(100);
    QCOMPARE(session->settings().filters.lowCutHz, 100.0);
    QCOMPARE(session->settings().filters.highCutHz, 300.0);
    QCOMPARE(bandBox->currentIndex(), bandBox->count() - 1); // Custom
    spins.at(1)->setValue(5000); // above the high cut: the high cut goes
    QCOMPARE(session->settings().filters.highCutHz, 0.0);
    QCOMPARE(spins.at(2)->value(), 0);

    // Reset: untouched sound, and the speed and pitch as they were.
    session->setSpeed(80);
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        if (b->text().remove('&') == "Reset")
            b->click();
    }
    QVERIFY(session->settings().filters.isNeutral());
    QCOMPARE(session->settings().speed, 80);
    QCOMPARE(centreBox->currentIndex(), 0);
}

// The filters chosen for one recording are not those of the next one opened, and come back
// with the first when it is opened again.
void TestSoundFilters::filtersGoWithTheRecording()
{
    QVERIFY(fixtures::forgetPracticeRecords());
    const QString first = dir.filePath("first.wav");
    const QString second = dir.filePath("second.wav");
    QVERIFY(fixtures::writeWav8k(first, 2.0));
    QVERIFY(fixtures::writeWav8k(second, 2.0));
    MainWindow w;
    QVERIFY(openShown(w, first));
    RecordingSession *session = Access::recordingSession(w);
    w.findChild<QAction *>("actionChannelsMono")->trigger();
    FilterSettings chosen = session->settings().filters;
    chosen.lowCutHz = 80.0;
    chosen.highCutHz = 5000.0;
    QVERIFY(session->chooseFilters(chosen));
    QCOMPARE(chosen.channels, ChannelMode::Mono);

    QVERIFY(openShown(w, second));
    QVERIFY(session->settings().filters == FilterSettings());
    QVERIFY(w.findChild<QAction *>("actionChannelsStereo")->isChecked());
    QVERIFY(Access::session(w)->filters() == FilterSettings());

    QVERIFY(openShown(w, first));
    QVERIFY(session->settings().filters == chosen);
    QVERIFY(w.findChild<QAction *>("actionChannelsMono")->isChecked());
    QVERIFY(Access::session(w)->filters() == chosen);
}

void TestSoundFilters::liveOffHearsTheFilters_data()
{
    QTest::addColumn<int>("speed");
    QTest::newRow("the recording itself") << 100;
    QTest::newRow("processed at 50 %") << 50;
}

// With Live playback off, Left Only from the menu reaches the file player: it is given a
// copy of what it played with the left on both sides, made among the work files; the
// user's file is not written.
void TestSoundFilters::liveOffHearsTheFilters()
{
    QFETCH(int, speed);
    QVERIFY(fixtures::setLivePlayback(false));
    QVERIFY(fixtures::forgetPracticeRecords());
    const QString stereo = dir.filePath("stereo.wav");
    QVERIFY(sound::writeStereoTone(stereo, 3.0, 440.0, 660.0, 0.4));
    const QByteArray original = wavbytes::readBytes(stereo);
    MainWindow w;
    QVERIFY(openShown(w, stereo));
    PlaybackSession *playback = Access::session(w);
    QVERIFY(!playback->isLive());
    if (speed != 100) {
        Access::recordingSession(w)->setSpeed(speed);
        Access::processAudio(w, true);
        QCOMPARE(playback->heardSettings().speed, speed);
    }
    Access::ui(w)->btnPlay->click();
    const QString heard = playback->heardPath();
    QVERIFY(!heard.isEmpty());
    QTRY_COMPARE(playback->playerFile(playback->mainPlayer()), heard);

    w.findChild<QAction *>("actionChannelsLeft")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(playback->playerFile(playback->mainPlayer()) != heard, 30000);
    const QString copy = playback->playerFile(playback->mainPlayer());
    QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(heard).absolutePath());
    QVERIFY(QFileInfo(copy).absolutePath() != QFileInfo(stereo).absolutePath());
    QVector<float> heardLeft, heardRight, left, right;
    QVERIFY(readSides(heard, &heardLeft, &heardRight));
    QVERIFY(readSides(copy, &left, &right));
    QCOMPARE(left.size(), heardLeft.size());
    QCOMPARE(right, left);
    QCOMPARE(left, heardLeft);
    QCOMPARE(wavbytes::readBytes(stereo), original);

    // Save As writes what is heard, from the copy made already: nothing is filtered again.
    int progressShown = 0;
    fixtures::setSaveProgressRunner(w, [&](QProgressDialog *) { return ++progressShown, int(QDialog::Rejected); });
    const QString saved = dir.filePath(QStringLiteral("saved-%1.wav").arg(speed));
    fixtures::setSaveDialogRunner(w, [&](QFileDialog *dialog) {
        dialog->selectNameFilter(QStringLiteral("Wave files (*.wav)"));
        dialog->selectFile(saved);
        QMetaObject::invokeMethod(dialog, "accept");
        return dialog->result();
    });
    Access::ui(w)->action_Save->trigger();
    QCOMPARE(progressShown, 0);
    QVector<float> savedLeft, savedRight;
    QVERIFY(readSides(saved, &savedLeft, &savedRight));
    QCOMPARE(savedLeft, heardLeft);
    QCOMPARE(savedRight, heardLeft);

    // Back to stereo: the file itself again, at once.
    w.findChild<QAction *>("actionChannelsStereo")->trigger();
    QCOMPARE(playback->playerFile(playback->mainPlayer()), heard);
    Access::ui(w)->btnStop->click();
}

QTEST_MAIN(TestSoundFilters)
#include "test_soundfilters.moc"
