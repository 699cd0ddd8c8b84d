// Opening recordings through the real window and the real ffmpeg: working
// copies, what the window shows afterwards, and the failures, which leave the open
// recording as it was.
#include "navfixtures.h"
#include "toolfixtures.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>

#include "core/audio/wavfile.h"

#include <sys/stat.h>

using namespace nav;

// Each test drives a newly built main window over generated sound files and compares widgets,
// session state and files on disk before and after an open. The temporary folder is filled once
// and shared by the whole run, while the window lives for a single test or data row. Tests
// therefore have to leave first.wav and the tone files unchanged for the ones that follow, and
// they delete or recreate the other files they need. The window's internals are reached through
// Access and the fixtures helpers, and failures are read from the window's message box.
class TestOpening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openTypes_data();
    void openTypes();
    void wavCopyLeavesUserFileAlone();
    void failures_data();
    void failures();
    void failureKeepsTheDemo();
    void failedOpenKeepsTheHistory_data();
    void failedOpenKeepsTheHistory();
    void openReplacesTheOldWorkFiles();
    void notRegularFiles_data();
    void notRegularFiles();
    void hugeFilesRefusedBeforeTheCopy_data();
    void hugeFilesRefusedBeforeTheCopy();
    void unsupportedNameWithWavData();
    void wavWithoutSamplesShowsEmptyPlots();
    void pathWithoutSlash();
    void asProcessedChangesNothingOnScreen();
    void keepZoom();

private:
    // Bytes and modification time are kept together because a file rewritten with identical
    // content would pass a comparison of bytes alone.
    struct Snapshot {
        QByteArray bytes;
        QDateTime modified;
    };
    static Snapshot snapshot(const QString &path)
    {
        return {wavbytes::readBytes(path), QFileInfo(path).lastModified()};
    }
    // The frames of the recording the plots draw; -1 before the first.
    qint64 graphPoints() const
    {
        // A null summary gives -1, which keeps "nothing to draw from" apart from a recording of
        // zero frames; wavWithoutSamplesShowsEmptyPlots depends on that difference.
        const WaveformSummary *summary = Access::plots(*w)->waveform().summary();
        return summary ? summary->frameCount() : -1;
    }
    // The names in the workspace, sorted.
    QStringList workFiles()
    {
        // Hidden and system entries are listed too, so a leftover cannot escape the
        // before-and-after comparisons, and the order by name lets two lists be compared directly.
        return QDir(fixtures::tempFolder(*w)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // The room the workspace's files take on the disk.
    qint64 workspaceBytes()
    {
        // st_blocks counts units of 512 bytes, so the sum is the room really allocated and not the
        // nominal length: a sparse file of several GiB adds next to nothing. A name whose stat
        // fails is left out of the sum.
        qint64 total = 0;
        for (const QString &name : workFiles()) {
            struct stat st;
            if (::stat(QFile::encodeName(fixtures::tempFolder(*w) + "/" + name).constData(), &st) == 0)
                total += qint64(st.st_blocks) * 512;
        }
        return total;
    }
    QString messageTitle() { return Access::messageBox(*w).windowTitle(); }
    QString messageText() { return Access::messageBox(*w).text(); }

    // Belongs to the test object, so its files outlast the single tests; QTemporaryDir deletes the
    // folder with its contents when it is destroyed.
    QTemporaryDir dir;
    // Allocated in init() and deleted in cleanup(), so no test may keep a pointer to it or to its
    // widgets for the next one.
    MainWindow *w = nullptr;
    MainWindowForm *ui = nullptr;
};

void TestOpening::initTestCase()
{
    QVERIFY(dir.isValid());
    // A failed check in initTestCase makes Qt Test skip every test, so a machine without ffmpeg
    // stops here instead of failing test by test.
    QVERIFY(!fixtures::realTool("ffmpeg").isEmpty());
    // The name ends in a dot so that an extension can be appended directly: "tone." and "mp3" give
    // "tone.mp3", which is also how openTypes builds its path.
    const QString tone = dir.filePath("tone.");
    // Later checks rely on these tones having two channels and lasting about 2000 ms.
    QVERIFY(fixtures::makeTone(tone + "wav", 2, 16000, 2));
    QVERIFY(fixtures::makeTone(tone + "aiff", 2, 16000, 2, "pcm_s16be"));
    QVERIFY(fixtures::makeTone(tone + "mp3", 2, 16000, 2, "libmp3lame"));
    QVERIFY(fixtures::makeTone(tone + "mp4", 2, 16000, 2, "aac"));
    // Three seconds long: the tests that open first.wav expect a duration of exactly 3000 ms,
    // which also tells it apart from the tones of 2000 ms.
    QVERIFY(writeWav8k(dir.filePath("first.wav"), 3));
}

void TestOpening::init()
{
    // Removed before the window is constructed, so that it cannot start from settings saved by an
    // earlier test. failureKeepsTheDemo, for one, needs an empty list of recent files.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::DataLocation) + "/config.ini");
    w = new MainWindow;
    QVERIFY(showWindow(*w));
    ui = Access::ui(*w);
}

void TestOpening::cleanup()
{
    delete w;
    w = nullptr;
    // The failure tests leave a message box visible. Any that is still a top-level widget once the
    // window is gone is closed here, so that it does not stay open into the next test.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(top))
            top->close();
}

void TestOpening::openTypes_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("WAV") << "wav";
    QTest::newRow("AIFF") << "aiff";
    QTest::newRow("MP3") << "mp3";
    QTest::newRow("MP4") << "mp4";
}

