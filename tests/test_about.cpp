// The About dialog: fixed size, title-bar-only frame, and its links.
#include <QtTest>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "gui/dialogs/aboutform.h"

// Checks the About dialog against fixed texts, sizes and flags. Each test builds its own AboutForm
// and finds widgets by object name, so renaming one in the form makes findChild return null here.
// Qt Test pairs links_data with links by name and runs links once per row. Only closeDismisses
// shows the dialog; the other tests read the properties of a hidden form.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void dialogFrame();
    void links_data();
    void links();
    void closeDismisses();
};

void TestAbout::dialogFrame()
{
    AboutForm form;
    QCOMPARE(form.objectName(), QString("AboutForm"));
    QCOMPARE(form.windowTitle(), QString("About Tardivox"));
    QCOMPARE(form.minimumSize(), QSize(406, 378));
    QCOMPARE(form.maximumSize(), QSize(406, 378));
    QCOMPARE(form.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QVERIFY(form.isModal());
    // 0.95 * 255 is 242.25, kept as 242, which reads back as about 0.949; hence the tolerance
    // instead of an exact comparison.
    QVERIFY(qAbs(form.windowOpacity() - 0.95) < 0.005); // stored in 8 bits
    const Qt::WindowFlags flags = form.windowFlags();
    // The whole flag set is compared, so one extra flag is enough to fail.
    QCOMPARE(flags, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));

    QCOMPARE(form.findChild<QLabel *>("lblAppName")->text(), QString("Tardivox"));
    QCOMPARE(form.findChild<QLabel *>("label_4")->text(), QString("Version: 1.0.2"));
    QCOMPARE(form.findChild<QPushButton *>("btnLicense")->text(), QString("View License..."));
    auto *image = form.findChild<QLabel *>("lblImage");
    QVERIFY(image->hasScaledContents());
    QCOMPARE(image->pixmap()->size(), QSize(128, 128));
    // The 128 pixel image fits the 64 pixel label only because its contents are scaled.
    QCOMPARE(image->size(), QSize(64, 64));
}

void TestAbout::links_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");
    QTest::newRow("Qt") << "lblQt" << "www.qt.io" << "Qt";
    QTest::newRow("QCustomPlot") << "lblQCustomPlot" << "www.qcustomplot.com" << "Emanuel Eichhammer";
    QTest::newRow("Rubber Band") << "lblPVAuthor" << "breakfastquay.com" << "Rubber Band Audio";
    QTest::newRow("SoundTouch") << "lblSOLAAuthor" << "www.surina.net" << "SoundTouch";
    QTest::newRow("FFmpeg") << "lblFFMpeg" << "ffmpeg.org" << "FFmpeg";
}

void TestAbout::links()
{
    QFETCH(QString, label);
    QFETCH(QString, host);
    QFETCH(QString, text);

    AboutForm form;
    auto *link = form.findChild<QLabel *>(label);
    QVERIFY(link);
    QCOMPARE(link->textFormat(), Qt::RichText);
    QCOMPARE(link->textInteractionFlags(), Qt::TextBrowserInteraction);
    QVERIFY(link->openExternalLinks());
    // Anchored at both ends: the label must hold one link and nothing else. Group 1 is the
    // address, group 2 the visible text.
    const QRegularExpression anchor("^<a href=\"([^\"]+)\">([^<]+)</a>$");
    const QRegularExpressionMatch m = anchor.match(link->text());
    QVERIFY2(m.hasMatch(), qPrintable(link->text()));
    const QUrl url(m.captured(1));
    QCOMPARE(url.scheme(), QString("https"));
    QCOMPARE(url.host(), host);
    QCOMPARE(m.captured(2), text);
}

void TestAbout::closeDismisses()
{
    AboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *box = form.findChild<QDialogButtonBox *>("buttonBox");
    box->button(QDialogButtonBox::Close)->click();
    QVERIFY(!form.isVisible());
    // Close carries the reject role in a button box, so the click has to end in Rejected.
    QCOMPARE(form.result(), int(QDialog::Rejected));

    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
