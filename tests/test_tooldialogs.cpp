// The foreground runs of the converter and the processors, and the boxes they show.
#include <QtTest>

#include <QApplication>
#include <QMessageBox>

#include "tooldialogs.h"
#include "toolfixtures.h"

using fixtures::StandInTools;

namespace {

QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

} // namespace

class TestToolDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void converterRuns_data();
    void converterRuns();
    void converterFailureBox_data();
    void converterFailureBox();
    void converterMissing();
    void existingOutputFailsAtOnce();
    void processorRuns_data();
    void processorRuns();
    void processorFailureBox();
    void processorMissing();

private:
    QTemporaryDir dir;
    QString input;
};

void TestToolDialogs::initTestCase()
{
    // The box icon is found beside the program, as in the program itself.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QVERIFY(dir.isValid());
    input = dir.filePath("in put.wav");
    QVERIFY(fixtures::makeTone(input, 4, 22050, 2));
}

void TestToolDialogs::cleanup()
{
    for (QMessageBox *box : openBoxes())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestToolDialogs::converterRuns_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("seconds");
    QTest::newRow("wav copy") << "whole.wav" << 0.0 << 0.0 << 4.0;
    QTest::newRow("snippet to the end") << "-snippet s.wav" << 2.5 << 0.0 << 1.5;
    QTest::newRow("snippet") << "cut.wav" << 1.0 << 2.0 << 2.0;
    QTest::newRow("mp3") << "saved.mp3" << 0.0 << 0.0 << 4.0;
    QTest::newRow("aiff") << "saved.aiff" << 0.0 << 0.0 << 4.0;
}

void TestToolDialogs::converterRuns()
{
    QFETCH(QString, output);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(double, seconds);
    const QString path = dir.filePath(output);
    QVERIFY(runFfmpeg(input, path, start, length));
    QVERIFY(openBoxes().isEmpty());
    QVERIFY(qAbs(fixtures::durationOf(path) - seconds) < 0.1);
}

void TestToolDialogs::converterFailureBox_data()
{
    QTest::addColumn<QByteArray>("errorText");
    QTest::addColumn<QString>("text");
    QTest::newRow("permission denied") << QByteArray("/x/out.mp3: Permission denied")
                                       << "Error converting file (permission denied)";
    QTest::newRow("lower case") << QByteArray("/x/out.mp3: permission denied") << "Error converting file.";
    QTest::newRow("other error") << QByteArray("Invalid data found when processing input") << "Error converting file.";
}

void TestToolDialogs::converterFailureBox()
{
    QFETCH(QByteArray, errorText);
    QFETCH(QString, text);
    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("ffmpeg", "echo '" + errorText + "' >&2\nexit 1"));

    QVERIFY(!runFfmpeg(input, dir.filePath("out.mp3"), 0, 0));
    const QList<QMessageBox *> boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    QMessageBox *box = boxes.first();
    QCOMPARE(box->windowTitle(), QString("FFmpeg Error"));
    QCOMPARE(box->text(), text);
    QVERIFY(!box->isModal());
    QVERIFY(!box->iconPixmap().isNull());
    QVERIFY(box->parentWidget() == nullptr);
}

void TestToolDialogs::converterMissing()
{
    StandInTools only(true);
    QVERIFY(only.isValid());
    QVERIFY(!runFfmpeg(input, dir.filePath("none.wav"), 0, 0));
    QVERIFY(openBoxes().isEmpty());
}

// Left in place after a failed delete: the converter would ask on its input whether to overwrite.
void TestToolDialogs::existingOutputFailsAtOnce()
{
    const QString out = dir.filePath("exists.wav");
    QVERIFY(QFile::copy(input, out));
    QVERIFY(!runFfmpeg(input, out, 1, 0));
    QCOMPARE(openBoxes().size(), 1);
    QCOMPARE(openBoxes().first()->text(), QString("Error converting file."));
    QVERIFY(qAbs(fixtures::durationOf(out) - 4.0) < 0.1);
}

void TestToolDialogs::processorRuns_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<double>("tempo");
    QTest::addColumn<double>("pitch");
    QTest::newRow("PV 80%") << 1 << 80.0 << 0.0;
    QTest::newRow("PV pitch 0.3") << 1 << 100.0 << 0.3;
    QTest::newRow("SOLA 200%, pitch -1.5") << 2 << 200.0 << -1.5;
}

void TestToolDialogs::processorRuns()
{
    QFETCH(int, method);
    QFETCH(double, tempo);
    QFETCH(double, pitch);
    const QString out = dir.filePath(QString("processed %1.wav").arg(QTest::currentDataTag()));
    int exitCode = 42;
    QVERIFY(runProcessor(method, tempo, pitch, input, out, exitCode));
    QCOMPARE(exitCode, 0);
    QVERIFY(openBoxes().isEmpty());
    QVERIFY(qAbs(fixtures::durationOf(out) - 4.0 * 100 / tempo) < 0.1);
}

void TestToolDialogs::processorFailureBox()
{
    // The real soundstretch on an input that does not exist.
    int exitCode = 0;
    QVERIFY(runProcessor(2, 50, 0, dir.filePath("no such.wav"), dir.filePath("never.wav"), exitCode));
    QVERIFY(exitCode != 0);
    QList<QMessageBox *> boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->windowTitle(), QString("Error"));
    QCOMPARE(boxes.first()->text(), QString("Error calling audio processor, error code=%1").arg(exitCode));
    QVERIFY(!boxes.first()->isModal());
    cleanup();

    StandInTools tools;
    QVERIFY(tools.isValid());
    QVERIFY(tools.add("rubberband", "exit 1"));
    QVERIFY(runProcessor(1, 50, 0, input, dir.filePath("never.wav"), exitCode));
    QCOMPARE(exitCode, 1);
    boxes = openBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), QString("Error calling audio processor, error code=1"));
    QVERIFY(!boxes.first()->iconPixmap().isNull());
}

void TestToolDialogs::processorMissing()
{
    StandInTools only(true);
    QVERIFY(only.isValid());
    for (int method : {1, 2}) {
        int exitCode = 42;
        QVERIFY(!runProcessor(method, 50, 0, input, dir.filePath("none.wav"), exitCode));
        QCOMPARE(exitCode, 42);
        QVERIFY(openBoxes().isEmpty());
    }
}

QTEST_MAIN(TestToolDialogs)
#include "test_tooldialogs.moc"