void TestOpening::openTypes()
{
    QFETCH(QString, extension);
    const QString path = dir.filePath("tone." + extension);
    // Taken before anything is opened and compared at the very end, so it covers the conversion,
    // the loading and the repaint together.
    const Snapshot before = snapshot(path);

    // State left by an earlier recording that opening must reset.
    Access::recordingSession(*w)->recordEdit("Delete", MarksEdit());
    Access::recordingSession(*w)->recordEdit("Crop", MarksEdit());
    ui->action_Undo->setEnabled(true);
    ui->action_Undo->setText("Undo Crop");
    ui->action_Redo->setText("Redo Paste");
    ui->action_Reset_Current->setEnabled(true);
    // 20 is deliberately not the 15 expected after the open, just as the time scale of 0.5 set
    // next is not the expected 1.0. Had they started at the expected values, a missing reset would
    // go unnoticed.
    ui->horizontalSliderPlayback->setValue(20);
    fixtures::setHeard(*w, [](PlaybackSession::Heard &heard) { heard.timeScale = 0.5; });
    drag(ui->customPlotLeft, 300, 400);

    fixtures::openFile(*w, path);

    // Edit state 0 is the working copy of the recording as it was opened. The window has to work
    // on that file and not on the user's path.
    const QString working = fixtures::editStateFileName(*w, 0);
    QCOMPARE(Access::currentWavPath(*w), working);
    QVERIFY(Access::session(*w)->heardPath().isEmpty());
    // The working copy must parse as WAV whatever type the source had, so for MP3 and MP4 this
    // shows that a conversion took place.
    WavFile file;
    QVERIFY(readWavFile(working, &file));
    QCOMPARE(file.numChannels(), quint16(2));
    // Lossy encoders may pad the sound at its ends, so 1881 to 2119 ms is accepted here. The next
    // check is exact: the window must show the length of the working copy, whatever that came to.
    QVERIFY2(qAbs(fixtures::durationMs(*w) - 2000) < 120, qPrintable(QString::number(fixtures::durationMs(*w))));
    QCOMPARE(fixtures::durationMs(*w), file.lengthMs());
    QVERIFY(graphPoints() > 1000);

    QCOMPARE(ui->lblFilename->text(), "tone." + extension);
    QVERIFY(ui->lblFilename->isVisible());
    QCOMPARE(Access::settings(*w).recentFiles, QStringList{path});
    QCOMPARE(ui->actionRecent1->toolTip(), path);
    QCOMPARE(ui->actionRecent1->text(), "&1 tone." + extension);
    QVERIFY(ui->actionRecent1->isVisible());
    QVERIFY(ui->actionRecent1->isChecked());
    // The entry of the open recording is ticked but disabled, so it cannot be chosen again while
    // it is open.
    QVERIFY(!ui->actionRecent1->isEnabled());

    QVERIFY(ui->action_Save->isEnabled());
    QVERIFY(!ui->action_Reset_Current->isEnabled());
    QCOMPARE(Access::recordingSession(*w)->editState(), 0);
    QVERIFY(Access::recordingSession(*w)->editLabels().isEmpty());
    QVERIFY(!ui->action_Undo->isEnabled());
    QVERIFY(!ui->action_Redo->isEnabled());
    // The texts must lose the name of the edit as well: "Undo Crop" set above has to become the
    // bare "&Undo".
    QCOMPARE(ui->action_Undo->text(), QString("&Undo"));
    QCOMPARE(ui->action_Redo->text(), QString("&Redo"));
    QCOMPARE(ui->horizontalSliderPlayback->value(), 15);
    QCOMPARE(ui->horizontalSliderPitch->value(), 0);
    QCOMPARE(Access::session(*w)->timeScale(), 1.0);
    // -1 stands for no selection; the drag before the open had made one.
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), -1.0);
    QVERIFY(!ui->action_Copy->isEnabled());
    QVERIFY(!ui->action_View_File_Info->isEnabled()); // no tags in these files
    QVERIFY(!QGuiApplication::overrideCursor());

    // repaint() paints at once instead of waiting for the event loop, so the cursor position and
    // the time label are read after a completed drawing.
    ui->customPlotLeft->repaint();
    QCOMPARE(Access::recordingSession(*w)->cursorMs(), 0.0);
    // Only the part before " / " is compared, so the rest of the label, which may differ between
    // the types, plays no role.
    QCOMPARE(ui->lblTime->text().section(" / ", 0, 0), QString("00:00.0"));

    const Snapshot after = snapshot(path);
    QCOMPARE(after.bytes, before.bytes);
    QCOMPARE(after.modified, before.modified);
}

void TestOpening::wavCopyLeavesUserFileAlone()
{
    const QString path = dir.filePath("tone.wav");
    // The source is made read-only because a plain file copy takes the permissions over. The
    // working copy must still be writable, or later edits and the next open could not replace it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const Snapshot before = snapshot(path);
    fixtures::openFile(*w, path);
    const QString working = fixtures::editStateFileName(*w, 0);
    // A WAV of plain samples is copied byte for byte and not passed through a conversion, which
    // could change its header.
    QCOMPARE(wavbytes::readBytes(working), before.bytes);
    QVERIFY(QFileInfo(working).isWritable());

    // Opened again, the old working copy is replaced, not appended to or kept.
    fixtures::openFile(*w, dir.filePath("first.wav"));
    QCOMPARE(wavbytes::readBytes(working), wavbytes::readBytes(dir.filePath("first.wav")));
    fixtures::openFile(*w, path);
    QCOMPARE(wavbytes::readBytes(working), before.bytes);

    const Snapshot after = snapshot(path);
    QCOMPARE(after.bytes, before.bytes);
    QCOMPARE(after.modified, before.modified);
    // tone.wav is shared with other tests, so the owner's write permission is given back.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void TestOpening::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // A file that cannot be opened is named, with the reason, whatever its type.
    const QString missing = "\"%1\" cannot be opened: No such file or directory.";
    QTest::newRow("deleted WAV") << "gone.wav" << QByteArray() << "Error" << missing;
    QTest::newRow("deleted MP3") << "gone.mp3" << QByteArray() << "Error" << missing;
    // Whatever its name, a file that is not a WAV file of plain samples is given to ffmpeg.
    const QString noAudio = "\"%1\" holds no audio that can be read.";
    QTest::newRow("MP3 that is no MP3") << "text.mp3" << QByteArray("just some words\n") << "Error" << noAudio;
    QTest::newRow("Ogg that is no Ogg") << "notes.ogg" << QByteArray("OggS and then some noise") << "Error"
                                        << noAudio;
    QTest::newRow("deleted Ogg") << "gone.ogg" << QByteArray() << "Error" << missing;
    // 500 bytes are more than enough for a WAV header, so this row fails on the content and not on
    // the length.
    QTest::newRow("WAV name, not WAV data") << "fake.wav" << QByteArray(500, 'x') << "Error" << noAudio;
    // The length of 10 has to be given: the text contains zero bytes, and without a length
    // QByteArray would stop at the first of them, after 5 bytes.
    QTest::newRow("truncated RIFF header") << "short.wav" << QByteArray("RIFF\x10\0\0\0WA", 10) << "Error"
                                           << noAudio;
}

void TestOpening::failures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString good = dir.filePath("first.wav");
    fixtures::openFile(*w, good);
    QCOMPARE(ui->lblFilename->text(), QString("first.wav"));
    // A value other than 0, so that a failed open that reset the controls would be noticed.
    ui->horizontalSliderPitch->setValue(3);
    drag(ui->customPlotLeft, 300, 400);
    const double selectionStart = Access::recordingSession(*w)->selectionStartMs();
    const double selectionEnd = Access::recordingSession(*w)->selectionEndMs();
    // Without a real selection the later comparisons would prove nothing, since -1 before and -1
    // after are equal as well.
    QVERIFY(selectionStart > 0.0 && selectionEnd > selectionStart);
    const QString state0 = fixtures::editStateFileName(*w, 0);
    const QStringList filesBefore = workFiles();

    const QString bad = dir.filePath(name);
    // For the rows without content this removal is the setup itself: the file has to be missing
    // when it is opened.
    QFile::remove(bad);
    if (!content.isEmpty())
        QVERIFY(wavbytes::writeBytes(bad, content));

    fixtures::openFile(*w, bad);
    QCOMPARE(messageTitle(), title);
    // A conversion that fails also says which file, and why.
    QCOMPARE(messageText().section('\n', 0, 0), text.contains("%1") ? text.arg(bad) : text);
    if (title == "FFmpeg Error")
        QVERIFY2(messageText().section('\n', 1).startsWith(bad + ": "), qPrintable(messageText()));
    QVERIFY(Access::messageBox(*w).isVisible());

    // The recording stays as it was: its file, its controls, its selection; the recent list too.
    QCOMPARE(ui->lblFilename->text(), QString("first.wav"));
    QCOMPARE(Access::currentWavPath(*w), state0);
    // No edit has been made, so state 0 must still equal the user's file. A failed open that had
    // already written over the working copy would show here, even with the labels unchanged.
    QCOMPARE(wavbytes::readBytes(state0), wavbytes::readBytes(good));
    QCOMPARE(fixtures::durationMs(*w), 3000);
    QCOMPARE(Access::settings(*w).recentFiles, QStringList{good});
    QCOMPARE(ui->horizontalSliderPitch->value(), 3);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), selectionStart);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), selectionEnd);
    QVERIFY(ui->action_Save->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    // Compares the whole list of names, so a half-written copy or conversion left behind by the
    // failure is caught too.
    QCOMPARE(workFiles(), filesBefore);
    if (!content.isEmpty())
        QCOMPARE(wavbytes::readBytes(bad), content); // never written
}

void TestOpening::failureKeepsTheDemo()
{
    QVERIFY(Access::settings(*w).recentFiles.isEmpty());
    QVERIFY(ui->action_View_File_Info->isEnabled()); // the demo carries tags
    // Read from the window instead of written as a number, so the test does not depend on which
    // demo recording is supplied.
    const int demoMs = fixtures::durationMs(*w);
    fixtures::openFile(*w, dir.filePath("missing.wav"));
    QCOMPARE(messageText(), "\"" + dir.filePath("missing.wav") + "\" cannot be opened: No such file or directory.");
    QCOMPARE(ui->lblFilename->text(), MainWindow::demoFileName());
    QCOMPARE(fixtures::durationMs(*w), demoMs);
    QVERIFY(ui->action_View_File_Info->isEnabled());
    QVERIFY(Access::settings(*w).recentFiles.isEmpty());
    // A path that could not be opened must not enter the recent list, so its first entry stays
    // hidden.
    QVERIFY(!ui->actionRecent1->isVisible());
}

void TestOpening::failedOpenKeepsTheHistory_data()
{
    QTest::addColumn<QString>("source"); // what became of the open recording's own file
    QTest::newRow("source kept") << "kept";
    QTest::newRow("source deleted since") << "deleted";
    QTest::newRow("source cut short since") << "truncated";
}

void TestOpening::failedOpenKeepsTheHistory()
{
    QFETCH(QString, source);
    const QString path = dir.filePath("source.wav");
    // Each row gets its own copy, since two of them destroy it. The removal comes first because
    // QFile::copy refuses to overwrite an existing file.
    QFile::remove(path);
    QVERIFY(QFile::copy(dir.filePath("first.wav"), path));
    const QByteArray original = wavbytes::readBytes(path);
    fixtures::openFile(*w, path);
    // The positions count from the left edge of the axis area, so the drag stays inside the plot
    // whatever the margin is.
    drag(ui->customPlotLeft, ui->customPlotLeft->axisRect()->left() + 10, ui->customPlotLeft->axisRect()->left() + 300);
    ui->action_Delete_Selection->trigger();
    QCOMPARE(ui->action_Undo->text(), QString("&Undo Delete"));
    const int edited = fixtures::durationMs(*w);
    QVERIFY(edited < 3000);
    // With the source gone, or cut to 20 bytes, which is shorter than a WAV header, a failed open
    // that tried to restore the recording from the user's file could not succeed.
    if (source == "deleted")
        QVERIFY(QFile::remove(path));
    else if (source == "truncated")
        QVERIFY(QFile::resize(path, 20));

    // A recent entry whose MP3 has gone.
    fixtures::openFile(*w, dir.filePath("gone.mp3"));
    QCOMPARE(messageText(), "\"" + dir.filePath("gone.mp3") + "\" cannot be opened: No such file or directory.");

    // Shown, offered and kept on disk: the edited recording and the way back.
    QCOMPARE(ui->lblFilename->text(), QString("source.wav"));
    QCOMPARE(fixtures::durationMs(*w), edited);
    QCOMPARE(Access::recordingSession(*w)->editState(), 1);
    QCOMPARE(Access::recordingSession(*w)->editLabels(), QStringList{"Delete"});
    QCOMPARE(ui->action_Undo->text(), QString("&Undo Delete"));
    QVERIFY(ui->action_Undo->isEnabled());
    QCOMPARE(Access::currentWavPath(*w), fixtures::editStateFileName(*w, 1));
    // Undo goes back to this file, so it must still hold the original samples even when the source
    // no longer does. The bytes to compare with were read before the source was damaged.
    QCOMPARE(wavbytes::readBytes(fixtures::editStateFileName(*w, 0)), original);

    // Both directions are run, not only offered: undo has to return to 3000 ms and redo to the
    // edited length, which needs the files of states 0 and 1 intact.
    ui->action_Undo->trigger();
    QCOMPARE(fixtures::durationMs(*w), 3000);
    QCOMPARE(ui->action_Redo->text(), QString("&Redo Delete"));
    ui->action_Redo->trigger();
    QCOMPARE(fixtures::durationMs(*w), edited);
}

void TestOpening::openReplacesTheOldWorkFiles()
{
    fixtures::openFile(*w, dir.filePath("first.wav"));
    // Edits keep the pitch: each state is processed at it, and the last one's render stays.
    ui->txtPitchPct->setText("2");
    // Setting the text from code does not emit editingFinished, so the signal is emitted by hand
    // to have the pitch applied.
    emit ui->txtPitchPct->editingFinished();
    // Two deletions on top of the opened recording give the states 0, 1 and 2.
    for (int i = 0; i < 2; ++i) {
        drag(ui->customPlotLeft, ui->customPlotLeft->axisRect()->left() + 10, ui->customPlotLeft->axisRect()->left() + 100);
        ui->action_Delete_Selection->trigger();
    }
    QCOMPARE(Access::recordingSession(*w)->editState(), 2);
    QVERIFY(fixtures::isRunFile(*w, Access::session(*w)->heardPath(), "_p_", 2));
    // What a render and a snippet of the old recording left.
    for (const QString &infix : {"_p_", "_ps_", "_s_"})
        QVERIFY(wavbytes::writeBytes(fixtures::workFileName(*w, infix, 1), "old render"));
    const QString own = QString::number(Access::processId(*w)) + "_";
    // Seven files: the three edit states, the render of state 2 that is being heard, and the three
    // written just above for state 1. The count makes sure there is something to clear away.
    QCOMPARE(workFiles().filter(QRegularExpression("^" + own)).size(), 7);

    fixtures::openFile(*w, dir.filePath("tone.wav"));
    // The pattern is anchored to the process id, so only this program's files count; of the seven,
    // just the name of state 0 may remain, now with the new content.
    QCOMPARE(workFiles().filter(QRegularExpression("^" + own)), QStringList{own + "0.wav"});
    QCOMPARE(wavbytes::readBytes(fixtures::editStateFileName(*w, 0)), wavbytes::readBytes(dir.filePath("tone.wav")));

    // The new history starts at the new recording.
    drag(ui->customPlotLeft, ui->customPlotLeft->axisRect()->left() + 10, ui->customPlotLeft->axisRect()->left() + 100);
    ui->action_Delete_Selection->trigger();
    // If a state of the old recording had survived, undo could lead back to it. The length tells
    // them apart: 2000 ms here, 3000 ms for first.wav.
    ui->action_Undo->trigger();
    QCOMPARE(ui->lblFilename->text(), QString("tone.wav"));
    QCOMPARE(fixtures::durationMs(*w), 2000);
}

void TestOpening::notRegularFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "pipe.wav" << "named pipe";
    QTest::newRow("named pipe called MP3") << "pipe.mp3" << "named pipe";
    QTest::newRow("named pipe of no known type") << "pipe.ogg" << "named pipe";
    // /dev/null rather than /dev/zero: a copy of it ends, should it ever be made.
    QTest::newRow("link to a device") << "null.wav" << "device";
    QTest::newRow("folder") << "folder.wav" << "folder";
}

void TestOpening::notRegularFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    const QString path = dir.filePath(name);
    // QFile::remove does not delete folders and rmdir does not delete files, so both are tried.
    // The results are ignored because normally there is nothing to delete.
    QFile::remove(path);
    QDir(dir.path()).rmdir(name);
    if (kind == "named pipe")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == "device")
        QVERIFY(QFile::link("/dev/null", path));
    else
        QVERIFY(QDir(dir.path()).mkdir(name));

    fixtures::openFile(*w, dir.filePath("first.wav"));
    const QStringList filesBefore = workFiles();
    {
        // Opening a pipe for reading blocks until a writer appears, so the window could hang; its
        // type must be found out without opening it. The watch covers only this one open and ends
        // with the block.
        ReaderWatch watch(kind == "named pipe" ? path : QString());
        fixtures::openFile(*w, path);
        QVERIFY2(!watch.readerSeen(), "the named pipe was opened for reading");
    }
    QCOMPARE(messageTitle(), QString("Error"));
    QCOMPARE(messageText(), "\"" + path + "\" is a " + kind + ", not a regular file, and cannot be opened.");
    QCOMPARE(ui->lblFilename->text(), QString("first.wav"));
    QCOMPARE(fixtures::durationMs(*w), 3000);
    QCOMPARE(workFiles(), filesBefore);
    QCOMPARE(Access::settings(*w).recentFiles.first(), dir.filePath("first.wav"));
}

void TestOpening::hugeFilesRefusedBeforeTheCopy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header"); // empty: 4 GiB of zero bytes
    QTest::addColumn<QString>("message");
    // No WAV file: ffmpeg finds no audio in it and gives up at once.
    const QString noAudio = "\"%1\" holds no audio that can be read.";
    QTest::newRow("4 GiB of zero bytes") << "zeros.wav" << QByteArray() << noAudio;
    // A tag chunk of 3 GiB: more than the reader holds (the samples it never holds whole).
    QTest::newRow("WAV with a LIST of 3 GiB")
        << "huge.wav"
        << wavbytes::riff(wavbytes::chunk("fmt ", wavbytes::fmtData(1, 1, 8000, 8)) + "LIST" + wavbytes::le32(3u << 30),
                          0xFFFFFFFFu)
        << "Error reading temp (wav) file.";
    QTest::newRow("unknown type, 4 GiB of zero bytes") << "zeros.raw" << QByteArray() << noAudio;
}

void TestOpening::hugeFilesRefusedBeforeTheCopy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, header);
    QFETCH(QString, message);
    const QString path = dir.filePath(name);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // For the rows with an empty header this writes nothing and compares 0 with 0; the resize
        // then supplies all the bytes as zeros.
        QCOMPARE(f.write(header), qint64(header.size()));
        // The result is 4294967396 bytes, just beyond what 32 bits can count. The conversion to
        // qint64 comes before the shift because 4 << 30 would overflow an int. The 3 GiB that the
        // LIST header announces fit inside this length.
        QVERIFY(f.resize((qint64(4) << 30) + 100)); // sparse: no room taken on the disk
    }
    fixtures::openFile(*w, dir.filePath("first.wav"));
    const QStringList filesBefore = workFiles();

    fixtures::openFile(*w, path);
    // Deleted before the first comparison, because a failing check leaves the function at once and
    // would leave the file for the rows after it.
    QVERIFY(QFile::remove(path));
    QCOMPARE(messageText(), message.contains("%1") ? message.arg(path) : message);
    QCOMPARE(ui->lblFilename->text(), QString("first.wav"));
    QCOMPARE(workFiles(), filesBefore);
    // The names alone would not show a working file that had grown, so the allocated room is
    // limited to 1 MiB as well, far less than any written-out copy of the huge file.
    QVERIFY(workspaceBytes() < 1024 * 1024);
}

void TestOpening::unsupportedNameWithWavData()
{
    const QString path = dir.filePath("song.ogg");
    QVERIFY(QFile::copy(dir.filePath("first.wav"), path));
    const Snapshot before = snapshot(path);
    fixtures::openFile(*w, path);
    QCOMPARE(ui->lblFilename->text(), QString("song.ogg"));
    QCOMPARE(fixtures::durationMs(*w), 3000);
    // Worked on as a copy like any other opened file, so edit state 0 exists for undo.
    QCOMPARE(Access::currentWavPath(*w), fixtures::editStateFileName(*w, 0));
    // Equal bytes show that the content decided and not the name: the file was copied as a WAV
    // although it is called .ogg.
    QCOMPARE(wavbytes::readBytes(Access::currentWavPath(*w)), before.bytes);
    QCOMPARE(snapshot(path).modified, before.modified);
}

void TestOpening::wavWithoutSamplesShowsEmptyPlots()
{
    // Makes sure the plots hold something first, so that the 0 below comes from this open.
    QVERIFY(graphPoints() > 0); // the demo
    const QString path = dir.filePath("nodata.wav");
    // The file has a format chunk but no data chunk at all, so it is a readable WAV with a length
    // of zero.
    QVERIFY(wavbytes::writeBytes(path, wavbytes::riff(wavbytes::chunk("fmt ", wavbytes::fmtData(1, 2, 8000, 16)))));
    fixtures::openFile(*w, path);
    QCOMPARE(ui->lblFilename->text(), QString("nodata.wav"));
    QCOMPARE(fixtures::durationMs(*w), 0);
    QCOMPARE(graphPoints(), 0);
    // A length of 0 ms gives no width of its own, so the plot has to fill the visible area instead
    // of shrinking to nothing.
    QCOMPARE(ui->customPlotLeft->width(), ui->plotArea->width());
    ui->customPlotLeft->repaint();
    QCOMPARE(ui->lblTime->text().section(" / ", 0, 0), QString("00:00.0"));
}

void TestOpening::pathWithoutSlash()
{
    // The current folder is the program's folder.
    const QString name = "tardivox-noslash-test.wav";
    QFile::remove(name);
    QVERIFY(QFile::copy(dir.filePath("first.wav"), name));
    fixtures::openFile(*w, name);
    // Deleted before the checks so that a failing one does not leave it in the current folder. The
    // window no longer needs it, since it works on its own copy.
    QFile::remove(name);
    QCOMPARE(ui->lblFilename->text(), name);
    // The name is kept as it was given and not turned into an absolute path.
    QCOMPARE(Access::settings(*w).recentFiles, QStringList{name});
    QCOMPARE(ui->actionRecent1->text(), "&1 " + name);
}

void TestOpening::asProcessedChangesNothingOnScreen()
{
    fixtures::openFile(*w, dir.filePath("tone.wav"));
    // Switched off by hand, so that the later check shows that load() itself enables it.
    ui->action_Save->setEnabled(false);
    drag(ui->customPlotLeft, 300, 400);
    const double selectionStart = Access::recordingSession(*w)->selectionStartMs();
    const double selectionEnd = Access::recordingSession(*w)->selectionEndMs();
    QVERIFY(selectionStart > 0.0 && selectionEnd > selectionStart);
    ui->horizontalSliderPlayback->setValue(10);
    const qint64 points = graphPoints();
    const int duration = fixtures::durationMs(*w);
    const int width = Access::recordingSession(*w)->view()->width();
    const QString current = Access::currentWavPath(*w);

    // This file lasts 3000 ms and the open one 2000 ms, so if load() took the plots, the duration
    // or the width from it, the comparisons below would fail.
    const QString processed = dir.filePath("first.wav");
    const Snapshot before = snapshot(processed);
    // The middle one of the three flags marks the file as a processed version: it becomes what is
    // heard, while the current recording and everything drawn from it stay.
    QVERIFY(Access::load(*w, processed, false, true, false));
    QCOMPARE(Access::session(*w)->heardPath(), processed);
    QCOMPARE(Access::currentWavPath(*w), current);
    QVERIFY(ui->action_Save->isEnabled());
    QCOMPARE(graphPoints(), points);
    QCOMPARE(fixtures::durationMs(*w), duration);
    QCOMPARE(Access::recordingSession(*w)->view()->width(), width);
    QCOMPARE(ui->horizontalSliderPlayback->value(), 10);
    QCOMPARE(Access::recordingSession(*w)->selectionStartMs(), selectionStart);
    QCOMPARE(Access::recordingSession(*w)->selectionEndMs(), selectionEnd);
    QCOMPARE(ui->lblFilename->text(), QString("tone.wav"));
    // The processed file is played from where it lies, so it must not be changed by being loaded.
    QCOMPARE(snapshot(processed).bytes, before.bytes);

    // At neutral speed and pitch the current WAV only becomes the current recording again.
    QVERIFY(Access::load(*w, current, false, false, false));
    QCOMPARE(Access::currentWavPath(*w), current);
    QCOMPARE(graphPoints(), points);
}

void TestOpening::keepZoom()
{
    const QString path = dir.filePath("two-minutes.wav");
    QVERIFY(writeWav8k(path, 120));
    fixtures::openFile(*w, path);
    // 2400 pixels for 120 seconds is the default zoom of 20 pixels per second.
    QCOMPARE(Access::recordingSession(*w)->view()->width(), 2400);
    QTest::mouseClick(ui->btnZoomIn, Qt::LeftButton);
    QCOMPARE(Access::recordingSession(*w)->view()->width(), 3394); // 2400 times the square root of 2

    // An edit's reload keeps the pixels per second; tags are not collected again.
    QVERIFY(ui->action_View_File_Info->isEnabled() == false);
    const QString state0 = fixtures::editStateFileName(*w, 0);
    // The last flag asks for the zoom to be kept. The length is still 120 seconds, so the same
    // pixels per second must give 3394 again and not the default 2400.
    QVERIFY(Access::load(*w, state0, false, false, true));
    QCOMPARE(Access::recordingSession(*w)->view()->width(), 3394);
    QCOMPARE(Access::currentWavPath(*w), state0);
    // The loaded path is the working copy, yet the label must go on showing the user's file name.
    QCOMPARE(ui->lblFilename->text(), QString("two-minutes.wav"));

    // Without a previous duration there is nothing to keep: the default zoom.
    Access::recordingSession(*w)->setLengthMs(0);
    // The flag is set again, but with a previous length of 0 no pixels per second can be worked
    // out, so the width falls back to 120 times 20.
    QVERIFY(Access::load(*w, state0, false, false, true));
    QCOMPARE(Access::recordingSession(*w)->view()->width(), 2400);
    QCOMPARE(fixtures::durationMs(*w), 120000);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc output, required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestOpening)
#include "test_opening.moc"
